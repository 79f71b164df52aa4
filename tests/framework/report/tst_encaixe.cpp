// Texts stay inside their boxes: every kind of text, too long for its box, is drawn within it,
// and what each kind gives up (size or characters) is the one it is meant to.
#include "Exemplo.h"

#include "framework/report/Medidas.h"
#include "framework/report/Paginador.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

using namespace pe::relatorio;
using namespace exemplo;

namespace {

const QDateTime momento(QDate(2026, 12, 14), QTime(9, 30));

// Measured here with Qt's own metrics, independently of how the engine measures.
QSizeF tamanhoDesenhado(const TextoDesenho& t) {
    // The height is one line's ascent plus descent, without the leading, because each drawn text
    // is a single line.
    const QFontMetricsF medidas(fonteQt(t.fonte));
    return {unidadesParaMm(medidas.horizontalAdvance(t.texto)),
            unidadesParaMm(medidas.ascent() + medidas.descent())};
}

// Objects that are not texts are skipped. A failed QVERIFY2 leaves only this helper: the failure
// is recorded, but the calling test goes on.
void verificarDentroDasCaixas(const Pagina& pagina) {
    for (const ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<TextoDesenho>(&o)) {
            const QSizeF tamanho = tamanhoDesenhado(*t);
            // The small tolerance absorbs rounding in the conversion to millimetres, for a text
            // that fills its box exactly.
            QVERIFY2(tamanho.width() <= t->caixa.width() + 1e-9 &&
                         tamanho.height() <= t->caixa.height() + 1e-9,
                     qPrintable(QStringLiteral("\"%1\" %2x%3 mm in a %4x%5 mm box")
                                    .arg(t->texto)
                                    .arg(tamanho.width())
                                    .arg(tamanho.height())
                                    .arg(t->caixa.width())
                                    .arg(t->caixa.height())));
        }
}

// Returns the first match in drawing order, or null. The pointer goes into the given page, so the
// caller must keep that page alive while using it.
const TextoDesenho* textoComecandoPor(const Pagina& pagina, const QString& inicio) {
    for (const ObjetoDesenho& o : pagina.objetos)
        if (const auto* t = std::get_if<TextoDesenho>(&o); t && t->texto.startsWith(inicio))
            return t;
    return nullptr;
}

} // namespace

