/*
 * Fills a database with fixture tables and drives a modal search dialog over them with simulated
 * keys and clicks. The constructor writes the rows through the owner's connection; ativar then
 * opens the login's session on the same database. A Roteiro has to exist before the dialog's modal
 * loop starts, since its steps wait in the event queue until that loop runs them. Inside the
 * steps, the key helpers act on whatever has the focus, and the grid helpers read back what the
 * view shows.
 */
#include "AmbientePesquisa.h"

#include "framework/TratamentoErros.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace pe::teste {

AmbientePesquisa::AmbientePesquisa(Dialeto dialeto) : banco_(dialeto) {
    // The fixture's tables go to a module schema, as the ERP's own live in one: the session looks
    // nothing up in public.
    if (dialeto == Dialeto::Postgres)
        banco_.executar(QStringLiteral("SET search_path = norva"));
    // The search path stays set on the named admin connection, so these unqualified names, and
    // those of later fixture statements, resolve to norva on PostgreSQL.
    banco_.executar(QStringLiteral(
        "CREATE TABLE pesquisa_item (codigo INTEGER, nome VARCHAR(60), ativo INTEGER)"));
    banco_.executar(QStringLiteral(
        "INSERT INTO pesquisa_item (codigo, nome, ativo) VALUES (1, 'Picanha', 1), "
        "(9, 'Alcatra', 1), (10, 'Costela D''Ávila', 1), (11, 'Acém', 0), (25, 'Maminha', 0), "
        "(30, NULL, 1)"));
    banco_.executar(QStringLiteral("CREATE TABLE pesquisa_tipos (codigo INTEGER, nome VARCHAR(60), "
                                   "preco NUMERIC(10,2), validade DATE)"));
    // The C++ escape leaves one backslash in the SQL, and both databases store it as an ordinary
    // character: Costela\Ripa.
    banco_.executar(
        QStringLiteral("INSERT INTO pesquisa_tipos (codigo, nome, preco, validade) VALUES "
                       "(1, 'Picanha', 59.9, '2026-12-04'), (9, 'alcatra', 42.5, '2026-11-30'), "
                       "(10, 'Costela\\Ripa', 0.5, '2027-01-15'), (25, 'Maminha', 100, NULL), "
                       "(30, NULL, NULL, '2026-12-14')"));
    banco_.executar(QStringLiteral(
        "CREATE TABLE pesquisa_produto (sequencial_produto INTEGER, descricao VARCHAR(80))"));
    banco_.executar(QStringLiteral(
        "INSERT INTO pesquisa_produto (sequencial_produto, descricao) VALUES (1, 'ACEM'), "
        "(2, 'ALCATRA'), (3, 'COSTELA DO DIANTEIRO SEM OSSO RESFRIADA EMBALADA'), "
        "(4, 'COSTELA DO TRASEIRO COM OSSO RESFRIADA EMBALADA')"));
    banco_.executar(QStringLiteral("CREATE TABLE canario (vivo INTEGER)"));
    banco_.executar(QStringLiteral("INSERT INTO canario (vivo) VALUES (1)"));
    if (dialeto == Dialeto::Postgres) {
        // The canary is writable by the login, so that a statement slipped in would show.
        banco_.executar(QStringLiteral("GRANT SELECT ON pesquisa_item TO PUBLIC"));
        banco_.executar(QStringLiteral("GRANT SELECT ON pesquisa_tipos TO PUBLIC"));
        banco_.executar(QStringLiteral("GRANT SELECT ON pesquisa_produto TO PUBLIC"));
        banco_.executar(QStringLiteral("GRANT SELECT, UPDATE, DELETE ON canario TO PUBLIC"));
    }
    banco_.concederEmpresa(1);
    // Declared after banco_, the session is destroyed before it, while its database still exists.
    sessao_ = std::make_unique<SessaoTeste>(banco_);
}

void AmbientePesquisa::ativar() {
    // Each stand-in has its own role password, read when the session opens.
    sessao_->ativar();
    // Later calls find the connection open and only make this session the current one again, so a
    // test can switch between environments.
    if (!sessao_->conexao().aberta())
        sessao_->abrir(QStringLiteral("1"));
}

// The quotes around the alias keep it upper case on PostgreSQL, which folds unquoted names to
// lower case. A ctid is the row's physical place and changes when the row is updated.
QString AmbientePesquisa::rowid() const {
    return banco_.dialeto() == Dialeto::Postgres ? QStringLiteral("ctid AS \"ROWID\"")
                                                 : QStringLiteral("rowid AS \"ROWID\"");
}

