/*
 * Looks a setting up in its environment variable first and then in the INI file, which is checked
 * and read again on each lookup, so an edit takes effect without a restart. The file's type and
 * permissions are checked before it is opened. An optional setting comes back empty whatever the
 * reason, while a required one repeats the check to tell a refused file from a missing value.
 */
#include "session/Configuracao.h"

#include "base/Erros.h"
#include "base/PastasXdg.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace pe {

namespace {

// Why the settings file cannot be read, empty when it can (or is absent: its values are then
// missing). As ssh does with a private key, a file that other users may read or change is not
// read at all, and the message says how to protect it.
QString problemaArquivo(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat estado {};
    // stat follows symbolic links, so the type and mode judged below are those of the target.
    if (::stat(nome.constData(), &estado) != 0)
        return errno == ENOENT
                   ? QString()
                   : QStringLiteral("O arquivo de configuração %1 não pode ser lido: %2")
                         .arg(caminho, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(estado.st_mode))
        return QStringLiteral("O arquivo de configuração %1 é uma pasta, não um arquivo.")
            .arg(caminho);
    if (!S_ISREG(estado.st_mode))
        return QStringLiteral("O arquivo de configuração %1 não é um arquivo comum.").arg(caminho);
    // One bit for group or others is enough to refuse: 0640 & 0077 leaves 0040, and the message
    // shows "0640". 0600 and 0400 pass.
    if ((estado.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("O arquivo de configuração %1 tem as permissões %2: outros "
                              "usuários podem lê-lo ou alterá-lo, e ele não foi lido. Proteja-o "
                              "com: chmod 600 %1")
            .arg(caminho,
                 QString::number(estado.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    // The mode test above says nothing about the owner's own right to read: a file with mode 0200,
    // or one with 0600 that belongs to another user, gets this far and is caught here.
    if (::access(nome.constData(), R_OK) != 0)
        return QStringLiteral("O arquivo de configuração %1 não pode ser lido: %2")
            .arg(caminho, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace

// The key is split at its first "/", and group and name must match exactly, case included. The
// first matching line wins, so a later duplicate has no effect.
QString lerValorIni(const QByteArray& conteudo, const QString& chave) {
    const qsizetype barra = chave.indexOf(QLatin1Char('/'));
    const QString grupo = chave.left(barra);
    const QString nome = chave.mid(barra + 1);
    QString grupoAtual;
    for (QByteArray bruta : conteudo.split('\n')) {
        // With CRLF line ends the carriage return would otherwise become the last character of the
        // value, and a password would no longer match.
        if (bruta.endsWith('\r'))
            bruta.chop(1);
        const QString linha = QString::fromUtf8(bruta);
        const QString aparada = linha.trimmed();
        if (aparada.isEmpty() || aparada.startsWith(QLatin1Char(';')) ||
            aparada.startsWith(QLatin1Char('#')))
            continue;
        if (aparada.startsWith(QLatin1Char('[')) && aparada.endsWith(QLatin1Char(']'))) {
            grupoAtual = aparada.mid(1, aparada.size() - 2).trimmed();
            continue;
        }
        // Searches the untrimmed line, because spaces around a value belong to it: "senha = a=b "
        // gives " a=b ". Only the name is trimmed, and a line that begins with "=" has no name and
        // is passed over.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && grupoAtual == grupo && linha.left(igual).trimmed() == nome)
            return linha.mid(igual + 1);
    }
    return {};
}

QString Configuracao::caminhoArquivo() {
    const QString explicito = qEnvironmentVariable("PREEMBARQUE_CONFIG");
    if (!explicito.isEmpty())
        return explicito;
    return xdg::pastaBase("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/preembarque/preembarque.ini");
}

// A variable set to an empty text counts as unset, so it cannot blank out a value that the file
// gives. A refused file looks the same as a missing value here; exigir finds out which it was.
QString Configuracao::valor(const QString& chave, const char* variavel) {
    const QString ambiente = qEnvironmentVariable(variavel);
    if (!ambiente.isEmpty())
        return ambiente;
    const QString caminho = caminhoArquivo();
    if (!problemaArquivo(caminho).isEmpty())
        return {};
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return lerValorIni(arquivo.readAll(), chave);
}

QString Configuracao::exigir(const QString& chave, const char* variavel) {
    const QString v = valor(chave, variavel);
    if (v.isEmpty()) {
        // Checked only once the value is known to be empty, so a badly protected file does no harm
        // while the environment variable supplies the setting.
        const QString problema = problemaArquivo(caminhoArquivo());
        if (!problema.isEmpty())
            throw Erro(problema);
    }
    if (v.isEmpty())
        throw Erro(QStringLiteral("A configuração \"%1\" não está definida: informe-a em %2 ou "
                                  "na variável de ambiente %3.")
                       .arg(chave, caminhoArquivo(), QLatin1String(variavel)));
    return v;
}

QString Configuracao::senhaPapel() {
    return exigir(QStringLiteral("papel/senha"), "PREEMBARQUE_ROLE_PASSWORD");
}

QString Configuracao::senhaOffline() {
    return exigir(QStringLiteral("offline/senha"), "PREEMBARQUE_OFFLINE_PASSWORD");
}

// The defaults go through valor, not exigir: a refused file leaves them empty and raises nothing.
QString Configuracao::bancoPadrao() {
    return valor(QStringLiteral("padrao/banco"), "PREEMBARQUE_DEFAULT_DATABASE");
}

QString Configuracao::usuarioPadrao() {
    return valor(QStringLiteral("padrao/usuario"), "PREEMBARQUE_DEFAULT_USER");
}

QString Configuracao::senhaPadrao() {
    return valor(QStringLiteral("padrao/senha"), "PREEMBARQUE_DEFAULT_PASSWORD");
}

} // namespace pe
