/*
 * Routes messages to the person: errors go through a replaceable receiver, information goes
 * straight to a box. Both the default receiver and informar() end in mostrarCaixa(), which asks
 * haTela() whether to open a modal box or write to standard error. The receiver and the declared
 * screen state are process-wide and have no lock.
 */
#include "framework/TratamentoErros.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace pe {

namespace {

std::optional<bool>& telaDeclarada() {
    static std::optional<bool> presente;
    return presente;
}

// The window the person is in: a box over it takes its title, not the host program's name.
QWidget* janelaEmFrente() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// A standard box with `icone` over `janela` (the window in front when none), or one line on
// standard error when nobody can see it.
void mostrarCaixa(QMessageBox::Icon icone, const QString& mensagem, QWidget* janela = nullptr) {
    if (!haTela()) {
        std::fprintf(stderr, "%s\n", mensagem.toLocal8Bit().constData());
        return;
    }
    // The box belongs to the top-level window, whose title it takes, even when the caller passes
    // an inner control.
    if (janela)
        janela = janela->window();
    else
        janela = janelaEmFrente();
    const QString titulo = janela && !janela->windowTitle().isEmpty()
                               ? janela->windowTitle()
                               : QCoreApplication::applicationName();
    QMessageBox caixa(icone, titulo, mensagem, QMessageBox::Ok, janela);
    caixa.exec();
}

void receptorPadrao(const QString& mensagem) {
    mostrarCaixa(QMessageBox::Critical, mensagem);
}

ReceptorErro& receptorAtual() {
    static ReceptorErro receptor = receptorPadrao;
    return receptor;
}

} // namespace

bool haTela() {
    // A declared value wins over the platform, whether it is true or false.
    if (telaDeclarada())
        return *telaDeclarada();
    // The cast also fails when no application object exists or when it is not a widget one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

void definirTelaPresente(std::optional<bool> presente) {
    telaDeclarada() = presente;
}

void definirReceptorErro(ReceptorErro receptor) {
    receptorAtual() = std::move(receptor);
}

void restaurarReceptorErro() {
    receptorAtual() = receptorPadrao;
}

void reportarErro(const QString& mensagem) noexcept {
    try {
        // A receiver that throws, or an empty one, ends in the catch below: this function is
        // noexcept, and an escaping exception would end the process.
        receptorAtual()(mensagem);
    } catch (...) {
        std::fputs("erro ao reportar um erro\n", stderr);
    }
}

void informar(QWidget* janela, const QString& mensagem) noexcept {
    try {
        mostrarCaixa(QMessageBox::Information, mensagem, janela);
    } catch (...) {
        std::fputs("erro ao informar\n", stderr);
    }
}

void reportarExcecao(std::exception_ptr erro) noexcept {
    // No text means there is nothing to tell, and the receiver is not called.
    if (const std::optional<QString> texto = textoDoErro(erro))
        reportarErro(*texto);
}

} // namespace pe