// Gives 1 while the canary is intact, 0 once its row is deleted or vivo is changed, and -1 when
// the query itself fails, as after a dropped table.
int AmbientePesquisa::linhasCanario() const {
    QSqlQuery q(banco_.admin());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM canario WHERE vivo = 1")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

Roteiro::Roteiro(QDialog& dialogo, std::function<void()> passos) {
    QTimer::singleShot(
        0, &contexto_,
        [this, &dialogo, passos = std::move(passos)] {
            // The timer fires once. If another event loop takes it before the dialog shows, the
            // steps are lost and executou stays false, so a test should check that flag.
            if (!dialogo.isVisible())
                return;
            executou = true;
            if (!QTest::qWaitForWindowActive(&dialogo))
                qWarning("the search dialog did not become the active window");
            passos();
            // Rejecting ends the modal loop; without it the test would hang in a dialog its steps
            // forgot to close.
            if (dialogo.isVisible()) {
                ficouAberto = true;
                dialogo.reject();
            }
        });
}

void teclar(int tecla) {
    QWidget* foco = QApplication::focusWidget();
    if (foco == nullptr) {
        // qFail records the failure but does not leave the calling test function, so the steps
        // after this one still run.
        QTest::qFail("no control has the focus", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(foco, Qt::Key(tecla));
}

QStringList voltaDoTab() {
    QStringList nomes;
    const QWidget* inicio = QApplication::focusWidget();
    for (const QWidget* foco = inicio; foco != nullptr && nomes.size() < 40;
         foco = QApplication::focusWidget()) {
        nomes << foco->objectName();
        teclar(Qt::Key_Tab);
        // Tested after the Tab, because the loop condition alone would start a second round: from
        // A through B and C the result is A, B, C. With no focus at the start the list is empty.
        if (QApplication::focusWidget() == inicio)
            break;
    }
    return nomes;
}

// The character travels as the event's text, with no key code that could stand for it. Each QChar
// is one key stroke.
void digitar(QWidget* campo, const QString& texto) {
    for (const QChar c : texto) {
        QTest::sendKeyEvent(QTest::Press, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void duploClique(QAbstractItemView& grade, const QModelIndex& celula) {
    // visualRect answers in viewport coordinates, and an item view takes its mouse events there,
    // so the clicks go to the viewport and not to the grid.
    const QPoint ponto = grade.visualRect(celula).center();
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseRelease(grade.viewport(), Qt::LeftButton, {}, ponto);
}

QStringList coluna(const QAbstractItemView& grade, int coluna) {
    QStringList textos;
    const QAbstractItemModel* modelo = grade.model();
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        textos.append(modelo->index(linha, coluna).data().toString());
    return textos;
}

// A text is cut when its width in the view's own font plus both margins exceeds the column; an
// exact fit passes. With a focus margin of 2, a cell keeps 2 * (2 + 1) = 6 pixels, so a text of
// 100 needs a column of 106.
QStringList textosCortados(const QTableView& grade) {
    QStringList cortados;
    const QAbstractItemModel* modelo = grade.model();
    const QHeaderView* titulos = grade.horizontalHeader();
    const QStyle* estilo = grade.style();
    // What a title and a cell keep of their width for margins, as the style draws them.
    const int margemTitulo = 2 * estilo->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titulos);
    const int margemCelula =
        2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        const int largura = grade.columnWidth(c);
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        // The header has its own font, so titles are not measured with the grid's metrics.
        if (titulos->fontMetrics().horizontalAdvance(titulo) + margemTitulo > largura)
            cortados.append(QStringLiteral("%1 (titulo)").arg(titulo));
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const QString texto = modelo->index(linha, c).data().toString();
            if (grade.fontMetrics().horizontalAdvance(texto) + margemCelula > largura)
                cortados.append(QStringLiteral("%1: %2").arg(titulo, texto));
        }
    }
    return cortados;
}

// A viewport of 500 with columns totalling 420 gives 80; columns totalling 560 give 0, not -60.
int larguraSemColunas(const QTableView& grade) {
    return std::max(0, grade.viewport()->width() - grade.horizontalHeader()->length());
}

ErrosCapturados::ErrosCapturados() {
    definirReceptorErro([this](const QString& mensagem) { mensagens.append(mensagem); });
}

// The receiver holds this object's address, so it must be gone before mensagens is.
ErrosCapturados::~ErrosCapturados() {
    restaurarReceptorErro();
}

QList<QStringList> cortadosAposBuscas(QLineEdit* busca, const QTableView& grade) {
    QList<QStringList> cortados;
    for (const char* texto : {"A", "C"}) {
        // Selecting the old text makes the new letter replace it. Enter goes to the focused
        // control, so busca needs the focus, and the search must finish within that key event for
        // the grid to hold its result.
        busca->selectAll();
        digitar(busca, QString::fromLatin1(texto));
        teclar(Qt::Key_Return);
        cortados.append(textosCortados(grade));
    }
    return cortados;
}

// Makes six rows, such as "sqlite barras". Values fill the columns in the order they were added,
// so dialeto comes first.
void linhasFormatoDataCurta() {
    adicionarColunaDialeto();
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");
    for (const auto dialeto : {Dialeto::Sqlite, Dialeto::Postgres}) {
        const char* d = dialeto == Dialeto::Sqlite ? "sqlite" : "postgres";
        QTest::addRow("%s barras", d) << dialeto << "dd/MM/yyyy"
                                      << "04/12/2026";
        QTest::addRow("%s hifens", d) << dialeto << "dd-MM-yyyy"
                                      << "04-12-2026";
        QTest::addRow("%s pontos", d) << dialeto << "dd.MM.yyyy"
                                      << "04.12.2026";
    }
}

AmbientesPesquisa abrirAmbientes() {
    AmbientesPesquisa ambientes;
    ambientes[Dialeto::Sqlite] = std::make_unique<AmbientePesquisa>(Dialeto::Sqlite);
    // Without a server the PostgreSQL key is absent; look it up with find, as operator[] would
    // insert a null pointer.
    if (postgresDisponivel())
        ambientes[Dialeto::Postgres] = std::make_unique<AmbientePesquisa>(Dialeto::Postgres);
    return ambientes;
}

} // namespace pe::teste
