#pragma once
// The single-selection search dialog: a pick list over any caller SELECT, narrowed by a typed
// search that the database runs, re-sorted by a click on a column title; returns one value of
// the confirmed row. One instance lives from module load to LibExit.
//
// Column names are used exactly as the result reports them, in double quotes. Callers therefore
// name their columns as the ERP does, in upper case: on PostgreSQL with quoted aliases
// (codigo AS "CODIGO"), since unquoted names fold to lower case there. On SQLite, whose names
// never depend on letter case, the dialog itself refuses an OrderField that differs in case from
// the result's name, so both stand-ins fail alike. The database row identifier is selected as a
// column named ROWID (PostgreSQL: ctid AS "ROWID"; SQLite: rowid AS "ROWID"): it is counted but
// neither shown nor offered as a search field.

#include "search/ConjuntoResultado.h"
#include "search/DialogoPesquisa.h"

#include <QHash>
#include <QVariant>

#include <memory>

namespace Ui {
class F_PesquisaGlobal7;
}

namespace pe {

class TF_PesquisaGlobal7 : public DialogoPesquisa {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* parent);
    ~TF_PesquisaGlobal7() override;

    // Runs `SQL` wrapped as an inline view and shows its rows modally. On confirmation returns
    // the value of field ResultField (from 1, ROWID counted) of the current row, null for a null
    // value or an empty list; on cancel null. A statement the database rejects throws
    // pe::ErroBanco before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    int ResultField = 0;

protected:
    void showEvent(QShowEvent* evento) override;
    void B_LocalizaClick() override;
    void irParaPrimeiraLinha() override;

private:
    void FormShow();
    void DBGrid1TitleClick(int coluna);
    void cdsMainAfterOpen();
    void reabrir();

    ConjuntoResultado cdsMain;
    int colunaOrdem_ = -1; // the column the last title click sorted by, in this call
    bool descendente_ = false;
    QHash<QString, TipoCampo> tipos_; // of the fields of the call's first run
    std::unique_ptr<Ui::F_PesquisaGlobal7> ui;
};

// The module's instance (null before load and after LibExit).
TF_PesquisaGlobal7* F_PesquisaGlobal7();
void definirF_PesquisaGlobal7(TF_PesquisaGlobal7* instancia);

} // namespace pe
