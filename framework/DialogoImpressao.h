#pragma once
// The print dialog of the windows that print a report: printer, page range and copies, then the
// printer; or a PDF file in the documents folder.

class QWidget;

namespace pe {

namespace relatorio {
class ListaPaginas;
struct Definicao;
} // namespace relatorio

// Asks for printer, page range and copies, then prints the pages; false when the user cancels.
// A queue gets the definition's job name; a print to file carries the title and creator of the
// report's own PDF, and a box says where the file went. Printing errors are thrown as pe::Erro.
bool imprimirComDialogo(const relatorio::ListaPaginas& paginas,
                        const relatorio::Definicao& definicao, QWidget* pai);

} // namespace pe
