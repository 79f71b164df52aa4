#pragma once
// A small plant for the R213 data tests, the same rows on both stand-ins.
//
// Company 1 (SIF 1234) slaughters on 10/12/2026 lot 1 and lot 2 (destination 10, EU), lot 3
// of company 2 and lot 4 (destination 20) on the same day. Deboning on 11/12: production
// table 1 (family TR) and 2 (family DI), both on a deboning line ("D"). Order 500 ships
// picanha (product 100, two boxes) and acém (product 200, one box); order 501 ships one more
// picanha box; one picanha box is in no order. Both orders are invoiced on 12/12/2026 to
// destination 10.
//
// Animals of lot 1 (curral, calha, classfinal, classfinal_b, final, final_b):
//   1: 10 10 10 -  10 -    every stage passed, no side B values
//   2: 10 10 10 10 10 30   final side B fails
//   3: 10 10 30 10 10 10   classification side A fails, side B passes
//   4: 30 30 30 -  30 -    disqualified at the corral
//   5: -  -  -  -  -  -    nothing recorded
//   6: 10 -  -  -  -  -    no bleeding rail value
// Animal 7 of lot 2: every stage passed. Lot 2 enters the slaughter-lot list only as a lot of
// the same company, day and destination.
// Hind quarters (TR) 2001 and 2002 of animal 1 were weighed under production order 1; animal 2
// has a reversed TR quarter and a valid one; animal 3 one TR quarter; animal 1 also two front
// quarters (DI), outside table 1's family.

#include "BancoTeste.h"

