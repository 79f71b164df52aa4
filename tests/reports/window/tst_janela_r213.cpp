// The R213 parameter window and its opening on a SQLite stand-in with the small R213 plant.

#include "BancoTeste.h"
#include "FixtureR213.h"
#include "Logotipo.h"
#include "SessaoTeste.h"

#include "framework/CampoData.h"
#include "framework/NumEdit.h"
#include "framework/ObjetosModulo.h"
#include "framework/TratamentoErros.h"
#include "framework/U_Preview7.h"
#include "framework/report/TppViewer.h"
#include "reports/U_RControlePreEmbarqueV3.h"
#include "reports/layout/LayoutR213.h"
#include "session/Global_Library.h"
#include "tests/support/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <optional>

using namespace pe;

namespace {

// The preview window the report window opened, found by its form's name.
TCF_Preview7* previaAberta() {
    return teste::janelaAberta<TCF_Preview7>("CF_Preview7");
}

// The module as the host leaves it after DBSyncXE: a session on the test database, company 1.
struct Modulo {
    teste::BancoTeste banco{Dialeto::Sqlite};
    teste::SessaoTeste sessao{banco};
    QWidget aplicacao;

    Modulo() {
        teste::criarFixtureR213(banco);
        // Two more companies the lists are chosen from: a code shown with a leading zero, and
        // an accented name sorted after company 1's unaccented one.
        banco.executar(QStringLiteral("INSERT INTO norva_fis.empresa (codigo_empresa, "
                                      "razao_social) VALUES (7, 'ABATEDOURO SETE')"));
        banco.executar(QStringLiteral("INSERT INTO norva_fis.empresa (codigo_empresa, "
                                      "razao_social) VALUES (112, 'FRIGORÍFICO PANTANAL')"));
        for (const double codigo : {1.0, 7.0, 112.0})
            banco.concederEmpresa(codigo);
        sessao.abrir(QStringLiteral("1"));
        definirJanelaAplicacao(&aplicacao);
    }
    ~Modulo() { definirJanelaAplicacao(nullptr); }
    QList<TF_RControlePreEmbarqueV3*> janelas() const {
        return aplicacao.findChildren<TF_RControlePreEmbarqueV3*>();
    }
};

// Answers the next modal window: a message box is recorded and confirmed, a report window is
// recorded and closed.
// Calls `resposta` with the modal window as soon as one is open: the module may still be
// reading the database when the first timer fires, more so under the sanitizers. Gives up
// after a minute, so a modal window that never came cannot catch a later case's.
void quandoModal(std::function<void(QWidget*)> resposta,
                 QDeadlineTimer prazo = QDeadlineTimer(60 * 1000)) {
    QTimer::singleShot(
        20,
        [resposta = std::move(resposta), prazo]() mutable {
            if (QWidget* modal = QApplication::activeModalWidget())
                resposta(modal);
            else if (!prazo.hasExpired())
                quandoModal(std::move(resposta), prazo);
        });
}

void responderModal(QStringList& vistos) {
    quandoModal([&vistos](QWidget* modal) {
        if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            vistos << caixa->text() << caixa->informativeText()
                   << QString::number(caixa->buttons().size());
            QTest::mouseClick(caixa->buttons().first(), Qt::LeftButton);
        } else if (auto* janela = qobject_cast<TF_RControlePreEmbarqueV3*>(modal)) {
            vistos << janela->windowTitle();
            janela->close();
        } else {
            vistos << modal->windowTitle();
            modal->close();
        }
    });
}

// The window's controls, found by the names its form gives them.
struct Controles {
    explicit Controles(const QWidget& janela)
        : DBLookupComboBoxEmpresa(teste::controle<QComboBox>(janela, "DBLookupComboBoxEmpresa")),
          cxDateEditData(teste::controle<TCampoData>(janela, "cxDateEditData")),
          DBLookupComboBox1(teste::controle<QComboBox>(janela, "DBLookupComboBox1")),
          EditPedido(teste::controle<QLineEdit>(janela, "EditPedido")),
          lbPedido(teste::controle<QLabel>(janela, "lbPedido")),
          B_Visualiza(teste::controle<QToolButton>(janela, "B_Visualiza")),
          B_Imprime(teste::controle<QToolButton>(janela, "B_Imprime")) {}
    QComboBox* DBLookupComboBoxEmpresa;
    TCampoData* cxDateEditData;
    QComboBox* DBLookupComboBox1; // destination
    QLineEdit* EditPedido;
    QLabel* lbPedido;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
};

} // namespace

