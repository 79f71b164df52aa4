// The R213 window printing to a queue of a private CUPS scheduler: the queue gets the report's
// PDF under the sheet's name and a box names the job, a queue that refuses the job is an error
// box with the scheduler's reason, and the dialog opens on the queue printed to last.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "ServidorCups.h"
#include "SessaoTeste.h"

#include "framework/CampoData.h"
#include "framework/ObjetosModulo.h"
#include "framework/TratamentoErros.h"
#include "reports/U_RControlePreEmbarqueV3.h"
#include "tests/support/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pe;

class TstImpressaoJanela : public QObject {
    Q_OBJECT

    teste::ServidorCups cups_;
    std::unique_ptr<teste::BancoTeste> banco_;
    std::unique_ptr<teste::SessaoTeste> sessao_;
    QStringList erros_;

    // Prints from a fresh window to `fila` (the dialog's choice when empty); returns the queue
    // the dialog offered and the text of the box that followed, if any.
    std::pair<QString, QString> imprimir(const QString& fila) {
        const auto janela = criarJanela<TF_RControlePreEmbarqueV3>(sessao_->conexao());
        janela->show();
        auto* destino = teste::controle<QComboBox>(*janela, "DBLookupComboBox1");
        destino->setCurrentIndex(destino->findData(10.0));
        teste::controle<TCampoData>(*janela, "cxDateEditData")->setDate(QDate(2026, 12, 12));
        QString oferecida;
        QString caixa;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, janela.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialogo = qobject_cast<QPrintDialog*>(modal)) {
                for (QComboBox* lista : dialogo->findChildren<QComboBox*>()) {
                    if (lista->findText(QStringLiteral("fila_a")) < 0)
                        continue;
                    oferecida = lista->currentText();
                    if (!fila.isEmpty())
                        lista->setCurrentIndex(lista->findText(fila));
                }
                dialogo->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                caixa = box->text();
                box->accept();
            }
        });
        vigia.start(20);
        QTest::mouseClick(teste::controle<QToolButton>(*janela, "B_Imprime"), Qt::LeftButton);
        return {oferecida, caixa};
    }

private Q_SLOTS:
    void initTestCase() {
        if (!teste::ServidorCups::instalado())
            QSKIP("cupsd não instalado");
        const QString falha = cups_.iniciar({QStringLiteral("fila_a"), QStringLiteral("fila_b")});
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        // Before anything in this process asks CUPS for its printers.
        qputenv("CUPS_SERVER", QFile::encodeName(cups_.socket()));
        banco_ = std::make_unique<teste::BancoTeste>(Dialeto::Sqlite);
        teste::criarFixtureR213(*banco_);
        banco_->concederEmpresa(1);
        sessao_ = std::make_unique<teste::SessaoTeste>(*banco_);
        sessao_->abrir(QStringLiteral("1"));
    }
    void cleanupTestCase() {
        sessao_.reset();
        banco_.reset();
        cups_.parar();
    }
    void init() {
        erros_.clear();
        definirReceptorErro([this](const QString& m) { erros_ << m; });
    }
    void cleanup() { restaurarReceptorErro(); }

    // Accepted: one job of the sheet's PDF under its name, and a box that names the job.
    void filaAceita() {
        const QStringList antes = cups_.arquivosSpool();
        const auto [oferecida, caixa] = imprimir(QStringLiteral("fila_b"));
        QCOMPARE(erros_, QStringList());
        QCOMPARE(oferecida, QStringLiteral("fila_a"));
        QTRY_VERIFY_WITH_TIMEOUT(!cups_.trabalhosNovos(antes).isEmpty(), 10000);
        const QStringList novos = cups_.trabalhosNovos(antes);
        QCOMPARE(novos.size(), 1);
        QCOMPARE(caixa,
                 QStringLiteral("Relatório enviado à impressora fila_b (trabalho fila_b-%1).")
                     .arg(novos.first().toInt()));
        QCOMPARE(cups_.atributo(novos.first(), "job-name").value_or("?"),
                 QByteArray("R213 empresa 1 12/12/2026 destino 10"));
        QFile documento(cups_.documento(novos.first()));
        QVERIFY(documento.open(QIODevice::ReadOnly));
        QVERIFY(documento.read(5) == "%PDF-");

        // The next dialog opens on the queue printed to last.
        QCOMPARE(imprimir(QString()).first, QStringLiteral("fila_b"));
    }

    // Refused: the scheduler's reason in the error box, no job, no box saying it printed.
    void filaQueRecusa() {
        QCOMPARE(cups_.executar(QStringLiteral("cupsreject"), {QStringLiteral("fila_b")}), 0);
        const QStringList antes = cups_.arquivosSpool();
        const auto [oferecida, caixa] = imprimir(QStringLiteral("fila_b"));
        cups_.executar(QStringLiteral("cupsaccept"), {QStringLiteral("fila_b")});
        QCOMPARE(erros_.size(), 1);
        QVERIFY2(erros_.first().startsWith(QStringLiteral("impressão não enviada: ")),
                 qPrintable(erros_.first()));
        QCOMPARE(caixa, QString());
        QCOMPARE(cups_.trabalhosNovos(antes), QStringList());
    }
};

QTEST_MAIN(TstImpressaoJanela)
#include "tst_impressao_janela.moc"
