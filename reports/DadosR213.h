#pragma once
// The data of report R213 in one place: the master query Q_Relatorio, the key staging blocks
// Q_InsereOP / Q_InsereRegistroAbate and the records query Q_Registros, run on one connection.
// The report window, the report engine and the command line all go through this class.
//
// Values come back typed: numbers as double, dates as QDate, texts as QString exactly as the
// server formatted them, SQL null as a null QVariant.

#include "session/Conexao.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace pe::r213 {

// What the user chose. Numbers travel as floating-point values, as the statements expect.
struct ParametrosR213 {
    double codigoEmpresa = 0;
    QDate data;
    double idDestinoAbate = 0;
    double sequencialPedido = 0; // 0: every order
};

// One result row: upper-case column names in statement order, with their typed values.
class Linha {
public:
    void acrescentar(const QString& coluna, const QVariant& valor);
    // Null QVariant when the column is missing (or its value is null).
    QVariant valor(const QString& coluna) const;
    bool contem(const QString& coluna) const;
    const QStringList& colunas() const { return colunas_; }
    const QVariantList& valores() const { return valores_; }
    bool operator==(const Linha& outra) const = default;

private:
    QStringList colunas_;
    QVariantList valores_;
};

// A master row with the check rows printed under it (those staged for its product group).
struct LinhaImpressa {
    Linha mestre;
    QList<Linha> registros;
};

// The lists of the parameter window (Q_Empresa, Q_Destino).
QList<Linha> listaEmpresas(Conexao& conexao);
QList<Linha> listaDestinos(Conexao& conexao);

class DadosR213 {
public:
    // `conexao` may go before this object does (a modeless window outlives LibExit, which
    // destroys the session): every use after that throws pe::Erro saying so.
    explicit DadosR213(Conexao& conexao);

    // The connection, or pe::Erro when it no longer exists.
    Conexao& conexao() const;

    // Closes Q_Relatorio, binds the parameters, opens it and reads every master row in print
    // order. A database error propagates (pe::ErroBanco) and leaves no master rows.
    const QList<Linha>& abrirMestre(const ParametrosR213& parametros);
    const QList<Linha>& mestre() const { return mestre_; }

    // True when master row `indice` starts a product group (its AGRUPAMENTO differs from the
    // row before it, or it is the first row).
    bool iniciaGrupo(int indice) const;

    // Group start, as the report's group header event runs it: stages key list 1 (Q_InsereOP)
    // then key list 2 (Q_InsereRegistroAbate) from the group's first master row `primeira`
    // (company, date and destination from `parametros`), then reopens Q_Registros for that
    // row's order and product and returns its rows. Running it again stages the same lists.
    const QList<Linha>& iniciarGrupo(const ParametrosR213& parametros, const Linha& primeira);
    const QList<Linha>& registros() const { return registros_; }

    // The whole run: the master rows in print order, each with the check rows it prints.
    QList<LinhaImpressa> executar(const ParametrosR213& parametros);

private:
    QPointer<Conexao> conexao_;
    QList<Linha> mestre_;
    QList<Linha> registros_;
};

} // namespace pe::r213
