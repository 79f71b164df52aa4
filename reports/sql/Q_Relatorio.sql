SELECT v.sequencial_produto AS agrupamento,
       v.*,
       usuario() AS usuario
  FROM (SELECT emp.razao_social AS estabelecimento,
               concat(emp.endereco, ', Nº', emp.numero, ' - ', emp.bairro, ' - CEP: ', emp.cep,
                      ' - ', emp.cidade, '-', emp.uf) AS localizacao,
               emp.sif,
               p.data_faturamento AS data_embarque,
               p.sequencial_romaneio,
               p.sequencial_pedido,
               ipl.sequencial_produto,
               concat(pr.codigo_produto, ' - ', pr.descricao) AS descricao_produto,
               to_char(sum(count(1)) OVER (PARTITION BY ipl.sequencial_produto)) || ' Caixas'
                   AS quantidade_caixa_total
          FROM norva_ven.ordem_venda ov,
               norva_pec.destino_abate d,
               norva_ven.pedido p,
               norva_ven.item_pedido ip,
               norva_ven.item_pedido_lote ipl,
               norva_pcp.lote_entrada l,
               norva_pcp.tabela_pcp t,
               norva_ven.produto pr,
               norva_fis.empresa emp
         WHERE p.codigo_empresa = emp.codigo_empresa
           AND pr.sequencial_produto = ipl.sequencial_produto
           AND d.id_destino_abate = ov.id_destino_abate
           AND ov.id_ordem_venda = ip.id_ordem_venda
           AND p.sequencial_pedido = ip.sequencial_pedido
           AND ip.sequencial_item_pedido = ipl.sequencial_item_pedido
           AND l.id_item_pedido_lote = ipl.id_item_pedido_lote
           AND l.id_tabela_pcp = t.id_tabela_pcp
           AND p.codigo_empresa = CAST(:codigo_empresa AS numeric)
           AND p.data_faturamento = :data
           AND p.sequencial_pedido = decode(CAST(:sequencial_pedido AS numeric), 0, p.sequencial_pedido,
                                                CAST(:sequencial_pedido AS numeric))
           AND ov.id_destino_abate = decode(CAST(:id_destino_abate AS numeric), 0, ov.id_destino_abate,
                                               CAST(:id_destino_abate AS numeric))
         GROUP BY p.sequencial_pedido, pr.codigo_produto, pr.descricao, pr.especie_volume,
                  ipl.sequencial_produto, d.descricao, emp.razao_social, emp.cidade, emp.uf,
                  emp.sif, emp.endereco, emp.numero, emp.bairro, emp.cep, p.data_faturamento,
                  p.sequencial_romaneio) v
 ORDER BY v.descricao_produto COLLATE "C" NULLS LAST, v.sequencial_pedido NULLS LAST,
          v.sequencial_produto NULLS LAST
