/* What the SPED Fiscal file reads besides the documents and registers
   already here: the ICMS obligation types, the fiscal printers' coupons and
   their items, an index of the export declarations, and the ICMS
   assessment's head row with its CIAP summary,
   asset movements and their documents. Their screens come later; the file
   reads them as they are (empty on a new database). */
create table TIPO_OBRIGACAO_ICMS (
  CODIGO char(3) not null,
  DESCRICAO varchar(120),
  DATA_INICIAL date,
  DATA_FINAL date,
  constraint PK_TIPO_OBRIGACAO_ICMS primary key (CODIGO)
);

create table CUPOM_FISCAL (
  ID_CUPOMFISCAL integer not null,
  DATA_MOVIMENTO date,
  MODELO varchar(3),
  COO integer not null,
  CRO integer,
  CCF integer,
  SITUACAO integer default 0,
  CPFCNPJ_DESTINATARIO varchar(18),
  NOME_DESTINATARIO varchar(120),
  ENDERECO_DESTINATARIO varchar(50),
  VALOR_TOTAL numeric(18,2),
  VALOR_DESCONTO numeric(18,2),
  VALOR_ACRESCIMO numeric(18,2),
  VALOR_TOTAL_PIS numeric(18,2),
  VALOR_TOTAL_COFINS numeric(18,2),
  DATAHORA_EMISSAO timestamp not null,
  IMPFISCAL_ID integer,
  ECF integer,
  LOJA integer,
  NUM_USUARIO integer,
  MF_ADICIONAL char(1),
  constraint PK_CUPOM_FISCAL primary key (ID_CUPOMFISCAL)
);
create generator GEN_CUPOMFISCAL_ID;
create index IX_CUPOM_FISCAL_DATA on CUPOM_FISCAL (DATA_MOVIMENTO);

create table ITEM_CUPOMFISCAL (
  ID_CUPOMFISCAL integer not null,
  ITEM integer not null,
  COD_ITEM varchar(16) not null,
  DESCRICAO varchar(300) not null,
  CFOP integer not null,
  QUANTIDADE numeric(18,4) not null,
  UNIDADE varchar(6) not null,
  VALOR_UNITARIO numeric(18,4) not null,
  VALOR_TOTAL numeric(18,2),
  VALOR_DESCONTO numeric(18,4),
  VALOR_ACRESCIMO numeric(18,2),
  ICMS_CST char(3),
  ICMS_BASECALC numeric(18,2),
  ICMS numeric(9,4),
  VALOR_ICMS numeric(18,2),
  PIS_CST char(2),
  PIS_BASECALC numeric(18,2),
  PIS numeric(9,4),
  VALOR_PIS numeric(18,2),
  COFINS_CST char(2),
  COFINS_BASECALC numeric(18,2),
  COFINS numeric(9,4),
  VALOR_COFINS numeric(18,2),
  CODIGO_TOTALIZADOR char(7) not null,
  NUMERO_TOTALIZADOR integer,
  RATEIO_DESCONTO numeric(18,2),
  RATEIO_ACRESCIMO numeric(18,2),
  IAT char(1),
  constraint PK_ITEM_CUPOMFISCAL primary key (ID_CUPOMFISCAL, ITEM),
  constraint FK_ITEM_CUPOMFISCAL_CUPOM foreign key (ID_CUPOMFISCAL) references CUPOM_FISCAL (ID_CUPOMFISCAL)
    on delete cascade
);

/* The export declarations (step 935) are read by the export-control
   records by their registration date. */
create index IX_DECLARACAO_EXPORTACAO_AVERB on DECLARACAO_EXPORTACAO (DATA_AVERBACAO);

/* TIPO_APURACAO: 0 own operations, 1 DIFAL, 2 FCP, 3 ICMS-ST (1 to 3 carry a
   state). */
create table APURACAO_ICMS (
  ID integer not null,
  DATA_INICIAL date not null,
  DATA_FINAL date not null,
  TIPO_APURACAO integer default 0 not null,
  UF char(2),
  constraint PK_APURACAO_ICMS primary key (ID)
);
create generator GEN_APURACAO_ICMS;

create table APURACAO_CIAP (
  ID integer not null,
  SALDO_ANTERIOR numeric(18,2) default 0,
  VALOR_PARCELAS numeric(18,2) default 0,
  VALOR_SAIDAS_TRIBEXP numeric(18,2) default 0,
  VALOR_TOTAL_SAIDAS numeric(18,2) default 0,
  INDICE double precision,
  VALOR_ICMS numeric(18,2) default 0,
  OUTROS_CREDITOS numeric(18,2) default 0,
  constraint PK_APURACAO_CIAP primary key (ID),
  constraint FK_APURACAO_CIAP foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
);

create table MOVIMENTACAO_CIAP (
  ID integer not null,
  CODIGO_BEM varchar(16) not null,
  DATA date,
  TIPO char(2) not null,
  VALOR_ICMS_OP numeric(18,2) default 0,
  VALOR_ICMS_ST numeric(18,2) default 0,
  VALOR_ICMS_FRETE numeric(18,2) default 0,
  VALOR_ICMS_DIFERENCIAL numeric(18,2) default 0,
  NUM_PARCELA integer,
  VALOR_PARCELA numeric(18,2) default 0,
  constraint PK_MOVIMENTACAO_CIAP primary key (ID, CODIGO_BEM, TIPO),
  constraint FK_MOVIMENTACAO_CIAP foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
);

create table MOVIMENTACAO_CIAP_DF (
  ID integer not null,
  CODIGO_BEM varchar(16) not null,
  TIPO char(2) not null,
  EMISSAO integer not null,
  COD_PARTICIPANTE integer,
  MODELO varchar(3) not null,
  SERIE varchar(4) not null,
  NUMERO integer not null,
  CHAVE_NFE_CTE char(44),
  DATA_EMISSAO date,
  ITEM integer not null,
  CODIGO_ITEM varchar(16),
  constraint PK_MOVIMENTACAO_CIAP_DF primary key (ID, CODIGO_BEM, TIPO, EMISSAO, MODELO, SERIE, NUMERO, ITEM),
  constraint FK_MOVIMENTACAO_CIAP_DF foreign key (ID, CODIGO_BEM, TIPO) references MOVIMENTACAO_CIAP (ID, CODIGO_BEM, TIPO)
    on delete cascade
);
