/*
 * Builds the table holding SQLite's upper and lower, ready for registration on a connection. Both
 * entries are one template instantiated with a different code point converter. A null or a number
 * is answered by the shared helper before any case conversion starts.
 */
#include "erp/sqlite/FuncoesCaixa.h"

#include <algorithm>
#include <string>

namespace pe::erp {

namespace {

template <char32_t (*converter)(char32_t)>
void converterCaixa(sqlite3_context* c, int, sqlite3_value** a) {
    if (responderNuloOuNumero(c, a[0]))
        return;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    const int tamanho = sqlite3_value_bytes(a[0]);
    // Plain ASCII, by far the common case, is converted byte by byte.
    if (std::all_of(bytes, bytes + tamanho, [](char b) { return (b & 0x80) == 0; })) {
        std::string ascii(bytes, static_cast<std::size_t>(tamanho));
        for (char& b : ascii)
            b = static_cast<char>(converter(static_cast<char32_t>(b)));
        sqlite3_result_text(c, ascii.data(), tamanho, SQLITE_TRANSIENT);
        return;
    }
    // Text beyond ASCII is walked by code point, not by QChar, so a letter above U+FFFF reaches
    // the converter whole and is written back as a surrogate pair.
    const QString texto = QString::fromUtf8(bytes, tamanho);
    QString resultado;
    resultado.reserve(texto.size());
    for (const char32_t ponto : texto.toUcs4()) {
        const char32_t convertido = converter(ponto);
        if (QChar::requiresSurrogates(convertido)) {
            resultado.append(QChar(QChar::highSurrogate(convertido)));
            resultado.append(QChar(QChar::lowSurrogate(convertido)));
        } else {
            resultado.append(QChar(static_cast<char16_t>(convertido)));
        }
    }
    resultadoTexto(c, resultado);
}

char32_t maiuscula(char32_t c) {
    return QChar::toUpper(c);
}
char32_t minuscula(char32_t c) {
    return QChar::toLower(c);
}

} // namespace

// Neither entry is marked deterministic, because a number's text depends on the session's decimal
// character.
const std::vector<FuncaoSqlite>& funcoesCaixa() {
    static const std::vector<FuncaoSqlite> funcoes = {
        {"upper", 1, converterCaixa<maiuscula>, false},
        {"lower", 1, converterCaixa<minuscula>, false},
    };
    return funcoes;
}

} // namespace pe::erp
