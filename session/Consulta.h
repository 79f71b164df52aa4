#pragma once
// A query on a Conexao: the connection is opened on demand, parameters are bound by name,
// database failures are thrown as pe::ErroBanco with the server's message, and values come back
// in the types of the connection's type mapping rules. On PostgreSQL it runs through libpq's
// unnamed statement (ComandoPostgres.h), never a statement prepared by name.

#include "base/Erros.h"
#include "session/ComandoPostgres.h"
#include "session/Conexao.h"
#include "session/MapeamentoTipos.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <vector>

namespace pe {

class Consulta {
public:
    Consulta(Conexao& conexao, const QString& sql);
    // The statement file of the connection's dialect (see textoSql).
    static Consulta doRecurso(Conexao& conexao, const QString& prefixo, const QString& nome);

    void definirNumero(const QString& nome, double valor);
    void definirData(const QString& nome, const QDate& valor);
    void definirTexto(const QString& nome, const QString& valor);
    void definir(const QString& nome, const QVariant& valor);

    // Runs the statement; a block (several statements separated by ";" at line ends) runs its
    // statements in order, each with the parameters it names.
    void executar();
    bool proxima();
    // Values in the types of the connection's mapping rules (MapeamentoTipos.h). An unknown
    // column name throws pe::ErroBanco.
    QVariant valor(const QString& coluna) const; // case-insensitive column name
    QVariant valor(int coluna) const;
    QSqlRecord registro() const;
    int colunas() const;

private:
    QVariant parametro(const QString& nome) const;

    Conexao* conexao_;
    QString sql_;
    QVariantMap parametros_;
    QSqlQuery query_;            // SQLite
    ResultadoPostgres postgres_; // PostgreSQL: the whole result
    int linha_ = -1;
    std::vector<ColunaMapeada> colunas_;
};

} // namespace pe
