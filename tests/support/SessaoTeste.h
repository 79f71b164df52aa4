#pragma once
// The module's session on a test database, logged in the way the module logs in: the role
// password in its environment setting, the host's login text read by the login reader and handed
// over to the session connection, which opens and runs the whole session initialisation. Every
// environment variable it changes is put back when it ends.

#include "BancoTeste.h"
#include "session/Global_Library.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pe::teste {

// Sets an environment variable while it lives; then puts back the value it had, or unsets it.
class VariavelAmbiente {
public:
    VariavelAmbiente(const char* nome, const QByteArray& valor);
    ~VariavelAmbiente();
    VariavelAmbiente(const VariavelAmbiente&) = delete;
    VariavelAmbiente& operator=(const VariavelAmbiente&) = delete;

    void definir(const QByteArray& valor) const;

private:
    const char* nome_;
    std::optional<QByteArray> anterior_;
};

// The login text the host hands over for the test database: SERVER NAME, USER NAME, PASSWORD
// (`senha`, by default the login user's) and DEFAULT COMPANY unless `empresa` is null; CR LF
// line ends.
QByteArray textoLogin(const BancoTeste& banco, const QString& empresa = QStringLiteral("1"),
                      const QString& senha = {});
// textoLogin written to login.txt in `pasta`, readable by its owner only, for the programs that
// read a login file; the file's path, empty when it could not be written.
QString gravarLogin(const QTemporaryDir& pasta, const BancoTeste& banco,
                    const QString& empresa = QStringLiteral("1"));

class SessaoTeste {
    std::unique_ptr<BancoTeste> proprio_;

public:
    // A session on a fresh database of its own (banco), or on the caller's: the login without
    // DEFAULT COMPANY handed over, not open yet.
    explicit SessaoTeste(Dialeto dialeto);
    explicit SessaoTeste(const BancoTeste& banco);
    ~SessaoTeste();
    SessaoTeste(const SessaoTeste&) = delete;
    SessaoTeste& operator=(const SessaoTeste&) = delete;

    // Makes this the module's session (Global_Library) with its database's role password; the
    // constructor does it, a test with several sessions does it again to switch between them.
    void ativar();
    // Logs in with DEFAULT COMPANY `empresaPadrao` (null leaves the line out) and opens.
    void abrir(const QString& empresaPadrao = {});
    Conexao& conexao() { return global.DBXConnection(); }

    const BancoTeste& banco;
    TGlobal_Library global;

private:
    void entregarLogin(const QString& empresaPadrao);

    VariavelAmbiente senhaPapel_;
};

} // namespace pe::teste
