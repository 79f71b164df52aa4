// The archive in-process, against a folder and an earlier manifest that someone else prepared: a
// link named like a sheet, a linked sub-folder, folders others may change, manifests naming
// devices and paths outside the folder, and a second writer. Nothing outside the folder is read
// or written, and the verifier names what it will not read.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "SessaoTeste.h"

#include "base/Erros.h"
#include "reports/arquivo/ArquivoPeriodo.h"
#include "reports/arquivo/PastaArquivo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace pe;

namespace {

const QString sheet = QStringLiteral("1/2026-12-12/R213_1_20261212_10");

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escrever(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

} // namespace

class TstArquivoHostil : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::BancoTeste> banco_;
    std::unique_ptr<teste::SessaoTeste> sessao_;

    arquivo::ResultadoArquivo arquivar(const QString& pasta) {
        arquivo::PedidoArquivo pedido;
        pedido.pasta = pasta;
        pedido.de = QDate(2026, 12, 12);
        pedido.ate = QDate(2026, 12, 12);
        return arquivo::arquivarPeriodo(sessao_->global, pedido, {}, {});
    }

    // The error message of an archive run, empty when it ran.
    QString falhaAoArquivar(const QString& pasta) {
        try {
            arquivar(pasta);
        } catch (const Erro& erro) {
            return erro.mensagem();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        banco_ = std::make_unique<teste::BancoTeste>(Dialeto::Sqlite);
        teste::criarFixtureR213(*banco_);
        banco_->concederEmpresa(1);
        sessao_ = std::make_unique<teste::SessaoTeste>(*banco_);
        sessao_->abrir(QStringLiteral("1"));
    }
    void cleanupTestCase() {
        sessao_.reset();
        banco_.reset();
    }

    // A folder someone prepared: the run refuses it, naming why, and leaves the file outside the
    // folder as it was.
    void pastaPreparada_data() {
        using Preparo = std::function<bool(const QString& pasta, const QString& fora)>;
        QTest::addColumn<Preparo>("preparar");
        QTest::addColumn<QString>("motivo"); // part of the message; empty: the run goes on
        QTest::newRow("link com o nome da folha")
            << Preparo([](const QString& pasta, const QString& fora) {
                   return QDir(pasta).mkpath(QStringLiteral("1/2026-12-12")) &&
                          QFile::link(fora, QDir(pasta).filePath(sheet + QStringLiteral(".pdf")));
               })
            << QStringLiteral("é um link");
        QTest::newRow("subpasta que é um link")
            << Preparo([](const QString& pasta, const QString& fora) {
                   return QFile::link(QFileInfo(fora).path(), QDir(pasta).filePath("1"));
               })
            << QStringLiteral("é um link");
        QTest::newRow("pasta que todos alteram, sem sticky")
            << Preparo([](const QString& pasta, const QString&) {
                   return ::chmod(QFile::encodeName(pasta).constData(), 0777) == 0;
               })
            << QStringLiteral("outros usuários podem alterar a pasta");
        QTest::newRow("subpasta do grupo") << Preparo([](const QString& pasta, const QString&) {
            return QDir(pasta).mkpath(QStringLiteral("1")) &&
                   ::chmod(QFile::encodeName(QDir(pasta).filePath("1")).constData(), 0775) == 0;
        }) << QStringLiteral("outros usuários podem alterar a pasta");
        QTest::newRow("subpasta de outro usuário")
            << Preparo([](const QString& pasta, const QString&) {
                   const QString sub = QDir(pasta).filePath("1");
                   return ::geteuid() == 0 && QDir(pasta).mkpath(QStringLiteral("1")) &&
                          ::chown(QFile::encodeName(sub).constData(), 65534, 65534) == 0;
               })
            << QStringLiteral("pertence a outro usuário");
        QTest::newRow("pasta que todos alteram, com sticky")
            << Preparo([](const QString& pasta, const QString&) {
                   return ::chmod(QFile::encodeName(pasta).constData(), 01777) == 0;
               })
            << QString();
    }
    void pastaPreparada() {
        QFETCH(std::function<bool(const QString&, const QString&)>, preparar);
        QFETCH(QString, motivo);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auditoria"));
        QVERIFY(QDir().mkdir(pasta));
        QVERIFY(QDir().mkdir(raiz.filePath(QStringLiteral("privado"))));
        const QString fora = raiz.filePath(QStringLiteral("privado/segredo.txt"));
        QVERIFY(escrever(fora, "de outra pessoa\n"));
        if (!preparar(pasta, fora))
            QSKIP("this machine cannot prepare the case (another user needs root)");
        const QString falha = falhaAoArquivar(pasta);
        if (motivo.isEmpty())
            QCOMPARE(falha, QString());
        else
            QVERIFY2(falha.contains(motivo), qPrintable(falha));
        QCOMPARE(ler(fora), QByteArray("de outra pessoa\n"));
        QCOMPARE(QDir(raiz.filePath(QStringLiteral("privado"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("segredo.txt")});
    }

    // An earlier manifest that names a device or a file outside the folder: the re-run reads
    // neither (a device would never end), writes the sheet again and certifies only it.
    void manifestoAnteriorHostil_data() {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("dispositivo sem fim") << QStringLiteral("/dev/zero");
        QTest::newRow("fora da pasta") << QStringLiteral("../privado/segredo.txt");
        QTest::newRow("absoluto") << QStringLiteral("/etc/hostname");
    }
    void manifestoAnteriorHostil() {
        QFETCH(QString, caminho);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auditoria"));
        QVERIFY(QDir().mkdir(raiz.filePath(QStringLiteral("privado"))));
        QVERIFY(escrever(raiz.filePath(QStringLiteral("privado/segredo.txt")), "segredo\n"));
        QCOMPARE(arquivar(pasta).gravadas, 1);

        const QString manifesto = QDir(pasta).filePath(QStringLiteral("MANIFESTO.json"));
        QJsonObject m = QJsonDocument::fromJson(ler(manifesto)).object();
        QJsonArray folhas = m.value("folhas").toArray();
        QJsonObject folha = folhas.first().toObject();
        folha.insert("arquivos",
                     QJsonArray{QJsonObject{{"caminho", caminho}, {"sha256", QString(64, '0')}}});
        folhas.append(folha);
        m.insert("folhas", folhas);
        QVERIFY(escrever(manifesto, QJsonDocument(m).toJson()));

        const arquivo::ResultadoArquivo resultado = arquivar(pasta);
        QCOMPARE(resultado.folhas, 1);
        QCOMPARE(resultado.mantidas + resultado.gravadas, 1);
        const QByteArray somas = ler(QDir(pasta).filePath(QStringLiteral("SHA256SUMS")));
        QCOMPARE(somas.count('\n'), 2);
        QVERIFY(!somas.contains(QFile::encodeName(caminho)));
        QVERIFY(arquivo::verificarArquivo(pasta).divergencias.isEmpty());
    }

    // What the verifier will not read is named as such, and the check fails.
    void verificadorNaoSegueLinks_data() {
        using Troca = std::function<bool(const QString& arquivo)>;
        QTest::addColumn<Troca>("trocar");
        QTest::addColumn<int>("tipo");
        QTest::newRow("link") << Troca([](const QString& a) {
            return QFile::remove(a) && QFile::link(QStringLiteral("/etc/hostname"), a);
        }) << int(arquivo::Divergencia::Link);
        QTest::newRow("fila (FIFO)") << Troca([](const QString& a) {
            return QFile::remove(a) && ::mkfifo(QFile::encodeName(a).constData(), 0600) == 0;
        }) << int(arquivo::Divergencia::Especial);
    }
    void verificadorNaoSegueLinks() {
        QFETCH(std::function<bool(const QString&)>, trocar);
        QFETCH(int, tipo);
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auditoria"));
        arquivar(pasta);
        QVERIFY(trocar(QDir(pasta).filePath(sheet + QStringLiteral(".pdf"))));
        const arquivo::ResultadoVerificacao v = arquivo::verificarArquivo(pasta);
        QCOMPARE(v.divergencias.size(), 1);
        QCOMPARE(int(v.divergencias.first().tipo), tipo);
        QCOMPARE(v.divergencias.first().caminho, sheet + QStringLiteral(".pdf"));
        // Nor does a re-run write through it or into it.
        QVERIFY(!falhaAoArquivar(pasta).isEmpty());
    }

    // One writer per folder; a run with nothing to write leaves the folder as it was.
    void umEscritorPorPasta() {
        QTemporaryDir raiz;
        const QString pasta = raiz.filePath(QStringLiteral("auditoria"));
        QCOMPARE(arquivar(pasta).gravadas, 1);
        {
            const arquivo::TravaPasta outra(pasta);
            QCOMPARE(falhaAoArquivar(pasta),
                     QStringLiteral("outra execução do arquivo está gravando na pasta ") + pasta);
        }
        const QByteArray manifesto = ler(QDir(pasta).filePath(QStringLiteral("MANIFESTO.json")));
        QTest::qWait(10); // a rewrite would carry a later time
        const arquivo::ResultadoArquivo deNovo = arquivar(pasta);
        QCOMPARE(deNovo.mantidas, 1);
        QCOMPARE(deNovo.gravadas, 0);
        QCOMPARE(ler(QDir(pasta).filePath(QStringLiteral("MANIFESTO.json"))), manifesto);
    }
};

QTEST_MAIN(TstArquivoHostil)
#include "tst_arquivo_hostil.moc"
