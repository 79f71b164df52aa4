-- Tables of the stand-in ERP schema. Every non-key column is nullable; keys and the columns the
-- report queries join or filter on are indexed.
CREATE SCHEMA norva;
CREATE SCHEMA norva_fis;
CREATE SCHEMA norva_pcp;
CREATE SCHEMA norva_pec;
CREATE SCHEMA norva_ven;
-- The Oracle and SQLite names the module's statements use unqualified (DUAL, nvl, to_char of a
-- number, date(d, '+N day'), json_each): a schema of the module's own, never public, where a
-- login user may create on older clusters.
CREATE SCHEMA norva_compat;

CREATE TABLE norva_fis.empresa (
    codigo_empresa numeric(4) PRIMARY KEY,
    razao_social varchar(100),
    endereco varchar(100),
    numero varchar(10),
    bairro varchar(60),
    cep varchar(9),
    cidade varchar(60),
    uf varchar(2),
    sif numeric(6),
    logotipo bytea
);

CREATE TABLE norva_pcp.familia (
    id_familia numeric(9) PRIMARY KEY,
    descricao varchar(100),
    referencia_rastreabilidade varchar(10)
);

CREATE TABLE norva_pcp.linha_producao (
    id_linha_producao numeric(9) PRIMARY KEY,
    codigo_empresa numeric(4),
    descricao varchar(100),
    tipo_processo varchar(1)
);
CREATE INDEX linha_producao_empresa ON norva_pcp.linha_producao (codigo_empresa);

CREATE TABLE norva_pcp.tabela_pcp (
    id_tabela_pcp numeric(9) PRIMARY KEY,
    id_linha_producao numeric(9),
    id_familia numeric(9),
    data_programacao date,
    descricao varchar(100)
);
CREATE INDEX tabela_pcp_linha ON norva_pcp.tabela_pcp (id_linha_producao);
CREATE INDEX tabela_pcp_familia ON norva_pcp.tabela_pcp (id_familia);
CREATE INDEX tabela_pcp_data ON norva_pcp.tabela_pcp (data_programacao);

CREATE TABLE norva_pcp.item_tabela_pcp (
    id_item_tabela_pcp numeric(9) PRIMARY KEY,
    id_tabela_pcp numeric(9),
    data_abate date,
    rastreabilidade varchar(60)
);
CREATE INDEX item_tabela_pcp_tabela ON norva_pcp.item_tabela_pcp (id_tabela_pcp);

CREATE TABLE norva_pcp.ordem_producao (
    id_ordem_producao numeric(9) PRIMARY KEY,
    id_tabela_pcp numeric(9)
);
CREATE INDEX ordem_producao_tabela ON norva_pcp.ordem_producao (id_tabela_pcp);

CREATE TABLE norva_pcp.lote_entrada (
    id_lote_entrada numeric(9) PRIMARY KEY,
    id_tabela_pcp numeric(9),
    id_item_tabela_pcp numeric(9),
    id_item_pedido_lote numeric(9),
    sequencial_produto numeric(9),
    data_impressa date,
    peso numeric(12,3)
);
CREATE INDEX lote_entrada_tabela ON norva_pcp.lote_entrada (id_tabela_pcp);
CREATE INDEX lote_entrada_item_tabela ON norva_pcp.lote_entrada (id_item_tabela_pcp);
CREATE INDEX lote_entrada_item_pedido_lote ON norva_pcp.lote_entrada (id_item_pedido_lote);
CREATE INDEX lote_entrada_produto ON norva_pcp.lote_entrada (sequencial_produto);

CREATE TABLE norva_pcp.quarteio (
    id_quarteio numeric(9) PRIMARY KEY,
    id_lote_entrada numeric(9),
    id_registro_abate numeric(9),
    tipo_peca varchar(10),
    data_estorno date
);
CREATE INDEX quarteio_lote_entrada ON norva_pcp.quarteio (id_lote_entrada);
CREATE INDEX quarteio_registro_abate ON norva_pcp.quarteio (id_registro_abate);

