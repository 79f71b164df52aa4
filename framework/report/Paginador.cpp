/*
 * Lays a report out onto pages by walking its data row by row and placing bands from top to
 * bottom. executar opens the first page, prints the main body and closes the last page; the body
 * opens and closes groups around its detail band, and a band can hold a nested body that goes
 * through the same code. y_ is the shared vertical cursor: imprimirBanda advances it and starts a
 * new page when the prepared band does not fit, which prints the footer, the next page header and
 * the headers of open groups that repeat. preparar measures a band before colocar draws it.
 */
#include "framework/report/Paginador.h"

#include "base/TextoVisivel.h"
#include "framework/report/Medidas.h"

#include <algorithm>

namespace pe::relatorio {

QString formatarValor(const QVariant& valor, const QString& formato, const QString& formatoData,
                      const QLocale& localidade) {
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(formato.isEmpty() ? formatoData : formato);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(
            formato.isEmpty() ? formatoData + QStringLiteral(" hh:mm:ss") : formato);
    case QMetaType::QTime:
        return valor.toTime().toString(formato.isEmpty() ? QStringLiteral("hh:mm:ss") : formato);
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale semGrupos = localidade;
        semGrupos.setNumberOptions(QLocale::OmitGroupSeparator);
        // The shortest precision with 'f' gives the digits the value needs and no exponent: 1234.5
        // becomes "1234,5" where the locale uses a decimal comma. formato plays no part here.
        return semGrupos.toString(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return valor.toString();
    }
}

QRectF ajustarProporcional(const QSizeF& tamanho, const QRectF& caixa) {
    if (tamanho.isEmpty() || caixa.isEmpty())
        return {};
    // Scales up as well as down: a 200 x 100 image in a box of 50 x 50 becomes 50 x 25, with 12.5
    // free above and below.
    const QSizeF ajustado = tamanho.scaled(caixa.size(), Qt::KeepAspectRatio);
    QRectF alvo(QPointF(0, 0), ajustado);
    alvo.moveCenter(caixa.center());
    return alvo;
}

namespace {

Encaixe encaixeDe(TipoElemento tipo) {
    return tipo == TipoElemento::TextoDados ? Encaixe::ReduzirECortar : Encaixe::Reduzir;
}

TextoDesenho encaixado(const QRectF& caixa, const Fonte& fonte, Qt::Alignment alinhamento,
                       const QString& texto, Encaixe encaixe, Fontes& fontes) {
    TextoEncaixado e = encaixar(texto, fonte, caixa.size(), encaixe, fontes);
    return TextoDesenho{caixa, std::move(e.fonte), alinhamento, std::move(e.texto)};
}

// A band made ready to place: its stretched height and its memos already broken into lines.
struct BandaPronta {
    const Banda* banda = nullptr;
    double altura = 0;
    std::vector<QStringList> linhasMemo; // per element, empty for the others
};

class Paginador {
public:
    Paginador(Definicao& d, const QDateTime& momento)
        : d_(d), momento_(momento), area_(d.pagina.areaImpressao()) {}

    ListaPaginas executar() {
        abrirPagina();
        imprimirCorpo(d_.corpo);
        // The last page's footer shows the last row, as every other footer shows a current one.
        if (Pipeline* mestre = d_.corpo.dados; mestre && mestre->fim() && mestre->contagem() > 0)
            mestre->irPara(mestre->contagem() - 1);
        fecharPagina();
        // A member is not moved implicitly on return, so without this the whole list would be
        // copied. The object is spent afterwards.
        return std::move(paginas_);
    }

private:
    QString textoDe(const Elemento& e, const Pipeline* dados) const {
        switch (e.tipo) {
        case TipoElemento::Rotulo:
            return e.texto;
        case TipoElemento::TextoDados:
        case TipoElemento::MemoDados:
            // A control or bidi mark in the data must not hide or reorder what is printed.
            return dados ? textoVisivel(
                               formatarValor(dados->campo(e.campo), e.formato, d_.formatoData))
                         : QString();
        case TipoElemento::DataHora:
            return momento_.toString(e.formato.isEmpty() ? d_.formatoData : e.formato);
        default:
            return {};
        }
    }

    BandaPronta preparar(const Banda& b, const Pipeline* dados) const {
        BandaPronta pronta{&b, b.altura, {}};
        pronta.linhasMemo.resize(b.elementos.size());
        for (size_t i = 0; i < b.elementos.size(); ++i) {
            const Elemento& e = b.elementos[i];
            if (!e.visivel || e.tipo != TipoElemento::MemoDados)
                continue;
            pronta.linhasMemo[i] =
                quebrarLinhas(textoDe(e, dados), e.fonte, e.caixa.width(), fontes_);
            const double alturaTexto = pronta.linhasMemo[i].size() *
                                       unidadesParaMm(fontes_.de(e.fonte).medidas().lineSpacing());
            // The space designed below the memo is kept when it grows. In a band of 10 with a memo
            // from 2 to 6 and 12 of text, the slack is 4 and the band becomes 2 + 12 + 4 = 18. The
            // memo that needs most decides.
            const double folgaAbaixo = std::max(0.0, b.altura - e.caixa.bottom());
            pronta.altura =
                std::max(pronta.altura,
                         e.caixa.top() + std::max(e.caixa.height(), alturaTexto) + folgaAbaixo);
        }
        return pronta;
    }

