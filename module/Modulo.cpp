#include "module/Modulo.h"

#include "base/Idioma.h"
#include "base/PastasXdg.h"
#include "base/Tela.h"
#include "framework/ObjetosModulo.h"
#include "framework/TratamentoErros.h"
#include "mapping/UMapeamentoDadosParaJSON.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/Global_Library.h"

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include <utility>

namespace pe::modulo {

namespace {

// Plain pointers on purpose: unload runs from the library's destructor function, and this state
// must not have a static destructor of its own that could run before it. carregar() creates
// what they point to and descarregar() destroys it.
struct Modulo {
    Estado estado = Estado::Descarregado;
    QApplication* aplicacaoPropria = nullptr; // only when the process had no application object
    QTranslator* traducaoQt = nullptr;        // only when the application object had none
    QLocale* localeAnterior = nullptr;        // the default locale before the module set its own
    QWidget* janela = nullptr;
};

Modulo& modulo() {
    static Modulo instancia;
    return instancia;
}

void garantirAplicacao() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw Erro(
                QStringLiteral("O módulo precisa de uma aplicação com janelas "
                               "(QApplication); o processo tem apenas uma QCoreApplication."));
        return;
    }
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char nome[] = "preembarque";
    static char opcaoPlataforma[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[4];
    // QApplication takes the options it knows out of argv: fill it again for every load.
    argv[0] = nome;
    argv[1] = opcaoPlataforma;
    argv[2] = offscreen;
    argv[3] = nullptr;
    // Without a display (and no platform chosen by the environment) the module draws off screen
    // instead of aborting the host.
    argc = (!tela::telaNoAmbiente() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) ? 3 : 1;
    if (argc == 1)
        argv[1] = nullptr;
    xdg::prepararPastaExecucao();
    modulo().aplicacaoPropria = new QApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("preembarque"));
}

} // namespace

Estado estado() {
    return modulo().estado;
}

void garantirJanelaAplicacao() {
    Modulo& m = modulo();
    if (m.janela)
        return;
    m.janela = new QWidget;
    m.janela->setObjectName(QStringLiteral("AplicacaoPreEmbarque"));
    m.janela->setAttribute(Qt::WA_DontShowOnScreen);
    definirJanelaAplicacao(m.janela);
}

void carregar() noexcept {
    Modulo& m = modulo();
    if (m.estado != Estado::Descarregado)
        return;
    try {
        construirMapeamentos();
        garantirAplicacao();
        // Qt's own texts (print dialog, message box buttons, calendar) in the module's language,
        // unless the host translated them already.
        if (!m.traducaoQt && !idioma::qtJaTraduzido())
            m.traducaoQt = idioma::instalarTraducaoQt().release();
        if (m.aplicacaoPropria && !m.localeAnterior) {
            m.localeAnterior = new QLocale();
            QLocale::setDefault(idioma::localeInterface());
        }
        garantirJanelaAplicacao();
        definirGlobal_Library(new TGlobal_Library(m.janela));
        // The search dialogs bind their queries to Global_Library's session connection.
        definirF_PesquisaGlobal7(new TF_PesquisaGlobal7(m.janela));
        definirF_PesquisaGlobal7Report(new TF_PesquisaGlobal7Report(m.janela));
        definirFormatoDataCurta(formatoDataCurtaDoLocale());
        m.estado = Estado::Carregado;
    } catch (...) {
        m.estado = Estado::FalhaCarga;
        reportarExcecao(std::current_exception());
    }
}

void exigirCarregado(const char* exportacao) {
    switch (modulo().estado) {
    case Estado::Carregado:
        return;
    case Estado::Encerrado:
        throw Erro(QStringLiteral("%1 recusada: o módulo já foi encerrado por LibExit.")
                       .arg(QLatin1String(exportacao)));
    case Estado::FalhaCarga:
        throw Erro(QStringLiteral("%1 recusada: o módulo não pôde ser carregado.")
                       .arg(QLatin1String(exportacao)));
    case Estado::Descarregado:
        break;
    }
    throw Erro(
        QStringLiteral("%1 recusada: o módulo não está carregado.").arg(QLatin1String(exportacao)));
}

void encerrar() noexcept {
    Modulo& m = modulo();
    if (m.estado != Estado::Carregado && m.estado != Estado::FalhaCarga)
        return;
    if (TF_PesquisaGlobal7* pesquisa = F_PesquisaGlobal7()) {
        definirF_PesquisaGlobal7(nullptr);
        delete pesquisa;
    }
    if (TF_PesquisaGlobal7Report* pesquisa = F_PesquisaGlobal7Report()) {
        definirF_PesquisaGlobal7Report(nullptr);
        delete pesquisa;
    }
    if (TGlobal_Library* global = Global_Library()) {
        definirGlobal_Library(nullptr);
        delete global;
    }
    m.estado = Estado::Encerrado;
}

void descarregar() noexcept {
    Modulo& m = modulo();
    if (m.estado == Estado::Descarregado)
        return;
    // References first, then the objects: the hidden window takes every object it still owns
    // (Global_Library when LibExit was not called, modeless report windows) with it.
    definirF_PesquisaGlobal7(nullptr);
    definirF_PesquisaGlobal7Report(nullptr);
    definirGlobal_Library(nullptr);
    definirJanelaAplicacao(nullptr);
    QWidget* janela = std::exchange(m.janela, nullptr);
    // A host that destroyed its own application object before unloading the module leaves
    // widgets that can no longer be destroyed safely; its process is ending then anyway.
    if (QCoreApplication::instance())
        delete janela;
    liberarMapeamentos();
    // The translator leaves the application object as it goes.
    delete std::exchange(m.traducaoQt, nullptr);
    if (QLocale* anterior = std::exchange(m.localeAnterior, nullptr)) {
        QLocale::setDefault(*anterior);
        delete anterior;
    }
    delete std::exchange(m.aplicacaoPropria, nullptr);
    m.estado = Estado::Descarregado;
}

} // namespace pe::modulo
