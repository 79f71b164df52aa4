#pragma once
// The PostgreSQL stand-in's names that SQLite lacks, so that one statement text serves both:
//   concat(a, b, ...)          the texts of its arguments joined, nulls skipped
//   to_char_mascara(n, mask)   to_char(n, mask) (the PostgreSQL stand-in's name for Oracle's
//                              masks, since its own to_char reads G and D from the server locale)
//   sem_acento(t)              t without its accents (the module's own function there)
//   COLLATE "C"                byte order of the UTF-8 text, as PostgreSQL's "C" collation
// The NULLS LAST of an ORDER BY both already accept.

#include "erp/sqlite/FuncoesOracle.h"

namespace pe::erp {

const std::vector<FuncaoSqlite>& funcoesPostgres();

void registrarColacaoC(sqlite3* banco);

} // namespace pe::erp
