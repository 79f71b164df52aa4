#pragma once
// Creating a stand-in ERP database: the schema with its server objects, login users, company
// permissions and the server clock offset. Every function takes the schema owner's connection
// (abrirAdmin) and throws pe::Erro with the server's message.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace pe::erp {

// The owner's connection to `servidor` (a SERVER NAME). A SQLite file is created when
// `criarArquivo` is true and refused when missing otherwise; a PostgreSQL URI logs in with
// its own user (a password comes from PGPASSWORD or ~/.pgpass, never the command line).
QSqlDatabase abrirAdmin(const QString& servidor, const QString& nomeQt, bool criarArquivo);

// Creates every table and server object in the empty database of `banco`; `senhaPapel`
// becomes the password of the application role NORVA_USER.
void criarEsquema(QSqlDatabase banco, const QString& senhaPapel);

// The statements that only a superuser may still run in the database of `banco` after
// criarEsquema by another administrator, each without its semicolon; none on SQLite.
QStringList comandosDeSuperusuarioPendentes(QSqlDatabase banco);

// A login user of the module with the right to enable the role.
void criarUsuario(QSqlDatabase banco, const QString& nome, const QString& senha);

// Lets `usuario` work with company `codigoEmpresa` (PERMISSAO_EMPRESA answers 1).
void concederEmpresa(QSqlDatabase banco, const QString& usuario, double codigoEmpresa);

// Moves the server clock (SYSDATE) by `segundos` from the host clock.
void definirDeslocamentoRelogio(QSqlDatabase banco, qint64 segundos);

} // namespace pe::erp
