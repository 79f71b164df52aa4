#include "base/Tela.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace pe::tela {

namespace {

bool pedido(int argc, char** argv, std::initializer_list<const char*> opcoes) {
    for (int i = 1; i < argc; ++i) {
        for (const char* opcao : opcoes)
            if (std::strcmp(argv[i], opcao) == 0)
                return true;
    }
    return false;
}

} // namespace

bool telaNoAmbiente() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool prepararPlataforma(int argc, char** argv, const char* programa) {
    if (telaNoAmbiente() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        pedido(argc, argv, {"-platform", "--platform"}))
        return true;
    if (pedido(argc, argv, {"-h", "--help", "--help-all", "-v", "--version"})) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        return true;
    }
    std::fprintf(stderr,
                 "%s: não há tela para as janelas (DISPLAY e WAYLAND_DISPLAY vazios); para "
                 "rodar sem ela, defina QT_QPA_PLATFORM=offscreen.\n",
                 programa);
    return false;
}

} // namespace pe::tela
