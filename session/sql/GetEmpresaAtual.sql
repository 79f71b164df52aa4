select Get_Empresa() EMPRESA from dual
