/*
 * Answers the server's SQL functions from one session state per connection and decides which
 * tables the session's statements may touch. Each function finds that state through its SQLite
 * user data, and the authorizer receives the same object. Enabling the role in one call therefore
 * opens the ERP tables to statements prepared afterwards. Functions that need the server's own
 * tables query them through a guard that lifts the authorizer's checks while it lives.
 */
#include "erp/sqlite/ObjetosServidor.h"

#include "erp/sqlite/EstadoSessao.h"

#include <QDateTime>

#include <sodium.h>

#include <cmath>
#include <cstring>

namespace pe::erp {

namespace {

EstadoSessao& estado(sqlite3_context* c) {
    return *static_cast<EstadoSessao*>(sqlite3_user_data(c));
}

// A statement on the server's own tables, run from inside a server function.
class ConsultaInterna {
public:
    // The counter goes up before the preparation because SQLite calls the authorizer while it
    // compiles a statement; raised later, a query on permissao_empresa_usuario would be refused.
    // It stays up until the statement is finalized, since a step may compile it again after a
    // schema change. Being a counter, it also allows nested queries.
    ConsultaInterna(sqlite3_context* c, const char* sql) : estado_(estado(c)) {
        ++estado_.consultaInterna;
        sqlite3_prepare_v2(sqlite3_context_db_handle(c), sql, -1, &comando_, nullptr);
    }
    ~ConsultaInterna() {
        sqlite3_finalize(comando_);
        --estado_.consultaInterna;
    }
    ConsultaInterna(const ConsultaInterna&) = delete;
    ConsultaInterna& operator=(const ConsultaInterna&) = delete;
    sqlite3_stmt* comando() const { return comando_; }
    // A statement that failed to prepare reads as one without rows.
    bool proxima() { return comando_ && sqlite3_step(comando_) == SQLITE_ROW; }

private:
    EstadoSessao& estado_;
    sqlite3_stmt* comando_ = nullptr;
};

bool nulo(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// A null password or a missing role hash never matches. Once enabled, the role stays on: a later
// wrong password answers 0 but does not close the tables again.
void setRole(sqlite3_context* c, int, sqlite3_value** a) {
    EstadoSessao& e = estado(c);
    const auto* senha = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    const bool confere =
        senha && !e.hashPapel.isEmpty() &&
        crypto_pwhash_str_verify(e.hashPapel.constData(), senha, std::strlen(senha)) == 0;
    e.papelAtivo = e.papelAtivo || confere;
    sqlite3_result_int(c, confere ? 1 : 0);
}

void setNls(sqlite3_context* c, int, sqlite3_value**) {
    estado(c).nls = true;
    sqlite3_result_null(c);
}

void setEmpresa(sqlite3_context* c, int, sqlite3_value** a) {
    const int tipo = sqlite3_value_numeric_type(a[0]);
    const double codigo = sqlite3_value_double(a[0]);
    // The numeric type is that of the value after SQLite tries to read text as a number, so '12'
    // is accepted as 12 while 'abc' and null are refused. Zero passes, negatives do not. A refusal
    // leaves the current company unchanged.
    if ((tipo != SQLITE_INTEGER && tipo != SQLITE_FLOAT) || !std::isfinite(codigo) || codigo < 0) {
        const QString texto =
            nulo(a[0]) ? QStringLiteral("nula")
                       : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(a[0])));
        const QByteArray msg =
            QStringLiteral("ORA-20001: empresa inválida: %1").arg(texto).toUtf8();
        sqlite3_result_error(c, msg.constData(), -1);
        return;
    }
    estado(c).empresa = codigo;
    sqlite3_result_null(c);
}

void resultadoNumero(sqlite3_context* c, double v) {
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(c, v);
}

void getEmpresa(sqlite3_context* c, int, sqlite3_value**) {
    const auto& empresa = estado(c).empresa;
    if (empresa)
        resultadoNumero(c, *empresa);
    else
        sqlite3_result_null(c);
}

void permissaoEmpresa(sqlite3_context* c, int, sqlite3_value** a) {
    if (nulo(a[0])) {
        sqlite3_result_int(c, 0);
        return;
    }
    ConsultaInterna q(c, "SELECT 1 FROM permissao_empresa_usuario"
                         " WHERE usuario = ?1 AND codigo_empresa = ?2");
    const QByteArray usuario = estado(c).usuario.toUtf8();
    sqlite3_bind_text(q.comando(), 1, usuario.constData(), static_cast<int>(usuario.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_double(q.comando(), 2, sqlite3_value_double(a[0]));
    // No matching row, like a query that fails, means no permission.
    sqlite3_result_int(c, q.proxima() ? 1 : 0);
}

void formataCodRastreabilidade(sqlite3_context* c, int, sqlite3_value** a) {
    const QDate data = lerData(a[2]);
    // One null part or an unreadable date makes the whole code null, not a partly filled one.
    if (nulo(a[0]) || nulo(a[1]) || !data.isValid()) {
        sqlite3_result_null(c);
        return;
    }
    resultadoTexto(c, textoCodigoRastreabilidade(sqlite3_value_double(a[0]),
                                                 sqlite3_value_double(a[1]), data));
}

void sysdate(sqlite3_context* c, int, sqlite3_value**) {
    ConsultaInterna q(c, "SELECT deslocamento_segundos FROM relogio");
    // Without a row in relogio the host clock is used as it is; an offset of 86400 moves it one
    // day ahead.
    const qint64 deslocamento = q.proxima() ? sqlite3_column_int64(q.comando(), 0) : 0;
    const QDateTime agora = QDateTime::currentDateTime().addSecs(deslocamento);
    // A clock moved beyond the years of four digits is the server's fault, said as such.
    if (!agora.isValid() || agora.date().year() < 1 || agora.date().year() > 9999) {
        const QByteArray erro = "SYSDATE fora do intervalo (deslocamento de " +
                                QByteArray::number(deslocamento) + " s)";
        sqlite3_result_error(c, erro.constData(), static_cast<int>(erro.size()));
        return;
    }
    resultadoTexto(c, agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void usuario(sqlite3_context* c, int, sqlite3_value**) {
    resultadoTexto(c, estado(c).usuario);
}

bool tabelaDoServidor(const char* tabela) {
    return std::strcmp(tabela, "usuario_banco") == 0 || std::strcmp(tabela, "papel_banco") == 0 ||
           std::strcmp(tabela, "permissao_empresa_usuario") == 0;
}

} // namespace

const std::vector<FuncaoSqlite>& funcoesServidor() {
    // Only formata_cod_rastreabilidade is marked deterministic, as its result depends on its
    // arguments alone. The others read or change the session, the tables or the clock, so SQLite
    // must not reuse an earlier answer.
    static const std::vector<FuncaoSqlite> funcoes = {
        {"set_role_norva_user", 1, setRole, false},
        {"set_nls_parameters", 0, setNls, false},
        {"set_empresa", 1, setEmpresa, false},
        // PostgreSQL's second argument keeps the company to the transaction; a SQLite
        // connection is its own session and keeps it until it changes.
        {"set_empresa", 2, setEmpresa, false},
        {"get_empresa", 0, getEmpresa, false},
        {"permissao_empresa", 1, permissaoEmpresa, false},
        {"formata_cod_rastreabilidade", 3, formataCodRastreabilidade, true},
        {"sysdate", 0, sysdate, false},
        {"usuario", 0, usuario, false},
    };
    return funcoes;
}

QString textoCodigoRastreabilidade(double empresa, double sif, const QDate& data) {
    // Fractions are cut, not rounded, and the width is a minimum: 87 in four digits gives "0087",
    // but 12345 keeps its five.
    const auto digitos = [](double v, int largura) {
        return QString::number(static_cast<qint64>(std::trunc(v)))
            .rightJustified(largura, QLatin1Char('0'));
    };
    return digitos(sif, 4) + QLatin1Char('-') + digitos(empresa, 3) + QLatin1Char('-') +
           data.toString(QStringLiteral("ddMMyy"));
}

// Called by SQLite for each access as it compiles a statement; a denial makes the preparation
// fail, before a row is read.
int autorizar(void* dados, int acao, const char* a1, const char*, const char*, const char*) {
    const auto& e = *static_cast<const EstadoSessao*>(dados);
    if (e.admin || e.consultaInterna > 0)
        return SQLITE_OK;
    switch (acao) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const char* tabela = a1 ? a1 : "";
        if (std::strncmp(tabela, "sqlite_", 7) == 0)
            return SQLITE_OK;
        // Tested before the role, so enabling the role does not open the tables of users, roles
        // and permissions.
        if (tabelaDoServidor(tabela))
            return SQLITE_DENY;
        if (std::strcmp(tabela, "dual") == 0 || std::strcmp(tabela, "relogio") == 0)
            return acao == SQLITE_READ ? SQLITE_OK : SQLITE_DENY;
        return e.papelAtivo ? SQLITE_OK : SQLITE_DENY;
    }
    default:
        return SQLITE_OK;
    }
}

} // namespace pe::erp
