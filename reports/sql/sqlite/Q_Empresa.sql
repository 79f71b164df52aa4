SELECT /*PRG# 8469*/ empresa.codigo_empresa,
       '( ' || nvl(to_char(empresa.codigo_empresa, 'FM9999999909'), '') || ') '
           || nvl(empresa.razao_social, '') AS razao_social
  FROM norva_fis.empresa
 WHERE permissao_empresa(empresa.codigo_empresa) = 1
 ORDER BY empresa.razao_social NULLS LAST
