#pragma once
// The definition of a banded report: page setup, bands, groups, a child sub-report and the
// elements of each band. All measures are millimetres from the top left corner of the band's
// printable area. The definition knows nothing of pages: the layout pass turns it into pages.

#include "framework/report/Pipeline.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pe::relatorio {

struct Fonte {
    QString familia = QStringLiteral("Arial");
    double pontos = 8;
    bool negrito = false;
};

// A text never leaves its box (Encaixe in Medidas.h says how each kind gets there):
enum class TipoElemento {
    Rotulo,          // fixed text; shrinks whole when its box is too small
    TextoDados,      // one field, one line; shrinks down to 5 pt, then is cut with "…"
    MemoDados,       // one field, wrapped at word boundaries; stretches its band; a word wider
                     // than the box shrinks on its own line
    Linha,           // a line along one edge of its box
    Forma,           // a rectangle
    Imagem,          // a picture stretched to its box keeping its aspect ratio, centred
    DataHora,        // the moment the report is produced; shrinks whole
    DescricaoPagina, // "Página N de M"; shrinks whole
};

enum class BordaLinha { Topo, Base, Esquerda, Direita };

struct Elemento {
    TipoElemento tipo = TipoElemento::Rotulo;
    QString nome;
    QRectF caixa;
    Fonte fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QString texto;   // of a label
    QString campo;   // of a data text or memo
    QString formato; // Qt date/time pattern for dates, times and the report moment
    bool visivel = true;
    BordaLinha borda = BordaLinha::Topo;
    double peso = 0.75; // line weight in points
    // A line or shape that grows with the band's stretched height (vertical rules of a grid).
    bool esticaComBanda = false;
    QImage imagem;
};

struct Corpo;

struct Banda {
    QString nome;
    double altura = 0;
    bool visivel = true;
    std::vector<Elemento> elementos;
    // A child sub-report printed inside this band from `topoSubRelatorio` down, across pages.
    std::unique_ptr<Corpo> subRelatorio;
    double topoSubRelatorio = 0;
    // Run once per band printed, before it is measured and after it is placed.
    std::function<void()> antesImprimir;
    std::function<void()> depoisImprimir;

    Elemento& adicionar(Elemento elemento);
    Elemento* elemento(const QString& nome);
};

struct Grupo {
    QString nome;
    QString campoQuebra;
    bool novaPagina = false;
    bool repetirCabecalho = true; // on the group's later pages
    Banda cabecalho;
    Banda rodape;
};

// A pipeline with its groups, detail and summary: the main report body or a sub-report.
struct Corpo {
    QString nome;
    Pipeline* dados = nullptr; // not owned
    std::vector<Grupo> grupos;
    Banda detalhe;
    Banda sumario;
};

struct ConfiguracaoPagina {
    QPageSize::PageSizeId papel = QPageSize::A4;
    QPageLayout::Orientation orientacao = QPageLayout::Landscape;
    QMarginsF margens{6.35, 6.35, 6.35, 6.35};

    QPageLayout layoutQt() const; // whole page, no margins: pages carry absolute positions
    QSizeF tamanho() const;       // paper size in the orientation, mm
    QRectF areaImpressao() const; // paper less margins, mm
};

struct Definicao {
    ConfiguracaoPagina pagina;
    QString nomeTrabalho = QStringLiteral("Report");    // the printer's job name
    QString titulo = QStringLiteral("Report");          // the title a PDF file carries
    QString nomeArquivo = QStringLiteral("Report.pdf"); // what a print to file offers
    QString criadorPdf; // the program named as a PDF file's creator; the caller's product
    QString formatoData = QStringLiteral("dd/MM/yyyy"); // dates without a format of their own
    Banda cabecalhoPagina;
    Banda rodapePagina;
    Corpo corpo; // header and footer read the current row of its pipeline

    // Finds an element by name in every band, the sub-reports' too; an unknown name is an error.
    Elemento& elemento(const QString& nome);
    Banda& banda(const QString& nome);
};

} // namespace pe::relatorio
