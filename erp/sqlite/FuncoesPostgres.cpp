/*
 * Supplies the SQL functions and the collation that statements using PostgreSQL names need under
 * SQLite. The functions go out as a table to be registered on a connection, while the collation
 * has its own call. Nulls and numbers get the answers shared with Oracle's functions.
 */
#include "erp/sqlite/FuncoesPostgres.h"

#include "base/SemAcento.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pe::erp {

namespace {

// Each argument as SQLite's || would write it (an integer 12 reads "12").
void concat(sqlite3_context* c, int n, sqlite3_value** a) {
    std::string texto;
    for (int i = 0; i < n; ++i) {
        if (sqlite3_value_type(a[i]) == SQLITE_NULL)
            continue;
        // The text is asked for before its length: the first call converts a number to UTF-8, and
        // the byte count is then that of the converted text.
        const auto* parte = reinterpret_cast<const char*>(sqlite3_value_text(a[i]));
        texto.append(parte, static_cast<size_t>(sqlite3_value_bytes(a[i])));
    }
    sqlite3_result_text(c, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
}

// The module's accent-free text, as the PostgreSQL stand-in's sem_acento (over unaccent) gives it.
void semAcentoSql(sqlite3_context* c, int, sqlite3_value** a) {
    if (responderNuloOuNumero(c, a[0]))
        return;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    resultadoTexto(c, semAcento(QString::fromUtf8(bytes, sqlite3_value_bytes(a[0]))));
}

// The shared length decides first and the sizes break a tie, so "ab" sorts before "abc" (2 - 3 =
// -1).
int compararBytes(void*, int tamanhoA, const void* a, int tamanhoB, const void* b) {
    const int comum = std::min(tamanhoA, tamanhoB);
    const int ordem = comum ? std::memcmp(a, b, static_cast<size_t>(comum)) : 0;
    return ordem ? ordem : tamanhoA - tamanhoB;
}

} // namespace

const std::vector<FuncaoSqlite>& funcoesPostgres() {
    static const std::vector<FuncaoSqlite> funcoes = {
        {"concat", -1, concat, true},
        {"to_char_mascara", 2, toCharMascara, false},
        {"sem_acento", 1, semAcentoSql, false},
    };
    return funcoes;
}

void registrarColacaoC(sqlite3* banco) {
    sqlite3_create_collation_v2(banco, "C", SQLITE_UTF8, nullptr, compararBytes, nullptr);
}

} // namespace pe::erp
