#pragma once
// Oracle's functions as the SQLite statements use them, under the session's language settings.
// Each entry of the table becomes an SQL function on every stand-in connection; a function
// with several argument counts has one entry per count.

#include <QDate>
#include <QString>

#include <sqlite3.h>

#include <vector>

namespace pe::erp {

struct EstadoSessao;

struct FuncaoSqlite {
    const char* nome;
    int argumentos; // -1: any number
    void (*funcao)(sqlite3_context*, int, sqlite3_value**);
    bool deterministica;
};

const std::vector<FuncaoSqlite>& funcoesOracle();

// Registers `funcoes` on `banco`, each reaching `estado` through sqlite3_user_data.
void registrarFuncoes(sqlite3* banco, const std::vector<FuncaoSqlite>& funcoes,
                      EstadoSessao* estado);

// The session of the function being run.
const EstadoSessao& estadoDe(sqlite3_context* contexto);

// Oracle's default number text: no group separators, no trailing zeros, no leading zero before
// the decimal character ("," after the language settings, "." before).
QString textoNumeroPadrao(double valor, QChar decimal);
QString textoNumeroPadrao(sqlite3_value* valor, QChar decimal);
// Oracle's number format masks of 9, 0, G and D with an optional FM prefix: "09" gives " 07"
// and "###" for 100; "FM999G999G999G990D990" gives "1.234,500" under "," and ".".
QString textoNumeroMascara(double valor, const QString& mascara, QChar decimal, QChar grupo);
// Oracle's default date text: DD/MM/YYYY after the language settings, DD-MON-YY before.
QString textoDataPadrao(const QDate& data, bool nls);
// A stored date ("YYYY-MM-DD", optionally followed by a time); invalid for anything else.
QDate lerData(sqlite3_value* valor);
QChar decimalDaSessao(sqlite3_context* contexto);

void resultadoTexto(sqlite3_context* contexto, const QString& texto);
// to_char(number, mask): the number under one of Oracle's masks (see textoNumeroMascara).
void toCharMascara(sqlite3_context* contexto, int argumentos, sqlite3_value** valores);
// Answers a null with null and a number with its default text, as the server's text functions
// do; false (nothing answered) for any other value.
bool responderNuloOuNumero(sqlite3_context* contexto, sqlite3_value* valor);

} // namespace pe::erp
