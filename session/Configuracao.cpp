#include "session/Configuracao.h"

#include "base/Erros.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace pe {

namespace {

// As ssh does with a private key: a settings file that other users may read or change is not
// read at all. The answer is the message that says so, empty when the file is private or absent.
QString arquivoExposto(const QString& caminho) {
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0 ||
        (estado.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return {};
    return QStringLiteral("O arquivo de configuração %1 tem as permissões %2: outros usuários "
                          "podem lê-lo ou alterá-lo, e ele não foi lido. Proteja-o com: chmod "
                          "600 %1")
        .arg(caminho,
             QString::number(estado.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
}

} // namespace

QString Configuracao::caminhoArquivo() {
    const QString explicito = qEnvironmentVariable("PREEMBARQUE_CONFIG");
    if (!explicito.isEmpty())
        return explicito;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("preembarque/preembarque.ini"));
}

QString Configuracao::valor(const QString& chave, const char* variavel) {
    const QString ambiente = qEnvironmentVariable(variavel);
    if (!ambiente.isEmpty())
        return ambiente;
    const QString caminho = caminhoArquivo();
    if (!arquivoExposto(caminho).isEmpty())
        return {};
    const QSettings arquivo(caminho, QSettings::IniFormat);
    return arquivo.value(chave).toString();
}

QString Configuracao::exigir(const QString& chave, const char* variavel) {
    const QString v = valor(chave, variavel);
    if (v.isEmpty()) {
        const QString exposto = arquivoExposto(caminhoArquivo());
        if (!exposto.isEmpty())
            throw Erro(exposto);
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
