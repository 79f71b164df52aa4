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

void receptorPadrao(const QString& mensagem) {
    if (haTela()) {
        QMessageBox caixa(QMessageBox::Critical, QCoreApplication::applicationName(), mensagem,
                          QMessageBox::Ok);
        caixa.exec();
        return;
    }
    std::fprintf(stderr, "%s\n", mensagem.toLocal8Bit().constData());
}

ReceptorErro& receptorAtual() {
    static ReceptorErro receptor = receptorPadrao;
    return receptor;
}

} // namespace

bool haTela() {
    if (telaDeclarada())
        return *telaDeclarada();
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
        receptorAtual()(mensagem);
    } catch (...) {
        std::fputs("erro ao reportar um erro\n", stderr);
    }
}

void reportarExcecao(std::exception_ptr erro) noexcept {
    if (const std::optional<QString> texto = textoDoErro(erro))
        reportarErro(*texto);
}

} // namespace pe
