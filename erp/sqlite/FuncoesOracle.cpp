/*
 * Implements Oracle-style conversion functions as SQLite scalar functions, plus the text helpers
 * they share. registrarFuncoes ties a table of functions to a connection and hands SQLite the
 * session state as user data; a running function gets it back through estadoDe to choose the
 * decimal character and date format. Dates travel as yyyy-MM-dd text, so a date is recognised by
 * its shape, not by a column type. Problems with arguments are reported as SQLite errors carrying
 * ORA codes.
 */
#include "erp/sqlite/FuncoesOracle.h"

#include "erp/sqlite/EstadoSessao.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pe::erp {

namespace {

bool numerico(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Equality as decode needs it: two nulls are equal, a null never equals a value, and two numbers
// compare by value, so 1 equals 1.0. Any other pair is compared byte by byte as text, which lets
// the integer 1 match the text '1'.
bool iguais(sqlite3_value* a, sqlite3_value* b) {
    const bool nuloA = sqlite3_value_type(a) == SQLITE_NULL;
    const bool nuloB = sqlite3_value_type(b) == SQLITE_NULL;
    if (nuloA || nuloB)
        return nuloA && nuloB;
    if (numerico(a) && numerico(b))
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    const int tamanho = sqlite3_value_bytes(a);
    const auto* textoA = sqlite3_value_text(a);
    const int tamanhoB = sqlite3_value_bytes(b);
    const auto* textoB = sqlite3_value_text(b);
    return tamanho == tamanhoB && std::equal(textoA, textoA + tamanho, textoB);
}

void nvl(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_value(c, sqlite3_value_type(a[0]) == SQLITE_NULL ? a[1] : a[0]);
}

// decode(expr, search, result [, search, result] ... [, default]); a null matches a null.
void decode(sqlite3_context* c, int n, sqlite3_value** a) {
    if (n < 3) {
        sqlite3_result_error(c, "ORA-00938: argumentos insuficientes para a função DECODE", -1);
        return;
    }
    // Steps over search/result pairs; an argument left without a partner is the default. With n =
    // 4 the only pair is a[1], a[2], the loop ends at i = 3 and a[3] is the default. With n = 5 it
    // ends at i = 5, so no default exists and the result is null.
    int i = 1;
    for (; i + 1 < n; i += 2) {
        if (iguais(a[0], a[i])) {
            sqlite3_result_value(c, a[i + 1]);
            return;
        }
    }
    if (i < n)
        sqlite3_result_value(c, a[i]);
    else
        sqlite3_result_null(c);
}

// trunc(date) drops the time of day; trunc(number) drops the fraction.
void trunc(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    if (numerico(a[0])) {
        const double t = std::trunc(sqlite3_value_double(a[0]));
        // Below 9.0e15 a whole double is exact and fits 64 bits, so it can be returned as an
        // integer; larger values stay floating point to keep the cast defined. Truncation goes
        // toward zero: -2.7 gives -2.
        if (std::fabs(t) < 9.0e15)
            sqlite3_result_int64(c, static_cast<sqlite3_int64>(t));
        else
            sqlite3_result_double(c, t);
        return;
    }
    const QDate data = lerData(a[0]);
    if (!data.isValid()) {
        sqlite3_result_error(c, "ORA-01858: valor não é uma data válida para TRUNC", -1);
        return;
    }
    resultadoTexto(c, data.toString(QStringLiteral("yyyy-MM-dd")));
}

// to_char(value): the default text of a number or a date; other text is returned as it is.
void toChar(sqlite3_context* c, int, sqlite3_value** a) {
    // Numbers and nulls are answered here; what remains is treated as a date if it has the stored
    // shape. '2024-03-05' becomes 05/03/2024 with the language settings made and 05-MAR-24 without
    // them.
    if (responderNuloOuNumero(c, a[0]))
        return;
    const QDate data = lerData(a[0]);
    if (data.isValid())
        resultadoTexto(c, textoDataPadrao(data, estadoDe(c).nls));
    else
        sqlite3_result_value(c, a[0]);
}

// Trimming means that text made only of spaces counts as empty for to_number and to_date, and so
// becomes null there.
QString textoDe(sqlite3_value* valor) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(valor)),
                             sqlite3_value_bytes(valor))
        .trimmed();
}

