#pragma once
// Renderers: they read a page list and never change it, so drawing twice gives the same output.
// Screen, printer and PDF draw through one routine that visits the list's compact records, so no
// page is expanded to be drawn and a long report takes no more memory to show than to print.

#include "framework/report/Definicao.h"
#include "framework/report/Pagina.h"

#include <QImage>

class QPrinter;

namespace pe::relatorio {

// The page (from 0) as an image at `pixelsPorMm`, white paper, rules on whole pixels as a PDF
// viewer shows them.
QImage imagemPagina(const ListaPaginas& paginas, size_t pagina, double pixelsPorMm);

// Writes a PDF (fonts embedded as subsets) with the definition's paper, title and creator: the
// pages from `de` to `ate` (from 0; -1 for the last). The file appears only when complete; an
// existing file is left untouched on failure. Errors are thrown as pe::Erro.
void gravarPdf(const ListaPaginas& paginas, const Definicao& definicao, const QString& caminho,
               int de = 0, int ate = -1);

// Prints the printer's page range (all pages when it has none), as many copies as it asks for
// when the printer cannot make them itself. Errors are thrown as pe::Erro.
void imprimir(const ListaPaginas& paginas, QPrinter& impressora);

} // namespace pe::relatorio
