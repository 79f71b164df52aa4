#pragma once
// The layout's result: a fixed list of pages, each a list of simple drawing objects placed in
// millimetres from the paper's top left corner. Renderers only read it.

#include "framework/report/Definicao.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace pe::relatorio {

// One line of text inside its box; a memo gives one of these per wrapped line.
struct TextoDesenho {
    QRectF caixa;
    Fonte fonte;
    Qt::Alignment alinhamento;
    QString texto;
};

struct LinhaDesenho {
    QLineF linha;
    double peso = 0.75; // points
};

struct RetanguloDesenho {
    QRectF caixa;
    double peso = 0.75;
};

struct ImagemDesenho {
    QRectF caixa; // already fitted to the element's box
    QImage imagem;
};

using ObjetoDesenho = std::variant<TextoDesenho, LinhaDesenho, RetanguloDesenho, ImagemDesenho>;

struct Pagina {
    QSizeF tamanho; // mm
    std::vector<ObjetoDesenho> objetos;
};

using ListaPaginas = std::vector<Pagina>;
using PaginasProntas = std::shared_ptr<const ListaPaginas>;

} // namespace pe::relatorio
