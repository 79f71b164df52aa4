#pragma once
// The boundary of every export: no exception ever unwinds into the host. An error is reported
// through the module's error sink, with the session's login password blotted out of its text.

#include "framework/TratamentoErros.h"
#include "module/Modulo.h"

#include <exception>

namespace pe::modulo {

// The exception to report in place of `erro`: the same one, or a pe::Erro whose text shows no
// password standing as a value (an address's, an echo of `senha`; see ocultarSenhas).
std::exception_ptr semSenha(std::exception_ptr erro, const QString& senha) noexcept;
// The password of the session connection's login, empty when there is no session.
QString senhaDaSessao() noexcept;

// Runs an export's work after checking that the module accepts calls.
template <typename Acao> void executarExportacao(const char* nome, Acao&& acao) noexcept {
    try {
        exigirCarregado(nome);
        std::forward<Acao>(acao)();
    } catch (...) {
        reportarExcecao(semSenha(std::current_exception(), senhaDaSessao()));
    }
}

} // namespace pe::modulo
