-- The check rows of every product group of a run in one read. A group is the order and product
-- of its first master row (grupos: a JSON list of [order, product] pairs), and each group has
-- its own key lists, lista_op (production tables) and lista_lotes (slaughter lots).
WITH grupo AS (
    SELECT DISTINCT CAST(g.value ->> 0 AS numeric) AS pedido, CAST(g.value ->> 1 AS numeric) AS produto
      FROM json_each(:grupos) g
),
lista_op AS (
    SELECT DISTINCT g.pedido, g.produto, t.id_tabela_pcp AS numero
      FROM grupo g,
           norva_ven.ordem_venda ov,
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
       AND p.codigo_empresa = CAST(:codigo_empresa AS numeric)
       AND p.data_faturamento = :data
       AND p.sequencial_pedido = g.pedido
       AND ov.id_destino_abate = CAST(:id_destino_abate AS numeric)
       AND ip.sequencial_produto = g.produto
),
-- The lots of each production table, worked out once for the tables of every group. CROSS JOIN
-- keeps SQLite's join order, from the few keys of the run to the large tables; PostgreSQL plans
-- it as a plain join.
lotes_da_tabela AS MATERIALIZED (
    SELECT c.numero, la.id_lote_abate
      FROM (SELECT DISTINCT numero FROM lista_op) c
           CROSS JOIN norva_pcp.ordem_producao o
           CROSS JOIN norva_pec.pesagem_desossa p
           CROSS JOIN norva_pcp.lote_entrada l
           CROSS JOIN norva_pcp.quarteio q
           CROSS JOIN norva_pec.registro_abate r
           CROSS JOIN norva_pec.lote_abate la
     WHERE o.id_tabela_pcp = c.numero
       AND o.id_ordem_producao = p.id_ordem_producao
       AND p.id_lote_entrada = l.id_lote_entrada
       AND q.id_lote_entrada = l.id_lote_entrada
       AND r.id_registro_abate = q.id_registro_abate
       AND la.id_lote_abate = r.id_lote_abate
    UNION
    SELECT c.numero, la.id_lote_abate
      FROM (SELECT DISTINCT numero FROM lista_op) c
           CROSS JOIN norva_pcp.tabela_pcp t
           CROSS JOIN norva_pcp.linha_producao lp
           CROSS JOIN norva_pec.lote_abate la
           CROSS JOIN norva_pec.ordem_compra_gado oc
     WHERE t.id_tabela_pcp = c.numero
       AND t.id_linha_producao = lp.id_linha_producao
       AND la.data = t.data_programacao
       AND oc.id_ordem_compra_gado = la.id_ordem_compra_gado
       AND lp.tipo_processo = 'M'
       AND oc.codigo_empresa = lp.codigo_empresa
),
lotes_usados AS (
    SELECT DISTINCT c.pedido, c.produto, u.id_lote_abate
      FROM lista_op c
           CROSS JOIN lotes_da_tabela u
     WHERE u.numero = c.numero
),
-- The lots used, and the lots of the same company, day and destination not used in this
-- loading.
lista_lotes AS (
    SELECT pedido, produto, id_lote_abate AS numero
      FROM lotes_usados
    UNION
    SELECT c.pedido, c.produto, la.id_lote_abate
      FROM lotes_usados c
           CROSS JOIN norva_pec.lote_abate lu
           CROSS JOIN norva_pec.ordem_compra_gado ou
           CROSS JOIN norva_pec.lote_abate la
           CROSS JOIN norva_pec.ordem_compra_gado o
     WHERE lu.id_lote_abate = c.id_lote_abate
       AND ou.id_ordem_compra_gado = lu.id_ordem_compra_gado
       AND la.data = lu.data
       AND la.id_destino_abate = lu.id_destino_abate
       AND o.id_ordem_compra_gado = la.id_ordem_compra_gado
       AND o.codigo_empresa = ou.codigo_empresa
),
-- The traceability references of the families of each group's production tables.
familia_grupo AS (
    SELECT DISTINCT c.pedido, c.produto, f.referencia_rastreabilidade
      FROM lista_op c,
           norva_pcp.tabela_pcp t,
           norva_pcp.familia f
     WHERE t.id_familia = f.id_familia
       AND t.id_tabela_pcp = c.numero
),
-- Each listed slaughter lot's animals summed once, however many groups list the lot; a
-- group then adds up its lots. A stage's sums count the animals its condition admits.
animal_lote AS (
    SELECT r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
           emp.codigo_empresa, emp.sif,
           sum(1) AS recebidos,
           sum(CASE WHEN la.id_destino_abate = r.procedencia_curral THEN 1 ELSE 0 END) AS curral_hab,
           sum(CASE WHEN la.id_destino_abate <> r.procedencia_curral THEN 1 ELSE 0 END) AS curral_nao,
           sum(CASE WHEN r.procedencia_calha = la.id_destino_abate THEN 0.5 ELSE 0 END) AS abate_a,
           sum(CASE WHEN r.procedencia_calha = la.id_destino_abate AND r.procedencia_calha = r.procedencia_classfinal THEN 0.5 ELSE 0 END)
               AS abate_a_hab,
           sum(CASE WHEN r.procedencia_calha = la.id_destino_abate AND r.procedencia_calha <> r.procedencia_classfinal THEN 0.5 ELSE 0 END)
               AS abate_a_nao,
           sum(CASE WHEN r.procedencia_calha = la.id_destino_abate AND r.procedencia_calha = nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) THEN 0.5 ELSE 0 END)
               AS abate_b_hab,
           sum(CASE WHEN r.procedencia_calha = la.id_destino_abate AND r.procedencia_calha <> nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) THEN 0.5 ELSE 0 END)
               AS abate_b_nao,
           sum(CASE WHEN r.procedencia_classfinal = la.id_destino_abate THEN 0.5 ELSE 0 END) AS matur_a,
           sum(CASE WHEN r.procedencia_classfinal = la.id_destino_abate AND r.procedencia_classfinal = r.procedencia_final THEN 0.5 ELSE 0 END)
               AS matur_a_hab,
           sum(CASE WHEN r.procedencia_classfinal = la.id_destino_abate AND r.procedencia_classfinal <> r.procedencia_final THEN 0.5 ELSE 0 END)
               AS matur_a_nao,
           sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate THEN 0.5 ELSE 0 END) AS matur_b,
           sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = nvl(r.procedencia_final_b, r.procedencia_final) THEN 0.5 ELSE 0 END)
               AS matur_b_hab,
           sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) <> nvl(r.procedencia_final_b, r.procedencia_final) THEN 0.5 ELSE 0 END)
               AS matur_b_nao
      FROM norva_pec.registro_abate r,
           norva_pec.lote_abate la,
           norva_fis.empresa emp
     WHERE emp.codigo_empresa = r.codigo_empresa
       AND la.id_lote_abate = r.id_lote_abate
       AND r.id_lote_abate IN (SELECT numero FROM lista_lotes)
     GROUP BY r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
              emp.codigo_empresa, emp.sif
),
-- The bleeding rail: each animal once per parameters row of its company.
calha_lote AS (
    SELECT r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
           emp.codigo_empresa, emp.sif,
           par.utiliza_desclassificacao_banda,
           sum(1) AS recebidos,
           sum(CASE WHEN r.procedencia_curral = r.procedencia_calha THEN 1 ELSE 0 END) AS hab,
           sum(CASE WHEN r.procedencia_curral = r.procedencia_calha THEN 0 ELSE 1 END) AS nao
      FROM norva_pec.registro_abate r,
           norva_pec.lote_abate la,
           norva_fis.empresa emp,
           norva_pec.parametros par
     WHERE emp.codigo_empresa = r.codigo_empresa
       AND la.id_lote_abate = r.id_lote_abate
       AND r.id_lote_abate IN (SELECT numero FROM lista_lotes)
       AND par.codigo_empresa = emp.codigo_empresa
       AND r.procedencia_curral = la.id_destino_abate
     GROUP BY r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
              emp.codigo_empresa, emp.sif,
              par.utiliza_desclassificacao_banda
),
-- The quarters not reversed, by piece, with the halves each side counts available.
quarto_lote AS (
    SELECT r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
           emp.codigo_empresa, emp.sif,
           q.tipo_peca,
           sum(CASE WHEN r.procedencia_classfinal = la.id_destino_abate AND r.procedencia_classfinal = r.procedencia_final THEN 0.5 ELSE 0 END)
               AS lado_a,
           sum(CASE WHEN nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = la.id_destino_abate AND nvl(r.procedencia_classfinal_b, r.procedencia_classfinal) = r.procedencia_final THEN 0.5 ELSE 0 END)
               AS lado_b
      FROM norva_pec.registro_abate r,
           norva_pec.lote_abate la,
           norva_fis.empresa emp,
           norva_pcp.quarteio q
     WHERE emp.codigo_empresa = r.codigo_empresa
       AND la.id_lote_abate = r.id_lote_abate
       AND r.id_lote_abate IN (SELECT numero FROM lista_lotes)
       AND q.id_registro_abate = r.id_registro_abate
       AND q.data_estorno IS NULL
     GROUP BY r.id_lote_abate, la.id_destino_abate, r.procedencia_curral, r.data_abate,
              emp.codigo_empresa, emp.sif,
              q.tipo_peca
)
SELECT rel.pedido AS grupo_pedido,
       rel.produto AS grupo_produto,
       rel.tipo_relatorio,
       rel.descricao_tipo,
       rel.revisao_registro,
       rel.codigo_rastreabilidade,
       rel.data_producao,
       rel.data_embalagem,
       CASE WHEN sum(rel.volumes) = 0 AND rel.tipo_relatorio <> 8 THEN '-'
            ELSE to_char(sum(rel.volumes)) END AS volumes,
       CASE WHEN sum(rel.peso_liquido) = 0 AND rel.tipo_relatorio <> 8 THEN '-'
            ELSE to_char_mascara(sum(rel.peso_liquido), 'FM999G999G999G990D990') END AS peso_liquido,
       CASE WHEN sum(rel.total_pre_habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.total_pre_habilitado)) END AS total_pre_habilitado,
       CASE WHEN sum(rel.habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.habilitado)) END AS habilitado,
       CASE WHEN sum(rel.nao_habilitado) = 0 THEN '-'
            ELSE to_char(sum(rel.nao_habilitado)) END AS nao_habilitado,
       'C' AS resultado_conferencia
  FROM (SELECT c.pedido,
               c.produto,
               1 AS tipo_relatorio,
               'Recimento de Animais - Etapa Curral' AS descricao_tipo,
               date(a.data_abate, '-1 day') AS revisao_registro,
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate) AS codigo_rastreabilidade,
               '-' AS data_producao,
               '-' AS data_embalagem,
               0 AS volumes,
               0 AS peso_liquido,
               sum(a.recebidos) AS total_pre_habilitado,
               sum(a.curral_hab) AS habilitado,
               sum(a.curral_nao) AS nao_habilitado
          FROM animal_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        UNION
        SELECT c.pedido,
               c.produto,
               3,
               'Conferência Calha de Sangria',
               a.data_abate,
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               sum(a.recebidos),
               sum(a.hab),
               sum(a.nao)
          FROM calha_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif,
                  a.utiliza_desclassificacao_banda
        UNION ALL
        SELECT c.pedido,
               c.produto,
               4,
               'Conferência Abate',
               a.data_abate,
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               sum(a.abate_a),
               sum(a.abate_a_hab),
               sum(a.abate_a_nao)
          FROM animal_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.abate_a) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               4,
               'Conferência Abate',
               a.data_abate,
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               sum(a.abate_a),
               sum(a.abate_b_hab),
               sum(a.abate_b_nao)
          FROM animal_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.abate_a) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               5,
               'Maturação Sanitária / Endereçamento e PH',
               date(a.data_abate, '+1 day'),
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               sum(a.matur_a),
               sum(a.matur_a_hab),
               sum(a.matur_a_nao)
          FROM animal_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.matur_a) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               5,
               'Maturação Sanitária / Endereçamento e PH',
               date(a.data_abate, '+1 day'),
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               sum(a.matur_b),
               sum(a.matur_b_hab),
               sum(a.matur_b_nao)
          FROM animal_lote a,
               lista_lotes c
         WHERE c.numero = a.id_lote_abate
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.matur_b) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               6,
               'Disponibilidade Quartos Desossa',
               date(a.data_abate, '+1 day'),
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               0,
               sum(a.lado_a),
               0
          FROM quarto_lote a,
               lista_lotes c,
               familia_grupo fg
         WHERE c.numero = a.id_lote_abate
           AND fg.pedido = c.pedido
           AND fg.produto = c.produto
           AND fg.referencia_rastreabilidade = a.tipo_peca
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.lado_a) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               6,
               'Disponibilidade Quartos Desossa',
               date(a.data_abate, '+1 day'),
               formata_cod_rastreabilidade(a.codigo_empresa, a.sif, a.data_abate),
               '-',
               '-',
               0,
               0,
               0,
               sum(a.lado_b),
               0
          FROM quarto_lote a,
               lista_lotes c,
               familia_grupo fg
         WHERE c.numero = a.id_lote_abate
           AND fg.pedido = c.pedido
           AND fg.produto = c.produto
           AND fg.referencia_rastreabilidade = a.tipo_peca
         GROUP BY c.pedido, c.produto, a.id_destino_abate, a.procedencia_curral, a.data_abate,
                  a.codigo_empresa, a.sif
        HAVING sum(a.lado_b) > 0
        UNION ALL
        SELECT c.pedido,
               c.produto,
               7,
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
               lista_op c
         WHERE l.id_item_tabela_pcp = it.id_item_tabela_pcp
           AND it.id_tabela_pcp = c.numero
           AND l.sequencial_produto = c.produto
         GROUP BY c.pedido, c.produto, it.data_abate, it.rastreabilidade, l.data_impressa
        UNION ALL
        SELECT c.pedido,
               c.produto,
               8,
               'Demonstrativo de Estoque',
               trunc(p.data_faturamento),
               it.rastreabilidade,
               to_char(l.data_impressa),
               to_char(l.data_impressa),
               sum(CASE WHEN nvl(ip.sequencial_pedido, 0) <> c.pedido
                        THEN 1 ELSE 0 END),
               nvl(sum(CASE WHEN nvl(ip.sequencial_pedido, 0)
                                      <> c.pedido
                                 THEN l.peso ELSE 0 END), 0),
               0,
               0,
               0
          FROM norva_pcp.lote_entrada l
               JOIN norva_pcp.item_tabela_pcp it ON l.id_item_tabela_pcp = it.id_item_tabela_pcp
               JOIN lista_op c ON it.id_tabela_pcp = c.numero
               LEFT JOIN norva_ven.item_pedido_lote ipl
                      ON l.id_item_pedido_lote = ipl.id_item_pedido_lote
               LEFT JOIN norva_ven.item_pedido ip
                      ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido
               JOIN norva_ven.pedido p ON p.sequencial_pedido = c.pedido
         WHERE l.sequencial_produto = c.produto
         GROUP BY c.pedido, c.produto, it.data_abate, it.rastreabilidade,
                  trunc(p.data_faturamento),
                  l.data_impressa) rel
 GROUP BY rel.pedido, rel.produto, rel.tipo_relatorio, rel.descricao_tipo,
          rel.revisao_registro, rel.codigo_rastreabilidade, rel.data_producao, rel.data_embalagem
 ORDER BY rel.pedido, rel.produto, rel.tipo_relatorio, rel.revisao_registro NULLS LAST,
          rel.data_producao COLLATE "C" NULLS LAST, rel.codigo_rastreabilidade COLLATE "C" NULLS LAST