    void colocar(const BandaPronta& pronta, const Pipeline* dados, double topo) {
        ListaPaginas& pagina = paginas_;
        const QPointF origem(area_.left(), topo);
        for (size_t i = 0; i < pronta.banda->elementos.size(); ++i) {
            const Elemento& e = pronta.banda->elementos[i];
            if (!e.visivel)
                continue;
            QRectF caixa = e.caixa.translated(origem);
            // Keeps the designed distance to the band's bottom: in a band of 10 stretched to 18, a
            // box ending at 8 now ends at 16.
            if (e.esticaComBanda)
                caixa.setBottom(topo + pronta.altura -
                                std::max(0.0, pronta.banda->altura - e.caixa.bottom()));
            switch (e.tipo) {
            case TipoElemento::Rotulo:
            case TipoElemento::TextoDados:
            case TipoElemento::DataHora:
                pagina.acrescentar(encaixado(caixa, e.fonte, e.alinhamento, textoDe(e, dados),
                                             encaixeDe(e.tipo), fontes_));
                break;
            case TipoElemento::DescricaoPagina:
                pagina.acrescentarNumeroPagina(caixa, e.fonte, e.alinhamento);
                break;
            case TipoElemento::MemoDados: {
                // Must be the same line spacing that preparar used for the height, or the lines
                // would not end where the band expects.
                const double passo = unidadesParaMm(fontes_.de(e.fonte).medidas().lineSpacing());
                const Qt::Alignment horizontal = e.alinhamento & Qt::AlignHorizontal_Mask;
                double y = caixa.top();
                for (const QString& linha : pronta.linhasMemo[i]) {
                    pagina.acrescentar(encaixado(QRectF(caixa.left(), y, caixa.width(), passo),
                                                 e.fonte, horizontal | Qt::AlignTop, linha,
                                                 encaixeDe(e.tipo), fontes_));
                    y += passo;
                }
                break;
            }
            case TipoElemento::Linha: {
                QLineF linha;
                switch (e.borda) {
                case BordaLinha::Topo:
                    linha = QLineF(caixa.topLeft(), caixa.topRight());
                    break;
                case BordaLinha::Base:
                    linha = QLineF(caixa.bottomLeft(), caixa.bottomRight());
                    break;
                case BordaLinha::Esquerda:
                    linha = QLineF(caixa.topLeft(), caixa.bottomLeft());
                    break;
                case BordaLinha::Direita:
                    linha = QLineF(caixa.topRight(), caixa.bottomRight());
                    break;
                }
                pagina.acrescentar(LinhaDesenho{linha, e.peso});
                break;
            }
            case TipoElemento::Forma:
                pagina.acrescentar(RetanguloDesenho{caixa, e.peso});
                break;
            case TipoElemento::Imagem:
                if (!e.imagem.isNull())
                    pagina.acrescentar(
                        ImagemDesenho{ajustarProporcional(e.imagem.size(), caixa), e.imagem});
                break;
            }
        }
    }

    // Page header and footer: fixed height, reading the main body's current row.
    void imprimirFixa(Banda& b, double topo) {
        // Runs before visivel is read, so the callback can still hide the band; depoisImprimir
        // runs for a hidden band too.
        if (b.antesImprimir)
            b.antesImprimir();
        if (b.visivel)
            colocar(preparar(b, d_.corpo.dados), d_.corpo.dados, topo);
        if (b.depoisImprimir)
            b.depoisImprimir();
    }

    double alturaRodape() const { return d_.rodapePagina.visivel ? d_.rodapePagina.altura : 0; }

    void abrirPagina() {
        paginas_.abrirPagina(d_.pagina.tamanho());
        y_ = area_.top();
        imprimirFixa(d_.cabecalhoPagina, y_);
        if (d_.cabecalhoPagina.visivel)
            y_ += d_.cabecalhoPagina.altura;
        limite_ = area_.bottom() - alturaRodape();
        // Set before the repeated headers too, because corpoVazio would otherwise compare this
        // page's y_ with the previous page's start.
        inicioCorpo_ = y_;
        for (const GrupoAberto& g : abertos_)
            if (g.repetir)
                imprimirBanda(*g.cabecalho, g.dados);
        // Repeated headers count as part of the page's top, so a band that does not fit after
        // them is placed rather than starting yet another page.
        inicioCorpo_ = y_;
    }

