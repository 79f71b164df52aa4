// The shared library's load and unload notifications.

#include "module/Modulo.h"

#include <cstdlib>

namespace {

bool processoTerminando = false;

// Registered at load, so it runs when the process exits (before the library's destructor
// function) and also when the library is unloaded (after it).
void marcarTermino() {
    processoTerminando = true;
}

__attribute__((constructor)) void aoCarregar() {
    pe::modulo::carregar();
    std::atexit(marcarTermino);
}

// When the process exits without unloading the module, Qt's own static objects may be gone
// already; the operating system reclaims everything then, so only a real unload cleans up.
__attribute__((destructor)) void aoDescarregar() {
    if (!processoTerminando)
        pe::modulo::descarregar();
}

} // namespace
