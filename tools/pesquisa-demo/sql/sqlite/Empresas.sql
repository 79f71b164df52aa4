SELECT 0 AS "SEL",
       empresa.codigo_empresa AS "CODIGO_EMPRESA",
       empresa.razao_social AS "RAZAO_SOCIAL",
       empresa.cidade AS "CIDADE",
       empresa.uf AS "UF",
       CASE WHEN permissao_empresa(empresa.codigo_empresa) = 1 THEN 1 ELSE 0 END AS "ATIVO"
  FROM norva_fis.empresa
 ORDER BY empresa.codigo_empresa