class TstJanelaR213 : public QObject {
    Q_OBJECT

    std::unique_ptr<Modulo> modulo_;
    std::unique_ptr<TF_RControlePreEmbarqueV3> janela_;
    std::optional<Controles> form_;
    QStringList erros_;

private Q_SLOTS:
    // One database for the class: creating one (with its login) is slow, and no case here
    // writes to it besides the server clock offset, which each case sets for itself.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        modulo_ = std::make_unique<Modulo>();
    }
    void cleanupTestCase() { modulo_.reset(); }

    void init() {
        erros_.clear();
        definirReceptorErro([this](const QString& m) { erros_ << m; });
        modulo_->banco.deslocarRelogio(0);
        janela_ = criarJanela<TF_RControlePreEmbarqueV3>(modulo_->sessao.conexao());
        form_.emplace(*janela_);
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void cleanup() {
        form_.reset();
        janela_.reset();
        qDeleteAll(modulo_->janelas());
        restaurarReceptorErro();
    }

    void estadoAoMostrar() {
        QCOMPARE(janela_->windowTitle(), QStringLiteral("R213 - Relatório Controle Pré Embarque"));
        QCOMPARE(janela_->objectName(), QStringLiteral("F_RControlePreEmbarqueV3"));
        QCOMPARE(TCF_Print_Form7().objectName(), QStringLiteral("CF_Print_Form7"));
        QCOMPARE(janela_->width(), 508);
        QCOMPARE(form_->DBLookupComboBoxEmpresa->currentData().toDouble(), 1.0);
        QCOMPARE(form_->DBLookupComboBoxEmpresa->currentText(),
                 QStringLiteral("( 01) FRIGORIFICO TESTE"));
        QCOMPARE(form_->cxDateEditData->date(), QDate::currentDate());
        QCOMPARE(form_->DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(form_->DBLookupComboBox1->count(), 3);
        QCOMPARE(form_->EditPedido->text(), QStringLiteral("0"));
        QVERIFY(form_->lbPedido->isVisible());
        QCOMPARE(form_->lbPedido->text(), QStringLiteral("<Todos>"));
        QVERIFY(erros_.isEmpty());

        // Tab order, walked with Enter.
        form_->DBLookupComboBoxEmpresa->setFocus();
        const QList<QWidget*> ordem{form_->cxDateEditData, form_->DBLookupComboBox1,
                                    form_->EditPedido, form_->DBLookupComboBoxEmpresa};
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
        QLineEdit* edit = form_->EditPedido;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, digitado);
        for (int i = 0; i < apagar; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(form_->lbPedido->isVisible(), todos);
        QCOMPARE(janela_->valorPedido(), valor);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->text().isEmpty());
    }

    void visualizarSemEComDestino() {
        QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
        QCOMPARE(erros_, QStringList{QStringLiteral("Informe o destino de abate.")});
        QVERIFY(!previaAberta());
        QVERIFY(janela_->isVisible());

        form_->DBLookupComboBox1->setFocus();
        QTest::keyClick(form_->DBLookupComboBox1, 'U');
        QCOMPARE(form_->DBLookupComboBox1->currentData().toDouble(), 10.0);
        form_->cxDateEditData->setDate(QDate(2026, 12, 12));

        int paginas = -1;
        QTimer::singleShot(0, janela_.get(), [&] {
            TCF_Preview7* previa = previaAberta();
            QVERIFY(previa);
            QVERIFY(QTest::qWaitForWindowActive(previa));
            QTRY_VERIFY(previa->executado());
            paginas = teste::controle<relatorio::TppViewer>(*previa, "ppViewer1")->totalPaginas();
            QTest::keyClick(teste::controle<TNumEdit>(*previa, "NumEdit1"), Qt::Key_Escape);
        });
        QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
        QCOMPARE(erros_.size(), 1);
        QVERIFY(paginas >= 2); // one product group per page: picanha and acém
        QTRY_VERIFY(!previaAberta());
        QVERIFY(janela_->isVisible());
    }

    // The preview shows the sheet's company logo, read on the window's own connection; a company
    // without one shows none.
    void logoDaEmpresaNaFolha_data() {
        QTest::addColumn<bool>("comLogo");
        QTest::newRow("com logo") << true;
        QTest::newRow("sem logo") << false;
    }
    void logoDaEmpresaNaFolha() {
        QFETCH(bool, comLogo);
        const auto gravarLogo = [this](const QVariant& logotipo) {
            QSqlQuery q(modulo_->banco.admin());
            q.prepare(QStringLiteral(
                "UPDATE norva_fis.empresa SET logotipo = :l WHERE codigo_empresa = 1"));
            q.bindValue(QStringLiteral(":l"), logotipo);
            return q.exec();
        };
        const QVariant nenhum{QMetaType(QMetaType::QByteArray)};
        QVERIFY(gravarLogo(comLogo ? QVariant(teste::bitmapLogo(Qt::red, 40, 20)) : nenhum));
        struct Restaurar {
            std::function<bool(const QVariant&)> gravar;
            QVariant nenhum;
            ~Restaurar() { gravar(nenhum); }
        } restaurar{gravarLogo, nenhum};

        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        form_->cxDateEditData->setDate(QDate(2026, 12, 12));
        int imagens = -1;
        QTimer::singleShot(0, janela_.get(), [&] {
            TCF_Preview7* previa = previaAberta();
            QVERIFY(previa);
            QTRY_VERIFY(previa->executado());
            const relatorio::PaginasProntas paginas =
                teste::controle<relatorio::TppViewer>(*previa, "ppViewer1")->paginas();
            imagens = 0;
            for (const relatorio::ObjetoDesenho& o : (*paginas)[0].objetos)
                imagens += std::holds_alternative<relatorio::ImagemDesenho>(o);
            QTest::keyClick(teste::controle<TNumEdit>(*previa, "NumEdit1"), Qt::Key_Escape);
        });
        QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
        QVERIFY(erros_.isEmpty());
        QCOMPARE(imagens, comLogo ? 1 : 0);
    }

    // A run that finds nothing says so in an information box titled after the window, and
    // opens neither the preview nor the print dialog.
    void nenhumEmbarque() {
        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        form_->cxDateEditData->setDate(QDate(2026, 12, 13));
        // Closes whatever opens, so a fault shows as a failure rather than a hang.
        QStringList abertos;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, janela_.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* caixa = qobject_cast<QPrintDialog*>(modal)) {
                abertos << QStringLiteral("impressão");
                caixa->reject();
            } else if (TCF_Preview7* previa = previaAberta(); previa && previa->isVisible()) {
                abertos << QStringLiteral("visualização");
                previa->close();
            }
        });
        vigia.start(100);
        const QString mensagem = QStringLiteral(
            "Nenhum embarque encontrado para a empresa 1, data 13/12/2026 e destino 10.");
        definirTelaPresente(true);
        const auto semTela = qScopeGuard([] { definirTelaPresente(std::nullopt); });
        for (QToolButton* botao : {form_->B_Visualiza, form_->B_Imprime}) {
            QStringList caixa;
            quandoModal([&caixa](QWidget* modal) {
                if (auto* aviso = qobject_cast<QMessageBox*>(modal)) {
                    caixa << aviso->windowTitle() << aviso->text()
                          << (aviso->icon() == QMessageBox::Information ? "informação" : "outro");
                    aviso->accept();
                }
            });
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(caixa, QStringList({janela_->windowTitle(), mensagem, "informação"}));
            QVERIFY(erros_.isEmpty());
            QVERIFY(janela_->isVisible());
        }
        QCOMPARE(abertos, QStringList());
    }

    // An error box over the window is titled after it, not after the program that hosts the
    // module.
    void caixaDeErroComTituloDaJanela() {
        restaurarReceptorErro();
        definirTelaPresente(true);
        const auto semTela = qScopeGuard([] { definirTelaPresente(std::nullopt); });
        form_->DBLookupComboBoxEmpresa->setCurrentIndex(-1);
        QStringList caixa;
        quandoModal([&caixa](QWidget* modal) {
            if (auto* erro = qobject_cast<QMessageBox*>(modal)) {
                caixa << erro->windowTitle() << erro->text();
                erro->accept();
            }
        });
        QTest::mouseClick(form_->B_Visualiza, Qt::LeftButton);
        QCOMPARE(caixa, QStringList({janela_->windowTitle(), "Informe a empresa."}));
    }

    // The window opens with the focus frame drawn on Empresa, before any Tab.
    void molduraDoFocoAoAbrir() {
        QCOMPARE(QApplication::focusWidget(), form_->DBLookupComboBoxEmpresa);
        const QImage comFoco = form_->DBLookupComboBoxEmpresa->grab().toImage();
        form_->EditPedido->setFocus(Qt::MouseFocusReason);
        const QImage semFoco = form_->DBLookupComboBoxEmpresa->grab().toImage();
        QVERIFY(comFoco != semFoco);
    }

    // A choice left empty is named in the message; nothing runs and the window stays usable.
    void escolhaFaltando_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("destino");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("focado"); // where the person corrects it
        QTest::newRow("sem destino") << 1 << -1 << "Informe o destino de abate."
                                     << "DBLookupComboBox1";
        QTest::newRow("sem empresa") << -1 << 10 << "Informe a empresa."
                                     << "DBLookupComboBoxEmpresa";
        QTest::newRow("nenhum dos dois") << -1 << -1 << "Informe a empresa."
                                         << "DBLookupComboBoxEmpresa";
    }
    void escolhaFaltando() {
        QFETCH(int, empresa);
        QFETCH(int, destino);
        QFETCH(QString, mensagem);
        QFETCH(QString, focado);
        form_->DBLookupComboBoxEmpresa->setCurrentIndex(
            form_->DBLookupComboBoxEmpresa->findData(double(empresa)));
        form_->DBLookupComboBox1->setCurrentIndex(
            form_->DBLookupComboBox1->findData(double(destino)));
        for (QToolButton* botao : {form_->B_Visualiza, form_->B_Imprime}) {
            erros_.clear();
            form_->EditPedido->setFocus();
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(erros_, QStringList{mensagem});
            QVERIFY(!previaAberta());
            QVERIFY(janela_->isVisible());
            QVERIFY(form_->B_Visualiza->isEnabled());
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), focado);
        }
    }

    // The date typed the usual ways over what the field holds, then the field left by Tab: the
    // run uses exactly the date the field shows.
    void dataDigitada_data() {
        QTest::addColumn<QString>("selecao");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        const QDate quatro(2026, 12, 4);
        for (const char* selecao : {"ctrl+a", "clique", "tab"}) {
            QTest::addRow("%s, com barras", selecao) << selecao << "04/12/2026" << quatro;
            QTest::addRow("%s, só dígitos", selecao) << selecao << "04122026" << quatro;
            QTest::addRow("%s, dia de um dígito", selecao) << selecao << "4/12/2026" << quatro;
            QTest::addRow("%s, ano de dois dígitos", selecao) << selecao << "4/12/26" << quatro;
            // A mask took the '-' after a one-digit day for the day's second digit.
            QTest::addRow("%s, hífens", selecao) << selecao << "7-12-2026" << QDate(2026, 12, 7);
            QTest::addRow("%s, pontos", selecao) << selecao << "4.12.26" << quatro;
        }
        QTest::newRow("só dígitos, ano de dois") << "tab"
                                                 << "041226" << quatro;
        QTest::newRow("mês de um dígito") << "ctrl+a"
                                          << "15/3/2027" << QDate(2027, 3, 15);
        QTest::newRow("29 de fevereiro bissexto") << "tab"
                                                  << "29022028" << QDate(2028, 2, 29);
    }
    void dataDigitada() {
        QFETCH(QString, selecao);
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        QWidget* campo = form_->cxDateEditData;
        if (selecao == u"tab") {
            form_->DBLookupComboBoxEmpresa->setFocus();
            QTest::keyClick(form_->DBLookupComboBoxEmpresa, Qt::Key_Tab);
        } else if (selecao == u"clique") {
            form_->DBLookupComboBoxEmpresa->setFocus();
            QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(20, campo->height() / 2));
        } else {
            campo->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->DBLookupComboBox1);
        QCOMPARE(form_->cxDateEditData->text(), data.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(janela_->parametros().data, data);
        QVERIFY(erros_.isEmpty());
    }

    // A date that is not whole or does not exist stays as typed, and the run refuses it with a
    // message naming the field before any query runs.
    void dataInvalida_data() {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("31 de fevereiro") << "31/02/2026";
        QTest::newRow("ano de três dígitos") << "04/12/202";
        QTest::newRow("ano de um dígito") << "04/12/6";
        QTest::newRow("só dia e mês") << "0412";
        QTest::newRow("mês 13") << "01132026";
        QTest::newRow("apagada") << "";
    }
    void dataInvalida() {
        QFETCH(QString, digitado);
        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        form_->cxDateEditData->setFocus();
        QWidget* edicao = QApplication::focusWidget();
        QTest::keyClick(edicao, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edicao, Qt::Key_Delete);
        QTest::keyClicks(edicao, digitado);
        QTest::keyClick(edicao, Qt::Key_Tab);
        const QString mostrado = form_->cxDateEditData->text();
        QVERIFY2(mostrado != QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                 qPrintable(mostrado));
        for (QToolButton* botao : {form_->B_Visualiza, form_->B_Imprime}) {
            erros_.clear();
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(erros_.size(), 1);
            QVERIFY2(erros_.first().contains(QLatin1String("Data Faturamento")),
                     qPrintable(erros_.first()));
            QVERIFY(!previaAberta());
            QCOMPARE(form_->cxDateEditData->text(), mostrado);
            QCOMPARE(QApplication::focusWidget(), form_->cxDateEditData);
        }
    }

    // The window grows from its designed size on (maximised too): the lists widen with it,
    // keeping their margin on the right, and the other controls stay where they are.
    void cresce() {
        const QSize projeto = janela_->size();
        const QRect pedido = form_->EditPedido->geometry();
        const int margem = janela_->width() - form_->DBLookupComboBox1->geometry().right();
        janela_->resize(projeto + QSize(300, 100));
        QTRY_COMPARE(janela_->size(), projeto + QSize(300, 100));
        QCOMPARE(form_->DBLookupComboBoxEmpresa->width(), 653);
        QCOMPARE(janela_->width() - form_->DBLookupComboBox1->geometry().right(), margem);
        QCOMPARE(form_->EditPedido->geometry(), pedido);
        QCOMPARE(janela_->minimumSize(), projeto);
        QVERIFY(janela_->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    // One stop per control: Tab walks the four controls and comes back to the first.
    void umaParadaPorControle() {
        form_->DBLookupComboBoxEmpresa->setFocus();
        const QList<QWidget*> ordem{form_->cxDateEditData, form_->DBLookupComboBox1,
                                    form_->EditPedido, form_->DBLookupComboBoxEmpresa};
        for (QWidget* proximo : ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
    }

    // Print goes through the print dialog, not the preview; cancelling leaves the window usable.
    void imprimir() {
        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        form_->cxDateEditData->setDate(QDate(2026, 12, 12));
        bool dialogo = false;
        QTimer::singleShot(50, janela_.get(), [&] {
            if (auto* caixa = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogo = true;
                caixa->reject();
            }
        });
        QTest::mouseClick(form_->B_Imprime, Qt::LeftButton);
        QVERIFY(dialogo);
        QVERIFY(!previaAberta());
        QVERIFY(erros_.isEmpty());
        QVERIFY(janela_->isVisible());
    }

    // Printing to a file from the print dialog: the dialog offers the sheet's own file name in
    // the documents folder the desktop names (the home folder when there is none), and the file
    // holds the same pages as the command line's --pdf.
    void imprimirEmArquivo_data() {
        QTest::addColumn<QString>("documentos"); // XDG_DOCUMENTS_DIR, under the home folder
        QTest::addColumn<bool>("criar");
        QTest::addColumn<QString>("pastaEsperada");
        QTest::newRow("pasta de documentos da área de trabalho")
            << "Documentos" << true << "Documentos";
        QTest::newRow("pasta de documentos que não existe") << "Documentos" << false << "";
        QTest::newRow("sem pasta de documentos configurada") << "" << false << "";
    }
    void imprimirEmArquivo() {
        QFETCH(QString, documentos);
        QFETCH(bool, criar);
        QFETCH(QString, pastaEsperada);
        QTemporaryDir casa;
        QVERIFY(casa.isValid());
        const QByteArray casaAntes = qgetenv("HOME");
        const QByteArray configAntes = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(casa.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(QStringLiteral(".config"))));
        struct Restaurar {
            QByteArray casa, config;
            ~Restaurar() {
                qputenv("HOME", casa);
                qputenv("XDG_CONFIG_HOME", config);
            }
        } restaurar{casaAntes, configAntes};
        QDir(casa.path()).mkpath(QStringLiteral(".config"));
        if (!documentos.isEmpty()) {
            QFile dirs(casa.filePath(QStringLiteral(".config/user-dirs.dirs")));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documentos.toUtf8() + "\"\n");
        }
        if (criar)
            QVERIFY(QDir(casa.path()).mkpath(documentos));
        const QString esperado =
            QDir(casa.filePath(pastaEsperada)).filePath(QStringLiteral("R213_1_20261212_10.pdf"));

        form_->DBLookupComboBox1->setCurrentIndex(form_->DBLookupComboBox1->findData(10.0));
        form_->cxDateEditData->setDate(QDate(2026, 12, 12));
        QString oferecido;
        QTimer::singleShot(50, janela_.get(), [&] {
            auto* caixa = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(caixa);
            for (QLineEdit* campo : caixa->findChildren<QLineEdit*>())
                if (campo->isVisible() && campo->text().endsWith(QLatin1String(".pdf")))
                    oferecido = campo->text();
            caixa->accept();
        });
        // After the print, a box says where the file went.
        QString confirmacao;
        QTimer procura;
        connect(&procura, &QTimer::timeout, janela_.get(), [&] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                confirmacao = caixa->text();
                caixa->accept();
            }
        });
        procura.start(20);
        QTest::mouseClick(form_->B_Imprime, Qt::LeftButton);
        procura.stop();
        QVERIFY(erros_.isEmpty());
        QCOMPARE(oferecido, esperado);
        QVERIFY(QFileInfo::exists(esperado));
        QCOMPARE(confirmacao, QStringLiteral("Relatório gravado em ") + esperado);

        // The command line's PDF of the same choices; the issue time may differ by a minute.
        const QString linhaDeComando = casa.filePath(QStringLiteral("linha-de-comando.pdf"));
        r213::DadosR213 dados(modulo_->sessao.conexao());
        r213::gerarPdfR213(dados, janela_->parametros(), linhaDeComando);
        const auto texto = [](const QString& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput())
                .replace(QRegularExpression(QStringLiteral("Emissão: \\S+ \\S+")), QString());
        };
        const QString impresso = texto(esperado);
        QVERIFY(impresso.contains(QLatin1String("PICANHA")));
        QCOMPARE(impresso, texto(linhaDeComando));

        // The same title and creator as the command line's file.
        const auto metadados = [](const QString& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdfinfo"), {pdf});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput())
                .split(u'\n')
                .filter(QRegularExpression(QStringLiteral("^(Title|Creator):")));
        };
        const QStringList esperados = metadados(linhaDeComando);
        QCOMPARE(esperados.size(), 2);
        QVERIFY(esperados.first().contains(QStringLiteral("Pré Embarque")));
        QCOMPARE(metadados(esperado), esperados);
    }

    void relogio_data() {
        QTest::addColumn<qint64>("deslocamento");
        QTest::addColumn<QStringList>("esperado");
        const QStringList aviso{
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            QStringLiteral("A janela do relatório R213 não será aberta. Acerte a data e a hora "
                           "deste computador (ou peça ao responsável que acerte as do servidor) e "
                           "abra o relatório de novo."),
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
        janela_.reset();
        modulo_->banco.deslocarRelogio(deslocamento);
        QStringList vistos;
        // This test answers the modal windows itself, as a person at a screen would.
        definirTelaPresente(true);
        responderModal(vistos);
        abrirRControlePreEmbarqueV3(true);
        definirTelaPresente(std::nullopt);
        QCOMPARE(vistos, esperado);
        QVERIFY(erros_.isEmpty());
        // Destroyed before the call returned, in both cases.
        QVERIFY(modulo_->janelas().isEmpty());
    }

    // The clock warning has no visible window to stand over: it opens in the screen's centre.
    void avisoDoRelogioNoCentro() {
        janela_.reset();
        modulo_->banco.deslocarRelogio(4 * 3600);
        QPoint centro;
        quandoModal([&centro](QWidget* modal) {
            auto* caixa = qobject_cast<QMessageBox*>(modal);
            if (!caixa) {
                modal->close();
                return;
            }
            if (QTest::qWaitForWindowExposed(caixa))
                centro = caixa->frameGeometry().center();
            caixa->accept();
        });
        definirTelaPresente(true);
        abrirRControlePreEmbarqueV3(true);
        definirTelaPresente(std::nullopt);
        const QPoint tela = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((centro - tela).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(centro.x()).arg(centro.y())));
    }

    // On the offscreen platform nobody could close a modal window: refused at once with a
    // message, and no window is left behind. (A modal window shown anyway is closed by the
    // timer, so the fault fails the test instead of hanging it.)
    void modalSemTelaRecusado() {
        janela_.reset();
        QVERIFY(!haTela());
        auto vistas = std::make_shared<QStringList>();
        QTimer::singleShot(500, [vistas] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                *vistas << modal->windowTitle();
                modal->close();
            }
        });
        QString mensagem;
        try {
            abrirRControlePreEmbarqueV3(true);
        } catch (const Erro& e) {
            mensagem = e.mensagem();
        }
        QVERIFY2(mensagem.contains(QStringLiteral("modal")) &&
                     mensagem.contains(QStringLiteral("offscreen")),
                 qPrintable(mensagem));
        QCOMPARE(*vistas, QStringList());
        QVERIFY(modulo_->janelas().isEmpty());
    }

    void duasJanelasSemModo() {
        janela_.reset();
        modulo_->banco.deslocarRelogio(86400);
        abrirRControlePreEmbarqueV3(false);
        abrirRControlePreEmbarqueV3(false);
        const auto abertas = modulo_->janelas();
        QCOMPARE(abertas.size(), 2);
        for (TF_RControlePreEmbarqueV3* aberta : abertas)
            QVERIFY(aberta->isVisible());
        QVERIFY(erros_.isEmpty());
        // The second one a step down and to the right, not exactly over the first.
        const QPoint passo = abertas.at(1)->pos() - abertas.at(0)->pos();
        QVERIFY2(passo.x() > 10 && passo.x() == passo.y(),
                 qPrintable(QStringLiteral("%1,%2").arg(passo.x()).arg(passo.y())));
    }

    // A modeless window stays above the host's window that opened it.
    void semModoAcimaDoHospedeiro() {
        janela_.reset();
        QWidget hospedeiro;
        hospedeiro.show();
        hospedeiro.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&hospedeiro));
        abrirRControlePreEmbarqueV3(false);
        const auto abertas = modulo_->janelas();
        QCOMPARE(abertas.size(), 1);
        QVERIFY(abertas.first()->windowHandle());
        QCOMPARE(abertas.first()->windowHandle()->transientParent(), hospedeiro.windowHandle());
    }

    // Each list is chosen by typing a code, as a number or as the entry shows it, or the start
    // of a name, accents and letter case ignored (the companies' entries all start with their
    // code in parentheses).
    void escolherDigitando_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("chave");
        QTest::newRow("destino pelo código") << "DBLookupComboBox1"
                                             << "20" << 20.0;
        QTest::newRow("destino pelo nome") << "DBLookupComboBox1"
                                           << "mer" << 30.0;
        QTest::newRow("empresa pelo nome") << "DBLookupComboBoxEmpresa"
                                           << "fri" << 1.0;
        QTest::newRow("empresa pelo código") << "DBLookupComboBoxEmpresa"
                                             << "1" << 1.0;
        QTest::newRow("empresa pelo código como mostrado") << "DBLookupComboBoxEmpresa"
                                                           << "07" << 7.0;
        QTest::newRow("empresa pelo código sem o zero") << "DBLookupComboBoxEmpresa"
                                                        << "7" << 7.0;
        QTest::newRow("empresa pelo nome sem acento") << "DBLookupComboBoxEmpresa"
                                                      << "frigorifico p" << 112.0;
    }
    void escolherDigitando() {
        QFETCH(QString, lista);
        QFETCH(QString, digitado);
        QFETCH(double, chave);
        auto* caixa = janela_->findChild<QComboBox*>(lista);
        QVERIFY(caixa);
        caixa->setCurrentIndex(-1);
        caixa->setFocus();
        QTest::keyClicks(caixa, digitado);
        QCOMPARE(caixa->currentData().toDouble(), chave);
    }

    // A current company the user may not use: the empty field says why.
    void empresaNaoPermitida() {
        janela_.reset();
        Global_Library()->SetEmpresa(2);
        auto outra = criarJanela<TF_RControlePreEmbarqueV3>(modulo_->sessao.conexao());
        outra->show();
        Global_Library()->SetEmpresa(1);
        const auto* empresa = teste::controle<QComboBox>(*outra, "DBLookupComboBoxEmpresa");
        QCOMPARE(empresa->currentIndex(), -1);
        QCOMPARE(empresa->placeholderText(),
                 QStringLiteral("Empresa 2 desconhecida ou não permitida"));
        QVERIFY(erros_.isEmpty());
    }
};

QTEST_MAIN(TstJanelaR213)
#include "tst_janela_r213.moc"
