/*
 * Encodes the drawing objects of each page as bytes and decodes them for a visitor. While a page
 * is open, each object appends a record with its kind, the index of a shared shape and its
 * vertical position; closing the page stores a copy of those bytes. percorrer reads the records
 * back and joins them with the shared shapes, fonts and images, so the order of writes for a kind
 * must match the order of reads there. Indexes are positions in lists that only grow, which keeps
 * old records valid.
 */
#include "framework/report/Pagina.h"

#include "framework/report/Fontes.h"
#include "framework/report/Medidas.h"

#include <cstring>
#include <functional>

namespace pe::relatorio {

namespace {

// Records follow one another in a page's bytes, each of an even length, so that the
// characters of a text are aligned: kind (1 byte, 1 spare), shape (4), then by kind:
//   text: top (8), length (4), UTF-16 characters; page number: top (8);
//   line: both ends' vertical positions (8 + 8); rectangle, image: top (8).
enum class Tipo : quint8 { Texto, NumeroPagina, Linha, Retangulo, Imagem };

// Copies instead of casting, because a double in the records is only sure to be aligned to 2
// bytes. It also moves the cursor, so the sequence of calls must repeat the sequence of gravar
// calls.
template <typename T> T ler(const std::byte*& p) {
    T valor;
    std::memcpy(&valor, p, sizeof valor);
    p += sizeof valor;
    return valor;
}

class Expansao : public VisitaDesenho {
public:
    explicit Expansao(Pagina& pagina) : pagina_(pagina) {}
    void texto(const TextoVista& t) override {
        // The view's font and characters may belong to a temporary, as for page numbers, so the
        // page takes copies of both.
        pagina_.objetos.emplace_back(
            TextoDesenho{t.caixa, t.fonte, t.alinhamento, t.texto.toString()});
    }
    void linha(const LinhaDesenho& l) override { pagina_.objetos.emplace_back(l); }
    void retangulo(const RetanguloDesenho& r) override { pagina_.objetos.emplace_back(r); }
    void imagem(const ImagemDesenho& i) override { pagina_.objetos.emplace_back(i); }

private:
    Pagina& pagina_;
};

} // namespace

QString descricaoPagina(int pagina, int total) {
    return QStringLiteral("Página %1 de %2").arg(pagina).arg(total);
}

// Every field that operator== compares takes part, and nothing else, so equal shapes hash alike.
size_t ListaPaginas::HashForma::operator()(const Forma& f) const {
    size_t h = 0;
    const auto juntar = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    juntar(std::hash<double>{}(f.a));
    juntar(std::hash<double>{}(f.b));
    juntar(std::hash<double>{}(f.c));
    juntar(std::hash<double>{}(f.peso));
    juntar(static_cast<size_t>(f.fonte) * 31 + static_cast<size_t>(f.imagem) * 7 +
           static_cast<size_t>(f.alinhamento));
    return h;
}

// The index offered is the one the shape gets if it is new; a known shape keeps its old one.
// Coordinates are compared exactly, so boxes that differ by rounding get separate shapes.
quint32 ListaPaginas::forma(const Forma& f) {
    const auto [it, nova] = indiceFormas_.try_emplace(f, static_cast<quint32>(formas_.size()));
    if (nova)
        formas_.push_back(f);
    return it->second;
}

int ListaPaginas::fonte(const Fonte& f) {
    for (size_t i = fontes_.size(); i-- > 0;)
        if (fontes_[i].pontos == f.pontos && fontes_[i].negrito == f.negrito &&
            fontes_[i].familia == f.familia)
            return static_cast<int>(i);
    fontes_.push_back(f);
    return static_cast<int>(fontes_.size()) - 1;
}

void ListaPaginas::gravar(const void* dados, size_t tamanho) {
    const auto* bytes = static_cast<const std::byte*>(dados);
    aberta_.insert(aberta_.end(), bytes, bytes + tamanho);
}

void ListaPaginas::abrirPagina(const QSizeF& tamanho) {
    aberta_.clear();
    tamanhoAberta_ = tamanho;
}

void ListaPaginas::fecharPagina() {
    // A page keeps exactly its own bytes; the open page's buffer is reused for the next.
    paginas_.push_back(PaginaCompacta{tamanhoAberta_, {aberta_.begin(), aberta_.end()}});
    aberta_.clear();
}

namespace {

struct Cabecalho {
    Tipo tipo;
    // Keeps the header at 2 bytes. A text's characters then start 18 bytes into its record (2 + 4
    // + 8 + 4), and "Total" takes 28 bytes in all, which leaves the next record on an even offset
    // too.
    quint8 livre = 0;
};

} // namespace

void ListaPaginas::acrescentar(const TextoDesenho& t) {
    const Cabecalho c{Tipo::Texto};
    const quint32 f = forma(Forma{t.caixa.left(), t.caixa.width(), t.caixa.height(), 0,
                                  fonte(t.fonte), -1, static_cast<int>(t.alinhamento)});
    const double y = t.caixa.top();
    const auto n = static_cast<quint32>(t.texto.size());
    gravar(&c, sizeof c);
    gravar(&f, sizeof f);
    gravar(&y, sizeof y);
    gravar(&n, sizeof n);
    gravar(t.texto.constData(), n * sizeof(QChar));
}

// Stores only the place: the total is not known until the last page is closed.
void ListaPaginas::acrescentarNumeroPagina(const QRectF& caixa, const Fonte& tipoLetra,
                                           Qt::Alignment alinhamento) {
    const Cabecalho c{Tipo::NumeroPagina};
    const quint32 f = forma(Forma{caixa.left(), caixa.width(), caixa.height(), 0, fonte(tipoLetra),
                                  -1, static_cast<int>(alinhamento)});
    const double y = caixa.top();
    gravar(&c, sizeof c);
    gravar(&f, sizeof f);
    gravar(&y, sizeof y);
}

void ListaPaginas::acrescentar(const LinhaDesenho& l) {
    const Cabecalho c{Tipo::Linha};
    // A line puts its two horizontal ends in a and b. It may share a shape with a rectangle, since
    // the kind is read from the record and not from the shape.
    const quint32 f = forma(Forma{l.linha.x1(), l.linha.x2(), 0, l.peso, -1, -1, 0});
    const double y1 = l.linha.y1();
    const double y2 = l.linha.y2();
    gravar(&c, sizeof c);
    gravar(&f, sizeof f);
    gravar(&y1, sizeof y1);
    gravar(&y2, sizeof y2);
}

void ListaPaginas::acrescentar(const RetanguloDesenho& r) {
    const Cabecalho c{Tipo::Retangulo};
    const quint32 f =
        forma(Forma{r.caixa.left(), r.caixa.width(), r.caixa.height(), r.peso, -1, -1, 0});
    const double y = r.caixa.top();
    gravar(&c, sizeof c);
    gravar(&f, sizeof f);
    gravar(&y, sizeof y);
}

void ListaPaginas::acrescentar(const ImagemDesenho& i) {
    int imagem = -1;
    // Copies of one QImage share their cacheKey, so a logo placed on each page is kept once; equal
    // pixels loaded twice are kept twice.
    for (size_t k = 0; k < imagens_.size() && imagem < 0; ++k)
        if (imagens_[k].cacheKey() == i.imagem.cacheKey())
            imagem = static_cast<int>(k);
    if (imagem < 0) {
        imagens_.push_back(i.imagem);
        imagem = static_cast<int>(imagens_.size()) - 1;
    }
    const Cabecalho c{Tipo::Imagem};
    const quint32 f =
        forma(Forma{i.caixa.left(), i.caixa.width(), i.caixa.height(), 0, -1, imagem, 0});
    const double y = i.caixa.top();
    gravar(&c, sizeof c);
    gravar(&f, sizeof f);
    gravar(&y, sizeof y);
}

void ListaPaginas::percorrer(size_t pagina, Fontes& fontes, VisitaDesenho& visita) const {
    const std::vector<std::byte>& registros = paginas_[pagina].registros;
    const std::byte* p = registros.data();
    const std::byte* const fim = p + registros.size();
    while (p < fim) {
        const auto c = ler<Cabecalho>(p);
        const Forma& f = formas_[ler<quint32>(p)];
        switch (c.tipo) {
        case Tipo::Texto: {
            const QRectF caixa(f.a, ler<double>(p), f.b, f.c);
            const auto n = ler<quint32>(p);
            // The characters are viewed in place, so p must be moved past them by hand.
            const auto* letras = reinterpret_cast<const QChar*>(p);
            p += n * sizeof(QChar);
            visita.texto(TextoVista{caixa, fontes_[static_cast<size_t>(f.fonte)],
                                    Qt::Alignment(f.alinhamento), QStringView(letras, n)});
            break;
        }
        case Tipo::NumeroPagina: {
            const QRectF caixa(f.a, ler<double>(p), f.b, f.c);
            // The third of 12 pages reads "Página 3 de 12". size() counts closed pages, so reading
            // before the last one is closed gives a lower total.
            const TextoEncaixado numero = encaixar(
                descricaoPagina(static_cast<int>(pagina) + 1, static_cast<int>(size())),
                fontes_[static_cast<size_t>(f.fonte)], caixa.size(), Encaixe::Reduzir, fontes);
            visita.texto(TextoVista{caixa, numero.fonte, Qt::Alignment(f.alinhamento),
                                    QStringView(numero.texto)});
            break;
        }
        case Tipo::Linha: {
            // Two separate statements, because C++ does not fix the order in which function
            // arguments are evaluated and y1 must be read first.
            const double y1 = ler<double>(p);
            const double y2 = ler<double>(p);
            visita.linha(LinhaDesenho{QLineF(f.a, y1, f.b, y2), f.peso});
            break;
        }
        case Tipo::Retangulo:
            visita.retangulo(RetanguloDesenho{QRectF(f.a, ler<double>(p), f.b, f.c), f.peso});
            break;
        case Tipo::Imagem:
            visita.imagem(ImagemDesenho{QRectF(f.a, ler<double>(p), f.b, f.c),
                                        imagens_[static_cast<size_t>(f.imagem)]});
            break;
        }
    }
}

Pagina ListaPaginas::operator[](size_t pagina) const {
    Pagina lida{tamanho(pagina), {}};
    // This font cache lasts for one page only; a run over many pages can share one by calling
    // percorrer itself.
    Fontes fontes;
    Expansao expansao(lida);
    percorrer(pagina, fontes, expansao);
    return lida;
}

} // namespace pe::relatorio
