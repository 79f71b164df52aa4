// Both search dialogs where plant groups run PostgreSQL: on a streaming hot standby and through
// PgBouncer in transaction mode (server sessions reset after every transaction), the list a
// dialog opens with and the rows a typed search finds are the ones a direct session shows.

#include "AmbientePesquisa.h"
#include "ServidorAuxiliar.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/LoginConexao.h"
#include "session/TextoLogin.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace pe;
using namespace pe::teste;

namespace {

// What one dialog showed: its first list, then the list after the typed search and Enter.
struct Listas {
    QStringList abertura, busca;
};

// Types `texto` and Enter in the search box of `dialogo` once it shows (opened by `abrir`); the
// grid column `coluna` before and after.
Listas buscar(QDialog& dialogo, const char* nomeGrade, int coluna,
              const std::function<void()>& abrir, const QString& texto) {
    Listas listas;
    Roteiro roteiro(dialogo, [&] {
        auto* grade = dialogo.findChild<QTableView*>(QLatin1String(nomeGrade));
        auto* busca = dialogo.findChild<QLineEdit*>(QStringLiteral("Word_Search"));
        listas.abertura = pe::teste::coluna(*grade, coluna);
        busca->setFocus();
        digitar(busca, texto);
        teclar(Qt::Key_Return);
        listas.busca = pe::teste::coluna(*grade, coluna);
    });
    abrir();
    return listas;
}

Listas buscarSimples(const QString& texto) {
    TF_PesquisaGlobal7 dialogo(nullptr);
    return buscar(
        dialogo, "DBGrid1", 0,
        [&] { dialogo.Open(sqlItens, 1, 2, 3, pgStyle::pgWordSearch, QStringLiteral("CODIGO")); },
        texto);
}

Listas buscarMultipla(const QString& texto) {
    TF_PesquisaGlobal7Report dialogo(nullptr);
    dialogo.parametrosPesquisa.Sql = sqlItens + QStringLiteral(" ORDER BY codigo");
    dialogo.parametrosPesquisa.utilizaMultiplasSelecao = true;
    return buscar(
        dialogo, "cxGrid1", 1, [&] { dialogo.Open(); }, texto);
}

} // namespace

class TstPesquisaServidores : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbientePesquisa> ambiente_;
    QTemporaryDir servidores_; // open to the server's own user, who runs the standby and pooler
    std::unique_ptr<ServidorAuxiliar> standby_, pooler_;

    // A session of the login user on the server at `porta`, made the module's session.
    std::unique_ptr<SessaoTeste> sessao(int porta) {
        const BancoTeste& banco = ambiente_->banco();
        QUrl servidor(banco.servidor());
        servidor.setPort(porta);
        auto s = std::make_unique<SessaoTeste>(banco);
        const QByteArray texto = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                                     .arg(servidor.toString(), banco.usuario(), banco.senha())
                                     .toUtf8();
        aplicarLogin(lerTextoLogin(texto.constData()), s->conexao());
        s->conexao().abrir();
        return s;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!postgresDisponivel())
            QSKIP("PE_TEST_PG_URI is not set: PostgreSQL cases skipped");
        const QString primario = QFileInfo(qEnvironmentVariable("PE_TEST_PG_LOG")).path();
        if (qEnvironmentVariableIsEmpty("PE_TEST_PG_LOG") ||
            !QFileInfo::exists(primario + QStringLiteral("/porta")))
            QSKIP("PE_TEST_PG_LOG does not name the log of a scripts/pg-test-cluster.sh cluster");
        QVERIFY(servidores_.isValid());
        QVERIFY(QFile::setPermissions(servidores_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
        // The fixture rows exist before the standby is copied from the primary.
        ambiente_ = std::make_unique<AmbientePesquisa>(Dialeto::Postgres);
        const QString scripts = QStringLiteral(PE_SCRIPTS);
        standby_ = std::make_unique<ServidorAuxiliar>(
            scripts + QStringLiteral("/pg-test-standby.sh"),
            QStringList{primario, servidores_.filePath("standby")},
            servidores_.filePath("standby"));
        pooler_ = std::make_unique<ServidorAuxiliar>(
            scripts + QStringLiteral("/pgbouncer-test.sh"),
            QStringList{primario, servidores_.filePath("pooler"), QStringLiteral("3")},
            servidores_.filePath("pooler"));
    }
    void cleanupTestCase() {
        pooler_.reset();
        standby_.reset();
        ambiente_.reset();
    }

    void mesmasLinhas_data() {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<bool>("multipla");
        QTest::addColumn<QString>("texto");
        QTest::newRow("standby, simples") << "standby" << false << "a";
        QTest::newRow("standby, multipla") << "standby" << true << "cost";
        QTest::newRow("pooler, simples") << "pooler" << false << "a";
        QTest::newRow("pooler, multipla") << "pooler" << true << "cost";
    }
    void mesmasLinhas() {
        QFETCH(QString, onde);
        QFETCH(bool, multipla);
        QFETCH(QString, texto);
        const auto buscar = [&](int porta) {
            const auto s = sessao(porta);
            return multipla ? buscarMultipla(texto) : buscarSimples(texto);
        };
        const Listas direta = buscar(QUrl(ambiente_->banco().servidor()).port());
        QVERIFY(!direta.abertura.isEmpty());
        QVERIFY(!direta.busca.isEmpty() && direta.busca.size() < direta.abertura.size());
        const Listas outra =
            buscar(onde == QLatin1String("standby") ? standby_->porta() : pooler_->porta());
        QCOMPARE(outra.abertura, direta.abertura);
        QCOMPARE(outra.busca, direta.busca);
    }
};

QTEST_MAIN(TstPesquisaServidores)
#include "tst_pesquisa_servidores.moc"
