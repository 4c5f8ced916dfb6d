/* The monthly IPI assessment: its totals and balance, the month's values
   consolidated by CFOP and IPI CST (a row without CST holds it blank), and its
   adjustments by the federal adjustment codes. */
create table APURACAO_IPI (
  ID integer not null,
  DATA_INICIAL date not null,
  DATA_FINAL date not null,
  SALDO_ANTERIOR numeric(18,2) default 0,
  TOTAL_CREDITOS numeric(18,2) default 0,
  OUTROS_CREDITOS numeric(18,2) default 0,
  TOTAL_DEBITOS numeric(18,2) default 0,
  OUTROS_DEBITOS numeric(18,2) default 0,
  SALDO_FINAL numeric(18,2) default 0,
  constraint PK_APURACAO_IPI primary key (ID)
);
create generator GEN_APURACAO_IPI;
create unique index UK_APURACAO_IPI_PERIODO on APURACAO_IPI (DATA_INICIAL);

create table APURACAO_IPI_DET (
  ID integer not null,
  CFOP integer not null,
  CST char(2) default ' ' not null,
  VALOR_CONTABIL numeric(18,2) default 0,
  BASE_CALCULO numeric(18,2) default 0,
  VALOR_IPI numeric(18,2) default 0,
  constraint PK_APURACAO_IPI_DET primary key (ID, CFOP, CST),
  constraint FK_APURACAO_IPI_DET foreign key (ID) references APURACAO_IPI (ID) on delete cascade
);

create table AJUSTES_IPI (
  ID integer not null,
  ITEM integer not null,
  TIPO integer default 0 not null,
  VALOR numeric(18,2) default 0,
  COD_AJUSTE char(3),
  NUMERO_DOC varchar(20),
  ORIGEM_DOC integer,
  DESCRICAO varchar(120),
  constraint PK_AJUSTES_IPI primary key (ID, ITEM),
  constraint FK_AJUSTES_IPI foreign key (ID) references APURACAO_IPI (ID) on delete cascade
);

/* The federal IPI adjustment codes (the reference-table window loads them). */
create table TIPO_AJUSTE_IPI (
  CODIGO char(3) not null,
  DESCRICAO varchar(350),
  DATA_INICIAL date,
  DATA_FINAL date,
  constraint PK_TIPO_AJUSTE_IPI primary key (CODIGO)
);
