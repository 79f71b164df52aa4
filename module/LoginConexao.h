#pragma once
// Hands a login text over to a connection: database, user name, password and the company to
// select after every opening.

namespace pe {

class Conexao;
class TextoLogin;

// Sets "Database", "User_Name" and "Password" in this order, then "DEFAULT COMPANY", which an
// empty value removes. Does not open the connection.
void aplicarLogin(const TextoLogin& login, Conexao& conexao);

} // namespace pe
