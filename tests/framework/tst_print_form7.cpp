// The report parameter window base: its tool bar, the detached menu, and the guard around the
// derived window's report handler.

#include "framework/C_Print_Form7.h"
#include "framework/NumEdit.h"
#include "framework/TratamentoErros.h"
#include "framework/U_Preview7.h"
#include "framework/report/Relatorio.h"
#include "tests/support/Controles.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pe;

namespace {

// A derived window as report windows are written: one handler bound to both buttons, which
// calls the base's handler first.
class JanelaRelatorio : public TCF_Print_Form7 {
public:
    // Only B_Visualiza is bound here; the tests expect a click on B_Imprime to reach the override
    // as well.
    JanelaRelatorio() {
        editor = new QLineEdit(this);
        editor->setGeometry(99, 66, 100, 22);
        // QLineEdit emits editingFinished on Return or on losing the focus, not on each key, so
        // valorConfirmado lags behind the text until the edit is committed.
        connect(
            editor, &QLineEdit::editingFinished, this,
            [this] { valorConfirmado = editor->text(); });
        vincularClique(B_Visualiza, [this](QObject* s) { B_ImprimeClick(s); });
    }
    // The sender and the committed value are recorded before durante runs, so a run that throws
    // still leaves its entry in both lists.
    void B_ImprimeClick(QObject* Sender) override {
        TCF_Print_Form7::B_ImprimeClick(Sender);
        remetentes.push_back(Sender);
        valoresLidos.push_back(valorConfirmado);
        if (durante)
            durante();
        // Reached only when durante returns normally, so this counts finished runs while
        // remetentes counts started ones.
        concluidos++;
    }
    QLineEdit* editor;
    QString valorConfirmado;
    std::vector<QObject*> remetentes;
    QStringList valoresLidos;
    std::function<void()> durante;
    int concluidos = 0;
};

QToolButton* botao(const QWidget& janela, const char* nome) {
    return teste::controle<QToolButton>(janela, nome);
}

} // namespace

// Each test gets a fresh window and an empty error list from init, so no test depends on the order
// they run in.
class TstPrintForm7 : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelaRelatorio> janela_;
    QStringList erros_;

