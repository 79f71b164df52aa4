#pragma once
// The statement of a search dialog: the caller's SELECT wrapped as an inline view, with WHERE and
// ORDER BY lines placed at marker comments. The only SQL text built at run time in the module;
// every outside text enters it quoted (values as string literals, names as quoted identifiers).

#include "session/Dialeto.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace pe {

enum class pgStyle : std::uint8_t { pgSingle = 0, pgWordSearch = 1 };

// How the search compares: both sides in upper case, in lower case, or as typed.
enum class CaixaComparacao { Maiusculas, Minusculas, Identico };

// What a search field holds, as its result reports it.
enum class TipoCampo { Texto, Numero, Data };

inline const QString marcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString marcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The operators offered by the search bar, in their order (callers count them from 1).
const QStringList& operadoresPesquisa();

// Letter case as the databases convert it: one code point at a time, accented letters included
// (so "ß" stays one letter, as the servers' Upper leaves it).
QString maiusculasBanco(const QString& texto);
QString minusculasBanco(const QString& texto);

// Leading and trailing blanks and control characters removed.
QString aparado(const QString& texto);

// 'text' with every single quote doubled. On PostgreSQL a text with a backslash is written
// E'...' with the backslashes doubled too: it then reads the same whether the server's
// standard_conforming_strings is on or off.
QString literalSql(const QString& valor, Dialeto dialeto = Dialeto::Oracle);
// "name" with every double quote doubled.
QString identificadorSql(const QString& nome);
// A bare name that can enter a statement unquoted: a letter, then letters, digits, _ $ #.
bool identificadorSimples(const QString& nome);

// The predicate of the WHERE line for the operator text and the value; ends with one blank.
// PostgreSQL's LIKE takes a backslash as its escape character where the other servers take it
// as a letter: there the pattern's backslashes are doubled, so every server finds the same rows.
QString Predicado(const QString& operador, const QString& valor, Dialeto dialeto = Dialeto::Oracle);

// "WHERE <column expression> <predicate>" for the field, operator, typed text and case option.
// A number or a date compares as its default text (to_char) in upper and lower case and with
// the LIKE operators; compared as typed with =, <, ... the text becomes a value of the field's
// own type (to_number, to_date, under the session's number and date formats).
QString linhaWhere(const QString& campo, const QString& operador, const QString& texto,
                   CaixaComparacao caixa, TipoCampo tipo = TipoCampo::Texto,
                   Dialeto dialeto = Dialeto::Oracle);

class ComandoPesquisa {
public:
    // abertura, the caller's statement as one line, fechamento, then both markers.
    void montar(const QString& abertura, const QString& sql, const QString& fechamento);
    void limpar() { linhas_.clear(); }

    // Drops any earlier WHERE line and puts `where` right after the WHERE marker.
    void substituirWhere(const QString& where);
    // Replaces everything from the last ORDER BY marker on with the marker and `orderBy`.
    void substituirOrderBy(const QString& orderBy);
    void acrescentar(const QString& linha) { linhas_.append(linha); }

    const QStringList& linhas() const { return linhas_; }
    QString texto() const { return linhas_.join(QLatin1Char('\n')); }

private:
    int ultimaLinhaCom(const QString& marcador) const;
    QStringList linhas_;
};

} // namespace pe