// to_number(text): the text as a number under the session's decimal character; an empty text
// is null (Oracle's empty text), anything but digits with one decimal character an error.
void toNumber(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || numerico(a[0])) {
        sqlite3_result_value(c, a[0]);
        return;
    }
    QString texto = textoDe(a[0]);
    if (texto.isEmpty()) {
        sqlite3_result_null(c);
        return;
    }
    // The pattern must match the whole text and allows no group separators: with a decimal comma
    // '1234,5' passes, while '1.234,5' and '1234.5' are errors.
    const QChar decimal = decimalDaSessao(c);
    static const QRegularExpression virgula(QStringLiteral("\\A[+-]?(\\d+(,\\d*)?|,\\d+)\\z"));
    static const QRegularExpression ponto(QStringLiteral("\\A[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\z"));
    if (!(decimal == QLatin1Char(',') ? virgula : ponto).match(texto).hasMatch()) {
        sqlite3_result_error(c, "ORA-01722: número inválido", -1);
        return;
    }
    // Qt's conversions expect a point. Whole numbers that fit 64 bits are returned as integers; a
    // fraction, or more digits than that, falls through to a double.
    texto.replace(decimal, QLatin1Char('.'));
    bool inteiro = false;
    const qlonglong n = texto.toLongLong(&inteiro);
    if (inteiro)
        sqlite3_result_int64(c, n);
    else
        sqlite3_result_double(c, texto.toDouble());
}

// to_date(text): the text as a date under the session's date format (DD/MM/YYYY, or DD-MON-YY
// before the language settings), stored as the stand-in keeps dates; an empty text is null.
void toDate(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    const QString texto = textoDe(a[0]);
    if (texto.isEmpty()) {
        sqlite3_result_null(c);
        return;
    }
    QDate data;
    if (estadoDe(c).nls) {
        data = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    } else {
        // An unknown month name gives indexOf -1, hence month 0 and an invalid date, which the
        // check below reports. Two-digit years land in 2000 to 2099: '05-MAR-24' is 2024-03-05.
        static const QStringList meses = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        static const QRegularExpression padrao(
            QStringLiteral("\\A(\\d{1,2})-([A-Za-z]{3})-(\\d{2})\\z"));
        const auto m = padrao.match(texto);
        if (m.hasMatch())
            data = QDate(2000 + m.captured(3).toInt(),
                         static_cast<int>(meses.indexOf(m.captured(2).toUpper())) + 1,
                         m.captured(1).toInt());
    }
    if (!data.isValid()) {
        sqlite3_result_error(c, "ORA-01858: valor não é uma data válida", -1);
        return;
    }
    resultadoTexto(c, data.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

// to_char(number, mask): the number under one of Oracle's masks of 9, 0, G and D.
void toCharMascara(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    if (!numerico(a[0])) {
        sqlite3_result_error(c, "ORA-01722: número inválido", -1);
        return;
    }
    const QString mascara = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(a[1])), sqlite3_value_bytes(a[1]));
    const QChar decimal = decimalDaSessao(c);
    // The group separator is whichever of comma and point the decimal character is not, so the two
    // can't collide.
    const QChar grupo = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    resultadoTexto(c, textoNumeroMascara(sqlite3_value_double(a[0]), mascara, decimal, grupo));
}

// The flag marks functions whose result depends on their arguments alone. Those that read the
// session must keep it false, or SQLite could reuse a result from before the language settings
// changed. The two to_char entries coexist because SQLite tells overloads apart by argument count;
// -1 accepts any count, which is why decode checks its own.
const std::vector<FuncaoSqlite>& funcoesOracle() {
    static const std::vector<FuncaoSqlite> funcoes = {
        {"nvl", 2, nvl, true},
        {"decode", -1, decode, true},
        {"trunc", 1, trunc, true},
        {"to_char", 1, toChar, false},
        {"to_char", 2, toCharMascara, false},
        {"to_number", 1, toNumber, false},
        {"to_date", 1, toDate, false},
    };
    return funcoes;
}

