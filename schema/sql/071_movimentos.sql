/* The documents that move stock, with the columns the stock upkeep reads
   (their own subsystems add the rest): sale items, purchase entries and
   their items, stock adjustments, transfers and remittances, deliveries,
   exchanges, returns to suppliers and production runs with their product
   movements. The rows of a document go with its header. */

create table ITVENDA (
  NUMERO integer not null,
  ITEM integer not null,
  PRODUTO varchar(16) not null,
  QUANT DM_QUANT not null,
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  VALORUNIT DM_PRECO,
  VALORTOTAL DM_MOEDA,
  COMISSAO double precision default 0,
  PACOTE integer,
  VALORAUT DM_PRECO,
  VALORORIG DM_PRECO,
  PDESCONTO double precision default 0,
  VALORNORMAL DM_PRECO,
  PERCPROM double precision default 0,
  FUNCIONARIO integer,
  EQUIPE_FUNCIONARIOS integer,
  NUMERO_SERIE varchar(20),
  VALOR_COMISSAO DM_MOEDA,
  AGENDA_SERVICOS_ID integer,
  BASECALC_COMISSAO DM_MOEDA,
  DESCRICAO_ALTERNATIVA varchar(60),
  CUSTO_MEDIO DM_PRECO,
  constraint PK_ITVENDA primary key (NUMERO, ITEM),
  constraint FK_ITVENDA_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade,
  constraint FK_ITVENDA_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade
);
alter table ITVENDA add VDESCONTO computed by (
  cast(coalesce(VALORTOTAL, 0) * coalesce(PDESCONTO, 0) / 100 as numeric(18,4)));
create index IX_VENDAS_DATA on VENDAS (DATA);

/* Purchase entries. TIPO: the entry type code ("PC" a purchase order). */
create table COMPRAS (
  NUMPEDIDO integer not null,
  TIPO char(2) not null,
  DATAPEDIDO DM_DATA,
  SITUACAO_PEDIDO integer,
  TIPO_NOTA_FISCAL integer default 1,
  MODELO char(3),
  SERIE varchar(4),
  NOTAFISCAL integer,
  NUMCTRLFORN integer,
  FORNECEDOR integer not null,
  DATAFATURA DM_DATA,
  DATAENTRADA DM_DATA not null,
  TOTAL_NOTA DM_MOEDA,
  TIPO_DEVOLUCAO integer,
  OBSERVACOES blob sub_type text,
  constraint PK_COMPRAS primary key (NUMPEDIDO)
);
create generator GEN_COMPRA_NUMPEDIDO;
create index IX_COMPRAS_DATAENTRADA on COMPRAS (DATAENTRADA);
create index IX_COMPRAS_FORNECEDOR on COMPRAS (FORNECEDOR);

create table ITCOMPRA (
  NUMPEDIDO integer not null,
  ITEM integer not null,
  COD_ITEM varchar(60),
  PRODUTO varchar(16) not null,
  NUMERO_SERIE varchar(20),
  QUANT DM_QUANT not null,
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  VALORUNIT DM_PRECO,
  VALORTOTAL numeric(18,2) default 0,
  VDESCONTO DM_MOEDA,
  VALOR_FRETE DM_MOEDA,
  VALOR_SEGURO DM_MOEDA,
  VALOR_DESPESAS DM_MOEDA,
  VALOR_OUTROS DM_MOEDA,
  VALOR_ICMS_ST DM_MOEDA,
  VALOR_IPI DM_MOEDA,
  VALOR_DESON_ICMS DM_MOEDA,
  VALOR_ICMS_DIFAL DM_MOEDA,
  VALOR_CONTABIL DM_MOEDA,
  CFOP integer,
  TIPO char(2),
  PEDIDO_NUMERO integer,
  PEDIDO_ITEM integer,
  constraint PK_ITCOMPRA primary key (NUMPEDIDO, ITEM),
  constraint FK_ITCOMPRA_COMPRAS foreign key (NUMPEDIDO) references COMPRAS (NUMPEDIDO) on delete cascade,
  constraint FK_ITCOMPRA_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade
);
create index IX_ITCOMPRA_PEDIDO on ITCOMPRA (PEDIDO_NUMERO, PEDIDO_ITEM);

/* Stock adjustments (a physical count). */
create table AJUSTE (
  NUMERO integer not null,
  EMPRESA_ID integer default 1 not null,
  DATA_LANCAMENTO DM_DATA,
  DATA DM_DATA not null,
  RESPONSAVEL integer,
  CUSTO_TOTAL numeric(18,2) default 0,
  VALORTOTAL DM_MOEDA,
  INCLUIR_QTD_A_ENTREGAR_ESTOQUE integer default 0,
  OBSERVACOES blob sub_type text,
  constraint PK_AJUSTE primary key (NUMERO)
);
create generator GEN_AJUSTE_NUMERO;

