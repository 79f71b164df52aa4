#pragma once
// The server objects of the SQLite stand-in, as SQL functions of each connection:
//   set_role_norva_user(senha)   enables the application role when the password matches (1);
//                                a wrong password answers 0
//   set_nls_parameters()         the session's language settings
//   set_empresa(codigo), get_empresa()   the session's current company
//   permissao_empresa(codigo)    1 when the session user may work with the company, else 0
//   formata_cod_rastreabilidade(empresa, sif, data)   see textoCodigoRastreabilidade
//   sysdate()                    the host clock plus the offset stored in table relogio
//   usuario()                    the session user, upper case
// and the connection's authorizer, which refuses the ERP tables until the role is enabled.

#include "erp/sqlite/FuncoesOracle.h"

namespace pe::erp {

const std::vector<FuncaoSqlite>& funcoesServidor();

// SIF in four digits, company in three, slaughter day as DDMMYY, joined by "-":
// SIF 1234, company 12, 13 December 2026 give "1234-012-131226".
QString textoCodigoRastreabilidade(double empresa, double sif, const QDate& data);

int autorizar(void* estado, int acao, const char* a1, const char* a2, const char* banco,
              const char* gatilho);

} // namespace pe::erp
