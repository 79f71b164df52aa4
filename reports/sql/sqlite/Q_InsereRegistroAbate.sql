DELETE FROM norva.clausula_in WHERE chave = 2;
INSERT INTO norva.clausula_in (chave, numero)
SELECT 2, la.id_lote_abate
  FROM norva.clausula_in c
       CROSS JOIN norva_pcp.ordem_producao o ON o.id_tabela_pcp = c.numero
       CROSS JOIN norva_pec.pesagem_desossa p ON o.id_ordem_producao = p.id_ordem_producao
       CROSS JOIN norva_pcp.lote_entrada l ON p.id_lote_entrada = l.id_lote_entrada
       CROSS JOIN norva_pcp.quarteio q ON q.id_lote_entrada = l.id_lote_entrada
       CROSS JOIN norva_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
       CROSS JOIN norva_pec.lote_abate la ON la.id_lote_abate = r.id_lote_abate
 WHERE c.chave = 1
 GROUP BY la.id_lote_abate
UNION
SELECT 2, la.id_lote_abate
  FROM norva.clausula_in c
       CROSS JOIN norva_pcp.tabela_pcp t ON t.id_tabela_pcp = c.numero
       CROSS JOIN norva_pcp.linha_producao lp ON t.id_linha_producao = lp.id_linha_producao
       CROSS JOIN norva_pec.lote_abate la ON la.data = t.data_programacao
       CROSS JOIN norva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
 WHERE c.chave = 1
   AND lp.tipo_processo = 'M'
   AND oc.codigo_empresa = lp.codigo_empresa;
INSERT /*Insere Lotes não utilizados no carregamento*/ INTO norva.clausula_in (chave, numero)
SELECT DISTINCT 2, la.id_lote_abate
  FROM norva.clausula_in c
       CROSS JOIN norva_pec.lote_abate lu ON lu.id_lote_abate = c.numero
       CROSS JOIN norva_pec.ordem_compra_gado ou ON ou.id_ordem_compra_gado = lu.id_ordem_compra_gado
       CROSS JOIN norva_pec.lote_abate la ON la.data = lu.data AND la.id_destino_abate = lu.id_destino_abate
       CROSS JOIN norva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = la.id_ordem_compra_gado
 WHERE c.chave = 2
   AND o.codigo_empresa = ou.codigo_empresa
   AND NOT EXISTS (SELECT 1 FROM norva.clausula_in ja
                    WHERE ja.chave = 2 AND ja.numero = la.id_lote_abate);
