SELECT DISTINCT p.codigo_empresa, p.data_faturamento, ov.id_destino_abate
  FROM norva_ven.pedido p
  JOIN norva_fis.empresa emp ON emp.codigo_empresa = p.codigo_empresa
  JOIN norva_ven.item_pedido ip ON ip.sequencial_pedido = p.sequencial_pedido
  JOIN norva_ven.ordem_venda ov ON ov.id_ordem_venda = ip.id_ordem_venda
  JOIN norva_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
 WHERE p.data_faturamento BETWEEN :de AND :ate
   AND d.tipo_destino = 'D'
   AND permissao_empresa(p.codigo_empresa) = 1
   AND EXISTS (SELECT 1
                 FROM norva_ven.item_pedido_lote ipl
                 JOIN norva_ven.produto pr ON pr.sequencial_produto = ipl.sequencial_produto
                 JOIN norva_pcp.lote_entrada l ON l.id_item_pedido_lote = ipl.id_item_pedido_lote
                 JOIN norva_pcp.tabela_pcp t ON t.id_tabela_pcp = l.id_tabela_pcp
                WHERE ipl.sequencial_item_pedido = ip.sequencial_item_pedido)
 ORDER BY p.codigo_empresa, p.data_faturamento, ov.id_destino_abate