    void fecharPagina() {
        imprimirFixa(d_.rodapePagina, area_.bottom() - alturaRodape());
        paginas_.fecharPagina();
    }

    void novaPagina() {
        fecharPagina();
        abrirPagina();
    }

    bool corpoVazio() const { return y_ <= inicioCorpo_; }

    void imprimirBanda(Banda& b, Pipeline* dados) {
        if (b.antesImprimir)
            b.antesImprimir();
        if (b.visivel) {
            // Measured before the page break is decided, since memos can make the band taller than
            // designed. The result holds no position, so it can be placed on either page.
            const BandaPronta pronta = preparar(b, dados);
            // A band taller than an empty page is placed anyway rather than looping on new pages.
            if (y_ + pronta.altura > limite_ + 1e-9 && !corpoVazio())
                novaPagina();
            const double topo = y_;
            colocar(pronta, dados, topo);
            y_ = topo + pronta.altura;
            if (b.subRelatorio) {
                // The nested body starts inside the band: with topo 50 and topoSubRelatorio 5, at
                // 55. Its own groups go on top of the outer ones in abertos_, so a page break
                // within it can repeat the headers of both.
                y_ = topo + b.topoSubRelatorio;
                imprimirCorpo(*b.subRelatorio);
                y_ = std::max(y_, topo + pronta.altura);
            }
        }
        if (b.depoisImprimir)
            b.depoisImprimir();
    }

    static bool mudou(Pipeline& p, const Grupo& g, const QVariant& anterior) {
        return p.campo(g.campoQuebra) != anterior;
    }

    void imprimirCorpo(Corpo& c) {
        Pipeline* p = c.dados;
        if (!p) {
            imprimirBanda(c.detalhe, nullptr);
            imprimirBanda(c.sumario, nullptr);
            return;
        }
        const size_t n = c.grupos.size();
        std::vector<QVariant> chaves(n);
        const size_t base = abertos_.size();
        bool primeiraLinha = true;
        for (p->primeiro(); !p->fim();) {
            // abre is the outermost group whose key changed, or n for none. The groups inside it
            // open again even when their own key is the same: customer 7 under a new city is a new
            // group.
            size_t abre = n;
            for (size_t i = 0; i < n; ++i)
                if (primeiraLinha || mudou(*p, c.grupos[i], chaves[i])) {
                    abre = i;
                    break;
                }
            for (size_t i = abre; i < n; ++i) {
                Grupo& g = c.grupos[i];
                chaves[i] = p->campo(g.campoQuebra);
                // An empty body is already a fresh page, so the first group does not leave a blank
                // one.
                if (g.novaPagina && !corpoVazio())
                    novaPagina();
                imprimirBanda(g.cabecalho, p);
                // Added only after its header is printed, so that a page break caused by that
                // header does not print it twice.
                abertos_.push_back({&g.cabecalho, p, g.repetirCabecalho});
            }
            imprimirBanda(c.detalhe, p);

            const int atual = p->posicao();
            // Looks one row ahead to learn which groups end here. chaves still holds the old keys,
            // so the next turn of the loop opens again the same groups that close now.
            p->proximo();
            size_t fecha = n;
            for (size_t i = 0; i < n; ++i)
                if (p->fim() || mudou(*p, c.grupos[i], chaves[i])) {
                    fecha = i;
                    break;
                }
            if (fecha < n) {
                p->irPara(atual); // a footer reads the group's last row
                for (size_t i = n; i-- > fecha;) {
                    // Groups close from the innermost out, and each leaves the list before its
                    // footer, so a footer that falls on a new page does not bring back the header
                    // of its own group.
                    abertos_.pop_back();
                    imprimirBanda(c.grupos[i].rodape, p);
                }
                // After the last row this is one past the end, where fim() has to be true again
                // for the loop to stop.
                p->irPara(atual + 1);
            }
            primeiraLinha = false;
        }
        abertos_.resize(base);
        // With no rows the loop is skipped and only the summary is printed.
        imprimirBanda(c.sumario, p);
    }

    Definicao& d_;
    QDateTime momento_;
    QRectF area_;
    ListaPaginas paginas_;
    double y_ = 0;
    double limite_ = 0;
    double inicioCorpo_ = 0;
    // The groups open now, outermost first; those that repeat show their header on new pages.
    struct GrupoAberto {
        Banda* cabecalho;
        Pipeline* dados;
        bool repetir;
    };
    std::vector<GrupoAberto> abertos_;
    mutable Fontes fontes_;
};

} // namespace

ListaPaginas paginar(Definicao& definicao, const QDateTime& momento) {
    // The definition is not const because the run moves its pipelines from row to row.
    return Paginador(definicao, momento).executar();
}

} // namespace pe::relatorio
