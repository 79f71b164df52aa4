// The preview window over a real report of a few pages, driven by key strokes in its page box.

#include "framework/NumEdit.h"
#include "framework/TratamentoErros.h"
#include "framework/U_Preview7.h"
#include "framework/report/Relatorio.h"
#include "framework/report/TppViewer.h"
#include "tests/support/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace pe;
using namespace pe::relatorio;

namespace {

// Forty 10 mm rows on A6 portrait pages: four pages, each taller than the view at page width.
struct RelatorioDeTeste {
    // Declared before the report, so it is destroyed after it: the report's definition keeps a
    // pointer to these rows. For the same reason the struct must stay at one address, which the
    // tests ensure by holding it in a unique_ptr.
    PipelineMemoria linhas;
    Relatorio relatorio;

    RelatorioDeTeste() {
        QList<QVariantMap> dados;
        for (int i = 1; i <= 40; ++i)
            dados.append({{QStringLiteral("NOME"), QStringLiteral("linha %1").arg(i)}});
        linhas.definirLinhas(dados);
        Definicao& def = relatorio.definicao();
        def.titulo = QStringLiteral("Lista de Teste");
        // The rows take 400 mm in all. Four pages result as long as 10 to 13 rows fit on each one;
        // a change to the paper, the row height or the row count changes the page numbers expected
        // throughout the tests.
        def.pagina.papel = QPageSize::A6;
        def.pagina.orientacao = QPageLayout::Portrait;
        def.corpo.dados = &linhas;
        def.corpo.detalhe.nome = QStringLiteral("detalhe");
        def.corpo.detalhe.altura = 10;
        Elemento nome;
        nome.tipo = TipoElemento::TextoDados;
        nome.nome = QStringLiteral("nome");
        // From 2 to 7 mm down, so the text stays within its 10 mm band.
        nome.caixa = QRectF(2, 2, 60, 5);
        nome.campo = QStringLiteral("NOME");
        def.corpo.detalhe.adicionar(nome);
    }
};

// The preview's controls, by the names its form gives them.
TppViewer* ppViewer1(const QWidget& janela) {
    // The lookup is by object name on every call, so no pointer is kept from a window that a test
    // has since replaced. The window is a parameter because one test builds its own instead of
    // using previa_.
    return teste::controle<TppViewer>(janela, "ppViewer1");
}
TNumEdit* NumEdit1(const QWidget& janela) {
    return teste::controle<TNumEdit>(janela, "NumEdit1");
}
QComboBox* AdrockComboBox1(const QWidget& janela) {
    return teste::controle<QComboBox>(janela, "AdrockComboBox1");
}
QLabel* L_Status(const QWidget& janela) {
    return teste::controle<QLabel>(janela, "L_Status");
}
QToolButton* botao(const QWidget& janela, const char* nome) {
    return teste::controle<QToolButton>(janela, nome);
}

} // namespace

// Each test starts on page 1 of 4, at page width, with the focus in the page box and the report
// produced once. Keys, clicks and wheel turns go to the controls, and the checks compare the
// viewer, the page box and the scroll bar, which have to agree. Many tests end by checking that
// producoes_ is still 1: moving and zooming use the pages already made.
class TstPreview7 : public QObject {
    Q_OBJECT

    std::unique_ptr<RelatorioDeTeste> dados_;
    // Declared after dados_ so that it is destroyed first, since its viewer points at the report
    // held there.
    std::unique_ptr<TCF_Preview7> previa_;
    std::unique_ptr<QSignalSpy> producoes_;

