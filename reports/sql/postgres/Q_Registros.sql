SELECT rel.tipo_relatorio,
       rel.descricao_tipo,
       rel.revisao_registro,
       rel.codigo_rastreabilidade,
       rel.data_producao,
       rel.data_embalagem,
       CASE WHEN sum(rel.volumes) = 0 AND rel.tipo_relatorio <> 8 THEN '-'
            ELSE to_char(sum(rel.volumes)) END AS volumes,
       CASE WHEN sum(rel.peso_liquido) = 0 AND rel.tipo_relatorio <> 8 THEN '-'
            ELSE norva.to_char_mascara(sum(rel.peso_liquido), 'FM999G999G999G990D990') END AS peso_liquido,
       CASE WHEN sum(rel.total_pre_habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.total_pre_habilitado)) END AS total_pre_habilitado,
       CASE WHEN sum(rel.habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.habilitado)) END AS habilitado,
       CASE WHEN sum(rel.nao_habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.nao_habilitado)) END AS nao_habilitado,
       'C' AS resultado_conferencia
  FROM (SELECT 1 AS tipo_relatorio,
               'Recimento de Animais - Etapa Curral' AS descricao_tipo,
               r.data_abate - 1 AS revisao_registro,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate)
                   AS codigo_rastreabilidade,
               '-' AS data_producao,
               '-' AS data_embalagem,
               0 AS volumes,
               0 AS peso_liquido,
               sum(1) AS total_pre_habilitado,
               sum(CASE WHEN la.id_destino_abate = r.procedencia_curral THEN 1 ELSE 0 END)
                   AS habilitado,
               sum(CASE WHEN la.id_destino_abate <> r.procedencia_curral THEN 1 ELSE 0 END)
                   AS nao_habilitado
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION
        SELECT 3,
               'Conferência Calha de Sangria',
               r.data_abate,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               sum(1),
               sum(CASE WHEN r.procedencia_curral = r.procedencia_calha THEN 1 ELSE 0 END),
               sum(CASE WHEN r.procedencia_curral = r.procedencia_calha THEN 0 ELSE 1 END)
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c,
               norva_pec.parametros par
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND par.codigo_empresa = emp.codigo_empresa
           AND r.procedencia_curral = la.id_destino_abate
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif, par.utiliza_desclassificacao_banda
        UNION ALL
        SELECT 4,
               'Conferência Abate',
               r.data_abate,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               sum(0.5),
               sum(CASE WHEN r.procedencia_calha = r.procedencia_classfinal THEN 0.5 ELSE 0 END),
               sum(CASE WHEN r.procedencia_calha <> r.procedencia_classfinal THEN 0.5 ELSE 0 END)
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND r.procedencia_calha = la.id_destino_abate
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 4,
               'Conferência Abate',
               r.data_abate,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               sum(0.5),
               sum(CASE WHEN r.procedencia_calha
                             = nvl(r.procedencia_classfinal_b, r.procedencia_classfinal)
                        THEN 0.5 ELSE 0 END),
               sum(CASE WHEN r.procedencia_calha
                             <> nvl(r.procedencia_classfinal_b, r.procedencia_classfinal)
                        THEN 0.5 ELSE 0 END)
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND r.procedencia_calha = la.id_destino_abate
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 5,
               'Maturação Sanitária / Endereçamento e PH',
               r.data_abate + 1,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               sum(0.5),
               sum(CASE WHEN r.procedencia_classfinal = r.procedencia_final THEN 0.5 ELSE 0 END),
               sum(CASE WHEN r.procedencia_classfinal <> r.procedencia_final THEN 0.5 ELSE 0 END)
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND r.procedencia_classfinal = la.id_destino_abate
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 5,
               'Maturação Sanitária / Endereçamento e PH',
               r.data_abate + 1,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               sum(0.5),
               sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal)
                             = nvl(r.procedencia_final_b, r.procedencia_final)
                        THEN 0.5 ELSE 0 END),
               sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal)
                             <> nvl(r.procedencia_final_b, r.procedencia_final)
                        THEN 0.5 ELSE 0 END)
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 6,
               'Disponibilidade Quartos Desossa',
               r.data_abate + 1,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               0,
               sum(0.5),
               0
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c,
               norva_pcp.quarteio q
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND q.id_registro_abate = r.id_registro_abate
           AND q.data_estorno IS NULL
           AND q.tipo_peca IN (SELECT f.referencia_rastreabilidade
                                 FROM norva_pcp.familia f,
                                      norva_pcp.tabela_pcp t,
                                      norva.clausula_in c1
                                WHERE t.id_familia = f.id_familia
                                  AND t.id_tabela_pcp = c1.numero
                                  AND c1.chave = 1)
           AND r.procedencia_classfinal = la.id_destino_abate
           AND r.procedencia_classfinal = r.procedencia_final
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 6,
               'Disponibilidade Quartos Desossa',
               r.data_abate + 1,
               norva_pcp.formata_cod_rastreabilidade(emp.codigo_empresa, emp.sif, r.data_abate),
               '-',
               '-',
               0,
               0,
               0,
               sum(0.5),
               0
          FROM norva_pec.registro_abate r,
               norva_pec.lote_abate la,
               norva_fis.empresa emp,
               norva.clausula_in c,
               norva_pcp.quarteio q
         WHERE emp.codigo_empresa = r.codigo_empresa
           AND la.id_lote_abate = r.id_lote_abate
           AND r.id_lote_abate = c.numero
           AND c.chave = 2
           AND q.id_registro_abate = r.id_registro_abate
           AND q.data_estorno IS NULL
           AND q.tipo_peca IN (SELECT f.referencia_rastreabilidade
                                 FROM norva_pcp.familia f,
                                      norva_pcp.tabela_pcp t,
                                      norva.clausula_in c1
                                WHERE t.id_familia = f.id_familia
                                  AND t.id_tabela_pcp = c1.numero
                                  AND c1.chave = 1)
           AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate
           AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = r.procedencia_final
         GROUP BY la.id_destino_abate, r.procedencia_curral, r.data_abate, emp.codigo_empresa,
                  emp.sif
        UNION ALL
        SELECT 7,
               'Resumo da Produção',
               l.data_impressa,
               it.rastreabilidade,
               to_char(l.data_impressa),
               to_char(l.data_impressa),
               count(*),
               nvl(sum(l.peso), 0),
               0,
               0,
               0
          FROM norva_pcp.lote_entrada l,
               norva_pcp.item_tabela_pcp it,
               norva.clausula_in c
         WHERE l.id_item_tabela_pcp = it.id_item_tabela_pcp
           AND it.id_tabela_pcp = c.numero
           AND c.chave = 1
           AND l.sequencial_produto = CAST(:sequencial_produto AS numeric)
         GROUP BY it.data_abate, it.rastreabilidade, l.data_impressa
        UNION ALL
        SELECT 8,
               'Demonstrativo de Estoque',
               trunc(p.data_faturamento),
               it.rastreabilidade,
               to_char(l.data_impressa),
               to_char(l.data_impressa),
               sum(CASE WHEN nvl(ip.sequencial_pedido, 0) <> CAST(:sequencial_pedido AS numeric)
                        THEN 1 ELSE 0 END),
               nvl(sum(CASE WHEN nvl(ip.sequencial_pedido, 0)
                                      <> CAST(:sequencial_pedido AS numeric)
                                 THEN l.peso ELSE 0 END), 0),
               0,
               0,
               0
          FROM norva_pcp.lote_entrada l
               JOIN norva_pcp.item_tabela_pcp it ON l.id_item_tabela_pcp = it.id_item_tabela_pcp
               JOIN norva.clausula_in c ON it.id_tabela_pcp = c.numero AND c.chave = 1
               LEFT JOIN norva_ven.item_pedido_lote ipl
                      ON l.id_item_pedido_lote = ipl.id_item_pedido_lote
               LEFT JOIN norva_ven.item_pedido ip
                      ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido
               JOIN norva_ven.pedido p ON p.sequencial_pedido = CAST(:sequencial_pedido AS numeric)
         WHERE l.sequencial_produto = CAST(:sequencial_produto AS numeric)
         GROUP BY it.data_abate, it.rastreabilidade, trunc(p.data_faturamento),
                  l.data_impressa) rel
 GROUP BY rel.tipo_relatorio, rel.descricao_tipo, rel.revisao_registro,
          rel.codigo_rastreabilidade, rel.data_producao, rel.data_embalagem
 ORDER BY rel.tipo_relatorio, rel.revisao_registro, rel.data_producao COLLATE "C",
          rel.codigo_rastreabilidade COLLATE "C"
