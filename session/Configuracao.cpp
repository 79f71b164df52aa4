#include "session/Configuracao.h"

#include "framework/Erros.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace pe {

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
    const QSettings arquivo(caminhoArquivo(), QSettings::IniFormat);
    return arquivo.value(chave).toString();
}

QString Configuracao::exigir(const QString& chave, const char* variavel) {
    const QString v = valor(chave, variavel);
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
