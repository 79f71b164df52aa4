// pesquisa-demo's window on a SQLite stand-in with a few products and companies: the session
// opens from a login file, each entry opens its dialog over the demo statements, and the label
// shows what the dialog returned.

#include "BancoTeste.h"
#include "JanelaPesquisaDemo.h"
#include "SessaoTeste.h"

#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace pe;

namespace {

// Runs `passos` once `dialogo` is the active window, inside its modal loop.
void quandoAtivo(QDialog* dialogo, std::function<void()> passos) {
    QTimer::singleShot(
        20,
        [dialogo, passos = std::move(passos)] {
            if (QApplication::activeModalWidget() != dialogo)
                quandoAtivo(dialogo, passos);
            else
                passos();
        });
}

} // namespace

class TstPesquisaDemo : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::BancoTeste> banco_;
    std::unique_ptr<teste::SessaoTeste> sessao_;
    std::unique_ptr<pesquisademo::JanelaPesquisaDemo> janela_;

    QLabel* resultado() { return janela_->findChild<QLabel*>(QStringLiteral("resultado")); }

private Q_SLOTS:
    void initTestCase() {
        banco_ = std::make_unique<teste::BancoTeste>(Dialeto::Sqlite);
        banco_->executar(QStringLiteral(
            "INSERT INTO norva_ven.produto (sequencial_produto, codigo_produto, descricao, "
            "especie_volume) VALUES (101, 'P001', 'PICANHA', 'CX'), (102, 'P002', 'ALCATRA', "
            "'CX'), (103, 'P003', 'COSTELA', 'PC')"));
        banco_->executar(QStringLiteral(
            "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES "
            "(1, 'FRIGORIFICO UM'), (2, 'FRIGORIFICO DOIS'), (3, 'FRIGORIFICO TRES')"));
        banco_->concederEmpresa(1);
        banco_->concederEmpresa(3);
        sessao_ = std::make_unique<teste::SessaoTeste>(*banco_);
        sessao_->abrir(QStringLiteral("1"));
        QVERIFY(sessao_->conexao().aberta());
    }
    void cleanupTestCase() {
        sessao_.reset();
        banco_.reset();
    }
    void init() {
        janela_ = std::make_unique<pesquisademo::JanelaPesquisaDemo>(sessao_->conexao());
        janela_->show();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void cleanup() {
        janela_.reset();
        QCOMPARE(F_PesquisaGlobal7(), nullptr);
    }

    // Typed text and Enter: one product confirms at once with its key; none leaves the dialog
    // open on an empty grid (Enter there does nothing), and Esc closes it with nothing chosen.
    void pesquisaSimples_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("um produto") << "alca"
                                    << "Pesquisa simples: produto 102";
        QTest::newRow("nenhum") << "zzz"
                                << "Pesquisa simples: nenhum produto escolhido";
    }
    void pesquisaSimples() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        bool executou = false;
        quandoAtivo(F_PesquisaGlobal7(), [&] {
            executou = true;
            auto* busca = F_PesquisaGlobal7()->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            busca->setFocus();
            QTest::keyClicks(busca, texto);
            QTest::keyClick(busca, Qt::Key_Return);
            if (F_PesquisaGlobal7()->isVisible()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(F_PesquisaGlobal7()->isVisible());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        });
        QTest::mouseClick(janela_->findChild<QPushButton*>(QStringLiteral("pesquisaSimples")),
                          Qt::LeftButton);
        QVERIFY(executou);
        QVERIFY(!F_PesquisaGlobal7()->isVisible());
        QCOMPARE(resultado()->text(), esperado);
    }

    // The companies the login may not use are the inactive ones: only 1 and 3 show at first;
    // both ticked and confirmed come back as their codes.
    void pesquisaMultipla() {
        QStringList codigos;
        quandoAtivo(F_PesquisaGlobal7Report(), [&] {
            auto* grade =
                F_PesquisaGlobal7Report()->findChild<QTableView*>(QStringLiteral("cxGrid1"));
            for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
                codigos << grade->model()->index(linha, 1).data().toString();
            QTest::mouseClick(F_PesquisaGlobal7Report()->findChild<QToolButton*>(
                                  QStringLiteral("b_SelecionarTodos")),
                              Qt::LeftButton);
            QTest::mouseClick(
                F_PesquisaGlobal7Report()->findChild<QToolButton*>(QStringLiteral("B_OK")),
                Qt::LeftButton);
        });
        QTest::mouseClick(janela_->findChild<QPushButton*>(QStringLiteral("pesquisaMultipla")),
                          Qt::LeftButton);
        QCOMPARE(codigos, QStringList({"1", "3"}));
        QVERIFY(!F_PesquisaGlobal7Report()->isVisible());
        QCOMPARE(resultado()->text(), QStringLiteral("Pesquisa múltipla: empresas 1, 3"));
    }
};

QTEST_MAIN(TstPesquisaDemo)
#include "tst_pesquisa_demo.moc"