private Q_SLOTS:
    void init() {
        erros_.clear();
        definirReceptorErro([this](const QString& m) { erros_ << m; });
        janela_ = criarJanela<JanelaRelatorio>();
        janela_->show();
        janela_->activateWindow();
        // The tests that type need an active window for focus and shortcuts to work; a failure
        // here keeps the test function from running.
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void cleanup() {
        // The window goes before the receiver, so an error reported while it is being destroyed
        // still lands in erros_.
        janela_.reset();
        restaurarReceptorErro();
    }

    void barraDeFerramentas() {
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Relatorio"));
        QCOMPARE(janela_->size(), QSize(481, 199));
        QVERIFY(!(janela_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(janela_->windowFlags() & Qt::WindowMaximizeButtonHint));
        const struct {
            QToolButton* botao;
            int esquerda;
            const char* legenda;
            const char* dica;
        } botoes[] = {
            {botao(*janela_, "B_Visualiza"), 5, "&Visualiza", "Exibir o relatório em vídeo"},
            {botao(*janela_, "B_Imprime"), 70, "&Imprime", "Imprimir o relatório"},
            {botao(*janela_, "B_Sair"), 143, "&Sair", "Fechar a janela"},
        };
        // The first two buttons touch: 5 + 65 = 70, and 70 + 65 = 135 is where the separator
        // starts. B_Sair follows 8 pixels later, at 143.
        for (const auto& b : botoes) {
            QCOMPARE(b.botao->geometry().topLeft().x(), b.esquerda);
            QCOMPARE(b.botao->size(), QSize(65, 26));
            QCOMPARE(b.botao->text(), QString::fromUtf8(b.legenda));
            // The hints carry accents, so both sides are compared as text decoded from UTF-8.
            QCOMPARE(b.botao->toolTip(), QString::fromUtf8(b.dica));
            QVERIFY(b.botao->font().bold());
            QCOMPARE(b.botao->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        }
        QCOMPARE(teste::controle<QWidget>(*janela_, "Template_Separator2")->geometry().x(), 135);
    }

    void aceleradorChamaManipulador() {
        janela_->editor->setFocus();
        QTest::keyClick(janela_->editor, Qt::Key_V, Qt::AltModifier);
        // A button reached by its mnemonic is clicked through a short timer, so the count is
        // polled instead of read at once.
        QTRY_COMPARE(janela_->concluidos, 1);
        QCOMPARE(janela_->remetentes.at(0), botao(*janela_, "B_Visualiza"));
    }

    void segundoCliqueIgnorado() {
        // Both clicks are delivered while the first handler is still on the stack. If either got
        // through, durante would run again inside itself and never end.
        janela_->durante = [this] {
            QTest::mouseClick(botao(*janela_, "B_Visualiza"), Qt::LeftButton);
            QTest::mouseClick(botao(*janela_, "B_Imprime"), Qt::LeftButton);
        };
        QTest::mouseClick(botao(*janela_, "B_Imprime"), Qt::LeftButton);
        QCOMPARE(janela_->concluidos, 1);
        QCOMPARE(janela_->remetentes.size(), size_t(1));
        QCOMPARE(janela_->remetentes.at(0), botao(*janela_, "B_Imprime"));
        QVERIFY(erros_.isEmpty());
    }

    void falhaLiberaOsBotoes() {
        // The exception must stop at the guard: its message arrives in erros_ and the buttons
        // accept clicks again. The failed run is not counted, so the two clicks that follow bring
        // concluidos to 2.
        janela_->durante = [] { throw Erro(QStringLiteral("falhou")); };
        QTest::mouseClick(botao(*janela_, "B_Visualiza"), Qt::LeftButton);
        QCOMPARE(erros_, QStringList{QStringLiteral("falhou")});
        janela_->durante = nullptr;
        QTest::mouseClick(botao(*janela_, "B_Imprime"), Qt::LeftButton);
        QTest::mouseClick(botao(*janela_, "B_Visualiza"), Qt::LeftButton);
        QCOMPARE(janela_->concluidos, 2);
        QVERIFY(janela_->isVisible());
    }

    // The handler must see the matching button as its sender, not the action, so code that
    // compares Sender works the same from the menu.
    void itemDeMenuPassaOBotao() {
        teste::controle<QAction>(*janela_, "Visualiza1")->trigger();
        teste::controle<QAction>(*janela_, "Imprime1")->trigger();
        QCOMPARE(janela_->remetentes.size(), size_t(2));
        QCOMPARE(janela_->remetentes.at(0), botao(*janela_, "B_Visualiza"));
        QCOMPARE(janela_->remetentes.at(1), botao(*janela_, "B_Imprime"));
    }

    void editorConfirmadoAntes() {
        janela_->editor->setFocus();
        QTest::keyClicks(janela_->editor, QStringLiteral("42"));
        // Shows that the typed text is still uncommitted. A QToolButton takes no focus from a
        // click by default, so the edit has to be finished on purpose before the handler reads it.
        QVERIFY(janela_->valorConfirmado.isEmpty());
        QTest::mouseClick(botao(*janela_, "B_Visualiza"), Qt::LeftButton);
        QCOMPARE(janela_->valoresLidos, QStringList{QStringLiteral("42")});
    }

    void menuDesligado() {
        janela_->editor->setFocus();
        QTest::keyClick(janela_->editor, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(janela_->editor, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(janela_->editor, Qt::Key_F4, Qt::ControlModifier);
        // Gives a shortcut that fires late the time to show up; checking for zero at once could
        // pass too early.
        QTest::qWait(200);
        QCOMPARE(janela_->concluidos, 0);
        QVERIFY(janela_->isVisible());
        // The point lies inside the 481 by 199 window but outside the editor, whose own context
        // menu would otherwise open.
        QTest::mouseClick(janela_.get(), Qt::RightButton, {}, QPoint(300, 150));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    void sairFecha() {
        QTest::mouseClick(botao(*janela_, "B_Sair"), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
    }

    // The preview lives for one showing and is released afterwards.
    void previewModal() {
        relatorio::Relatorio vazio;
        // QPointer turns null when the window is deleted, which lets the checks at the end tell
        // hidden from released.
        QPointer<TCF_Preview7> vista;
        // Queued before Preview is called, because that call blocks until the preview closes; the
        // lambda runs inside its event loop and ends it with Escape.
        QTimer::singleShot(0, janela_.get(), [&] {
            vista = teste::janelaAberta<TCF_Preview7>("CF_Preview7");
            QVERIFY(vista);
            QVERIFY(QTest::qWaitForWindowActive(vista));
            QTest::keyClick(teste::controle<TNumEdit>(*vista, "NumEdit1"), Qt::Key_Escape);
        });
        janela_->Preview(botao(*janela_, "B_Visualiza"), vazio);
        QVERIFY(vista);
        QVERIFY(!vista->isVisible());
        // Right after Preview returns the window is hidden but still exists; its deletion needs
        // the event loop, so it is polled.
        QTRY_VERIFY(!vista);
        QVERIFY(erros_.isEmpty());
    }

    // Built when first asked for, then kept: the page-range option on.
    void configuraMostraODialogo() {
        QVERIFY(!janela_->findChild<QPrintDialog*>());
        bool visto = false;
        // Runs inside the dialog's modal loop. Rejecting the dialog is what lets B_ConfiguraClick
        // return, and visto stays false if another widget, or none, was modal.
        QTimer::singleShot(50, janela_.get(), [&] {
            auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            visto = dialogo && dialogo->objectName() == QLatin1String("PrintDialog1");
            if (dialogo)
                dialogo->reject();
        });
        janela_->B_ConfiguraClick(nullptr);
        QVERIFY(visto);
        // Found again after being rejected, which shows the dialog is kept as a child of the
        // window.
        auto* PrintDialog1 = teste::controle<QPrintDialog>(*janela_, "PrintDialog1");
        QVERIFY(PrintDialog1->testOption(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(janela_->isVisible());
    }

    // With no derived handler, the base's own must do nothing harmful: the window stays open and
    // no error is reported.
    void baseSemManipulador() {
        auto base = criarJanela<TCF_Print_Form7>();
        base->show();
        QTest::mouseClick(botao(*base, "B_Visualiza"), Qt::LeftButton);
        teste::controle<QAction>(*base, "Imprime1")->trigger();
        QVERIFY(base->isVisible());
        QVERIFY(erros_.isEmpty());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TstPrintForm7)
#include "tst_print_form7.moc"
