// The exported functions. Each runs behind executarExportacao: refused after LibExit, and no
// exception ever reaches the host.

#include "base/Erros.h"
#include "base/OcultaSenha.h"
#include "module/Exportacao.h"
#include "module/Exports.h"
#include "reports/U_RControlePreEmbarqueV3.h"
#include "session/Global_Library.h"
#include "session/LoginConexao.h"
#include "session/TextoLogin.h"

#include <QUrl>

#include <optional>

namespace pe::modulo {

namespace {

const QString chaveSenha = QStringLiteral("Password");

// The session connection's parameters from the login text, then the opening (which runs the
// session initialisation). An open connection is closed first, so that the initialisation
// always runs again, even when the login did not change.
void sincronizar(const TextoLogin& login) {
    Conexao& conexao = Global_Library()->DBXConnection();
    if (conexao.aberta())
        conexao.fechar();
    aplicarLogin(login, conexao);
    conexao.abrir();
}

} // namespace

std::exception_ptr semSenha(std::exception_ptr erro, const QString& senha) noexcept {
    try {
        const std::optional<QString> mensagem = textoDoErro(erro);
        if (!mensagem)
            return erro;
        const QString oculta = ocultarSenhas(*mensagem, senha);
        return oculta == *mensagem ? erro : std::make_exception_ptr(Erro(oculta));
    } catch (...) {
        return std::current_exception();
    }
}

QString senhaDaSessao() noexcept {
    try {
        if (TGlobal_Library* global = Global_Library())
            return global->DBXConnection().parametros().valor(chaveSenha);
    } catch (...) {
    }
    return {};
}

} // namespace pe::modulo

using namespace pe;

extern "C" {

PE_EXPORT void DBSyncXE(int32_t, int32_t, const char* texto) {
    modulo::executarExportacao(
        "DBSyncXE",
        [texto] {
            modulo::garantirJanelaAplicacao();
            const TextoLogin login = lerTextoLogin(texto);
            try {
                modulo::sincronizar(login);
            } catch (...) {
                // Neither the password nor one written into a server URI may reach the message.
                const QUrl servidor(login.valor(QStringLiteral("SERVER NAME")));
                std::rethrow_exception(
                    modulo::semSenha(modulo::semSenha(std::current_exception(),
                                                      login.valor(QStringLiteral("PASSWORD"))),
                                     servidor.password()));
            }
        });
}

PE_EXPORT void SetEmpresa(double codigo) {
    modulo::executarExportacao(
        "SetEmpresa", [codigo] { Global_Library()->SetEmpresa(codigo); });
}

PE_EXPORT void Ex_F_RControlePreEmbarqueV3(int32_t, uint8_t modal) {
    modulo::executarExportacao(
        "Ex_F_RControlePreEmbarqueV3", [modal] { abrirRControlePreEmbarqueV3(modal != 0); });
}

PE_EXPORT void LibExit(void) {
    modulo::encerrar();
}

} // extern "C"