// Each test builds the small report, changes the element under test, lays it out and reads the
// drawn texts back from the pages. Nothing is rendered: what is checked is the text, font and box
// that layout chose.
class TstEncaixe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One element of each kind in the detail band of the small report; `inteiro`: the whole
    // text is kept (only the size may shrink); otherwise the value is cut with "…" once it
    // reaches the smallest size a value may take.
    void textoFicaNaCaixa_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("largura");
        QTest::addColumn<bool>("inteiro");
        QTest::addColumn<double>("pontosMinimos");
        // 35 characters repeated 8 times, 280 in all: far too long for 60 mm even at the smallest
        // size.
        const QString longo = QStringLiteral("RODOVIA SP-300 KM 437, ZONA RURAL, ").repeated(8);
        // A minimum of 8 points means that a value which fits must not shrink at all.
        QTest::newRow("valor que cabe")
            << int(TipoElemento::TextoDados) << "PICANHA" << 60.0 << true << 8.0;
        QTest::newRow("valor um pouco longo encolhe")
            << int(TipoElemento::TextoDados) << "CONTRA FILE COM MAMINHA RESFRIADO" << 40.0 << true
            << 5.0;
        QTest::newRow("valor muito longo é cortado")
            << int(TipoElemento::TextoDados) << longo << 60.0 << false << 5.0;
        // A label may shrink as far as it needs but never loses characters, so the minimum of 0
        // switches the size check off.
        QTest::newRow("rótulo longo encolhe inteiro")
            << int(TipoElemento::Rotulo) << "Localização do Estabelecimento de Abate:" << 20.0
            << true << 0.0;
        // The value stays empty because this kind prints the moment given to the layout, not a
        // field.
        QTest::newRow("data e hora em caixa estreita")
            << int(TipoElemento::DataHora) << "" << 12.0 << true << 0.0;
        // Line breaking leaves the long word whole, so only a smaller font can bring it inside 15
        // mm.
        QTest::newRow("memo com palavra maior que a linha")
            << int(TipoElemento::MemoDados) << "RASTREABILIDADEXXXXXXXXXXXXXXXX DO LOTE" << 15.0
            << true << 0.0;
    }
    void textoFicaNaCaixa() {
        QFETCH(int, tipo);
        QFETCH(QString, valor);
        QFETCH(double, largura);
        QFETCH(bool, inteiro);
        QFETCH(double, pontosMinimos);
        Simples r(linhasMestre({{QStringLiteral("A"), 1}}));
        // Replaces the constructor's row with the value under test. The source object stays the
        // same one, so the definition's pointer to it remains good.
        r.mestre.definirLinhas({{{QStringLiteral("NOME"), valor}}});
        // The band's only element is reused for every kind. Its field stays NOME, which now gives
        // the tested value; a label ignores the field and takes the fixed text instead.
        Elemento& e = r.def.corpo.detalhe.elementos[0];
        e.tipo = static_cast<TipoElemento>(tipo);
        e.caixa.setWidth(largura);
        if (e.tipo == TipoElemento::Rotulo)
            e.texto = valor;
        if (e.tipo == TipoElemento::DataHora)
            e.formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(lista.size(), size_t(1));
        const Pagina pagina = lista[0];
        verificarDentroDasCaixas(pagina);

        const QString esperado =
            e.tipo == TipoElemento::DataHora ? momento.toString(e.formato) : valor;
        QStringList desenhados;
        double menor = 8;
        // Drawn objects do not name their element, so it is found by its left edge: the 10 mm
        // margin plus 2 mm is 12, while the title starts at 10 and the page number at 55. A memo
        // gives one text per line, hence the list.
        for (const ObjetoDesenho& o : pagina.objetos)
            if (const auto* t = std::get_if<TextoDesenho>(&o);
                t && t->caixa.left() == 10 + e.caixa.left()) {
                desenhados << t->texto;
                menor = std::min(menor, t->fonte.pontos);
            }
        QVERIFY(!desenhados.isEmpty());
        QVERIFY2(menor >= pontosMinimos, qPrintable(QString::number(menor)));
        const QString junto = desenhados.join(u' ');
        if (inteiro) {
            QCOMPARE(junto.simplified(), esperado.simplified());
        } else {
            QVERIFY2(junto.endsWith(QChar(0x2026)), qPrintable(junto));
            // Without its last character, the "…", the drawn text must be the beginning of the
            // value. The length check that follows keeps a value cut down to almost nothing from
            // passing.
            QVERIFY(esperado.startsWith(junto.chopped(1)));
            QVERIFY(junto.size() > 20);
        }
    }

    // "Página N de M" up to 9999 of 9999 in a narrow box: the whole text, inside the box.
    void numeroDePaginaAte9999de9999() {
        QList<QVariantMap> linhas;
        // Ten 10 mm rows fill a page's 105 mm body, so 99,990 rows make exactly 9999 pages.
        for (int i = 0; i < 9999 * 10; ++i)
            linhas.append({{QStringLiteral("NOME"), QString()}});
        Simples r({});
        r.mestre.definirLinhas(linhas);
        Elemento* pagina = r.def.rodapePagina.elemento(QStringLiteral("pagina"));
        // The page number gets a box of about 11 x 3 mm, in place of 40 x 5, so it has to shrink.
        pagina->caixa = QRectF(74, 1, 11.113, 3.175);
        const ListaPaginas lista = paginar(r.def, momento);
        QCOMPARE(lista.size(), size_t(9999));
        // Only the ends are looked at: the first page already needs the total of 9999, and the
        // last has the longest text.
        for (size_t i : {size_t(0), size_t(9998)}) {
            const Pagina p = lista[i];
            verificarDentroDasCaixas(p);
            const TextoDesenho* t = textoComecandoPor(p, QStringLiteral("Página"));
            QVERIFY(t);
            QCOMPARE(t->texto, descricaoPagina(static_cast<int>(i) + 1, 9999));
        }
    }
};

QTEST_MAIN(TstEncaixe)
#include "tst_encaixe.moc"
