DELETE FROM norva.clausula_in WHERE chave = 2;
INSERT INTO norva.clausula_in (chave, numero)
SELECT 2, la.id_lote_abate
  FROM norva_pcp.ordem_producao o,
       norva_pec.pesagem_desossa p,
       norva_pcp.lote_entrada l,
       norva_pcp.quarteio q,
       norva_pec.registro_abate r,
       norva_pec.lote_abate la
 WHERE o.id_ordem_producao = p.id_ordem_producao
   AND p.id_lote_entrada = l.id_lote_entrada
   AND q.id_lote_entrada = l.id_lote_entrada
   AND r.id_registro_abate = q.id_registro_abate
   AND la.id_lote_abate = r.id_lote_abate
   AND o.id_tabela_pcp IN (SELECT c.numero FROM norva.clausula_in c WHERE c.chave = 1)
 GROUP BY la.id_lote_abate
UNION
SELECT 2, la.id_lote_abate
  FROM norva_pcp.tabela_pcp t,
       norva_pcp.linha_producao lp,
       norva_pec.lote_abate la,
       norva_pec.ordem_compra_gado oc
 WHERE oc.id_ordem_compra_gado = la.id_ordem_compra_gado
   AND oc.codigo_empresa = lp.codigo_empresa
   AND la.data = t.data_programacao
   AND t.id_linha_producao = lp.id_linha_producao
   AND lp.tipo_processo = 'M'
   AND t.id_tabela_pcp IN (SELECT c.numero FROM norva.clausula_in c WHERE c.chave = 1);
INSERT /*Insere Lotes não utilizados no carregamento*/ INTO norva.clausula_in (chave, numero)
SELECT DISTINCT 2, la.id_lote_abate
  FROM norva_pec.lote_abate la,
       norva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = la.id_ordem_compra_gado
   AND NOT EXISTS (SELECT 1 FROM norva.clausula_in c
                    WHERE c.chave = 2 AND c.numero = la.id_lote_abate)
   AND EXISTS (SELECT 1
                 FROM norva.clausula_in c,
                      norva_pec.lote_abate lu,
                      norva_pec.ordem_compra_gado ou
                WHERE c.chave = 2
                  AND lu.id_lote_abate = c.numero
                  AND ou.id_ordem_compra_gado = lu.id_ordem_compra_gado
                  AND ou.codigo_empresa = o.codigo_empresa
                  AND lu.data = la.data
                  AND lu.id_destino_abate = la.id_destino_abate);
