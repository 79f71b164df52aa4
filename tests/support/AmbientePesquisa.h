#pragma once
// A stand-in database with a small item table, a logged-in session on it, and a way to drive a
// modal search dialog: the test's steps run inside the dialog's own modal loop.

#include "BancoTeste.h"
#include "SessaoTeste.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QTableView;

namespace pe::teste {

// Items (CODIGO, NOME, ATIVO): 1 Picanha 1, 9 Alcatra 1, 10 Costela D'Ávila 1, 11 Acém 0,
// 25 Maminha 0, 30 (no name) 1; a table of each column type, "pesquisa_tipos" (codigo, nome,
// preco NUMERIC(10,2), validade DATE): 1 Picanha 59.9 2026-12-04, 9 alcatra 42.5 2026-11-30,
// 10 Costela\Ripa 0.5 2027-01-15, 25 Maminha 100 (no date), 30 (no name, no price) 2026-12-14;
// products with long descriptions, "pesquisa_produto" (sequencial_produto, descricao): 1 ACEM,
// 2 ALCATRA, 3 COSTELA DO DIANTEIRO SEM OSSO RESFRIADA EMBALADA, 4 COSTELA DO TRASEIRO COM OSSO
// RESFRIADA EMBALADA;
// plus a table "canario" with one row that must never change.
class AmbientePesquisa {
public:
    explicit AmbientePesquisa(Dialeto dialeto);

    // Makes this database the session of Global_Library.
    void ativar();
    BancoTeste& banco() { return banco_; }
    // The row identifier column of the dialect, named ROWID.
    QString rowid() const;
    int linhasCanario() const;

private:
    BancoTeste banco_;
    std::unique_ptr<SessaoTeste> sessao_;
};

using AmbientesPesquisa = std::map<Dialeto, std::unique_ptr<AmbientePesquisa>>;
// One environment per stand-in available here (PostgreSQL only when PE_TEST_PG_URI is set).
AmbientesPesquisa abrirAmbientes();

// The statement over the item table, every column upper-case named.
inline const QString sqlItens =
    QStringLiteral("SELECT codigo AS \"CODIGO\", nome AS \"NOME\", ativo AS \"ATIVO\" "
                   "FROM pesquisa_item");

// The statement over the product table: a title wider than its values, long values.
inline const QString sqlProdutos =
    QStringLiteral("SELECT sequencial_produto AS \"SEQUENCIAL_PRODUTO\", descricao AS "
                   "\"DESCRICAO\" FROM pesquisa_produto ORDER BY sequencial_produto");

// Runs `passos` once `dialogo` is shown, inside its modal loop. When the steps leave it open,
// it is cancelled and `ficouAberto` tells so.
class Roteiro {
public:
    Roteiro(QDialog& dialogo, std::function<void()> passos);
    bool ficouAberto = false;
    bool executou = false;

private:
    // Dies with the object: steps never run in a later call when this one never showed.
    QObject contexto_;
};

// A key stroke to whichever control has the focus (it must have one).
void teclar(int tecla);
// Tab after Tab from the focused control until the focus comes back to it: the names of the
// controls it stood on, that one first (at most 40, should Tab never come round).
QStringList voltaDoTab();
// Types `texto` key by key into `campo`, accented letters included.
void digitar(QWidget* campo, const QString& texto);
// A double click as the window system delivers it: press, release, then the double click.
void duploClique(QAbstractItemView& grade, const QModelIndex& celula);
// The texts of one column of a view, in the view's order.
QStringList coluna(const QAbstractItemView& grade, int coluna);
// The titles and values of the shown columns that their column is too narrow to show whole.
QStringList textosCortados(const QTableView& grade);
// Searches "A" (short values) then "C" (long ones) through the dialog's search box and Enter;
// what textosCortados finds after each.
QList<QStringList> cortadosAposBuscas(QLineEdit* busca, const QTableView& grade);
// The width of the grid that no column covers.
int larguraSemColunas(const QTableView& grade);
// The rows of a date-format table: dialect, the module's short date format, and how 04/12/2026
// shows in it, on each stand-in.
void linhasFormatoDataCurta();
// Every message the error handler receives while the object lives.
class ErrosCapturados {
public:
    ErrosCapturados();
    ~ErrosCapturados();
    QStringList mensagens;
};

} // namespace pe::teste
