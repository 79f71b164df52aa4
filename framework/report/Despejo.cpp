/*
 * Turns a page list into plain text, a header line for each page followed by its objects in stored
 * order. Each object is dispatched by its type to the matching overload, which appends to one
 * shared stream. Pages are numbered from 1.
 */
#include "framework/report/Despejo.h"

#include <QTextStream>

namespace pe::relatorio {

namespace {

// Two fixed decimals hide differences that round away: 6.351 and 6.349 both give 6.35.
QString n(double valor) {
    return QString::number(valor, 'f', 2);
}

QString caixa(const QRectF& r) {
    return n(r.left()) + u',' + n(r.top()) + u' ' + n(r.width()) + u'x' + n(r.height());
}

// Centre is tested first, and flags that name no centre, right or bottom read as esquerda and
// topo, so justified text shows as esquerda.
QString alinhamento(Qt::Alignment a) {
    const QString h = a & Qt::AlignHCenter ? QStringLiteral("centro")
                      : a & Qt::AlignRight ? QStringLiteral("direita")
                                           : QStringLiteral("esquerda");
    const QString v = a & Qt::AlignVCenter  ? QStringLiteral("meio")
                      : a & Qt::AlignBottom ? QStringLiteral("base")
                                            : QStringLiteral("topo");
    return h + u'/' + v;
}

struct Escritor {
    QTextStream& saida;
    void operator()(const TextoDesenho& t) const {
        saida << "texto " << caixa(t.caixa) << ' ' << t.fonte.familia << ' ' << t.fonte.pontos
              << (t.fonte.negrito ? " negrito " : " normal ") << alinhamento(t.alinhamento) << " \""
              << t.texto << "\"\n";
    }
    void operator()(const LinhaDesenho& l) const {
        saida << "linha " << n(l.linha.x1()) << ',' << n(l.linha.y1()) << " -> " << n(l.linha.x2())
              << ',' << n(l.linha.y2()) << " peso " << l.peso << '\n';
    }
    void operator()(const RetanguloDesenho& r) const {
        saida << "retangulo " << caixa(r.caixa) << " peso " << r.peso << '\n';
    }
    // Only the box and the pixel size are written, so two different pictures of equal size give
    // the same line.
    void operator()(const ImagemDesenho& i) const {
        saida << "imagem " << caixa(i.caixa) << ' ' << i.imagem.width() << 'x' << i.imagem.height()
              << '\n';
    }
};

} // namespace

QString despejar(const ListaPaginas& paginas) {
    QString texto;
    QTextStream saida(&texto);
    for (size_t i = 0; i < paginas.size(); ++i) {
        const Pagina pagina = paginas[i];
        saida << "pagina " << i + 1 << ' ' << n(pagina.tamanho.width()) << 'x'
              << n(pagina.tamanho.height()) << '\n';
        for (const ObjetoDesenho& objeto : pagina.objetos)
            std::visit(Escritor{saida}, objeto);
    }
    return texto;
}

} // namespace pe::relatorio
