// Search dialog speed and memory on a caller statement of 200,000 rows, on one stand-in:
//   ./bench_pesquisa sqlite | postgres   (postgres reads PE_TEST_PG_URI)
//   1. time from Open until the grid has been painted once, for each dialog;
//   2. time of one search (F3) that re-runs the statement on the server and keeps half the rows;
//   3. peak resident memory of the process.
#include "AmbientePesquisa.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

using namespace pe;
using namespace pe::teste;

namespace {

constexpr int linhas = 200000;

const QString sqlBench = QStringLiteral(
    "SELECT codigo AS \"CODIGO\", nome AS \"NOME\", grupo AS \"GRUPO\", preco AS \"PRECO\" "
    "FROM bench_item");

void criarLinhas(BancoTeste& banco) {
    banco.executar(QStringLiteral("CREATE TABLE bench_item (codigo INTEGER, nome VARCHAR(60), "
                                  "grupo INTEGER, preco NUMERIC(10,2))"));
    if (banco.dialeto() == Dialeto::Postgres) {
        banco.executar(
            QStringLiteral(
                "INSERT INTO bench_item SELECT g, 'Item ' || lpad(g::text, 6, '0'), g % 97, "
                "(g % 1000) / 10.0 FROM generate_series(1, %1) g")
                .arg(linhas));
        banco.executar(QStringLiteral("GRANT SELECT ON bench_item TO PUBLIC"));
    } else {
        banco.executar(
            QStringLiteral(
                "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                "INSERT INTO bench_item SELECT n, 'Item ' || substr('000000' || n, -6), n % 97, "
                "(n % 1000) / 10.0 FROM g")
                .arg(linhas));
    }
}

// Milliseconds from Open until the grid's first paint, then of one F3 search, for `abrir`.
void medir(const char* nome, QDialog& dialogo, QAbstractItemView* grade, QLineEdit* busca,
           const std::function<void()>& abrir) {
    QElapsedTimer relogio;
    qint64 aberto = -1;
    qint64 tempoBusca = -1;
    int linhasAposBusca = 0;
    struct Pintura : QObject {
        std::function<void()> aoPintar;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && aoPintar) {
                auto f = std::move(aoPintar);
                aoPintar = nullptr;
                f();
            }
            return false;
        }
    } pintura;
    pintura.aoPintar = [&] { aberto = relogio.elapsed(); };
    grade->viewport()->installEventFilter(&pintura);
    Roteiro roteiro(dialogo, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(aberto >= 0, 30000);
        busca->setText(QStringLiteral("item 1"));
        busca->setFocus();
        QElapsedTimer b;
        b.start();
        teclar(Qt::Key_F3);
        tempoBusca = b.elapsed();
        linhasAposBusca = grade->model()->rowCount();
    });
    relogio.start();
    abrir();
    grade->viewport()->removeEventFilter(&pintura);
    std::printf("%-28s open->first paint %6lld ms   search %6lld ms (%d rows)\n", nome,
                static_cast<long long>(aberto), static_cast<long long>(tempoBusca),
                linhasAposBusca);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool postgres = argc > 1 && qstrcmp(argv[1], "postgres") == 0;
    if (postgres && !postgresDisponivel()) {
        std::fprintf(stderr, "PE_TEST_PG_URI is not set\n");
        return 1;
    }
    AmbientePesquisa ambiente(postgres ? Dialeto::Postgres : Dialeto::Sqlite);
    criarLinhas(ambiente.banco());
    ambiente.ativar();
    std::printf("%s, %d rows of 4 columns\n", postgres ? "PostgreSQL" : "SQLite", linhas);

    {
        TF_PesquisaGlobal7 simples(nullptr);
        medir("TF_PesquisaGlobal7", simples, simples.findChild<QAbstractItemView*>("DBGrid1"),
              simples.findChild<QLineEdit*>("Word_Search"),
              [&] { simples.Open(sqlBench, 1, 2, 3, pgStyle::pgWordSearch, QString()); });
    }
    {
        TF_PesquisaGlobal7Report multipla(nullptr);
        auto* busca = multipla.findChild<QLineEdit*>("Word_Search");
        medir("TF_PesquisaGlobal7Report", multipla,
              multipla.findChild<QAbstractItemView*>("cxGrid1"), busca, [&] {
                  busca->clear();
                  multipla.parametrosPesquisa.Sql = sqlBench;
                  multipla.Open();
              });
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("peak resident memory %ld MB\n", uso.ru_maxrss / 1024);
    return 0;
}