create table ITAJUSTE (
  NUMERO integer not null,
  ITEM integer not null,
  PRODUTO varchar(16) not null,
  NUMERO_SERIE varchar(20),
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  PCUSTO DM_PRECO,
  PVISTA DM_PRECO,
  ESTOQUEATUAL DM_QUANT,
  ESTOQUEREAL DM_QUANT,
  constraint PK_ITAJUSTE primary key (NUMERO, ITEM),
  constraint FK_ITAJUSTE_AJUSTE foreign key (NUMERO) references AJUSTE (NUMERO) on delete cascade,
  constraint FK_ITAJUSTE_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade
);

/* Outgoing transfers ('S') and remittances for sale ('R'). */
create table TRANSFERENCIA (
  NUMERO integer not null,
  TIPO char(1) not null,
  DATA_ENTRADA_SAIDA DM_DATA not null,
  PESSOA integer,
  MODELO varchar(3) default '01',
  SERIE varchar(4) default '1',
  NOTAFISCAL integer,
  TRANSPORTADOR integer,
  VALORTOTAL DM_MOEDA,
  OBSERVACOES blob sub_type text,
  ID_NOTAFISCAL integer,
  constraint PK_TRANSFERENCIA primary key (NUMERO)
);
create generator GEN_TRANSF_NUMERO;

create table ITTRANSF (
  NUMERO integer not null,
  ITEM integer not null,
  PRODUTO varchar(16) not null,
  NUMERO_SERIE varchar(20),
  QUANT DM_QUANT not null,
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  PCUSTO DM_PRECO,
  PVISTA DM_PRECO,
  VALORTOTAL numeric(18,2) default 0,
  constraint PK_ITTRANSF primary key (NUMERO, ITEM),
  constraint FK_ITTRANSF_TRANSFERENCIA foreign key (NUMERO) references TRANSFERENCIA (NUMERO) on delete cascade,
  constraint FK_ITTRANSF_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade
);

/* Deliveries of sale items (they move no stock: the sale did). */
create table ENTREGA (
  ID integer not null,
  TIPO integer default 0,
  DATAHORA_EMISSAO timestamp,
  DATAHORA_SAIDA timestamp,
  DATAHORA_ENTREGA timestamp,
  DESTINATARIO integer,
  NOME_DESTINATARIO varchar(120),
  ENDERECO integer,
  SITUACAO integer default 0,
  MOTIVO_NAO_ENTREGA integer,
  MOTIVO_OUTROS varchar(40),
  OBSERVACOES blob sub_type text,
  ID_NOTAFISCAL integer,
  constraint PK_ENTREGA primary key (ID)
);
create generator GEN_ENTREGA_ID;

create table ITEM_ENTREGA (
  ID integer not null,
  NUMERO_VENDA integer not null,
  ITEM_VENDA integer not null,
  QUANTIDADE double precision,
  UNIDADE varchar(6),
  FATOR_UNIDADE double precision default 1 not null,
  constraint PK_ITEM_ENTREGA primary key (ID, NUMERO_VENDA, ITEM_VENDA),
  constraint FK_ITEM_ENTREGA_ENTREGA foreign key (ID) references ENTREGA (ID) on delete cascade
);
create index IX_ITEM_ENTREGA_VENDA on ITEM_ENTREGA (NUMERO_VENDA, ITEM_VENDA);

/* Exchanges: goods of sale items given back. */
create table TROCAS (
  NUMERO integer not null,
  DATA DM_DATA not null,
  CLIENTE integer not null,
  FUNCIONARIO integer not null,
  SITUACAO char(1) default 'P' not null,
  TIPO_DEVOLUCAO integer default 1,
  VALORTOTAL DM_MOEDA not null,
  TOTALCOMISSAO DM_MOEDA not null,
  OBSERVACOES blob sub_type text,
  PEDIDO integer,
  ID_NOTAFISCAL integer,
  constraint PK_TROCAS primary key (NUMERO)
);
create generator GEN_TROCAS_NUMERO;

create table ITTROCA (
  NUMERO integer not null,
  PEDIDO integer not null,
  ITEM integer not null,
  QUANTIDADE DM_QUANT not null,
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  constraint PK_ITTROCA primary key (NUMERO, PEDIDO, ITEM),
  constraint FK_ITTROCA_TROCAS foreign key (NUMERO) references TROCAS (NUMERO) on delete cascade,
  constraint FK_ITTROCA_ITVENDA foreign key (PEDIDO, ITEM) references ITVENDA (NUMERO, ITEM)
);

/* A stock movement of one product made by a production run (TIPO 13
   consumed, 14 made) or by a return to a supplier (7 return, 12 symbolic
   return). Its date is its document's. */
