/*
 * Builds the SQL text that the search dialogs run. The free functions turn a field, an operator
 * and the typed text into one WHERE line, with names and values quoted for the server in use.
 * ComandoPesquisa keeps the statement as a list of lines in which two marker lines show where the
 * WHERE and ORDER BY parts begin, so either part can be replaced without parsing the caller's SQL.
 * montar lays down the markers and has to run before the methods that look for them.
 */
#include "search/ComandoPesquisa.h"

#include <QRegularExpression>

#include <utility>

namespace pe {

namespace {

// Covers the space, everything below it and the other control characters; a non-breaking space
// does not count as blank.
bool brancoOuControle(QChar c) {
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

// Converts each code point to exactly one other, so the number of characters never changes: "ß"
// stays "ß" in upper case, where QString::toUpper would give "SS". Working on UCS-4 keeps
// characters outside the basic plane whole; they are written back as surrogate pairs.
QString converterPorPontoDeCodigo(const QString& texto, char32_t (*converter)(char32_t)) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const char32_t c : texto.toUcs4()) {
        const char32_t convertido = converter(c);
        if (QChar::requiresSurrogates(convertido)) {
            resultado.append(QChar(QChar::highSurrogate(convertido)));
            resultado.append(QChar(QChar::lowSurrogate(convertido)));
        } else {
            resultado.append(QChar(static_cast<char16_t>(convertido)));
        }
    }
    return resultado;
}

// These three words become LIKE patterns. Any other operator goes into the statement as it stands,
// so it has to be valid SQL.
bool operadorLike(const QString& operador) {
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

char32_t paraMaiuscula(char32_t c) {
    return QChar::toUpper(c);
}
char32_t paraMinuscula(char32_t c) {
    return QChar::toLower(c);
}

} // namespace

const QStringList& operadoresPesquisa() {
    static const QStringList operadores{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return operadores;
}

QString maiusculasBanco(const QString& texto) {
    return converterPorPontoDeCodigo(texto, paraMaiuscula);
}

QString minusculasBanco(const QString& texto) {
    return converterPorPontoDeCodigo(texto, paraMinuscula);
}

// Trims both ends and leaves inner blanks alone. The second loop stops at inicio, so a text of
// blanks alone gives an empty one.
QString aparado(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && brancoOuControle(texto.at(inicio)))
        ++inicio;
    while (fim > inicio && brancoOuControle(texto.at(fim - 1)))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Doubles single quotes, so D'Ouro becomes 'D''Ouro'. On PostgreSQL a value with a backslash is
// written as an E'' string, a\b becoming E'a\\b', which reads the same whatever the server's
// standard_conforming_strings setting.
QString literalSql(const QString& valor, Dialeto dialeto) {
    QString dobrado = valor;
    dobrado.replace(QLatin1Char('\''), QLatin1String("''"));
    if (dialeto == Dialeto::Postgres && valor.contains(QLatin1Char('\\'))) {
        dobrado.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        return QStringLiteral("E'") + dobrado + QLatin1Char('\'');
    }
    return QLatin1Char('\'') + dobrado + QLatin1Char('\'');
}

// The name keeps its letter case, and a double quote inside it is doubled so that it cannot end
// the name early.
QString identificadorSql(const QString& nome) {
    QString dobrado = nome;
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

bool identificadorSimples(const QString& nome) {
    // \A and \z tie the pattern to the whole text; a $ at the end would also accept a trailing
    // line break.
    static const QRegularExpression padrao(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_$#]*\\z"));
    return padrao.match(nome).hasMatch();
}

namespace {

// The operator and the literal it compares with, apart.
std::pair<QString, QString> partesPredicado(const QString& operador, const QString& valor,
                                            Dialeto dialeto) {
    if (!operadorLike(operador))
        return {operador, literalSql(aparado(valor), dialeto)};
    // The backslash is LIKE's own escape on PostgreSQL, so it is doubled here for the pattern and
    // again by literalSql: a\b with Contendo ends as E'%a\\\\b%'. An empty text with Contendo
    // gives '%%', which matches every value that is not null.
    QString v = aparado(valor);
    if (dialeto == Dialeto::Postgres)
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    const QString porcento = QStringLiteral("%");
    QString padrao;
    if (operador == QLatin1String("Contendo"))
        padrao = porcento + v + porcento;
    else if (operador == QLatin1String("Iniciado"))
        padrao = v + porcento;
    else
        padrao = porcento + v;
    return {QStringLiteral("LIKE"), literalSql(padrao, dialeto)};
}

} // namespace

QString Predicado(const QString& operador, const QString& valor, Dialeto dialeto) {
    const auto [comparacao, literal] = partesPredicado(operador, valor, dialeto);
    return comparacao + QLatin1Char(' ') + literal + QLatin1Char(' ');
}

QString linhaWhere(const QString& campo, const QString& operador, const QString& texto,
                   CaixaComparacao caixa, TipoCampo tipo, Dialeto dialeto) {
    QString coluna = identificadorSql(campo);
    // Numbers and dates are compared by value here, as in WHERE "CODIGO" >= to_number('10'). As
    // texts, '9' would come after '10'.
    if (tipo != TipoCampo::Texto && caixa == CaixaComparacao::Identico && !operadorLike(operador)) {
        const QString conversao =
            tipo == TipoCampo::Numero ? QStringLiteral("to_number(") : QStringLiteral("to_date(");
        return QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + operador + QLatin1Char(' ') +
               conversao + literalSql(aparado(texto), dialeto) + QStringLiteral(") ");
    }
    // Every other search on a number or date works on its text, which LIKE and the case functions
    // need.
    if (tipo != TipoCampo::Texto)
        coluna = QStringLiteral("to_char(") + coluna + QLatin1Char(')');
    QString valor = texto;
    // Upper and lower case compare names without their accents too: "file" finds "FILÉ". The
    // server takes them off both sides, so the typed text and the names lose the same marks.
    const bool semAcento = tipo == TipoCampo::Texto && caixa != CaixaComparacao::Identico;
    if (semAcento)
        coluna = QStringLiteral("sem_acento(") + coluna + QLatin1Char(')');
    switch (caixa) {
    case CaixaComparacao::Maiusculas:
        valor = maiusculasBanco(texto);
        coluna = QStringLiteral("Upper(") + coluna + QLatin1Char(')');
        break;
    case CaixaComparacao::Minusculas:
        valor = minusculasBanco(texto);
        coluna = QStringLiteral("Lower(") + coluna + QLatin1Char(')');
        break;
    case CaixaComparacao::Identico:
        break;
    }
    if (!semAcento)
        return QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') +
               Predicado(operador, valor, dialeto);
    // The literal is wrapped apart from the operator, hence the pair. Contendo with "filé" in
    // upper case on NOME gives WHERE Upper(sem_acento("NOME")) LIKE sem_acento('%FILÉ%'), so
    // sem_acento has to exist in the database.
    const auto [comparacao, literal] = partesPredicado(operador, valor, dialeto);
    return QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + comparacao +
           QStringLiteral(" sem_acento(") + literal + QStringLiteral(") ");
}

void ComandoPesquisa::montar(const QString& abertura, const QString& sql,
                             const QString& fechamento) {
    linhas_ = QStringList{abertura, sql, fechamento, marcadorWhere, marcadorOrderBy};
}

// Gives the last match, or 0 when there is none, which looks the same as a match on the first
// line; callers therefore count on the markers being there.
int ComandoPesquisa::ultimaLinhaCom(const QString& marcador) const {
    int posicao = 0;
    for (int i = 0; i < linhas_.size(); ++i) {
        // Whole lines only: a quoted name or a typed value may hold the marker's text.
        if (linhas_.at(i) == marcador)
            posicao = i;
    }
    return posicao;
}

// Removes the WHERE marker and all lines up to the ORDER BY marker, then puts marker and new line
// back. After montar the markers are at 3 and 4, so one line goes; after a search they are at 3
// and 5, so two go and conditions never pile up.
void ComandoPesquisa::substituirWhere(const QString& where) {
    const int posWhere = ultimaLinhaCom(marcadorWhere);
    const int posOrderBy = ultimaLinhaCom(marcadorOrderBy);
    if (posOrderBy - posWhere > 0)
        linhas_.remove(posWhere, posOrderBy - posWhere);
    linhas_.insert(posWhere, marcadorWhere);
    linhas_.insert(posWhere + 1, where);
}

// Cuts from the ORDER BY marker to the end of the list, so a new order replaces the old one and
// the WHERE part before it stays.
void ComandoPesquisa::substituirOrderBy(const QString& orderBy) {
    const int posOrderBy = ultimaLinhaCom(marcadorOrderBy);
    linhas_.remove(posOrderBy, linhas_.size() - posOrderBy);
    linhas_.append(marcadorOrderBy);
    linhas_.append(orderBy);
}

} // namespace pe
