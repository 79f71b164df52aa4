#pragma once
// Hands a login text over to a connection: database, user name, password and the company to
// select after every opening.

#include <QString>

namespace pe {

class Conexao;
class TextoLogin;

// Sets "Database", "User_Name" and "Password" in this order, then "DEFAULT COMPANY", which an
// empty value removes. Does not open the connection.
void aplicarLogin(const TextoLogin& login, Conexao& conexao);

// Reads the login text of the file `arquivoLogin`, hands it over and opens the connection.
// Throws pe::Erro when the file cannot be read (see lerArquivoLogin), or the opening's error.
void abrirComArquivoLogin(Conexao& conexao, const QString& arquivoLogin);

} // namespace pe
