// The R213 parameter window and its opening on a SQLite stand-in with the small R213 plant.

#include "BancoTeste.h"
#include "tests/reports/FixtureR213.h"

#include "framework/Erros.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview7.h"
#include "framework/report/TppViewer.h"
#include "module/ObjetosModulo.h"
#include "reports/U_RControlePreEmbarqueV3.h"
#include "session/Global_Library.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pe;

namespace {

// The module as the host leaves it after DBSyncXE: a session on the test database, company 1.
struct Modulo {
    teste::BancoTeste banco{Dialeto::Sqlite};
    TGlobal_Library sessao;
    QWidget aplicacao;

    Modulo() {
        teste::criarFixtureR213(banco);
        banco.concederEmpresa(1);
        qputenv("PREEMBARQUE_ROLE_PASSWORD", banco.senhaPapel().toUtf8());
        Conexao& c = sessao.DBXConnection();
        c.definirParametro(QStringLiteral("Database"), banco.servidor());
        c.definirParametro(QStringLiteral("User_Name"), banco.usuario());
        c.definirParametro(QStringLiteral("Password"), banco.senha());
        c.definirParametro(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        c.abrir();
        definirGlobal_Library(&sessao);
        definirJanelaAplicacao(&aplicacao);
    }
    ~Modulo() {
        definirJanelaAplicacao(nullptr);
        definirGlobal_Library(nullptr);
    }
    QList<TF_RControlePreEmbarqueV3*> janelas() const {
        return aplicacao.findChildren<TF_RControlePreEmbarqueV3*>();
    }
};

// Answers the next modal window: a message box is recorded and confirmed, a report window is
// recorded and closed.
void responderModal(QStringList& vistos) {
    QTimer::singleShot(20, [&vistos] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            vistos << caixa->text() << QString::number(caixa->buttons().size());
            QTest::mouseClick(caixa->buttons().first(), Qt::LeftButton);
        } else if (auto* janela = qobject_cast<TF_RControlePreEmbarqueV3*>(modal)) {
            vistos << janela->windowTitle();
            janela->close();
        } else {
            responderModal(vistos);
        }
    });
}

} // namespace

class TesteJanelaR213 : public QObject {
    Q_OBJECT

