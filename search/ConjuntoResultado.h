#pragma once
// The whole result of one statement, read into memory: field names and rows of values, shown
// as a table model (one column per field). Values can be changed in memory; nothing is written
// back to the database. A text never runs as more than one statement. Dates come back as dates
// on both stand-ins (SQLite keeps them as text of a column declared DATE).

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include "search/ComandoPesquisa.h"
#include "session/Conexao.h"

namespace pe {

class ConjuntoResultado : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Runs exactly the text given, as one statement, and fetches every row. On failure (also
    // for a text of several statements) throws pe::ErroBanco with the server's message and stays
    // closed.
    // A connection found lost is forgotten, to be opened again on the next use.
    void abrir(Conexao& conexao, const QString& sql);
    // Runs the text for its field list only: open with no rows.
    void abrirSoCampos(Conexao& conexao, const QString& sql);
    void fechar();
    bool aberto() const { return aberto_; }

    int campos() const { return static_cast<int>(nomes_.size()); }
    const QStringList& nomesCampos() const { return nomes_; }
    TipoCampo tipoCampo(int campo) const { return tipos_.value(campo, TipoCampo::Texto); }
    // Position of the field whose name matches without regard to letter case, or -1.
    int indiceCampo(const QString& nome) const;
    int linhas() const { return linhas_; }
    const QVariant& valor(int linha, int campo) const;
    void definirValor(int linha, int campo, const QVariant& valor);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

private:
    void executar(Conexao& conexao, const QString& sql, bool lerLinhas);
    QStringList nomes_;
    QList<TipoCampo> tipos_;
    QList<QVariant> valores_; // row after row
    int linhas_ = 0;
    bool aberto_ = false;
};

// A value as text the way the module shows it: null empty, numbers without group separators,
// dates in the module's short date format.
QString textoDoValor(const QVariant& valor);

} // namespace pe
