#pragma once
// The widget error handler: the one place that reports an exception escaping a user action or
// an export (a standard error box, or one line on standard error), and the protected call that
// every slot running user code goes through.

#include "base/Erros.h"

#include <QString>

class QWidget;

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace pe {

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

// Tells the person something that is not an error (a run that found nothing): an information
// box over `janela`'s window and titled after it, or one line on standard error when there is
// no display. Error boxes are titled after the window the person is in.
void informar(QWidget* janela, const QString& mensagem) noexcept;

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

// The slot for a `connect` that runs user code: `acao`, run as a protected user action, given
// those of the signal's arguments it takes.
template <typename Acao> auto protegido(Acao acao) {
    return [acao = std::move(acao)](
        auto&&... argumentos) requires std::invocable<const Acao&, decltype(argumentos)...> {
        executarProtegido([&] { acao(std::forward<decltype(argumentos)>(argumentos)...); });
    };
}

} // namespace pe
