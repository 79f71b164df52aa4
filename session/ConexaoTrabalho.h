#pragma once
// The worker connection and offline point-of-sale mode, kept in one place because the data
// module offers both to its callers while nothing in this module opens the one or sets the other.

namespace pe {

class Conexao;
class ParametrosConexao;

// The worker's parameters at creation: placeholders and the options of the ERP's own Oracle
// driver. Only a caller's driver would read the options; a normal opening replaces them all.
void iniciarConexaoTrabalho(Conexao& worker);

// Before each opening. Normal mode: a copy of the session connection's parameters as they stand.
// Offline mode: the worker's own parameters, with the point-of-sale login (user NORVA$PDV, the
// offline password setting) to the session's database and company. "EnableBCD" = "False" in both.
// Throws pe::Erro, naming the setting, when offline and the password setting is missing.
void prepararConexaoTrabalho(Conexao& worker, const ParametrosConexao& sessao, bool offline);

} // namespace pe
