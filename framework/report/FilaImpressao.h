#pragma once
// A finished PDF handed to a CUPS queue. Qt's own CUPS engine drops the spooler's answer, so a
// stopped scheduler would look like a print; here every refusal becomes an error.

#include <QString>

namespace pe::relatorio {

class ListaPaginas;
struct Definicao;

// The queue as `lpstat -p` names it, or the default queue when empty. Throws Erro when there is
// no such queue, no default, or the scheduler refuses or cannot be reached; nothing is queued
// then. Returns the job as `lp` names it: "QUEUE-42".
QString enviarParaFila(const QString& arquivoPdf, const QString& fila, const QString& nomeTrabalho,
                       int copias);

// A print job of a report: the queue (the default one when empty), the copies and the pages,
// counted from 1 (0 for the first or the last page).
struct PedidoImpressao {
    QString fila;
    int copias = 1;
    int primeiraPagina = 0;
    int ultimaPagina = 0;
};

// The one way a report reaches a printer, from a window or the command line: the pages asked
// for, written as the report's own PDF in a private temporary folder, handed to the queue under
// the definition's job name. Returns the job as enviarParaFila does; errors as it throws them.
QString imprimirNaFila(const ListaPaginas& paginas, const Definicao& definicao,
                       const PedidoImpressao& pedido);

} // namespace pe::relatorio
