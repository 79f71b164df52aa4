// Prepares the database of the C host test: a SQLite stand-in in DIR whose login user may work
// with company 1, the login text in DIR/login.txt and the module's settings (role password) in
// DIR/preembarque.ini. Usage: prepara_banco DIR

#include "base/Erros.h"
#include "erp/criacao/CriacaoBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>

#include <cstdio>

namespace {

QString aleatorio() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() ||
        !arquivo.commit())
        throw pe::Erro(QStringLiteral("Não foi possível gravar ") + caminho);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacao(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: prepara_banco PASTA\n");
        return 2;
    }
    try {
        QDir pasta(QString::fromLocal8Bit(argv[1]));
        pasta.removeRecursively();
        if (!QDir().mkpath(pasta.path()))
            throw pe::Erro(QStringLiteral("Não foi possível criar ") + pasta.path());
        const QString servidor =
            QStringLiteral("sqlite:") + pasta.filePath(QStringLiteral("erp.sqlite"));
        const QString usuario = QStringLiteral("hospedeiro_c");
        const QString senha = QStringLiteral("Senha=") + aleatorio();
        const QString senhaPapel = QStringLiteral("PAPEL") + aleatorio().toUpper();
        {
            QSqlDatabase banco = pe::erp::abrirAdmin(servidor, QStringLiteral("prepara"), true);
            pe::erp::criarEsquema(banco, senhaPapel);
            pe::erp::criarUsuario(banco, usuario, senha);
            pe::erp::concederEmpresa(banco, usuario, 1);
            banco.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prepara"));

        gravar(pasta.filePath(QStringLiteral("login.txt")),
               (QStringLiteral("SERVER NAME=") + servidor + QStringLiteral("\r\nUSER NAME=") +
                usuario + QStringLiteral("\r\nPASSWORD=") + senha +
                QStringLiteral("\r\nDEFAULT COMPANY=1\r\n"))
                   .toUtf8());
        QSettings configuracao(pasta.filePath(QStringLiteral("preembarque.ini")),
                               QSettings::IniFormat);
        configuracao.setValue(QStringLiteral("papel/senha"), senhaPapel);
        configuracao.sync();
        if (configuracao.status() != QSettings::NoError ||
            !QFile::setPermissions(configuracao.fileName(), QFile::ReadOwner | QFile::WriteOwner))
            throw pe::Erro(QStringLiteral("Não foi possível gravar preembarque.ini"));
    } catch (const pe::Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
