#pragma once
// The module's load and unload sequence and the state the exports check. The shared library
// runs carregar() when it is loaded and descarregar() when it is unloaded; tests that link the
// module's code directly call them themselves.

namespace pe::modulo {

enum class Estado {
    Descarregado, // before load, after unload
    Carregado,    // DBSyncXE, SetEmpresa and the report window may be called
    Encerrado,    // after LibExit: only LibExit (which then does nothing)
    FalhaCarga,   // the load failed; every call but LibExit is refused
};

Estado estado();

// Load: the mapping tables; the application object (the host's, or one of the module's own when
// the process has none); the hidden application window; Global_Library; the two search dialogs;
// the short date format.
// A failure is reported and leaves the module refusing its exports.
void carregar() noexcept;
// Unload: destroys whatever the hidden application window still owns, the mapping tables, and
// the application object when the module created it.
void descarregar() noexcept;

// Throws pe::Erro naming the export when the module is not in the Carregado state.
void exigirCarregado(const char* exportacao);

// Creates the hidden application window if it does not exist.
void garantirJanelaAplicacao();

// LibExit: releases the module-wide instances, each reference cleared before its object is
// destroyed; the module then refuses every call but LibExit.
void encerrar() noexcept;

} // namespace pe::modulo
