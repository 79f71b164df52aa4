#pragma once
// upper() and lower() as the ERP's server has them. SQLite's own convert only ASCII letters;
// these convert every letter, accented ones included, one code point at a time (as the
// server does: "ß" stays one letter), and turn a number into its default text first.

#include "erp/sqlite/FuncoesOracle.h"

namespace pe::erp {

const std::vector<FuncaoSqlite>& funcoesCaixa();

} // namespace pe::erp
