/*
 * Sends parameterised statements through libpq and converts values between QVariant and the
 * server's formats in both directions. executarPostgres chooses whether the statement needs a
 * transaction of its own, and both entry points end in executarNaTransacaoAberta, which builds the
 * parameters, runs the statement and turns a failure into an exception. The result is kept as the
 * raw PGresult, and cells are decoded only when valor() asks for them. Copies of a
 * ResultadoPostgres share that PGresult, which is freed with the last one.
 */
#include "session/ComandoPostgres.h"

#include "base/Erros.h"
#include "erp/ConexaoPostgres.h"
#include "session/Conexao.h"
#include "session/Transacao.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>

#include <libpq-fe.h>

#include <vector>

namespace pe {

namespace {

// Type oids of pg_type that the module's statements return.
enum : Oid {
    oidBool = 16,
    oidBytea = 17,
    oidInt8 = 20,
    oidInt2 = 21,
    oidInt4 = 23,
    oidOid = 26,
    oidFloat4 = 700,
    oidFloat8 = 701,
    oidDate = 1082,
    oidTime = 1083,
    oidTimestamp = 1114,
    oidTimestampTz = 1184,
    oidNumeric = 1700,
};

// The type given here must agree with what valor() returns, since registro() and null cells use it
// too. The exception is numeric read as exact text. Types not listed are handled as strings.
QMetaType tipoDoOid(Oid tipo) {
    switch (tipo) {
    case oidBool:
        return QMetaType(QMetaType::Bool);
    case oidBytea:
        return QMetaType(QMetaType::QByteArray);
    case oidInt8:
        return QMetaType(QMetaType::LongLong);
    case oidInt2:
    case oidInt4:
        return QMetaType(QMetaType::Int);
    case oidOid:
        return QMetaType(QMetaType::UInt);
    case oidFloat4:
    case oidFloat8:
    case oidNumeric:
        return QMetaType(QMetaType::Double);
    case oidDate:
        return QMetaType(QMetaType::QDate);
    case oidTime:
        return QMetaType(QMetaType::QTime);
    case oidTimestamp:
    case oidTimestampTz:
        return QMetaType(QMetaType::QDateTime);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Turns "2024-01-02 03:04:05-03" into "2024-01-02T03:04:05-03:00" before parsing. An offset that
// already has minutes, such as "+05:30", has a colon in the tested position and is left alone.
// Values with an offset are returned in local time.
QDateTime dataHora(const QString& texto, bool comFuso) {
    QString iso = texto;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    // The server writes an offset as "+00" or "-03"; ISO wants minutes too.
    if (comFuso && iso.size() > 3 &&
        (iso.at(iso.size() - 3) == QLatin1Char('+') || iso.at(iso.size() - 3) == QLatin1Char('-')))
        iso += QStringLiteral(":00");
    const QDateTime valor = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return comFuso ? valor.toLocalTime() : valor;
}

// bytea in either output form: Qt's driver sets "escape" on the connections it opens.
QByteArray bytes(const char* texto) {
    size_t tamanho = 0;
    // libpq allocates this buffer, so it must be released with PQfreemem. A null result, when the
    // conversion fails, becomes an empty array.
    const std::unique_ptr<unsigned char, decltype(&PQfreemem)> valor(
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(texto), &tamanho), PQfreemem);
    return valor ? QByteArray(reinterpret_cast<const char*>(valor.get()),
                              static_cast<qsizetype>(tamanho))
                 : QByteArray();
}

// The parallel arrays PQexecParams takes, one entry per placeholder. The pointers in valores refer
// to the buffers of textos, which must stay alive and unchanged until the call returns.
struct Parametros {
    std::vector<QByteArray> textos;
    std::vector<const char*> valores;
    std::vector<int> tamanhos;
    std::vector<int> formatos;
};

QByteArray textoDe(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same double: 0.1 is sent as "0.1", without a
        // tail of rounding digits.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    default:
        return v.toString().toUtf8();
    }
}

Parametros parametrosDe(const QVariantList& valores) {
    Parametros p;
    // Reserved whole: the pointers below point into these texts.
    p.textos.reserve(static_cast<size_t>(valores.size()));
    for (const QVariant& v : valores) {
        const bool binario = v.typeId() == QMetaType::QByteArray;
        // A null value still adds an empty text, so that the arrays stay aligned by index. What
        // makes it SQL NULL is the null pointer; an empty string has a valid pointer and arrives
        // as an empty string.
        p.textos.push_back(v.isNull() ? QByteArray() : binario ? v.toByteArray() : textoDe(v));
        p.valores.push_back(v.isNull() ? nullptr : p.textos.back().constData());
        // libpq ignores lengths for text parameters but needs them for binary ones, which may
        // contain zero bytes.
        p.tamanhos.push_back(static_cast<int>(p.textos.back().size()));
        p.formatos.push_back(binario ? 1 : 0);
    }
    return p;
}

} // namespace

// PQclear is the deleter, so the caller must not clear the result itself. A null result is
// accepted and reads as zero rows and columns.
ResultadoPostgres::ResultadoPostgres(PGresult* resultado) : resultado_(resultado, PQclear) {}

int ResultadoPostgres::linhas() const {
    return resultado_ ? PQntuples(resultado_.get()) : 0;
}

int ResultadoPostgres::colunas() const {
    return resultado_ ? PQnfields(resultado_.get()) : 0;
}

QSqlRecord ResultadoPostgres::registro() const {
    QSqlRecord r;
    for (int i = 0; i < colunas(); ++i) {
        QSqlField campo(QString::fromUtf8(PQfname(resultado_.get(), i)),
                        tipoDoOid(PQftype(resultado_.get(), i)));
        // Only numeric and floating columns get a length and precision; other fields keep
        // QSqlField's defaults.
        if (decimal(i)) {
            campo.setLength(precisao(i));
            campo.setPrecision(escala(i));
        }
        r.append(campo);
    }
    return r;
}

bool ResultadoPostgres::decimal(int coluna) const {
    const Oid tipo = PQftype(resultado_.get(), coluna);
    return tipo == oidNumeric || tipo == oidFloat4 || tipo == oidFloat8;
}

int ResultadoPostgres::precisao(int coluna) const {
    const Oid tipo = PQftype(resultado_.get(), coluna);
    // Floating types report their size in bytes, not a count of digits.
    if (tipo != oidNumeric)
        return tipo == oidFloat4 ? 4 : tipo == oidFloat8 ? 8 : -1;
    // For numeric(10,2) the modifier is 655366, that is (10 << 16) + 2 + 4: the high half gives
    // precision 10, and escala() takes off the 4 to get 2. A plain numeric has the modifier -1 and
    // therefore no known precision.
    const int modificador = PQfmod(resultado_.get(), coluna);
    return modificador < 0 ? -1 : (modificador >> 16) & 0xffff;
}

int ResultadoPostgres::escala(int coluna) const {
    const int modificador = PQfmod(resultado_.get(), coluna);
    if (PQftype(resultado_.get(), coluna) != oidNumeric || modificador < 0)
        return -1;
    // The modifier carries the 4-byte varlena header in its low half.
    return (modificador - 4) & 0xffff;
}

QVariant ResultadoPostgres::valor(int linha, int coluna, bool exato) const {
    // A position outside the result gives an invalid QVariant, whereas a null cell gives a null
    // one that still has its column's type.
    if (linha < 0 || linha >= linhas() || coluna < 0 || coluna >= colunas())
        return {};
    PGresult* r = resultado_.get();
    const Oid tipo = PQftype(r, coluna);
    if (PQgetisnull(r, linha, coluna))
        return QVariant(tipo == oidNumeric && exato ? QMetaType(QMetaType::QString)
                                                    : tipoDoOid(tipo));
    // Handled before the text conversion, because the bytes are not UTF-8 text to decode.
    if (tipo == oidBytea)
        return bytes(PQgetvalue(r, linha, coluna));
    const QString texto =
        QString::fromUtf8(PQgetvalue(r, linha, coluna), PQgetlength(r, linha, coluna));
    switch (tipo) {
    case oidBool:
        return texto == QLatin1String("t");
    case oidInt8:
        return texto.toLongLong();
    case oidInt2:
    case oidInt4:
        return texto.toInt();
    case oidOid:
        return texto.toUInt();
    case oidNumeric:
        // A double holds about 15 to 17 significant digits, so a longer numeric survives intact
        // only as text. This branch also returns NaN and infinities as the server's words.
        if (exato)
            return texto;
        [[fallthrough]];
    case oidFloat4:
    case oidFloat8:
        // The server spells these values as words, so they are matched explicitly; testing the
        // ending covers both "Infinity" and "-Infinity".
        if (texto == QLatin1String("NaN"))
            return qQNaN();
        if (texto.endsWith(QLatin1String("Infinity")))
            return texto.startsWith(QLatin1Char('-')) ? -qInf() : qInf();
        return texto.toDouble();
    case oidDate:
        return QDate::fromString(texto, Qt::ISODate);
    case oidTime:
        return QTime::fromString(texto, Qt::ISODateWithMs);
    case oidTimestamp:
        return dataHora(texto, false);
    case oidTimestampTz:
        return dataHora(texto, true);
    default:
        return texto;
    }
}

ResultadoPostgres executarPostgres(Conexao& conexao, const QString& sql,
                                   const QVariantList& valores) {
    PGconn* pg = erp::conexaoPostgres(conexao.banco());
    // A transaction already open is joined, and ending it stays with whoever began it. A
    // connection that is not PostgreSQL also goes this way, where the call below throws.
    if (pg == nullptr || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return executarNaTransacaoAberta(conexao, sql, valores);
    Transacao unidade(conexao);
    ResultadoPostgres resultado = executarNaTransacaoAberta(conexao, sql, valores);
    // Reached only when the statement succeeded, since a failure throws past it. The result stays
    // readable afterwards because its rows are already on the client.
    unidade.concluir();
    return resultado;
}

ResultadoPostgres executarNaTransacaoAberta(Conexao& conexao, const QString& sql,
                                            const QVariantList& valores) {
    PGconn* pg = erp::conexaoPostgres(conexao.banco());
    if (pg == nullptr)
        throw Erro(QStringLiteral("A conexão \"%1\" não é PostgreSQL.").arg(conexao.nomeConexao()));
    // Named locals rather than temporaries: libpq reads through raw pointers into p and texto
    // during the call.
    const Parametros p = parametrosDe(valores);
    const QByteArray texto = sql.toUtf8();
    // Null parameter types let the server infer each one from the statement. The final 0 asks for
    // results in text format, which valor() relies on.
    PGresult* r = PQexecParams(pg, texto.constData(), static_cast<int>(p.valores.size()), nullptr,
                               p.valores.data(), p.tamanhos.data(), p.formatos.data(), 0);
    // Ownership is taken before the status is looked at, so the result is freed on the throwing
    // path as well. The raw pointer r stays valid while resultado lives.
    ResultadoPostgres resultado(r);
    // libpq can return no result at all, for example when out of memory; that counts as a fatal
    // error.
    const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK)
        return resultado;
    // The same text Qt's driver gives: libpq's message, then the SQLSTATE in brackets.
    const QString codigo =
        QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
    // The message is read from the connection, so there is one even without a result; the
    // bracketed code is then left out.
    QString mensagem = QString::fromUtf8(PQerrorMessage(pg));
    if (r)
        mensagem += QStringLiteral(" (%1)").arg(codigo);
    throw ErroBanco(
        conexao.mensagemDeFalha(QSqlError(QStringLiteral("QPSQL: Unable to run the statement"),
                                          mensagem.trimmed(), QSqlError::StatementError, codigo)),
        codigo);
}

} // namespace pe
