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

// The :names a statement uses ("::" casts and quoted text are not parameters).
QStringList parametrosDe(const QString& sql) {
    static const QRegularExpression marcador(
        QStringLiteral(R"('(?:[^']|'')*'|"[^"]*"|::|:([A-Za-z_][A-Za-z0-9_]*))"));
    QStringList nomes;
    for (auto it = marcador.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1) && !nomes.contains(m.captured(1), Qt::CaseInsensitive))
            nomes << m.captured(1);
    }
    return nomes;
}

} // namespace

Consulta::Consulta(Conexao& conexao, const QString& sql) : conexao_(&conexao), sql_(sql) {}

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

void Consulta::definir(const QString& nome, const QVariant& valor) {
    parametros_.insert(semDoisPontos(nome).toLower(), valor);
}

void Consulta::executar() {
    const QStringList comandos = erp::dividirComandos(sql_);
    for (const QString& comando : comandos) {
        // No copy of the connection outlives this line: a lost one must be forgotten at once.
        QSqlQuery q(conexao_->banco());
        if (conexao_->usaMapeamentoTipos)
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(comando))
            throw ErroBanco(conexao_->mensagemDeFalha(q.lastError()));
        const QStringList nomes = parametrosDe(comando);
        for (const QString& nome : nomes) {
            const auto it = parametros_.constFind(nome.toLower());
            if (it == parametros_.constEnd())
                throw ErroBanco(QStringLiteral("O parâmetro \"%1\" não foi definido.").arg(nome));
            q.bindValue(QLatin1Char(':') + nome, *it);
        }
        if (!q.exec())
            throw ErroBanco(conexao_->mensagemDeFalha(q.lastError()));
        query_ = std::move(q);
    }
    colunas_ = conexao_->usaMapeamentoTipos ? mapearColunas(query_) : std::vector<ColunaMapeada>();
}

bool Consulta::proxima() {
    return query_.next();
}

QVariant Consulta::valor(const QString& coluna) const {
    const int indice = query_.record().indexOf(coluna);
    if (indice < 0)
        throw ErroBanco(QStringLiteral("Campo \"%1\" não encontrado.").arg(coluna));
    return valor(indice);
}

QVariant Consulta::valor(int coluna) const {
    const QVariant bruto = query_.value(coluna);
    if (coluna < 0 || static_cast<size_t>(coluna) >= colunas_.size())
        return bruto;
    return converter(bruto, colunas_[static_cast<size_t>(coluna)].tipo);
}

QSqlRecord Consulta::registro() const {
    return query_.record();
}

int Consulta::colunas() const {
    return query_.record().count();
}

} // namespace pe
