SELECT /*PRG# 8469*/ empresa.codigo_empresa,
       concat('( ', to_char_mascara(empresa.codigo_empresa, 'FM9999999909'), ') ',
              empresa.razao_social) AS razao_social
  FROM norva_fis.empresa
 WHERE permissao_empresa(empresa.codigo_empresa) = 1
 ORDER BY empresa.razao_social COLLATE "C" NULLS LAST