namespace pe::teste {

inline void criarFixtureR213(const BancoTeste& banco) {
    const char* const linhas[] = {
        "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, endereco, numero, bairro, "
        "cep, cidade, uf, sif) VALUES (1, 'FRIGORIFICO TESTE', 'RUA A', '10', 'CENTRO', "
        "'16000-000', 'LINS', 'SP', 1234)",
        "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, sif) "
        "VALUES (2, 'OUTRA EMPRESA', 99)",
        "INSERT INTO norva_pec.destino_abate VALUES (10, 'UNIAO EUROPEIA', 'D')",
        "INSERT INTO norva_pec.destino_abate VALUES (20, 'CHINA', 'D')",
        "INSERT INTO norva_pec.destino_abate VALUES (30, 'MERCADO INTERNO', 'D')",
        "INSERT INTO norva_pec.parametros VALUES (1, 1, 'S')",
        "INSERT INTO norva_pcp.familia VALUES (1, 'TRASEIRO', 'TR')",
        "INSERT INTO norva_pcp.familia VALUES (2, 'DIANTEIRO', 'DI')",
        "INSERT INTO norva_pcp.linha_producao VALUES (1, 1, 'DESOSSA', 'D')",
        "INSERT INTO norva_pcp.linha_producao VALUES (2, 1, 'MATURADOS', 'M')",
        "INSERT INTO norva_ven.produto VALUES (100, '1001', 'PICANHA', 'CX')",
        "INSERT INTO norva_ven.produto VALUES (200, '2001', 'ACEM', 'CX')",
        "INSERT INTO norva_pcp.tabela_pcp VALUES (1, 1, 1, '2026-12-11', 'T1')",
        "INSERT INTO norva_pcp.tabela_pcp VALUES (2, 1, 2, '2026-12-11', 'T2')",
        "INSERT INTO norva_pcp.ordem_producao VALUES (1, 1)",
        "INSERT INTO norva_pcp.ordem_producao VALUES (2, 2)",
        "INSERT INTO norva_pcp.item_tabela_pcp VALUES (1, 1, '2026-12-10', 'R-PICANHA')",
        "INSERT INTO norva_pcp.item_tabela_pcp VALUES (2, 2, '2026-12-10', 'R-ACEM')",
        "INSERT INTO norva_ven.ordem_venda VALUES (1, 10)",
        "INSERT INTO norva_ven.ordem_venda VALUES (2, 10)",
        "INSERT INTO norva_ven.pedido VALUES (500, 1, '2026-12-12', 77)",
        "INSERT INTO norva_ven.pedido VALUES (501, 1, '2026-12-12', 78)",
        "INSERT INTO norva_ven.item_pedido VALUES (1, 500, 1, 100)",
        "INSERT INTO norva_ven.item_pedido VALUES (2, 500, 1, 200)",
        "INSERT INTO norva_ven.item_pedido VALUES (3, 501, 2, 100)",
        "INSERT INTO norva_ven.item_pedido_lote VALUES (1, 1, 100)",
        "INSERT INTO norva_ven.item_pedido_lote VALUES (2, 2, 200)",
        "INSERT INTO norva_ven.item_pedido_lote VALUES (3, 3, 100)",
        // Boxes: id, table, table item, order item lot, product, packing date, weight.
        "INSERT INTO norva_pcp.lote_entrada VALUES (1001, 1, 1, 1, 100, '2026-12-11', 20.5)",
        "INSERT INTO norva_pcp.lote_entrada VALUES (1002, 1, 1, 1, 100, '2026-12-11', 21.25)",
        "INSERT INTO norva_pcp.lote_entrada VALUES (1003, 1, 1, 3, 100, '2026-12-11', 19)",
        "INSERT INTO norva_pcp.lote_entrada VALUES (1004, 1, 1, NULL, 100, '2026-12-11', "
        "1000.5)",
        "INSERT INTO norva_pcp.lote_entrada VALUES (1005, 2, 2, 2, 200, '2026-12-11', 25)",
        "INSERT INTO norva_pec.ordem_compra_gado VALUES (1, 1)",
        "INSERT INTO norva_pec.ordem_compra_gado VALUES (2, 1)",
        "INSERT INTO norva_pec.ordem_compra_gado VALUES (3, 2)",
        "INSERT INTO norva_pec.lote_abate VALUES (1, 1, 10, '2026-12-10')",
        "INSERT INTO norva_pec.lote_abate VALUES (2, 2, 10, '2026-12-10')",
        "INSERT INTO norva_pec.lote_abate VALUES (3, 3, 10, '2026-12-10')",
        "INSERT INTO norva_pec.lote_abate VALUES (4, 1, 20, '2026-12-10')",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(1, 1, 1, '2026-12-10', 10, 10, 10, NULL, 10, NULL)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(2, 1, 1, '2026-12-10', 10, 10, 10, 10, 10, 30)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(3, 1, 1, '2026-12-10', 10, 10, 30, 10, 10, 10)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(4, 1, 1, '2026-12-10', 30, 30, 30, NULL, 30, NULL)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(5, 1, 1, '2026-12-10', NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(6, 1, 1, '2026-12-10', 10, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO norva_pec.registro_abate VALUES "
        "(7, 2, 1, '2026-12-10', 10, 10, 10, NULL, 10, NULL)",
        // Quarters: entry lot, quartering (id, entry lot, animal, piece, reversal date), and
        // the deboning weighings that tie lot 1 to production order 1.
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2001)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2002)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2003)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2004)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2005)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2006)",
        "INSERT INTO norva_pcp.lote_entrada (id_lote_entrada) VALUES (2007)",
        "INSERT INTO norva_pcp.quarteio VALUES (1, 2001, 1, 'TR', NULL)",
        "INSERT INTO norva_pcp.quarteio VALUES (2, 2002, 1, 'TR', NULL)",
        "INSERT INTO norva_pcp.quarteio VALUES (3, 2003, 1, 'DI', NULL)",
        "INSERT INTO norva_pcp.quarteio VALUES (4, 2004, 1, 'DI', NULL)",
        "INSERT INTO norva_pcp.quarteio VALUES (5, 2005, 2, 'TR', '2026-12-11')",
        "INSERT INTO norva_pcp.quarteio VALUES (6, 2006, 2, 'TR', NULL)",
        "INSERT INTO norva_pcp.quarteio VALUES (7, 2007, 3, 'TR', NULL)",
        "INSERT INTO norva_pec.pesagem_desossa VALUES (1, 1, 2001)",
        "INSERT INTO norva_pec.pesagem_desossa VALUES (2, 1, 2002)",
    };
    for (const char* linha : linhas)
        banco.executar(QString::fromUtf8(linha));
}

} // namespace pe::teste
