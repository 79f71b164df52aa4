// The numeric edit box driven by real key strokes and clicks, with Brazilian separators.

#include "framework/NumEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using pe::TNumEdit;

namespace {

// Types into the numeric box one key at a time and checks the text, caret, beep, value and focus
// that result. The tables name each key by a word or a single character, which this function turns
// into a key click; an unknown word is typed as its first character, and the name must not be
// empty. Every test gets a new window holding the box and a plain line edit, the second being the
// place from which focus enters the box and to which it leaves.
void digitar(QWidget* alvo, const QString& tecla) {
    if (tecla == QLatin1String("Backspace"))
        QTest::keyClick(alvo, Qt::Key_Backspace);
    else if (tecla == QLatin1String("Delete"))
        QTest::keyClick(alvo, Qt::Key_Delete);
    else if (tecla == QLatin1String("Enter"))
        QTest::keyClick(alvo, Qt::Key_Return);
    else if (tecla == QLatin1String("Ctrl+A"))
        QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(alvo, tecla.at(0).toLatin1());
}

} // namespace

class TstNumEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> janela_;
    // Both widgets belong to janela_, so these pointers are valid only from init until cleanup.
    TNumEdit* edit_ = nullptr;
    QLineEdit* outro_ = nullptr;

private Q_SLOTS:
    // The comma as decimal mark and the dot as grouping mark, expected throughout the tables, come
    // from this default locale, so it is set before the first box is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void init() {
        janela_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela_.get());
        edit_ = new TNumEdit(janela_.get());
        outro_ = new QLineEdit(janela_.get());
        layout->addWidget(edit_);
        layout->addWidget(outro_);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        // Focus starts outside the box, so that a test which moves it there causes a real entry.
        outro_->setFocus();
    }

    void cleanup() { janela_.reset(); }

    void caractereDigitado_data() {
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("texto");
        // With selecao at 0 this is the caret position; above 0 it is where a selection of that
        // length starts.
        QTest::addColumn<int>("inicio"); // caret, or start of the selection
        QTest::addColumn<int>("selecao");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("bipe");

        QTest::newRow("ponto vira virgula") << 2 << "12" << 2 << 0 << "."
                                            << "12," << 3 << false;
        // The digit is inserted and the excess cut from the end: 12,34 with 7 at caret 4 gives
        // 12,374, then 12,37.
        QTest::newRow("decimal cheio, meio") << 2 << "12,34" << 4 << 0 << "7"
                                             << "12,37" << 5 << false;
        // Here the same insertion gives 12,734 and then 12,73, so the old 3 moves right and is not
        // overwritten.
        QTest::newRow("decimal cheio, apos virgula") << 2 << "12,34" << 3 << 0 << "7"
                                                     << "12,73" << 4 << false;
        // At the end the new digit itself would be the one cut off, so it is refused with a beep.
        QTest::newRow("decimal cheio, fim") << 2 << "12,34" << 5 << 0 << "7"
                                            << "12,34" << 5 << true;
        QTest::newRow("backspace no fim") << 2 << "12,34" << 5 << 0 << "Backspace"
                                          << "12,3" << 4 << false;
        // Backspace with a decimal still to its right takes that one too: both 3 and 4 go and the
        // caret rests after the comma.
        QTest::newRow("backspace no meio apaga dois") << 2 << "12,34" << 4 << 0 << "Backspace"
                                                      << "12," << 3 << false;
        // The comma makes 12,345, and the decimals past the second are dropped.
        QTest::newRow("virgula corta excesso") << 2 << "12345" << 2 << 0 << ","
                                               << "12,34" << 3 << false;
        // A number has one comma. Typing another moves the caret just past the existing one, from
        // 1 to 3, without a beep.
        QTest::newRow("segunda virgula so move") << 2 << "12,3" << 1 << 0 << ","
                                                 << "12,3" << 3 << false;
        QTest::newRow("virgula sem decimais") << 0 << "12" << 2 << 0 << ","
                                              << "12" << 2 << true;
        QTest::newRow("ponto sem decimais") << 0 << "12" << 2 << 0 << "."
                                            << "12" << 2 << true;
        // The sign goes to the front wherever the caret is, and the caret moves along with its
        // digit, from 1 to 2.
        QTest::newRow("menos inverte") << 2 << "15" << 1 << 0 << "-"
                                       << "-15" << 2 << false;
        QTest::newRow("menos desinverte") << 2 << "-15" << 2 << 0 << "-"
                                          << "15" << 1 << false;
        // Zero takes no sign, yet the key is not treated as an error: there is no beep.
        QTest::newRow("menos no zero") << 2 << "0" << 1 << 0 << "-"
                                       << "0" << 1 << false;
        QTest::newRow("menos em vazio") << 2 << "" << 0 << 0 << "-"
                                        << "-" << 1 << false;
        // With everything selected the minus starts a new number instead of changing the sign of
        // the old one.
        QTest::newRow("menos com tudo selecionado") << 2 << "15" << 0 << 2 << "-"
                                                    << "-" << 1 << false;
        QTest::newRow("digito antes do sinal") << 2 << "-15" << 0 << 0 << "5"
                                               << "-15" << 0 << true;
        // The sign is removed and the caret stays at 0, since it has no room to move left.
        QTest::newRow("menos antes do sinal") << 2 << "-15" << 0 << 0 << "-"
                                              << "15" << 0 << false;
        QTest::newRow("letra") << 2 << "12" << 2 << 0 << "a"
                               << "12" << 2 << true;
        QTest::newRow("espaco") << 2 << "12" << 2 << 0 << " "
                                << "12" << 2 << true;
        // Enter arrives as a character the box does not accept, hence the beep; Ctrl+A below is
        // answered in the same way.
        QTest::newRow("enter") << 2 << "12" << 2 << 0 << "Enter"
                               << "12" << 2 << true;
        QTest::newRow("ctrl+a") << 2 << "12" << 2 << 0 << "Ctrl+A"
                                << "12" << 2 << true;
        // Delete bypasses the character rules: it removes just the 4 to the right of the caret and
        // leaves the caret in place.
        QTest::newRow("delete nao e caractere") << 2 << "12,34" << 4 << 0 << "Delete"
                                                << "12,3" << 4 << false;
        QTest::newRow("virgula substitui tudo") << 2 << "12,34" << 0 << 5 << ","
                                                << "," << 1 << false;
        QTest::newRow("digito comum") << 2 << "12,3" << 4 << 0 << "4"
                                      << "12,34" << 5 << false;
    }

    void caractereDigitado() {
        QFETCH(int, decimais);
        QFETCH(QString, texto);
        QFETCH(int, inicio);
        QFETCH(int, selecao);
        QFETCH(QString, tecla);
        QFETCH(QString, esperado);
        QFETCH(int, cursor);
        QFETCH(bool, bipe);

        edit_->setDecimals(decimais);
        // Focus comes before the text, because entering the box reformats and selects what it
        // holds. Done the other way round, the prepared text and caret would be lost.
        edit_->setFocus();
        QVERIFY(edit_->hasFocus());
        edit_->setText(texto);
        if (selecao > 0)
            edit_->setSelection(inicio, selecao);
        else
            edit_->setCursorPosition(inicio);
        // Created after the setup, so that only beeps caused by the key are counted.
        QSignalSpy bipes(edit_, &TNumEdit::bipe);

        digitar(edit_, tecla);

        QCOMPARE(edit_->text(), esperado);
        QCOMPARE(edit_->cursorPosition(), cursor);
        QCOMPARE(bipes.count() > 0, bipe);
    }

    void leituraDoValor_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("vazio") << "" << 0.0;
        QTest::newRow("so menos") << "-" << 0.0;
        // A minus counts as a sign only at the start; elsewhere it is skipped, and 1-2 reads as
        // 12.
        QTest::newRow("menos no meio") << "1-2" << 12.0;
        QTest::newRow("negativo") << "-12,5" << -12.5;
        QTest::newRow("agrupado") << "1.234,5" << 1234.5;
        // The first comma starts the decimals and later ones are skipped, so the digits 3 and 4
        // both count as decimals: 12.34.
        QTest::newRow("segunda virgula ignorada") << "12,3,4" << 12.34;
        QTest::newRow("virgula final") << "7," << 7.0;
        QTest::newRow("letras") << "a1b2" << 12.0;
    }

    void leituraDoValor() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        edit_->setText(texto);
        QCOMPARE(edit_->Value(), valor);
    }

    void formatos() {
        edit_->setDecimals(2);
        edit_->setValue(1234.5);
        QCOMPARE(edit_->formatoExibicao(edit_->Value()), QStringLiteral("1.234,50"));
        edit_->setShowSeparator(false);
        QCOMPARE(edit_->formatoExibicao(edit_->Value()), QStringLiteral("1234,50"));
        // Negative zero must not show a minus sign.
        edit_->setValue(-0.0);
        QCOMPARE(edit_->text(), QStringLiteral("0,00"));

        edit_->setText(QStringLiteral("1.234,5"));
        QSignalSpy entradas(edit_, &TNumEdit::OnEnter);
        // The box precedes the other edit in the tab chain, so Backtab enters it. Entry rewrites
        // 1.234,5 as 1234,50, selects it all and emits OnEnter once.
        QTest::keyClick(outro_, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(edit_->hasFocus());
        QCOMPARE(edit_->text(), QStringLiteral("1234,50"));
        QCOMPARE(edit_->selectedText(), edit_->text());
        QCOMPARE(entradas.count(), 1);
    }

    // Painted while unfocused: the grouped display text, not the edit text.
    void pinturaSemFoco() {
        edit_->setDecimals(2);
        edit_->setAlignmentHorizontal(Qt::AlignLeft);
        edit_->setText(QStringLiteral("1234,5"));
        const QImage agrupado = edit_->grab().toImage();
        edit_->setShowSeparator(false);
        const QImage simples = edit_->grab().toImage();
        QVERIFY(agrupado != simples);
        // A different text with the same value gives the same picture while the separator is off,
        // so the painting follows the value and not the characters held.
        edit_->setText(QStringLiteral("1.234,50"));
        QCOMPARE(edit_->grab().toImage(), simples);
    }

    void faixa_data() {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("comManipulador");
        QTest::addColumn<bool>("retido");
        QTest::newRow("acima, bipe") << 1.0 << 10.0 << "11" << false << true;
        QTest::newRow("acima, evento") << 1.0 << 10.0 << "11" << true << true;
        QTest::newRow("dentro") << 1.0 << 10.0 << "5" << false << false;
        // With the minimum above the maximum the range is still enforced: 3 is below 5 and above
        // 0, so the focus is held.
        QTest::newRow("limites invertidos") << 5.0 << 0.0 << "3" << true << true;
        // Both limits at zero mean no range at all, and -99 may leave.
        QTest::newRow("sem faixa") << 0.0 << 0.0 << "-99" << false << false;
    }

    void faixa() {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(QString, texto);
        QFETCH(bool, comManipulador);
        QFETCH(bool, retido);
        edit_->setMinValue(minimo);
        edit_->setMaxValue(maximo);
        int foraDaFaixa = 0;
        if (comManipulador)
            edit_->OnOutOfRange = [&](QObject* s) {
                // A failed QCOMPARE returns only from this lambda. The counter then stays at 0 and
                // the count compared after the Tab fails as well.
                QCOMPARE(s, edit_);
                ++foraDaFaixa;
            };
        edit_->setFocus();
        edit_->setText(texto);
        QSignalSpy bipes(edit_, &TNumEdit::bipe);
        QSignalSpy saidas(edit_, &TNumEdit::OnExit);

        QTest::keyClick(edit_, Qt::Key_Tab);

        QCOMPARE(edit_->hasFocus(), retido);
        QCOMPARE(saidas.count(), retido ? 0 : 1);
        // A handler takes the place of the beep. A refused value causes exactly one of the two,
        // and OnExit is not emitted while the focus is held.
        QCOMPARE(foraDaFaixa, retido && comManipulador ? 1 : 0);
        QCOMPARE(bipes.count(), retido && !comManipulador ? 1 : 0);
        if (retido)
            QCOMPARE(edit_->selectedText(), edit_->text());
    }

    void caixaCheia() {
        edit_->setFixedWidth(40);
        edit_->setFocus();
        QTest::keyClicks(edit_, QStringLiteral("1234567890"));
        // How many digits fit depends on the font, so the test bounds the count instead of fixing
        // it. The text must then be the first digits typed, which shows that the later ones were
        // refused and nothing scrolled out.
        const int cabem = int(edit_->text().size());
        QVERIFY(cabem > 0 && cabem < 10);
        QVERIFY(edit_->fontMetrics().horizontalAdvance(edit_->text()) <= edit_->width());
        QCOMPARE(edit_->text(), QStringLiteral("1234567890").left(cabem));
    }

    void cliqueSeleciona() {
        edit_->setText(QStringLiteral("123,45"));
        QTest::mouseClick(edit_, Qt::LeftButton, {}, edit_->rect().center());
        QVERIFY(edit_->hasFocus());
        QCOMPARE(edit_->selectedText(), QStringLiteral("123,45"));
        // The first click entered the box and selected everything. A second click, now that the
        // box has the focus, places the caret and drops the selection.
        QTest::mouseClick(edit_, Qt::LeftButton, {},
                          QPoint(edit_->width() - 4, edit_->height() / 2));
        QVERIFY(!edit_->hasSelectedText());
    }
};

QTEST_MAIN(TstNumEdit)
#include "tst_numedit.moc"
