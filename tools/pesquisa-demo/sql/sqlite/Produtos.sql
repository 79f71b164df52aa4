SELECT produto.sequencial_produto AS "SEQUENCIAL_PRODUTO",
       produto.codigo_produto AS "CODIGO_PRODUTO",
       produto.descricao AS "DESCRICAO",
       produto.especie_volume AS "ESPECIE_VOLUME"
  FROM norva_ven.produto
