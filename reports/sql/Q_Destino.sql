SELECT /*PRG# 8469*/ d.id_destino_abate,
       concat(d.descricao, '  (', to_char(d.id_destino_abate), ')') AS descricao
  FROM norva_pec.destino_abate d
 WHERE d.tipo_destino = 'D'
 ORDER BY d.descricao COLLATE "C" NULLS LAST
