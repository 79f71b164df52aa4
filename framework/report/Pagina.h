#pragma once
// The layout's result: a fixed list of pages, each a list of simple drawing objects placed in
// millimetres from the paper's top left corner. Renderers only read it.
//
// The list is held compact, as long reports need: what repeats from line to line (a box's
// left edge, width, height, font and alignment; a line's ends across and weight) is stored once
// for the whole list, and each drawing object keeps only its vertical position and its text.
// "Página N de M" is kept as a place and filled in from the page's number and the total when
// the page is read. A page read back (`operator[]`) is a list of whole drawing objects.

#include "framework/report/Definicao.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pe::relatorio {

class Fontes;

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

// A text as a renderer reads it from the compact list, without a copy of its characters.
struct TextoVista {
    QRectF caixa;
    const Fonte& fonte;
    Qt::Alignment alinhamento;
    QStringView texto;
};

class VisitaDesenho {
public:
    virtual ~VisitaDesenho() = default;
    virtual void texto(const TextoVista& texto) = 0;
    virtual void linha(const LinhaDesenho& linha) = 0;
    virtual void retangulo(const RetanguloDesenho& retangulo) = 0;
    virtual void imagem(const ImagemDesenho& imagem) = 0;
};

class ListaPaginas {
public:
    size_t size() const { return paginas_.size(); }
    bool empty() const { return paginas_.empty(); }
    QSizeF tamanho(size_t pagina) const { return paginas_[pagina].tamanho; }

    // The page with its drawing objects whole, texts fitted to their boxes.
    Pagina operator[](size_t pagina) const;
    // Hands the page's objects to `visita` in drawing order; `fontes` fits the page number.
    void percorrer(size_t pagina, Fontes& fontes, VisitaDesenho& visita) const;

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Pagina;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Pagina;
        const_iterator(const ListaPaginas* lista, size_t i) : lista_(lista), i_(i) {}
        Pagina operator*() const { return (*lista_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& outro) const = default;

    private:
        const ListaPaginas* lista_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Building, for the layout pass: one page open at a time.
    void abrirPagina(const QSizeF& tamanho);
    void acrescentar(const TextoDesenho& texto);
    void acrescentar(const LinhaDesenho& linha);
    void acrescentar(const RetanguloDesenho& retangulo);
    void acrescentar(const ImagemDesenho& imagem);
    // "Página N de M" in this box, fitted to it when read.
    void acrescentarNumeroPagina(const QRectF& caixa, const Fonte& fonte,
                                 Qt::Alignment alinhamento);
    void fecharPagina();

    // What repeats from object to object, stored once for the list.
    struct Forma {
        double a = 0, b = 0, c = 0; // box: left, width, height; line: x1, x2
        double peso = 0;
        int fonte = -1;
        int imagem = -1;
        int alinhamento = 0;
        bool operator==(const Forma&) const = default;
    };

private:
    struct HashForma {
        size_t operator()(const Forma& f) const;
    };
    struct PaginaCompacta {
        QSizeF tamanho;
        std::vector<std::byte> registros;
    };

    quint32 forma(const Forma& f);
    int fonte(const Fonte& f);
    void gravar(const void* dados, size_t tamanho);

    std::vector<PaginaCompacta> paginas_;
    std::vector<Forma> formas_;
    std::unordered_map<Forma, quint32, HashForma> indiceFormas_;
    std::vector<Fonte> fontes_;
    std::vector<QImage> imagens_;
    std::vector<std::byte> aberta_; // the page being laid out
    QSizeF tamanhoAberta_;
};

using PaginasProntas = std::shared_ptr<const ListaPaginas>;

// "Página N de M".
QString descricaoPagina(int pagina, int total);

} // namespace pe::relatorio
