/* Fiscal records of a goods entry (the shape of the Sintegra records 50 and
   54): the master row of the document (COMPRAS.ID_R50M points to it), the
   synthetic grid by CFOP and rate, one analytic row per entry item
   (ITCOMPRA.ID_R54), the standard texts of the document and the ICMS
   adjustment lines under them. The grid and item sums are kept by the
   program; the database stores them as they are written.

   GRUPO_TENSAO_ENERGIA, TIPO_ASSINANTE_COMUNICACAO and CLASSE_CONSUMO are the
   SPED Fiscal reference tables of utility bills; they ship empty (no public
   copy of the tables is part of this project's reference data).

   ITCOMPRA_ICMS_ST keeps the ICMS ST worksheet of an entry item;
   PRODUTO_ICMS_ST the margin and rate a product's worksheet starts from. */
create table SINTEGRA_R50M (
  ID_R50M integer not null,
  MODELO char(2),
  DESCRICAO_MODELO varchar(3),
  SERIE char(4),
  SUBSERIE varchar(11),
  SITUACAO integer default 0 not null,
  DATA_ESCRITURACAO_EXTEMPORANEA date,
  CHAVE_NFE char(44),
  TIPO_LIGACAO integer,
  GRUPO_TENSAO char(2),
  TIPO_ASSINANTE integer,
  CLASSE_CONSUMO char(2),
  constraint PK_SINTEGRA_R50M primary key (ID_R50M)
);
create generator GEN_SINTEGRA_R50M_ID;

create table SINTEGRA_R50D (
  ID_R50M integer not null,
  CFOP integer not null,
  ALIQUOTA numeric(9,4) not null,
  VALOR_TOTAL numeric(18,4) default 0 not null,
  BASECALC_ICMS numeric(18,4) default 0 not null,
  VALOR_ICMS numeric(18,4) default 0 not null,
  BASECALC_ICMS_ST numeric(18,4) default 0,
  VALOR_ICMS_ST numeric(18,4) default 0,
  ISENTA_NAOTRIBUTADA numeric(18,4) default 0 not null,
  OUTRAS numeric(18,4) default 0 not null,
  VALOR_IPI numeric(18,4) default 0,
  VALOR_PIS numeric(18,4) default 0,
  VALOR_COFINS numeric(18,4) default 0,
  constraint PK_SINTEGRA_R50D primary key (ID_R50M, CFOP, ALIQUOTA),
  constraint FK_SINTEGRA_R50D_R50M foreign key (ID_R50M) references SINTEGRA_R50M (ID_R50M) on delete cascade
);

create table SINTEGRA_R54 (
  ID_R54 integer not null,
  ID_R50M integer not null,
  CFOP integer,
  ALIQUOTA numeric(9,4),
  VALOR_TOTAL numeric(18,2),
  BASECALC_ICMS numeric(18,2),
  VALOR_ICMS numeric(18,2),
  ALIQUOTA_ST numeric(9,4),
  BASECALC_ICMS_SUBST numeric(18,2),
  VALOR_ICMS_SUBST numeric(18,2),
  CST_IPI char(2),
  CST_PIS char(2),
  CST_COFINS char(2),
  BASECALC_IPI numeric(18,2),
  VALOR_IPI numeric(18,2),
  BASECALC_PIS numeric(18,2),
  VALOR_PIS numeric(18,2),
  BASECALC_COFINS numeric(18,2),
  VALOR_COFINS numeric(18,2),
  constraint PK_SINTEGRA_R54 primary key (ID_R54),
  constraint FK_SINTEGRA_R54_R50M foreign key (ID_R50M) references SINTEGRA_R50M (ID_R50M) on delete cascade
);
create generator GEN_SINTEGRA_R54_ID;
create index IX_SINTEGRA_R54_R50M on SINTEGRA_R54 (ID_R50M);
create index IX_ITCOMPRA_ID_R54 on ITCOMPRA (ID_R54);
create index IX_COMPRAS_ID_R50M on COMPRAS (ID_R50M);

create table SINTEGRA_TEXTOS (
  ID_R50M integer not null,
  TEXTO integer not null,
  constraint PK_SINTEGRA_TEXTOS primary key (ID_R50M, TEXTO),
  constraint FK_SINTEGRA_TEXTOS_R50M foreign key (ID_R50M) references SINTEGRA_R50M (ID_R50M) on delete cascade
);

create table SINTEGRA_TEXTOS_AJUSTES (
  ID_R50M integer not null,
  ITEM integer not null,
  TEXTO integer not null,
  COD_AJUSTE char(10),
  DESCRICAO_COMPLEMENTAR varchar(120),
  COD_ITEM varchar(16),
  BASECALC_ICMS numeric(18,2) default 0,
  ALIQ_ICMS numeric(9,4) default 0,
  VALOR_ICMS numeric(18,2) default 0,
  VALOR_OUTROS numeric(18,2) default 0,
  constraint PK_SINTEGRA_TEXTOS_AJUSTES primary key (ID_R50M, ITEM, TEXTO),
  constraint FK_SINTEGRA_TEXTOS_AJUSTES_R50M foreign key (ID_R50M) references SINTEGRA_R50M (ID_R50M)
    on delete cascade
);

create table GRUPO_TENSAO_ENERGIA (
  CODIGO char(2) not null,
  DESCRICAO varchar(120),
  constraint PK_GRUPO_TENSAO_ENERGIA primary key (CODIGO)
);

create table TIPO_ASSINANTE_COMUNICACAO (
  CODIGO integer not null,
  DESCRICAO varchar(120),
  constraint PK_TIPO_ASSINANTE_COMUNICACAO primary key (CODIGO)
);

/* TIPO: 0 electricity (model 06), 1 gas (28), 2 water (29). */
create table CLASSE_CONSUMO (
  TIPO integer not null,
  CODIGO char(2) not null,
  DESCRICAO varchar(120),
  DATA_INICIO date not null,
  DATA_FIM date,
  constraint PK_CLASSE_CONSUMO primary key (TIPO, CODIGO, DATA_INICIO)
);

create table ITCOMPRA_ICMS_ST (
  NUMERO integer not null,
  ITEM integer not null,
  VALOR_CONTABIL numeric(18,2),
  TIPO_FRETE integer,
  VALOR_FRETE numeric(18,2),
  VALOR_TOTAL numeric(18,2),
  MARGEM_ICMS_ST double precision,
  VALOR_MARGEM_ICMS_ST numeric(18,2),
  BASECALC_ICMS_ST numeric(18,2),
  ALIQ_ICMS_ST numeric(9,4),
  VALOR_ICMS_ST numeric(18,2),
  CREDITO_ICMS numeric(18,2),
  VALOR_ICMS_RECOLHER numeric(18,2),
  constraint PK_ITCOMPRA_ICMS_ST primary key (NUMERO, ITEM),
  constraint FK_ITCOMPRA_ICMS_ST_COMPRAS foreign key (NUMERO) references COMPRAS (NUMPEDIDO) on delete cascade
);

create table PRODUTO_ICMS_ST (
  EMPRESA_ID integer default 1 not null,
  PRODUTO varchar(16) not null,
  MARGEM_ICMS_ST double precision default 0,
  ALIQ_ICMS_ST numeric(9,4) default 0,
  constraint PK_PRODUTO_ICMS_ST primary key (EMPRESA_ID, PRODUTO)
);
