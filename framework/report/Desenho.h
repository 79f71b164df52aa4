#pragma once
// Renderers: they read a page list and never change it, so drawing twice gives the same output.

#include "framework/report/Definicao.h"
#include "framework/report/Pagina.h"

#include <QImage>

class QPainter;
class QPrinter;
class QWidget;

namespace pe::relatorio {

// Draws one page; the painter's coordinates must be logical units (1/1200 inch) from the
// paper's corner: the caller scales the painter to its device.
void desenharPagina(QPainter& pintor, const Pagina& pagina);

// The page as an image at `pixelsPorMm`, white paper.
QImage imagemPagina(const Pagina& pagina, double pixelsPorMm);

// Writes a PDF (fonts embedded as subsets). The file appears only when complete; an existing
// file is left untouched on failure. Errors are thrown as pe::Erro.
void gravarPdf(const ListaPaginas& paginas, const ConfiguracaoPagina& configuracao,
               const QString& titulo, const QString& caminho);

// Prints the printer's page range (all pages when it has none), as many copies as it asks for
// when the printer cannot make them itself.
void imprimir(const ListaPaginas& paginas, QPrinter& impressora);

// Asks for printer, page range and copies, then prints; false when the user cancels. A queue
// gets the job name; a print to file carries the title of the report's own PDF, and a box says
// where the file went.
bool imprimirComDialogo(const ListaPaginas& paginas, const ConfiguracaoPagina& configuracao,
                        const QString& nomeTrabalho, const QString& tituloArquivo, QWidget* pai);

} // namespace pe::relatorio