    // Its value tells where on the page the view stands: 0 is the top and maximum() is the bottom.
    QScrollBar* vertical() { return ppViewer1(*previa_)->verticalScrollBar(); }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Shown as Execute shows it, without the nested loop.
    void init() {
        dados_ = std::make_unique<RelatorioDeTeste>();
        // Has to be listening before the window is shown, because the report is produced when the
        // focus first enters the page box.
        producoes_ = std::make_unique<QSignalSpy>(&dados_->relatorio, &Relatorio::paginasGeradas);
        previa_ = std::make_unique<TCF_Preview7>();
        ppViewer1(*previa_)->definirRelatorio(&dados_->relatorio);
        previa_->showMaximized();
        previa_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(previa_.get()));
        // Waiting for the focus also waits for the first production, which the next checks rely
        // on.
        QTRY_VERIFY(NumEdit1(*previa_)->hasFocus());
        QCOMPARE(producoes_->count(), 1);
        QCOMPARE(ppViewer1(*previa_)->totalPaginas(), 4);
        // With nothing to scroll, top and bottom would both be 0 and the position checks could not
        // tell them apart.
        QVERIFY(vertical()->maximum() > 0);
    }
    // The window goes before the report its viewer points at. Two tests call this themselves
    // before building their own setup; the second run by the framework then finds null pointers,
    // on which reset does nothing.
    void cleanup() {
        previa_.reset();
        producoes_.reset();
        dados_.reset();
    }

    void aberturaPorExecute() {
        cleanup(); // this one runs through Execute's own modal loop
        dados_ = std::make_unique<RelatorioDeTeste>();
        QSignalSpy geradas(&dados_->relatorio, &Relatorio::paginasGeradas);
        TCF_Preview7 janela;
        QStringList vistos;
        // Execute does not return until the window closes, so the script is queued first and runs
        // inside its modal loop. What it sees is stored in vistos and compared after Execute has
        // returned.
        QTimer::singleShot(0, &janela, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QTRY_VERIFY(NumEdit1(janela)->hasFocus());
            vistos << janela.windowTitle() << NumEdit1(janela)->text()
                   << AdrockComboBox1(janela)->currentText() << L_Status(janela)->text()
                   << QString::number(geradas.count());
            // Ctrl+Z moves the focus to the zoom box and Ctrl+G brings it back to the page box;
            // each move adds a "1" to the list when it works.
            QTest::keyClick(NumEdit1(janela), Qt::Key_Z, Qt::ControlModifier);
            vistos << QString::number(AdrockComboBox1(janela)->hasFocus());
            QTest::keyClick(AdrockComboBox1(janela), Qt::Key_G, Qt::ControlModifier);
            vistos << QString::number(NumEdit1(janela)->hasFocus());
            // Escape closes the window, which ends the modal loop and lets Execute return.
            QTest::keyClick(NumEdit1(janela), Qt::Key_Escape);
        });
        janela.Execute(dados_->relatorio);
        QCOMPARE(vistos, (QStringList{"Visualização - Lista de Teste", "1", "Largura da Página",
                                      "Página 1 de 4", "1", "1", "1"}));
        QVERIFY(!janela.isVisible());
        // The maximized state is kept after the window is hidden, so it can still be checked here.
        QVERIFY(janela.isMaximized() || janela.windowState() & Qt::WindowMaximized);
        QCOMPARE(geradas.count(), 1);
    }

    void teclasDePagina_data() {
        // Read in step with the next column: key i is pressed with modifier i, so both lists need
        // the same length.
        QTest::addColumn<QList<int>>("teclas"); // key codes; Ctrl / Ctrl+Shift encoded below
        QTest::addColumn<QList<int>>("modificadores");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("posicao"); // "topo", "fundo" or "meio"
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // Ctrl+End changes the page and shows its top, while the same keys with Shift stay on page
        // 1 and scroll to its bottom.
        QTest::newRow("ctrl+end vai a ultima")
            << QList<int>{Qt::Key_End} << QList<int>{ctrl} << 4 << "topo";
        QTest::newRow("ctrl+shift+end so rola")
            << QList<int>{Qt::Key_End} << QList<int>{ctrlShift} << 1 << "fundo";
        QTest::newRow("ctrl+shift+home so rola")
            << QList<int>{Qt::Key_End, Qt::Key_Home} << QList<int>{0, ctrlShift} << 1 << "topo";
        // Ctrl+End reaches page 4 and End its bottom. There is no page 5, so Page Down stays on
        // page 4, but the view still goes to the top as it does on a page change.
        QTest::newRow("page down no fim da ultima")
            << QList<int>{Qt::Key_End, Qt::Key_End, Qt::Key_PageDown} << QList<int>{ctrl, 0, 0} << 4
            << "topo";
        // End alone scrolls to the bottom of page 1; Page Down from there has nothing left to
        // scroll and moves to the top of page 2.
        QTest::newRow("page down no fim vai a proxima")
            << QList<int>{Qt::Key_End, Qt::Key_PageDown} << QList<int>{0, 0} << 2 << "topo";
        QTest::newRow("page down no meio rola")
            << QList<int>{Qt::Key_PageDown} << QList<int>{0} << 1 << "meio";
        // The mirror of the last-page case: there is no page 0, so page 1 stays and the view goes
        // to its bottom.
        QTest::newRow("page up no topo da primeira")
            << QList<int>{Qt::Key_PageUp} << QList<int>{0} << 1 << "fundo";
        QTest::newRow("page up no topo volta uma")
            << QList<int>{Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageUp} << QList<int>{0, 0, 0}
            << 1 << "fundo";
        QTest::newRow("ctrl+home vai a primeira")
            << QList<int>{Qt::Key_End, Qt::Key_Home} << QList<int>{ctrl, ctrl} << 1 << "topo";
    }

    void teclasDePagina() {
        QFETCH(QList<int>, teclas);
        QFETCH(QList<int>, modificadores);
        QFETCH(int, pagina);
        QFETCH(QString, posicao);
        for (qsizetype i = 0; i < teclas.size(); ++i)
            QTest::keyClick(NumEdit1(*previa_), Qt::Key(teclas[i]),
                            Qt::KeyboardModifiers(modificadores[i]));
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), pagina);
        // The number in the box has to follow the viewer even when a key, not typing, changed the
        // page.
        QCOMPARE(NumEdit1(*previa_)->Value(), double(pagina));
        const int valor = vertical()->value();
        if (posicao == QLatin1String("topo"))
            QCOMPARE(valor, 0);
        else if (posicao == QLatin1String("fundo"))
            QCOMPARE(valor, vertical()->maximum());
        else
            QVERIFY(valor > 0 && valor < vertical()->maximum());
        QCOMPARE(producoes_->count(), 1);
    }

    void paginaDigitada() {
        QSignalSpy bipes(NumEdit1(*previa_), &TNumEdit::bipe);
        // The 3 replaces the 1 instead of making 13, because the number is selected when the focus
        // enters the box.
        QTest::keyClick(NumEdit1(*previa_), '3');
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Return);
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 3);
        QCOMPARE(bipes.count(), 1); // the Enter character itself is refused

        // Two digits fit in the box; the viewer takes a page past the end as the last one.
        NumEdit1(*previa_)->selectAll();
        // 30 is beyond the four pages, so page 4 is shown.
        QTest::keyClicks(NumEdit1(*previa_), QStringLiteral("30"));
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Return);
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 4);

        NumEdit1(*previa_)->selectAll();
        QTest::keyClick(NumEdit1(*previa_), '2');
        // Leaving the box by Tab goes to the typed page just as Enter does.
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Tab);
        QVERIFY(AdrockComboBox1(*previa_)->hasFocus());
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 2);

        // Coming back selects the whole number, so typing replaces it.
        QTest::keyClick(AdrockComboBox1(*previa_), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(NumEdit1(*previa_)->selectedText(), QStringLiteral("2"));
        QCOMPARE(producoes_->count(), 1);
    }

    // Keys in the zoom box step the zoom and leave the focus there for the next step; Enter
    // goes back to the page box.
    void zoom() {
        TppViewer* viewer = ppViewer1(*previa_);
        QComboBox* caixa = AdrockComboBox1(*previa_);
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Z, Qt::ControlModifier);
        // A letter picks the entry that starts with it, here the one standing for 100 per cent.
        QTest::keyClick(caixa, 'T');
        QCOMPARE(caixa->currentText(), QStringLiteral("Tamanho Normal"));
        QCOMPARE(viewer->zoom(), TppViewer::Zoom::Percentual);
        QCOMPARE(viewer->percentualZoom(), 100);
        QVERIFY(caixa->hasFocus());
        // Kept to show below that the entry 100% draws the page at the same size as this one.
        const QSize normal = viewer->imagemPaginaAtual().size();

        // End picks the last entry, 150%. Up from there gives 100% and Down returns to 150%, each
        // step applied at once without Enter.
        QTest::keyClick(caixa, Qt::Key_End);
        QCOMPARE(viewer->percentualZoom(), 150);
        QTest::keyClick(caixa, Qt::Key_Up);
        QCOMPARE(caixa->currentText(), QStringLiteral("100%"));
        QCOMPARE(viewer->percentualZoom(), 100);
        QCOMPARE(viewer->imagemPaginaAtual().size(), normal);
        QTest::keyClick(caixa, Qt::Key_Down);
        QCOMPARE(viewer->percentualZoom(), 150);
        QVERIFY(caixa->hasFocus());
        // Enter returns the focus to the page box and leaves the zoom as it was.
        QTest::keyClick(caixa, Qt::Key_Return);
        QVERIFY(NumEdit1(*previa_)->hasFocus());
        QCOMPARE(viewer->percentualZoom(), 150);

        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Z, Qt::ControlModifier);
        // The first entry is a mode, not a percentage: it fits the page to the width, so the
        // viewer's zoom kind is checked instead of a number.
        QTest::keyClick(caixa, Qt::Key_Home);
        QCOMPARE(caixa->currentText(), QStringLiteral("Largura da Página"));
        QCOMPARE(viewer->zoom(), TppViewer::Zoom::LarguraPagina);
        QVERIFY(caixa->hasFocus());
        QCOMPARE(producoes_->count(), 1);
    }

    // The keys that move through the report leave the page number selected: Home then a page
    // number and Enter goes to that page.
    void paginaAposTeclaDeRolagem_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("home") << int(Qt::Key_Home);
        QTest::newRow("end") << int(Qt::Key_End);
    }
    void paginaAposTeclaDeRolagem() {
        QFETCH(int, tecla);
        TNumEdit* caixa = NumEdit1(*previa_);
        // Starts on page 4, so that reaching page 3 can only come from the number typed.
        QTest::keyClick(caixa, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 4);
        QTest::keyClick(caixa, Qt::Key(tecla));
        // If the old 4 were not selected, this would make 34 or 43, which is past the end and
        // would leave the viewer on page 4.
        QTest::keyClick(caixa, '3');
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 3);
    }

    // The menu's short-cut wins over the page box; a cancelled dialog prints nothing.
    void ctrlPImprime() {
        QString dialogo;
        // The print dialog is modal and holds up the key click that opens it, so the code that
        // cancels it has to be queued beforehand. If another kind of window, or none, is active by
        // then, dialogo stays empty and the check below fails.
        QTimer::singleShot(50, previa_.get(), [&] {
            if (auto* caixa = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogo = caixa->metaObject()->className();
                caixa->reject();
            }
        });
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!dialogo.isEmpty());
        QVERIFY(previa_->isVisible());
        // The P did not reach the page box as a character: the number is unchanged.
        QCOMPARE(NumEdit1(*previa_)->text(), QStringLiteral("1"));
        QCOMPARE(producoes_->count(), 1);
    }

    // A report that fails is tried again on the next entry into the page box.
    void falhaAoProduzir() {
        // Drops the window made by init, whose report has already been produced, so that a first
        // production can fail here.
        cleanup();
        QStringList erros;
        definirReceptorErro([&erros](const QString& m) { erros << m; });
        dados_ = std::make_unique<RelatorioDeTeste>();
        int tentativas = 0;
        // Runs before each detail row. Only the first call of all throws, so the first production
        // stops at its first row and the second one runs to the end.
        dados_->relatorio.definicao().corpo.detalhe.antesImprimir = [&tentativas] {
            if (tentativas++ == 0)
                throw Erro(QStringLiteral("consulta falhou"));
        };
        previa_ = std::make_unique<TCF_Preview7>();
        ppViewer1(*previa_)->definirRelatorio(&dados_->relatorio);
        previa_->show();
        previa_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(previa_.get()));
        // Showing the window puts the focus in the page box, which starts the production; its
        // exception arrives as one message at the receiver set above.
        QTRY_COMPARE(erros, QStringList{QStringLiteral("consulta falhou")});
        QVERIFY(!previa_->executado());
        QCOMPARE(ppViewer1(*previa_)->totalPaginas(), 0);

        // Going to the zoom box and back is a new entry into the page box. As executado() is still
        // false, the report is produced again, this time with all four pages.
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(AdrockComboBox1(*previa_), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(previa_->executado());
        QCOMPARE(ppViewer1(*previa_)->totalPaginas(), 4);
        QCOMPARE(erros.size(), 1);
        // The receiver holds a reference to the local list erros, so it has to be replaced before
        // this method returns.
        restaurarReceptorErro();
    }

    // The context menu's two dividers look exactly like the divider Qt draws for a menu of its
    // own: no caption beside the line.
    void separadoresDoMenu() {
        QMenu* menu = teste::controle<QMenu>(*previa_, "PopupMenu1");
        QMenu referencia;
        // Same font, captions and short-cuts, in the same order: the reference menu then gets the
        // same width and row positions, and the two pictures can be compared pixel by pixel.
        referencia.setFont(menu->font());
        for (QAction* acao : menu->actions())
            if (acao->isSeparator())
                referencia.addSeparator();
            else
                referencia.addAction(acao->text())->setShortcut(acao->shortcut());
        // popup returns at once, unlike exec, so both menus can be open at the same time.
        menu->popup(QPoint(10, 10));
        referencia.popup(QPoint(300, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(QTest::qWaitForWindowExposed(&referencia));
        QCOMPARE(menu->size(), referencia.size());
        const QImage visto = menu->grab().toImage();
        const QImage esperado = referencia.grab().toImage();
        int divisores = 0;
        for (int i = 0; i < menu->actions().size(); ++i) {
            if (!menu->actions().at(i)->isSeparator())
                continue;
            ++divisores;
            // The index i serves for both menus because the reference received one action for each
            // action of the original.
            const QRect faixa = menu->actionGeometry(menu->actions().at(i));
            QCOMPARE(faixa, referencia.actionGeometry(referencia.actions().at(i)));
            QCOMPARE(visto.copy(faixa), esperado.copy(faixa));
        }
        // Without this count the test would pass on a menu with no dividers, having compared
        // nothing.
        QCOMPARE(divisores, 2);
        menu->hide();
    }

    // Every zoom choice shows whole in the closed list.
    void itensDoZoomInteiros() {
        QComboBox* lista = AdrockComboBox1(*previa_);
        for (int i = 0; i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            // The option is filled by hand with what the style needs to work out the box's layout,
            // so that the style itself can say how much room the caption has.
            QStyleOptionComboBox opcao;
            opcao.initFrom(lista);
            opcao.editable = lista->isEditable();
            opcao.currentText = lista->currentText();
            // The rectangle for the text alone, without the arrow button, which is why it is used
            // instead of the width of the list.
            const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                               QStyle::SC_ComboBoxEditField, lista);
            QVERIFY2(lista->fontMetrics().horizontalAdvance(lista->currentText()) <= campo.width(),
                     qPrintable(lista->currentText()));
        }
        // The group around the list still holds it.
        const QFrame* grupo = teste::controle<QFrame>(*previa_, "Panel3");
        // geometry() is in the parent's coordinates, so this holds as a test of nesting while the
        // list is a direct child of Panel3; the next check needs Panel3 directly inside Panel4 in
        // the same way.
        QVERIFY(grupo->contentsRect().contains(lista->geometry()));
        QVERIFY(teste::controle<QFrame>(*previa_, "Panel4")->rect().contains(grupo->geometry()));
    }

    // The wheel over the page: Ctrl+wheel zooms in and out; at a page's end the wheel goes on to
    // the next page's top, at its top back to the previous page's bottom; elsewhere it scrolls.
    void rodaDoMouse_data() {
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QList<int>>("giros"); // +1 up, -1 down, one notch each
        QTest::addColumn<QString>("antes");    // where the view stands first: "topo" or "fundo"
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("posicao");
        QTest::newRow("para baixo no meio rola")
            << false << QList<int>{-1} << "topo" << 1 << "meio";
        QTest::newRow("para baixo no fundo vai a proxima")
            << false << QList<int>{-1} << "fundo" << 2 << "topo";
        // The first notch goes from the bottom of page 1 to the top of page 2, and the second
        // returns to page 1 at its bottom, where the reading left off.
        QTest::newRow("para cima no topo volta a anterior")
            << false << QList<int>{-1, 1} << "fundo" << 1 << "fundo";
        // Unlike Page Up, the wheel at the top of page 1 leaves the view where it is.
        QTest::newRow("para cima no topo da primeira fica")
            << false << QList<int>{1} << "topo" << 1 << "topo";
        // At the bottom a plain notch down would turn the page, so staying on page 1 shows that
        // Ctrl takes precedence. The dash is a filler: the position is not checked after a zoom.
        QTest::newRow("ctrl nao troca de pagina") << true << QList<int>{-1} << "fundo" << 1 << "-";
    }
    void rodaDoMouse() {
        QFETCH(bool, ctrl);
        QFETCH(QList<int>, giros);
        QFETCH(QString, antes);
        QFETCH(int, pagina);
        QFETCH(QString, posicao);
        TppViewer* viewer = ppViewer1(*previa_);
        vertical()->setValue(antes == u"topo" ? 0 : vertical()->maximum());
        // Taken before the turn. The viewer starts in page-width mode, so the scale in pixels per
        // millimetre is what can be compared across the change of mode.
        const double escala = viewer->pixelsPorMm();
        QWidget* area = viewer->viewport();
        const QPoint meio = area->rect().center();
        for (const int giro : giros) {
            // Qt counts the wheel angle in eighths of a degree, and 120 is the usual notch of 15
            // degrees; giro gives the direction. The event goes to the viewport, the widget the
            // pointer would be over.
            QWheelEvent roda(meio, area->mapToGlobal(meio), QPoint(), QPoint(0, 120 * giro),
                             Qt::NoButton, ctrl ? Qt::ControlModifier : Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &roda);
        }
        QCOMPARE(viewer->paginaAtual(), pagina);
        QCOMPARE(NumEdit1(*previa_)->Value(), double(pagina));
        // Zooming by wheel leaves page-width mode for a percentage. The one row with Ctrl turns
        // the wheel down, so the scale must have shrunk.
        if (ctrl) {
            QCOMPARE(viewer->zoom(), TppViewer::Zoom::Percentual);
            QVERIFY2(viewer->pixelsPorMm() < escala, qPrintable(QString::number(escala)));
            return;
        }
        const int valor = vertical()->value();
        if (posicao == u"topo")
            QCOMPARE(valor, 0);
        else if (posicao == u"fundo")
            QCOMPARE(valor, vertical()->maximum());
        else
            QVERIFY(valor > 0 && valor < vertical()->maximum());
    }

    // Ctrl+wheel up zooms in; the zoom list names the new percentage when it holds it.
    void ctrlRodaAmplia() {
        TppViewer* viewer = ppViewer1(*previa_);
        // The list and the viewer are both set to 100, so the notch starts from a known percentage
        // whatever the list's change does to the viewer.
        AdrockComboBox1(*previa_)->setCurrentText(QStringLiteral("100%"));
        viewer->definirPercentualZoom(100);
        QWidget* area = viewer->viewport();
        const QPoint meio = area->rect().center();
        QWheelEvent roda(meio, area->mapToGlobal(meio), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &roda);
        QVERIFY(viewer->percentualZoom() > 100);
        // Matches only when the new percentage is one of the listed entries, as the first step up
        // from 100% is.
        QCOMPARE(AdrockComboBox1(*previa_)->currentText(),
                 QStringLiteral("%1%").arg(viewer->percentualZoom()));
    }

    // Past the list's last step the box still shows the percentage, and the arrows step from it
    // to the nearest listed one, the focus staying in the box.
    void ctrlRodaAlemDaLista() {
        TppViewer* viewer = ppViewer1(*previa_);
        QComboBox* caixa = AdrockComboBox1(*previa_);
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Z, Qt::ControlModifier);
        // 150% is the highest entry, so one more notch gives a percentage the list does not have.
        QTest::keyClick(caixa, Qt::Key_End);
        QCOMPARE(viewer->percentualZoom(), 150);
        QWidget* area = viewer->viewport();
        const QPoint meio = area->rect().center();
        QWheelEvent roda(meio, area->mapToGlobal(meio), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &roda);
        // Read from the viewer and not written as a number, so the test does not depend on the
        // size of a wheel step.
        const int ampliado = viewer->percentualZoom();
        QVERIFY(ampliado > 150);
        // With no entry selected a combo box shows its placeholder text, which is how an unlisted
        // percentage can appear in it.
        QCOMPARE(caixa->currentIndex(), -1);
        QCOMPARE(caixa->placeholderText(), QStringLiteral("%1%").arg(ampliado));
        // Drawn in the box's own text colour, not the faint one of a hint.
        QCOMPARE(caixa->palette().color(QPalette::PlaceholderText),
                 caixa->palette().color(QPalette::ButtonText));

        caixa->setFocus();
        // No listed entry lies above the current percentage, so Down changes nothing.
        QTest::keyClick(caixa, Qt::Key_Down);
        QCOMPARE(viewer->percentualZoom(), ampliado);
        // The nearest listed entry below is 150%, so Up lands there and not on 100%.
        QTest::keyClick(caixa, Qt::Key_Up);
        QCOMPARE(viewer->percentualZoom(), 150);
        QCOMPARE(caixa->currentText(), QStringLiteral("150%"));
        QVERIFY(caixa->hasFocus());
    }

    // First and previous are off on the first page, next and last on the last one.
    void botoesConformeAPagina() {
        // Gives one digit for each button, 1 when enabled, in the order first, previous, next,
        // last. On page 1 that is 0011.
        const auto estado = [this] {
            QString s;
            for (QToolButton* b :
                 {botao(*previa_, "SpeedButton3"), botao(*previa_, "SpeedButton4"),
                  botao(*previa_, "SpeedButton5"), botao(*previa_, "SpeedButton6")})
                s += b->isEnabled() ? u'1' : u'0';
            return s;
        };
        QCOMPARE(estado(), QStringLiteral("0011"));
        // Next leads to page 2, which has pages on both sides, so all four buttons are on.
        QTest::mouseClick(botao(*previa_, "SpeedButton5"), Qt::LeftButton);
        QCOMPARE(estado(), QStringLiteral("1111"));
        QTest::mouseClick(botao(*previa_, "SpeedButton6"), Qt::LeftButton);
        QCOMPARE(estado(), QStringLiteral("1100"));
        // The page is changed from the keyboard this time: the buttons follow the page and not
        // just their own clicks.
        QTest::keyClick(NumEdit1(*previa_), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(estado(), QStringLiteral("0011"));
    }

    // Starting on page 1, the clicks lead to page 4, back to 3, to 1 and on to 2. Each is checked
    // in a different place: the page box, the status text and finally the viewer, so the three are
    // seen to move together.
    void botoesDeNavegacao() {
        QTest::mouseClick(botao(*previa_, "SpeedButton6"), Qt::LeftButton);
        QCOMPARE(NumEdit1(*previa_)->Value(), 4.0);
        QTest::mouseClick(botao(*previa_, "SpeedButton4"), Qt::LeftButton);
        QCOMPARE(L_Status(*previa_)->text(), QStringLiteral("Página 3 de 4"));
        QTest::mouseClick(botao(*previa_, "SpeedButton3"), Qt::LeftButton);
        QTest::mouseClick(botao(*previa_, "SpeedButton5"), Qt::LeftButton);
        QCOMPARE(ppViewer1(*previa_)->paginaAtual(), 2);
    }
};

QTEST_MAIN(TstPreview7)
#include "tst_preview7.moc"
