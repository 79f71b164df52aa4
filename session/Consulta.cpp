/*
 * Runs a statement text, split into single commands, along one of two paths. On PostgreSQL each
 * :name becomes a numbered $n and the result is held whole, with linha_ as its cursor; elsewhere
 * Qt prepares, binds and steps through the rows. The reading methods choose their source by
 * whether the PostgreSQL result has columns, so executar must come before them. Parameter values
 * stay set between runs.
 */
#include "session/Consulta.h"

#include "erp/ScriptSql.h"
#include "session/MapeamentoTipos.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>

namespace pe {

namespace {

QString semDoisPontos(const QString& nome) {
    return nome.startsWith(QLatin1Char(':')) ? nome.mid(1) : nome;
}

// A :name parameter; quoted text and "::" casts are matched only to be skipped.
const QRegularExpression& marcador() {
    // Quoted text and "::" come first among the alternatives, so a colon inside them is consumed
    // before it can start a name. In '12:30', x::date, :id only the last match fills capture 1,
    // which is how callers recognise a parameter.
    static const QRegularExpression m(
        QStringLiteral(R"('(?:[^']|'')*'|"[^"]*"|::|:([A-Za-z_][A-Za-z0-9_]*))"));
    return m;
}

// The :names a statement uses, in order of first use.
QStringList parametrosDe(const QString& sql) {
    QStringList nomes;
    for (auto it = marcador().globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1) && !nomes.contains(m.captured(1), Qt::CaseInsensitive))
            nomes << m.captured(1);
    }
    return nomes;
}

// The statement with each :name written as libpq's $n, n its place in `nomes`.
QString comDolares(const QString& sql, const QStringList& nomes) {
    // Repeated names share a number, whatever their case: "a = :x AND b = :y OR c = :X" becomes "a
    // = $1 AND b = $2 OR c = $1". The list must come from parametrosDe on the same text, or the
    // search below would run past its end.
    QString saida;
    qsizetype desde = 0;
    for (auto it = marcador().globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        // Skipped matches leave `desde` where it is, so their text is copied unchanged with the
        // next piece.
        if (!m.capturedLength(1))
            continue;
        saida += QStringView(sql).mid(desde, m.capturedStart() - desde);
        qsizetype n = 0;
        while (nomes.at(n).compare(m.captured(1), Qt::CaseInsensitive) != 0)
            ++n;
        saida += QLatin1Char('$') + QString::number(n + 1);
        desde = m.capturedEnd();
    }
    return saida + QStringView(sql).mid(desde);
}

} // namespace

// Only a pointer to the connection is kept, so the connection must outlive the query.
Consulta::Consulta(Conexao& conexao, const QString& sql) : conexao_(&conexao), sql_(sql) {}

// Asking for the dialect opens the connection, so a failed login already shows here.
Consulta Consulta::doRecurso(Conexao& conexao, const QString& prefixo, const QString& nome) {
    return Consulta(conexao, textoSql(prefixo, conexao.dialeto(), nome));
}

void Consulta::definirNumero(const QString& nome, double valor) {
    definir(nome, valor);
}

void Consulta::definirData(const QString& nome, const QDate& valor) {
    definir(nome, valor);
}

void Consulta::definirTexto(const QString& nome, const QString& valor) {
    definir(nome, valor);
}

// Stored without a leading colon and in lower case, so ":Id" and "ID" set the same parameter and
// the later value wins.
void Consulta::definir(const QString& nome, const QVariant& valor) {
    parametros_.insert(semDoisPontos(nome).toLower(), valor);
}

// An unset parameter is an error, so a forgotten one cannot pass for a null.
QVariant Consulta::parametro(const QString& nome) const {
    const auto it = parametros_.constFind(nome.toLower());
    if (it == parametros_.constEnd())
        throw ErroBanco(QStringLiteral("O parâmetro \"%1\" não foi definido.").arg(nome));
    return *it;
}

void Consulta::executar() {
    const QStringList comandos = erp::dividirComandos(sql_);
    linha_ = -1;
    if (conexao_->dialeto() == Dialeto::Postgres) {
        for (const QString& comando : comandos) {
            const QStringList nomes = parametrosDe(comando);
            QVariantList valores;
            for (const QString& nome : nomes)
                valores << parametro(nome);
            // Each command overwrites the result before it, so the rows left to read are the last
            // command's.
            postgres_ = executarPostgres(*conexao_, comDolares(comando, nomes), valores);
        }
        colunas_.clear();
        for (int i = 0; conexao_->usaMapeamentoTipos && i < postgres_.colunas(); ++i)
            colunas_.push_back({postgres_.decimal(i)
                                    ? tipoDecimal(postgres_.precisao(i), postgres_.escala(i))
                                    : TipoMapeado::Original});
        return;
    }
    // A failure stops the block, and the loop itself undoes nothing that earlier commands did.
    for (const QString& comando : comandos) {
        // No copy of the connection outlives this line: a lost one must be forgotten at once.
        QSqlQuery q(conexao_->banco());
        // Asks the driver for numbers as text, so digits are not lost before the mapping converts
        // them; it has to be set before the query runs.
        if (conexao_->usaMapeamentoTipos)
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(comando))
            throw ErroBanco(conexao_->mensagemDeFalha(q.lastError()));
        const QStringList nomes = parametrosDe(comando);
        for (const QString& nome : nomes)
            q.bindValue(QLatin1Char(':') + nome, parametro(nome));
        if (!q.exec()) {
            // Copied first because its code is still needed after mensagemDeFalha, which may
            // discard the connection.
            const QSqlError erro = q.lastError();
            throw ErroBanco(conexao_->mensagemDeFalha(erro), erro.nativeErrorCode());
        }
        query_ = std::move(q);
    }
    colunas_ = conexao_->usaMapeamentoTipos ? mapearColunas(query_) : std::vector<ColunaMapeada>();
}

bool Consulta::proxima() {
    if (!postgres_.colunas())
        return query_.next();
    // The cursor stops one past the last row: with two rows it goes from -1 to 0, 1 and 2, giving
    // true, true, false, and further calls stay false.
    if (linha_ < postgres_.linhas())
        ++linha_;
    return linha_ < postgres_.linhas();
}

QVariant Consulta::valor(const QString& coluna) const {
    const int indice = registro().indexOf(coluna);
    if (indice < 0)
        throw ErroBanco(QStringLiteral("Campo \"%1\" não encontrado.").arg(coluna));
    return valor(indice);
}

QVariant Consulta::valor(int coluna) const {
    const QVariant bruto = postgres_.colunas()
                               ? postgres_.valor(linha_, coluna, conexao_->usaMapeamentoTipos)
                               : query_.value(coluna);
    // With mapping off colunas_ is empty, so each value is returned as it came.
    if (coluna < 0 || static_cast<size_t>(coluna) >= colunas_.size())
        return bruto;
    return converter(bruto, colunas_[static_cast<size_t>(coluna)].tipo);
}

QSqlRecord Consulta::registro() const {
    return postgres_.colunas() ? postgres_.registro() : query_.record();
}

int Consulta::colunas() const {
    return registro().count();
}

} // namespace pe
