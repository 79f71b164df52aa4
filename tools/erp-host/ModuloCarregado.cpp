/*
 * Binds a shared library's exports to function pointers in the constructor, three of them
 * required, and forwards each call to its pointer. LibExit sets a flag that the destructor's own
 * LibExit call checks, so an earlier explicit shutdown is not repeated before the unload.
 */
#include "ModuloCarregado.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace erphost {

namespace {

template <typename Funcao> Funcao resolver(void* biblioteca, const char* nome) {
    return reinterpret_cast<Funcao>(dlsym(biblioteca, nome));
}

} // namespace

ModuloCarregado::ModuloCarregado(const QString& caminho) : caminho_(caminho) {
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols out of the lookups of libraries loaded later.
    biblioteca_ = dlopen(caminho.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca_)
        throw std::runtime_error(dlerror());
    dbSync_ = resolver<decltype(dbSync_)>(biblioteca_, "DBSyncXE");
    setEmpresa_ = resolver<decltype(setEmpresa_)>(biblioteca_, "SetEmpresa");
    libExit_ = resolver<decltype(libExit_)>(biblioteca_, "LibExit");
    relatorio_ = resolver<decltype(relatorio_)>(biblioteca_, "Ex_F_RControlePreEmbarqueV3");
    if (!dbSync_ || !setEmpresa_ || !libExit_) {
        // The destructor does not run when a constructor throws, so the handle is released here.
        dlclose(biblioteca_);
        throw std::runtime_error("o módulo " + caminho.toStdString() +
                                 " não exporta DBSyncXE, SetEmpresa e LibExit");
    }
}

ModuloCarregado::~ModuloCarregado() {
    LibExit();
    dlclose(biblioteca_);
}

void ModuloCarregado::DBSyncXE(const QByteArray& textoLogin) {
    dbSync_(0, 0, textoLogin.constData());
}

void ModuloCarregado::SetEmpresa(double codigo) {
    setEmpresa_(codigo);
}

void ModuloCarregado::Ex_F_RControlePreEmbarqueV3(bool modal) {
    if (relatorio_)
        relatorio_(0, modal ? 1 : 0);
}

void ModuloCarregado::LibExit() {
    if (encerrado_)
        return;
    libExit_();
    encerrado_ = true;
}

} // namespace erphost
