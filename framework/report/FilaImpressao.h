#pragma once
// A finished PDF handed to a CUPS queue. Qt's own CUPS engine drops the spooler's answer, so a
// stopped scheduler would look like a print; here every refusal becomes an error.

#include <QString>

namespace pe::relatorio {

// The queue as `lpstat -p` names it, or the default queue when empty. Throws Erro when there is
// no such queue, no default, or the scheduler refuses or cannot be reached; nothing is queued
// then. Returns the job id.
int enviarParaFila(const QString& arquivoPdf, const QString& fila, const QString& nomeTrabalho,
                   int copias);

} // namespace pe::relatorio
