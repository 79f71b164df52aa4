#pragma once
// Parameterised statements on PostgreSQL through libpq's extended protocol with the unnamed
// statement: nothing is prepared by name on the server (a transaction pooler may hand the next
// statement to another server connection) and values travel apart from the SQL text.

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

typedef struct pg_result PGresult;

namespace pe {

class Conexao;

// A whole result held on the client, its values in the types Qt's PostgreSQL driver gives.
class ResultadoPostgres {
public:
    ResultadoPostgres() = default;
    explicit ResultadoPostgres(PGresult* resultado); // takes ownership

    int linhas() const;
    int colunas() const;
    // Column names and value types, as QSqlQuery::record() would give them.
    QSqlRecord registro() const;
    // numeric: as text when `exato`, else as double; null values keep their column's type.
    QVariant valor(int linha, int coluna, bool exato = false) const;
    // A numeric or floating column's declared precision and scale, -1 when unknown, as Qt's
    // driver reports them (float8: 8 and -1).
    int precisao(int coluna) const;
    int escala(int coluna) const;
    bool decimal(int coluna) const; // numeric, float4 or float8

private:
    std::shared_ptr<PGresult> resultado_;
};

// Runs one statement with $1..$n placeholders bound to `valores` (null QVariant: SQL NULL;
// numbers, dates, times, booleans and text as their text form, byte arrays as binary). A
// failure throws pe::ErroBanco with the connection's one-line message (Conexao::mensagemDeFalha).
// Throws pe::Erro when the connection is not PostgreSQL. Outside a transaction the statement
// runs in one of its own, begun with the session setup (Transacao.h): every statement of the
// module sees the role, the language settings and the company, whatever server connection a
// pooler hands it.
ResultadoPostgres executarPostgres(Conexao& conexao, const QString& sql,
                                   const QVariantList& valores = {});
// The same, in whatever transaction is open or none: for transaction control and the setup.
ResultadoPostgres executarNaTransacaoAberta(Conexao& conexao, const QString& sql,
                                            const QVariantList& valores = {});

} // namespace pe
