// The numeric edit box driven by real key strokes and clicks, with Brazilian separators.

#include "framework/NumEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using pe::TNumEdit;

namespace {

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

    std::unique_ptr<QWidget> janela;
    TNumEdit* edit = nullptr;
    QLineEdit* outro = nullptr;

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void init() {
        janela = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela.get());
        edit = new TNumEdit(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        outro->setFocus();
    }

    void cleanup() { janela.reset(); }

    void caractereDigitado_data() {
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inicio"); // caret, or start of the selection
        QTest::addColumn<int>("selecao");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("bipe");

        QTest::newRow("ponto vira virgula") << 2 << "12" << 2 << 0 << "."
                                            << "12," << 3 << false;
        QTest::newRow("decimal cheio, meio") << 2 << "12,34" << 4 << 0 << "7"
                                             << "12,37" << 5 << false;
        QTest::newRow("decimal cheio, apos virgula") << 2 << "12,34" << 3 << 0 << "7"
                                                     << "12,73" << 4 << false;
        QTest::newRow("decimal cheio, fim") << 2 << "12,34" << 5 << 0 << "7"
                                            << "12,34" << 5 << true;
        QTest::newRow("backspace no fim") << 2 << "12,34" << 5 << 0 << "Backspace"
                                          << "12,3" << 4 << false;
        QTest::newRow("backspace no meio apaga dois") << 2 << "12,34" << 4 << 0 << "Backspace"
                                                      << "12," << 3 << false;
        QTest::newRow("virgula corta excesso") << 2 << "12345" << 2 << 0 << ","
                                               << "12,34" << 3 << false;
        QTest::newRow("segunda virgula so move") << 2 << "12,3" << 1 << 0 << ","
                                                 << "12,3" << 3 << false;
        QTest::newRow("virgula sem decimais") << 0 << "12" << 2 << 0 << ","
                                              << "12" << 2 << true;
        QTest::newRow("ponto sem decimais") << 0 << "12" << 2 << 0 << "."
                                            << "12" << 2 << true;
        QTest::newRow("menos inverte") << 2 << "15" << 1 << 0 << "-"
                                       << "-15" << 2 << false;
        QTest::newRow("menos desinverte") << 2 << "-15" << 2 << 0 << "-"
                                          << "15" << 1 << false;
        QTest::newRow("menos no zero") << 2 << "0" << 1 << 0 << "-"
                                       << "0" << 1 << false;
        QTest::newRow("menos em vazio") << 2 << "" << 0 << 0 << "-"
                                        << "-" << 1 << false;
        QTest::newRow("menos com tudo selecionado") << 2 << "15" << 0 << 2 << "-"
                                                    << "-" << 1 << false;
        QTest::newRow("digito antes do sinal") << 2 << "-15" << 0 << 0 << "5"
                                               << "-15" << 0 << true;
        QTest::newRow("menos antes do sinal") << 2 << "-15" << 0 << 0 << "-"
                                              << "15" << 0 << false;
        QTest::newRow("letra") << 2 << "12" << 2 << 0 << "a"
                               << "12" << 2 << true;
        QTest::newRow("espaco") << 2 << "12" << 2 << 0 << " "
                                << "12" << 2 << true;
        QTest::newRow("enter") << 2 << "12" << 2 << 0 << "Enter"
                               << "12" << 2 << true;
        QTest::newRow("ctrl+a") << 2 << "12" << 2 << 0 << "Ctrl+A"
                                << "12" << 2 << true;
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

        edit->setDecimals(decimais);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        edit->setText(texto);
        if (selecao > 0)
            edit->setSelection(inicio, selecao);
        else
            edit->setCursorPosition(inicio);
        QSignalSpy bipes(edit, &TNumEdit::bipe);

        digitar(edit, tecla);

        QCOMPARE(edit->text(), esperado);
        QCOMPARE(edit->cursorPosition(), cursor);
        QCOMPARE(bipes.count() > 0, bipe);
    }