CREATE TABLE norva_pec.destino_abate (
    id_destino_abate numeric(6) PRIMARY KEY,
    descricao varchar(100),
    tipo_destino varchar(1)
);
CREATE INDEX destino_abate_tipo ON norva_pec.destino_abate (tipo_destino);

CREATE TABLE norva_pec.ordem_compra_gado (
    id_ordem_compra_gado numeric(9) PRIMARY KEY,
    codigo_empresa numeric(4)
);
CREATE INDEX ordem_compra_gado_empresa ON norva_pec.ordem_compra_gado (codigo_empresa);

CREATE TABLE norva_pec.lote_abate (
    id_lote_abate numeric(9) PRIMARY KEY,
    id_ordem_compra_gado numeric(9),
    id_destino_abate numeric(6),
    data date
);
CREATE INDEX lote_abate_ordem_compra ON norva_pec.lote_abate (id_ordem_compra_gado);
CREATE INDEX lote_abate_data_destino ON norva_pec.lote_abate (data, id_destino_abate);

CREATE TABLE norva_pec.registro_abate (
    id_registro_abate numeric(9) PRIMARY KEY,
    id_lote_abate numeric(9),
    codigo_empresa numeric(4),
    data_abate date,
    procedencia_curral numeric(6),
    procedencia_calha numeric(6),
    procedencia_classfinal numeric(6),
    procedencia_classfinal_b numeric(6),
    procedencia_final numeric(6),
    procedencia_final_b numeric(6)
);
CREATE INDEX registro_abate_lote ON norva_pec.registro_abate (id_lote_abate);
CREATE INDEX registro_abate_empresa ON norva_pec.registro_abate (codigo_empresa);

CREATE TABLE norva_pec.parametros (
    id_parametros numeric(9) PRIMARY KEY,
    codigo_empresa numeric(4),
    utiliza_desclassificacao_banda varchar(1)
);
CREATE INDEX parametros_empresa ON norva_pec.parametros (codigo_empresa);

CREATE TABLE norva_pec.pesagem_desossa (
    id_pesagem_desossa numeric(9) PRIMARY KEY,
    id_ordem_producao numeric(9),
    id_lote_entrada numeric(9)
);
CREATE INDEX pesagem_desossa_ordem ON norva_pec.pesagem_desossa (id_ordem_producao);
CREATE INDEX pesagem_desossa_lote_entrada ON norva_pec.pesagem_desossa (id_lote_entrada);

CREATE TABLE norva_ven.produto (
    sequencial_produto numeric(9) PRIMARY KEY,
    codigo_produto varchar(20),
    descricao varchar(100),
    especie_volume varchar(20)
);

CREATE TABLE norva_ven.pedido (
    sequencial_pedido numeric(9) PRIMARY KEY,
    codigo_empresa numeric(4),
    data_faturamento date,
    sequencial_romaneio numeric(9)
);
CREATE INDEX pedido_empresa_data ON norva_ven.pedido (codigo_empresa, data_faturamento);

CREATE TABLE norva_ven.ordem_venda (
    id_ordem_venda numeric(9) PRIMARY KEY,
    id_destino_abate numeric(6)
);
CREATE INDEX ordem_venda_destino ON norva_ven.ordem_venda (id_destino_abate);

CREATE TABLE norva_ven.item_pedido (
    sequencial_item_pedido numeric(9) PRIMARY KEY,
    sequencial_pedido numeric(9),
    id_ordem_venda numeric(9),
    sequencial_produto numeric(9)
);
CREATE INDEX item_pedido_pedido ON norva_ven.item_pedido (sequencial_pedido);
CREATE INDEX item_pedido_ordem_venda ON norva_ven.item_pedido (id_ordem_venda);

CREATE TABLE norva_ven.item_pedido_lote (
    id_item_pedido_lote numeric(9) PRIMARY KEY,
    sequencial_item_pedido numeric(9),
    sequencial_produto numeric(9)
);
CREATE INDEX item_pedido_lote_item ON norva_ven.item_pedido_lote (sequencial_item_pedido);
CREATE INDEX item_pedido_lote_produto ON norva_ven.item_pedido_lote (sequencial_produto);