    std::unique_ptr<Modulo> modulo;
    std::unique_ptr<TF_RControlePreEmbarqueV3> janela;
    QStringList erros;

private Q_SLOTS:
    // One database for the class: creating one (with its login) is slow, and no case here
    // writes to it besides the server clock offset, which each case sets for itself.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        modulo = std::make_unique<Modulo>();
    }
    void cleanupTestCase() { modulo.reset(); }

    void init() {
        erros.clear();
        definirReceptorErro([this](const QString& m) { erros << m; });
        modulo->banco.deslocarRelogio(0);
        janela = criarJanela<TF_RControlePreEmbarqueV3>(modulo->sessao.DBXConnection());
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    void cleanup() {
        janela.reset();
        qDeleteAll(modulo->janelas());
        restaurarReceptorErro();
    }

    void estadoAoMostrar() {
        QCOMPARE(janela->windowTitle(), QStringLiteral("R213 - Relatório Controle Pré Embarque"));
        QCOMPARE(janela->objectName(), QStringLiteral("F_RControlePreEmbarqueV3"));
        QCOMPARE(TCF_Print_Form7().objectName(), QStringLiteral("CF_Print_Form7"));
        QCOMPARE(janela->width(), 508);
        QCOMPARE(janela->DBLookupComboBoxEmpresa->currentData().toDouble(), 1.0);
        QCOMPARE(janela->DBLookupComboBoxEmpresa->currentText(),
                 QStringLiteral("( 01) FRIGORIFICO TESTE"));
        QCOMPARE(janela->cxDateEditData->date(), QDate::currentDate());
        QCOMPARE(janela->DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(janela->DBLookupComboBox1->count(), 3);
        QCOMPARE(janela->EditPedido->text(), QStringLiteral("0"));
        QVERIFY(janela->lbPedido->isVisible());
        QCOMPARE(janela->lbPedido->text(), QStringLiteral("<Todos>"));
        QVERIFY(erros.isEmpty());

        // Tab order, walked with Enter.
        janela->DBLookupComboBoxEmpresa->setFocus();
        const QList<QWidget*> ordem{janela->cxDateEditData, janela->DBLookupComboBox1,
                                    janela->EditPedido, janela->DBLookupComboBoxEmpresa};
        for (QWidget* proximo : ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
    }

    void pedido_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("apagar");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<double>("valor");
        QTest::newRow("zero") << "0" << 0 << true << 0.0;
        QTest::newRow("um pedido") << "501" << 0 << false << 501.0;
        QTest::newRow("apagado") << "7" << 1 << true << 0.0;
        QTest::newRow("letras recusadas") << "x" << 0 << true << 0.0;
    }

    void pedido() {
        QFETCH(QString, digitado);
        QFETCH(int, apagar);
        QFETCH(bool, todos);
        QFETCH(double, valor);
        QLineEdit* edit = janela->EditPedido;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, digitado);
        for (int i = 0; i < apagar; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(janela->lbPedido->isVisible(), todos);
        QCOMPARE(janela->valorPedido(), valor);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->text().isEmpty());
    }

    void visualizarSemEComDestino() {
        QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
        QCOMPARE(erros.size(), 1);
        QVERIFY(erros.first().contains(QLatin1String("ponto flutuante")));
        QVERIFY(!CF_Preview7);
        QVERIFY(janela->isVisible());

        janela->DBLookupComboBox1->setFocus();
        QTest::keyClick(janela->DBLookupComboBox1, 'U');
        QCOMPARE(janela->DBLookupComboBox1->currentData().toDouble(), 10.0);
        janela->cxDateEditData->setDate(QDate(2026, 12, 12));

        int paginas = -1;
        QTimer::singleShot(0, janela.get(), [&] {
            QVERIFY(CF_Preview7);
            QVERIFY(QTest::qWaitForWindowActive(CF_Preview7));
            QTRY_VERIFY(CF_Preview7->executado());
            paginas = CF_Preview7->ppViewer1->PageCount();
            QTest::keyClick(CF_Preview7->NumEdit1, Qt::Key_Escape);
        });
        QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
        QCOMPARE(erros.size(), 1);
        QVERIFY(paginas >= 2); // one product group per page: picanha and acém
        QTRY_VERIFY(!CF_Preview7);
        QVERIFY(janela->isVisible());
    }

    // Print goes through the print dialog, not the preview; cancelling leaves the window usable.
    void imprimir() {
        janela->DBLookupComboBox1->setCurrentIndex(janela->DBLookupComboBox1->findData(10.0));
        janela->cxDateEditData->setDate(QDate(2026, 12, 12));
        bool dialogo = false;
        QTimer::singleShot(50, janela.get(), [&] {
            if (auto* caixa = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogo = true;
                caixa->reject();
            }
        });
        QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);
        QVERIFY(dialogo);
        QVERIFY(!CF_Preview7);
        QVERIFY(erros.isEmpty());
        QVERIFY(janela->isVisible());
    }

    void relogio_data() {
        QTest::addColumn<qint64>("deslocamento");
        QTest::addColumn<QStringList>("esperado");
        const QStringList aviso{
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            QStringLiteral("1")};
        QTest::newRow("3 horas adiante")
            << qint64(3 * 3600)
            << QStringList{QStringLiteral("R213 - Relatório Controle Pré Embarque")};
        QTest::newRow("3 horas e 1 s adiante") << qint64(3 * 3600 + 1) << aviso;
        QTest::newRow("3 horas e 1 s atras") << qint64(-(3 * 3600 + 1)) << aviso;
    }

    void relogio() {
        QFETCH(qint64, deslocamento);
        QFETCH(QStringList, esperado);
        janela.reset();
        modulo->banco.deslocarRelogio(deslocamento);
        QStringList vistos;
        responderModal(vistos);
        abrirRControlePreEmbarqueV3(true);
        QCOMPARE(vistos, esperado);
        QVERIFY(erros.isEmpty());
        // Destroyed before the call returned, in both cases.
        QVERIFY(modulo->janelas().isEmpty());
    }

    void duasJanelasSemModo() {
        janela.reset();
        modulo->banco.deslocarRelogio(86400);
        abrirRControlePreEmbarqueV3(false);
        abrirRControlePreEmbarqueV3(false);
        const auto abertas = modulo->janelas();
        QCOMPARE(abertas.size(), 2);
        for (TF_RControlePreEmbarqueV3* aberta : abertas)
            QVERIFY(aberta->isVisible());
        QVERIFY(erros.isEmpty());
    }
};

QTEST_MAIN(TesteJanelaR213)
#include "tst_janela_r213.moc"
