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
// A queue gets the report's own PDF under the definition's job name, through the scheduler that
// answers for it, and a box names the job; a refusal is thrown as pe::Erro. A print to file
// offers the definition's file name in the documents folder, carries the title and creator of
// the report's own PDF, and a box says where the file went. The dialog opens on the printer last
// chosen in this process.
bool imprimirComDialogo(const relatorio::ListaPaginas& paginas,
                        const relatorio::Definicao& definicao, QWidget* pai);

} // namespace pe
