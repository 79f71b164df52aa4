#pragma once
// The module's error mechanism: a silent abort that ends a user action without a message, and
// one place that reports any other exception escaping a user action or an export.

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace pe {

// Ends the current user action without any message (the re-entrance guard uses it).
class AbortoSilencioso : public std::exception {
public:
    const char* what() const noexcept override { return "aborto silencioso"; }
};

// An error whose text is meant for the user (database errors, conversion errors, ...).
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& mensagem);
    QString mensagem() const;
};

// Whether a person can see the module's windows: not on the offscreen and minimal platforms
// (nor without a QApplication). There errors go to standard error, and a modal window, which no
// one could ever close, is refused. Tests that answer modal windows themselves declare the
// screen present; nullopt goes back to asking the platform.
bool haTela();
void definirTelaPresente(std::optional<bool> presente);

// Receives the message of every reported error. The default shows a standard error box, or
// writes one line to standard error when there is no display. Tests install their own.
using ReceptorErro = std::function<void(const QString& mensagem)>;
void definirReceptorErro(ReceptorErro receptor);
void restaurarReceptorErro();

// Reports the message of the exception held by `erro`; a silent abort is swallowed.
void reportarExcecao(std::exception_ptr erro) noexcept;
void reportarErro(const QString& mensagem) noexcept;

// Runs a user action; no exception ever leaves it (Qt's event loop must never see one).
template <typename Acao> void executarProtegido(Acao&& acao) noexcept {
    try {
        std::forward<Acao>(acao)();
    } catch (...) {
        reportarExcecao(std::current_exception());
    }
}

} // namespace pe