    void leituraDoValor_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("vazio") << "" << 0.0;
        QTest::newRow("so menos") << "-" << 0.0;
        QTest::newRow("menos no meio") << "1-2" << 12.0;
        QTest::newRow("negativo") << "-12,5" << -12.5;
        QTest::newRow("agrupado") << "1.234,5" << 1234.5;
        QTest::newRow("segunda virgula ignorada") << "12,3,4" << 12.34;
        QTest::newRow("virgula final") << "7," << 7.0;
        QTest::newRow("letras") << "a1b2" << 12.0;
    }

    void leituraDoValor() {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        edit->setText(texto);
        QCOMPARE(edit->Value(), valor);
    }

    void formatos() {
        edit->setDecimals(2);
        edit->setValue(1234.5);
        QCOMPARE(edit->formatoExibicao(edit->Value()), QStringLiteral("1.234,50"));
        edit->setShowSeparator(false);
        QCOMPARE(edit->formatoExibicao(edit->Value()), QStringLiteral("1234,50"));
        edit->setValue(-0.0);
        QCOMPARE(edit->text(), QStringLiteral("0,00"));

        edit->setText(QStringLiteral("1.234,5"));
        QSignalSpy entradas(edit, &TNumEdit::OnEnter);
        QTest::keyClick(outro, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("1234,50"));
        QCOMPARE(edit->selectedText(), edit->text());
        QCOMPARE(entradas.count(), 1);
    }

    // Painted while unfocused: the grouped display text, not the edit text.
    void pinturaSemFoco() {
        edit->setDecimals(2);
        edit->setAlignmentHorizontal(Qt::AlignLeft);
        edit->setText(QStringLiteral("1234,5"));
        const QImage agrupado = edit->grab().toImage();
        edit->setShowSeparator(false);
        const QImage simples = edit->grab().toImage();
        QVERIFY(agrupado != simples);
        edit->setText(QStringLiteral("1.234,50"));
        QCOMPARE(edit->grab().toImage(), simples);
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
        QTest::newRow("limites invertidos") << 5.0 << 0.0 << "3" << true << true;
        QTest::newRow("sem faixa") << 0.0 << 0.0 << "-99" << false << false;
    }

    void faixa() {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(QString, texto);
        QFETCH(bool, comManipulador);
        QFETCH(bool, retido);
        edit->setMinValue(minimo);
        edit->setMaxValue(maximo);
        int foraDaFaixa = 0;
        if (comManipulador)
            edit->OnOutOfRange = [&](QObject* s) {
                QCOMPARE(s, edit);
                ++foraDaFaixa;
            };
        edit->setFocus();
        edit->setText(texto);
        QSignalSpy bipes(edit, &TNumEdit::bipe);
        QSignalSpy saidas(edit, &TNumEdit::OnExit);

        QTest::keyClick(edit, Qt::Key_Tab);

        QCOMPARE(edit->hasFocus(), retido);
        QCOMPARE(saidas.count(), retido ? 0 : 1);
        QCOMPARE(foraDaFaixa, retido && comManipulador ? 1 : 0);
        QCOMPARE(bipes.count(), retido && !comManipulador ? 1 : 0);
        if (retido)
            QCOMPARE(edit->selectedText(), edit->text());
    }

    void caixaCheia() {
        edit->setFixedWidth(40);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1234567890"));
        const int cabem = int(edit->text().size());
        QVERIFY(cabem > 0 && cabem < 10);
        QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->width());
        QCOMPARE(edit->text(), QStringLiteral("1234567890").left(cabem));
    }

    void cliqueSeleciona() {
        edit->setText(QStringLiteral("123,45"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("123,45"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        QVERIFY(!edit->hasSelectedText());
    }
};

QTEST_MAIN(TstNumEdit)
#include "tst_numedit.moc"
