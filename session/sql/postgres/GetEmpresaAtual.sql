select NORVA.Get_Empresa() EMPRESA from dual
