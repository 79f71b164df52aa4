#pragma once
// A report: its definition and the pages last laid out, produced on demand to the screen or a
// PDF file (a printer takes the pages themselves). Each verb lays the pages out afresh, running
// the band events again.

#include "framework/report/Definicao.h"
#include "framework/report/Pagina.h"

#include <QDateTime>
#include <QObject>

namespace pe::relatorio {

class Relatorio : public QObject {
    Q_OBJECT
public:
    explicit Relatorio(QObject* pai = nullptr);

    Definicao& definicao() { return definicao_; }
    const Definicao& definicao() const { return definicao_; }

    // Only lays out the pages, at the given moment (the date-time the report shows).
    PaginasProntas gerarPaginas(const QDateTime& momento = QDateTime::currentDateTime());
    // The pages last laid out; none before the first run.
    PaginasProntas paginas() const { return paginas_; }

    // Lays out the pages and hands them to the viewers showing this report.
    void exibir();
    // Lays out the pages and writes them to a PDF file; errors are thrown as pe::Erro.
    void gravarPdf(const QString& caminho);

Q_SIGNALS:
    void paginasGeradas(pe::relatorio::PaginasProntas paginas);

private:
    Definicao definicao_;
    PaginasProntas paginas_;
};

} // namespace pe::relatorio
