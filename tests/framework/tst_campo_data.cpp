// The date field driven by real key strokes: every form the module reads is taken and shown in
// full, and a text it cannot read is refused at the field, when the person leaves it by Tab or
// presses Enter, keeping the focus there with a message that names what was typed.

#include "framework/CampoData.h"
#include "framework/TratamentoErros.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using pe::TCampoData;

class TstCampoData : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> janela_;
    TCampoData* campo_ = nullptr;
    QLineEdit* seguinte_ = nullptr;
    QStringList erros_;

    // Types `texto` over what the field holds, as a person entering it by Tab does.
    void digitar(const QString& texto) {
        seguinte_->setFocus();
        QTest::keyClick(seguinte_, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), campo_);
        QTest::keyClicks(campo_, texto);
    }

private Q_SLOTS:
    void init() {
        erros_.clear();
        pe::definirReceptorErro([this](const QString& m) { erros_ << m; });
        janela_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela_.get());
        campo_ = new TCampoData(janela_.get());
        seguinte_ = new QLineEdit(janela_.get());
        layout->addWidget(campo_);
        layout->addWidget(seguinte_);
        campo_->setDate(QDate(2026, 1, 1));
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }

    void cleanup() {
        janela_.reset();
        pe::restaurarReceptorErro();
    }

    void formasAceitas_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("saida"); // Tab or Enter
        const QDate sete(2026, 12, 7);
        for (const char* saida : {"Tab", "Enter"}) {
            QTest::addRow("hífens, %s", saida) << "7-12-2026" << sete << saida;
            QTest::addRow("pontos, %s", saida) << "7.12.2026" << sete << saida;
            QTest::addRow("ano de dois dígitos, %s", saida) << "7/12/26" << sete << saida;
            QTest::addRow("só dígitos, %s", saida) << "07122026" << sete << saida;
        }
        QTest::newRow("dia e mês de um dígito") << "4/2/2027" << QDate(2027, 2, 4) << "Tab";
    }
    void formasAceitas() {
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        QFETCH(QString, saida);
        digitar(digitado);
        if (saida == u"Tab") {
            QTest::keyClick(campo_, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), seguinte_);
        } else {
            QSignalSpy enter(campo_, &QLineEdit::returnPressed);
            QTest::keyClick(campo_, Qt::Key_Return);
            QCOMPARE(enter.size(), 1);
        }
        QCOMPARE(campo_->text(), data.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(campo_->date(), data);
        QTest::qWait(0);
        QCOMPARE(erros_, QStringList());
    }

    void formaRecusada_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("saida");
        for (const char* saida : {"Tab", "Enter"}) {
            QTest::addRow("dia e mês trocados, %s", saida) << "12/31/2026" << saida;
            QTest::addRow("31 de fevereiro, %s", saida) << "31/02/2026" << saida;
            QTest::addRow("ano de três dígitos, %s", saida) << "04/12/202" << saida;
            QTest::addRow("só dia e mês, %s", saida) << "0412" << saida;
            QTest::addRow("letras, %s", saida) << "4 dez 2026" << saida;
            QTest::addRow("separadores misturados, %s", saida) << "7-12/2026" << saida;
        }
    }
    void formaRecusada() {
        QFETCH(QString, digitado);
        QFETCH(QString, saida);
        digitar(digitado);
        QSignalSpy enter(campo_, &QLineEdit::returnPressed);
        QTest::keyClick(campo_, saida == u"Tab" ? Qt::Key_Tab : Qt::Key_Return);
        QTRY_COMPARE(erros_.size(), 1);
        QCOMPARE(erros_.first(),
                 QStringLiteral("Data inválida: \"%1\". Digite dia, mês e ano (dd/mm/aaaa).")
                     .arg(digitado));
        // The field keeps the focus and what was typed, selected for typing over it; the
        // window never saw an Enter for a date it cannot read.
        QCOMPARE(QApplication::focusWidget(), campo_);
        QCOMPARE(campo_->text(), digitado);
        QCOMPARE(campo_->selectedText(), digitado);
        QVERIFY(!campo_->date().isValid());
        QCOMPARE(enter.size(), 0);
        // Typed again, it is taken.
        QTest::keyClicks(campo_, QStringLiteral("7-12-2026"));
        QTest::keyClick(campo_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte_);
        QCOMPARE(campo_->date(), QDate(2026, 12, 7));
        QTest::qWait(0);
        QCOMPARE(erros_.size(), 1);
    }

    // An emptied field may be left: the window asks for the date when it runs.
    void vaziaSaiSemAviso() {
        digitar(QString());
        QTest::keyClick(campo_, Qt::Key_Delete);
        QTest::keyClick(campo_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte_);
        QTest::qWait(0);
        QCOMPARE(erros_, QStringList());
        QVERIFY(!campo_->date().isValid());
    }
};

QTEST_MAIN(TstCampoData)
#include "tst_campo_data.moc"
