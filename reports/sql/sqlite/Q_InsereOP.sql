DELETE FROM norva.clausula_in WHERE chave = 1;
INSERT INTO norva.clausula_in (chave, numero)
SELECT DISTINCT 1, t.id_tabela_pcp
  FROM norva_ven.ordem_venda ov,
       norva_pec.destino_abate d,
       norva_ven.pedido p,
       norva_ven.item_pedido ip,
       norva_ven.item_pedido_lote ipl,
       norva_pcp.lote_entrada l,
       norva_pcp.tabela_pcp t
 WHERE d.id_destino_abate = ov.id_destino_abate
   AND ov.id_ordem_venda = ip.id_ordem_venda
   AND p.sequencial_pedido = ip.sequencial_pedido
   AND ip.sequencial_item_pedido = ipl.sequencial_item_pedido
   AND l.id_item_pedido_lote = ipl.id_item_pedido_lote
   AND l.id_tabela_pcp = t.id_tabela_pcp
   AND p.codigo_empresa = :codigo_empresa
   AND p.data_faturamento = :data
   AND p.sequencial_pedido = :sequencial_pedido
   AND ov.id_destino_abate = :id_destino_abate
   AND ip.sequencial_produto = :sequencial_produto;
