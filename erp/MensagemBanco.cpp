#include "erp/MensagemBanco.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>
#include <unistd.h>

namespace pe {

QString mensagemDe(const QSqlError& erro) {
    // Qt's PostgreSQL driver adds the SQLSTATE in brackets, empty when the connection broke
    // before the server could name one.
    static const QRegularExpression codigoVazio(QStringLiteral("\\s*\\(\\)$"));
    const QString servidor = erro.databaseText().simplified().remove(codigoVazio);
    const QString texto = servidor.isEmpty() ? erro.text().simplified() : servidor;
    return texto.isEmpty() ? QStringLiteral("o banco de dados não informou o motivo da falha")
                           : texto;
}

QString comCausaDaPasta(const QString& mensagem, const QString& arquivoSqlite) {
    // SQLite's own words for a failure of the file system under it.
    static const QRegularExpression doArquivo(
        QStringLiteral("disk I/O error|readonly database|database or disk is full|unable to "
                       "open database file"),
        QRegularExpression::CaseInsensitiveOption);
    if (arquivoSqlite.isEmpty() || !doArquivo.match(mensagem).hasMatch())
        return mensagem;
    // The file itself closed to the user: the folder is not the cause.
    if (::access(QFile::encodeName(arquivoSqlite).constData(), R_OK) != 0)
        return QStringLiteral("O arquivo %1 do banco de dados não pode ser lido: %2 (%3)")
            .arg(arquivoSqlite, QString::fromLocal8Bit(std::strerror(errno)), mensagem);
    const QString pasta = QFileInfo(arquivoSqlite).absolutePath();
    const QByteArray nome = QFile::encodeName(pasta);
    struct statvfs sistema {};
    if (::statvfs(nome.constData(), &sistema) == 0 && sistema.f_bavail == 0)
        return QStringLiteral("Não há espaço livre na pasta %1 do banco de dados (%2)")
            .arg(pasta, mensagem);
    if (::access(nome.constData(), W_OK) != 0)
        return QStringLiteral("A pasta %1 do banco de dados não permite gravação, e o SQLite "
                              "precisa criar nela os arquivos -wal e -shm mesmo para ler (%2)")
            .arg(pasta, mensagem);
    return mensagem;
}

} // namespace pe
