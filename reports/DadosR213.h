#pragma once
// The data of report R213 in one place: the master query Q_Relatorio and the records query
// Q_Registros, read on one connection before anything is laid out. The report window, the PDF,
// the printer and the command line all take their data from DadosR213::executar.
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

// A master row with the check rows printed under it: those of its own order and product.
struct LinhaImpressa {
    Linha mestre;
    QList<Linha> registros;
};

// The order and product whose check rows a master row prints.
struct ChaveGrupo {
    double pedido = 0;
    double produto = 0;
    bool operator==(const ChaveGrupo& outra) const = default;
};

// The lists of the parameter window (Q_Empresa, Q_Destino).
QList<Linha> listaEmpresas(Conexao& conexao);
QList<Linha> listaDestinos(Conexao& conexao);

// The master rows in print order (Q_Relatorio).
QList<Linha> lerMestre(Conexao& conexao, const ParametrosR213& parametros);
// The check rows of each order and product, in the order of `grupos`, read in one statement
// (Q_Registros). Company, date and destination come from `parametros`; an order and product
// that match no production table exactly get no rows.
QList<QList<Linha>> lerRegistros(Conexao& conexao, const ParametrosR213& parametros,
                                 const QList<ChaveGrupo>& grupos);

class DadosR213 {
public:
    // `conexao` may go before this object does (a modeless window outlives LibExit, which
    // destroys the session): every use after that throws pe::Erro saying so.
    explicit DadosR213(Conexao& conexao);

    // The connection, or pe::Erro when it no longer exists.
    Conexao& conexao() const;

    // The whole run: the master rows in print order, each with the check rows of its own order
    // and product, read in one read-only transaction (one snapshot, so the sheet never mixes two
    // moments of a plant that keeps writing) that writes nothing. A database error propagates
    // as pe::ErroBanco before anything is laid out; a read cancelled by a standby's recovery
    // (SQLSTATE 40001) is read again once.
    QList<LinhaImpressa> executar(const ParametrosR213& parametros);
    // The master rows of the last run.
    const QList<Linha>& mestre() const { return mestre_; }

private:
    QList<LinhaImpressa> lerUmaVez(const ParametrosR213& parametros);

    QPointer<Conexao> conexao_;
    QList<Linha> mestre_;
};

} // namespace pe::r213
