/* The functions the module exports to its host, with C linkage. A host loads libpreembarque.so
   (dlopen), resolves these names (dlsym) and calls them on its user-interface thread in this
   order: DBSyncXE once, SetEmpresa and Ex_F_RControlePreEmbarqueV3 as often as needed, LibExit
   once, then unloads the module.
   No error ever leaves a call: errors are shown in a standard error box, or written as one line
   to standard error when there is no display. */
#ifndef PREEMBARQUE_EXPORTS_H
#define PREEMBARQUE_EXPORTS_H

#include <stdint.h>

#if defined(__GNUC__)
#define PE_EXPORT __attribute__((visibility("default")))
#else
#define PE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the database session with the login text: NAME=VALUE lines with the keys
   "SERVER NAME", "USER NAME", "PASSWORD" and "DEFAULT COMPANY". The first two arguments are
   not read. */
PE_EXPORT void DBSyncXE(int32_t ignorado1, int32_t ignorado2, const char* texto);

/* Selects the session's current company. */
PE_EXPORT void SetEmpresa(double codigo);

/* Opens a new R213 window ("Relatório Controle Pré Embarque"): modal when the low byte of
   `modal` is not 0, after a check of the server clock, or modeless. The first argument is not
   read. */
PE_EXPORT void Ex_F_RControlePreEmbarqueV3(int32_t ignorado, uint8_t modal);

/* Releases the module's objects and closes the session; a second call does nothing. */
PE_EXPORT void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