create table MOVIMENTO_PRODUTO (
  ID integer not null,
  TIPO integer not null,
  PRODUTO varchar(16) not null,
  NUMERO_SERIE varchar(20),
  QUANTIDADE DM_QUANT,
  UNIDADE varchar(6),
  MULTIPLICADOR_UNIDADE double precision default 1,
  VALOR_UNITARIO DM_PRECO,
  VALOR_DESCONTO numeric(18,2) default 0,
  PESSOA_CODIGO integer,
  constraint PK_MOVIMENTO_PRODUTO primary key (ID),
  constraint FK_MOVIMENTO_PRODUTO_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade
);
create generator GEN_MOVIMENTO_PRODUTO_ID;
alter table MOVIMENTO_PRODUTO add VALOR_TOTAL computed by (
  cast(coalesce(VALOR_UNITARIO, 0) * coalesce(QUANTIDADE, 0) as numeric(18,2)) - coalesce(VALOR_DESCONTO, 0));

create table DEVOLUCAO_FORNECEDOR (
  ID integer not null,
  NUMERO integer,
  DATA DM_DATA not null,
  TIPO integer default 7,
  FORNECEDOR integer,
  MOTIVO varchar(40),
  OBSERVACOES blob sub_type text,
  TRANSPORTADOR integer,
  ID_NOTAFISCAL integer,
  constraint PK_DEVOLUCAO_FORNECEDOR primary key (ID),
  constraint UK_DEVOLUCAO_FORNECEDOR_NUMERO unique (NUMERO)
);
create generator GEN_DEVOLUCAO_FORNECEDOR_ID;

create table ITEM_DEVOLUCAO_FORNECEDOR (
  DEVOLUCAO_ID integer not null,
  MOVIMENTO_ID integer not null,
  ITEM integer not null,
  constraint PK_ITEM_DEVOLUCAO_FORNECEDOR primary key (DEVOLUCAO_ID, MOVIMENTO_ID),
  constraint FK_ITEM_DEVOL_DEVOLUCAO foreign key (DEVOLUCAO_ID) references DEVOLUCAO_FORNECEDOR (ID) on delete cascade,
  constraint FK_ITEM_DEVOL_MOVIMENTO foreign key (MOVIMENTO_ID) references MOVIMENTO_PRODUTO (ID)
);
create index IX_ITEM_DEVOL_MOVIMENTO on ITEM_DEVOLUCAO_FORNECEDOR (MOVIMENTO_ID);

/* Production runs: raw materials leave stock on their DATA, products made
   enter on the run's DATA_FINAL. */
create table TRANSFORMACAO (
  ID integer not null,
  DATA_INICIAL DM_DATA,
  DATA_FINAL DM_DATA,
  ORDEM_PRODUCAO_ID varchar(30),
  TIPO integer default 0,
  TIPO_PRODUCAO integer default 0,
  OBSERVACOES blob sub_type text,
  constraint PK_TRANSFORMACAO primary key (ID)
);
create generator GEN_TRANSFORMACAO_ID;

create table TRANSFORMACAO_SAIDA (
  TRANSFORMACAO_ID integer not null,
  ITEM integer not null,
  MOVIMENTO_ID integer not null,
  DATA DM_DATA,
  QTD_PREVISTA DM_QUANT,
  ENTRADA_ID integer,
  ENTRADA_ITEM integer,
  constraint PK_TRANSFORMACAO_SAIDA primary key (TRANSFORMACAO_ID, ITEM),
  constraint FK_TRANSF_SAIDA_TRANSF foreign key (TRANSFORMACAO_ID) references TRANSFORMACAO (ID) on delete cascade,
  constraint FK_TRANSF_SAIDA_MOVIMENTO foreign key (MOVIMENTO_ID) references MOVIMENTO_PRODUTO (ID)
);
create index IX_TRANSF_SAIDA_MOVIMENTO on TRANSFORMACAO_SAIDA (MOVIMENTO_ID);

create table TRANSFORMACAO_ENTRADA (
  TRANSFORMACAO_ID integer not null,
  ITEM integer not null,
  MOVIMENTO_ID integer not null,
  QTD_PREVISTA DM_QUANT,
  SAIDA_ID integer,
  SAIDA_ITEM integer,
  constraint PK_TRANSFORMACAO_ENTRADA primary key (TRANSFORMACAO_ID, ITEM),
  constraint FK_TRANSF_ENTRADA_TRANSF foreign key (TRANSFORMACAO_ID) references TRANSFORMACAO (ID) on delete cascade,
  constraint FK_TRANSF_ENTRADA_MOVIMENTO foreign key (MOVIMENTO_ID) references MOVIMENTO_PRODUTO (ID)
);
create index IX_TRANSF_ENTRADA_MOVIMENTO on TRANSFORMACAO_ENTRADA (MOVIMENTO_ID);

create table TRANSFORMACAO_CUSTO (
  TRANSFORMACAO_ID integer not null,
  ITEM integer not null,
  DESCRICAO varchar(40),
  PORCENTAGEM double precision,
  constraint PK_TRANSFORMACAO_CUSTO primary key (TRANSFORMACAO_ID, ITEM),
  constraint FK_TRANSF_CUSTO_TRANSF foreign key (TRANSFORMACAO_ID) references TRANSFORMACAO (ID) on delete cascade
);