// SQLite keeps the `estado` pointer without owning it (no destructor is given), so the state must
// outlive the functions' use on this connection. Later changes to it are seen by the next call,
// with no new registration.
void registrarFuncoes(sqlite3* banco, const std::vector<FuncaoSqlite>& funcoes,
                      EstadoSessao* estado) {
    for (const FuncaoSqlite& f : funcoes) {
        const int opcoes = SQLITE_UTF8 | (f.deterministica ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(banco, f.nome, f.argumentos, opcoes, estado, f.funcao, nullptr,
                                   nullptr, nullptr);
    }
}

// Valid only inside a function registered with a non-null state, since the pointer is dereferenced
// unchecked.
const EstadoSessao& estadoDe(sqlite3_context* contexto) {
    return *static_cast<const EstadoSessao*>(sqlite3_user_data(contexto));
}

QChar decimalDaSessao(sqlite3_context* contexto) {
    return estadoDe(contexto).nls ? QLatin1Char(',') : QLatin1Char('.');
}

QString textoNumeroPadrao(double valor, QChar decimal) {
    // Zero and non-finite values must leave before the logarithm, whose result could not be
    // converted to an int.
    if (valor == 0 || !std::isfinite(valor))
        return QStringLiteral("0");
    // A double carries 15 significant decimal digits; more would print binary noise.
    const int inteiros = static_cast<int>(std::floor(std::log10(std::fabs(valor)))) + 1;
    // 1234.5 has 4 integer digits, so 11 decimals are printed and the zeros trimmed again; 0.25
    // counts 0 integer digits, gets 15 decimals and ends as ".25".
    const int casas = std::clamp(15 - inteiros, 0, 15);
    QString texto = QLocale::c().toString(valor, 'f', casas);
    texto.remove(QLatin1Char(','));
    // Zeros are trimmed only behind a point; otherwise 15-digit or longer whole numbers ending in
    // 0 would lose real digits.
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    if (texto == QLatin1String("-0") || texto.isEmpty())
        return QStringLiteral("0");
    if (texto.startsWith(QLatin1String("0.")))
        texto.remove(0, 1);
    else if (texto.startsWith(QLatin1String("-0.")))
        texto.remove(1, 1);
    // Done last, because the steps above look for a point.
    texto.replace(QLatin1Char('.'), decimal);
    return texto;
}

// Integers skip the double, which would lose digits beyond 2^53.
QString textoNumeroPadrao(sqlite3_value* valor, QChar decimal) {
    if (sqlite3_value_type(valor) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(valor));
    return textoNumeroPadrao(sqlite3_value_double(valor), decimal);
}

// `data` must be valid: an invalid date has month 0 and would index before the month table. The
// names are fixed here so that no system locale can alter them.
QString textoDataPadrao(const QDate& data, bool nls) {
    if (nls)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    static const char* const meses[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return data.toString(QStringLiteral("dd-")) + QLatin1String(meses[data.month() - 1]) +
           data.toString(QStringLiteral("-yy"));
}

// Accepts yyyy-MM-dd alone or followed by a space or 'T'; what comes after that separator is
// ignored. Anything else, including non-text values, yields an invalid date, which callers must
// test for.
QDate lerData(sqlite3_value* valor) {
    if (sqlite3_value_type(valor) != SQLITE_TEXT)
        return {};
    const QString texto = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(valor)), sqlite3_value_bytes(valor));
    if (texto.size() < 10 ||
        (texto.size() > 10 && texto.at(10) != QLatin1Char(' ') && texto.at(10) != QLatin1Char('T')))
        return {};
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

// True means the result is already set and the caller must return at once; false leaves the value
// to the caller with no result set.
bool responderNuloOuNumero(sqlite3_context* contexto, sqlite3_value* valor) {
    switch (sqlite3_value_type(valor)) {
    case SQLITE_NULL:
        sqlite3_result_null(contexto);
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        resultadoTexto(contexto, textoNumeroPadrao(valor, decimalDaSessao(contexto)));
        return true;
    default:
        return false;
    }
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, needed because `utf8` dies on return.
void resultadoTexto(sqlite3_context* contexto, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_result_text(contexto, utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
}

// Rounds to the mask's decimals, then fills the integer part from right to left. With a decimal
// comma, 1234.5 under 9G999D00 gives digits 1234.50, body "1.234,50" and, with the sign position,
// " 1.234,50".
QString textoNumeroMascara(double valor, const QString& mascara, QChar decimal, QChar grupo) {
    QString formato = mascara.toUpper();
    const bool fm = formato.startsWith(QLatin1String("FM"));
    if (fm)
        formato.remove(0, 2);
    const qsizetype posicaoD = formato.indexOf(QLatin1Char('D'));
    const QString inteira = posicaoD < 0 ? formato : formato.left(posicaoD);
    const QString fracao = posicaoD < 0 ? QString() : formato.mid(posicaoD + 1);
    const QString digitos = QLocale::c().toString(std::fabs(valor), 'f', int(fracao.size()));
    QString parteInteira = digitos.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char(','));
    const QString parteFracao = digitos.section(QLatin1Char('.'), 1, 1);
    // The sign is judged after rounding, so -0.001 with two decimals prints no minus.
    const bool negativo =
        valor < 0 && digitos.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // A lone zero is dropped so that the mask decides whether it shows: 0.5 prints "0,50" under
    // 0D99 but ",50" under 9D99, blanks aside.
    if (parteInteira == QLatin1String("0"))
        parteInteira.clear();
    const qsizetype posicoes = inteira.count(QLatin1Char('9')) + inteira.count(QLatin1Char('0'));
    // Rounding can cause this too: 9.99 under 9D9 becomes 10.0, two digits for one position, and
    // prints "####".
    if (parteInteira.size() > posicoes)
        return QString(formato.size() + 1, QLatin1Char('#'));
    // A 0 in the mask prints every digit position from there to the decimal character.
    const qsizetype primeiroZero = inteira.indexOf(QLatin1Char('0'));
    QString corpo;
    qsizetype d = parteInteira.size() - 1;
    for (qsizetype i = inteira.size() - 1; i >= 0; --i) {
        const QChar c = inteira.at(i);
        const bool zeroForcado = primeiroZero >= 0 && i >= primeiroZero;
        if (c == QLatin1Char('G')) {
            // A separator appears only with a digit or forced zero to its left. 42 under 9G999
            // leaves a blank in its place, or nothing in fill mode.
            if (d >= 0 || (primeiroZero >= 0 && primeiroZero < i))
                corpo.prepend(grupo);
            else if (!fm)
                corpo.prepend(QLatin1Char(' '));
        } else if (d >= 0) {
            corpo.prepend(parteInteira.at(d--));
        } else if (zeroForcado) {
            corpo.prepend(QLatin1Char('0'));
        } else if (!fm) {
            corpo.prepend(QLatin1Char(' '));
        }
    }
    if (posicaoD >= 0) {
        qsizetype manter = parteFracao.size();
        if (fm) {
            // Fill mode drops trailing zeros that stand under a 9, up to the mask's last 0.
            const qsizetype ultimoZero = fracao.lastIndexOf(QLatin1Char('0'));
            // 1.5 under FM9D099 has decimals 500 and its last 0 in first place, so it stops at
            // "1,5". Under FM9D99 the value 2 keeps no decimals, but the decimal character stays.
            while (manter > ultimoZero + 1 && parteFracao.at(manter - 1) == QLatin1Char('0'))
                --manter;
        }
        corpo += decimal + parteFracao.left(manter);
    } else if (corpo.trimmed().isEmpty()) {
        // A zero with no 0 in the mask still prints one digit.
        if (corpo.isEmpty())
            corpo = QStringLiteral("0");
        else
            corpo[corpo.size() - 1] = QLatin1Char('0');
    }
    const QChar sinal = negativo ? QLatin1Char('-') : QLatin1Char(' ');
    if (fm)
        return negativo ? sinal + corpo : corpo;
    const qsizetype primeiro = corpo.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
    // The sign sits right against the first printed character, after the padding, and a blank
    // takes its place for non-negative values, so width is the mask's length plus one.
    corpo.insert(primeiro < 0 ? corpo.size() : primeiro, sinal);
    return corpo;
}

} // namespace pe::erp
