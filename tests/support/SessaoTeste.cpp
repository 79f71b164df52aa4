/*
 * Puts a test session in place through the same steps a host takes: the role password goes into
 * the environment, and a login text built from the test database is parsed into the connection.
 * Both constructors run ativar and then entregarLogin, and the connection stays closed until abrir
 * hands the login over again and opens it. The global session pointer and the password variable
 * belong to the whole process, so among several sessions the one activated last is current.
 */
#include "SessaoTeste.h"

#include "session/LoginConexao.h"
#include "session/TextoLogin.h"

#include <QFile>

namespace pe::teste {

VariavelAmbiente::VariavelAmbiente(const char* nome, const QByteArray& valor) : nome_(nome) {
    // An unset variable and one set to an empty value are told apart here, because the destructor
    // unsets the first and writes back the second.
    if (qEnvironmentVariableIsSet(nome_))
        anterior_ = qgetenv(nome_);
    definir(valor);
}

VariavelAmbiente::~VariavelAmbiente() {
    if (anterior_)
        qputenv(nome_, *anterior_);
    else
        qunsetenv(nome_);
}

void VariavelAmbiente::definir(const QByteArray& valor) const {
    qputenv(nome_, valor);
}

QByteArray textoLogin(const BancoTeste& banco, const QString& empresa, const QString& senha) {
    QString texto = QStringLiteral("SERVER NAME=") + banco.servidor() +
                    QStringLiteral("\r\nUSER NAME=") + banco.usuario() +
                    QStringLiteral("\r\nPASSWORD=") + (senha.isNull() ? banco.senha() : senha) +
                    QStringLiteral("\r\n");
    if (!empresa.isNull())
        texto += QStringLiteral("DEFAULT COMPANY=") + empresa + QStringLiteral("\r\n");
    return texto.toLocal8Bit();
}

QString gravarLogin(const QTemporaryDir& pasta, const BancoTeste& banco, const QString& empresa) {
    const QString caminho = pasta.filePath(QStringLiteral("login.txt"));
    QFile arquivo(caminho);
    // The permissions are narrowed before the password is written.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return {};
    const QByteArray texto = textoLogin(banco, empresa);
    return arquivo.write(texto) == texto.size() && arquivo.flush() ? caminho : QString();
}

SessaoTeste::SessaoTeste(Dialeto dialeto)
    : proprio_(std::make_unique<BancoTeste>(dialeto)), banco(*proprio_),
      senhaPapel_("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8()) {
    ativar();
    entregarLogin({});
}

SessaoTeste::SessaoTeste(const BancoTeste& bancoTeste)
    : banco(bancoTeste), senhaPapel_("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8()) {
    ativar();
    entregarLogin({});
}

SessaoTeste::~SessaoTeste() {
    // Another session may have been activated since; its pointer has to stay.
    if (Global_Library() == &global)
        definirGlobal_Library(nullptr);
}

void SessaoTeste::ativar() {
    definirGlobal_Library(&global);
    senhaPapel_.definir(banco.senhaPapel().toUtf8());
}

void SessaoTeste::entregarLogin(const QString& empresaPadrao) {
    const QByteArray texto = textoLogin(banco, empresaPadrao);
    aplicarLogin(lerTextoLogin(texto.constData()), conexao());
}

void SessaoTeste::abrir(const QString& empresaPadrao) {
    entregarLogin(empresaPadrao);
    conexao().abrir();
}

} // namespace pe::teste
