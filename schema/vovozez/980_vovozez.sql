/* The ore-intake program's own database: the schema version (stamped with
   the shared database's version), its key store, its report store, its one
   parameters row and LME table, the lots, their seals and the shipments. */

create table GERAL (
  VERSAO_BANCO varchar(20)
);

create table CONFIGURACAO (
  NOME varchar(120) not null,
  TIPO smallint,
  VALOR varchar(240),
  VALOR_PADRAO varchar(240),
  constraint PK_CONFIGURACAO primary key (NOME)
);

create table RELATORIO (
  ID integer not null,
  NOME varchar(60) not null,
  TITULO varchar(40),
  RELATORIO blob sub_type text,
  PERSONALIZADO integer default 0,
  RELATORIO_ORIGINAL blob sub_type text,
  constraint PK_RELATORIO primary key (ID),
  constraint UK_RELATORIO_NOME unique (NOME)
);
create generator GEN_RELATORIO_ID;

create table PARAMETROS (
  EMPRESA integer not null,
  LME_ID integer default 1 not null,
  DOLAR_ID integer default 1 not null,
  PRODUTO varchar(16),
  DESC_TEOR_ARSENIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ARSENIO numeric(18,4) default 0,
  DESC_TEOR_ZINCO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ZINCO numeric(18,4) default 0,
  DESC_TEOR_ENXOFRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_ENXOFRE numeric(18,4) default 0,
  DESC_TEOR_COBRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_COBRE numeric(18,4) default 0,
  DESC_TEOR_FLUOR double precision default 0,
  VALOR_PENAL_PORC_TEOR_FLUOR numeric(18,4) default 0,
  DESC_TEOR_BISMUTO double precision default 0,
  VALOR_PENAL_PORC_TEOR_BISMUTO numeric(18,4) default 0,
  DESC_TEOR_ANTIMONIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ANTIMONIO numeric(18,4) default 0,
  constraint PK_PARAMETROS primary key (EMPRESA)
);

create table TABELA_LME (
  EMPRESA integer default 1 not null,
  SN_CONTIDO double precision not null,
  LME_PRAZO double precision default 0,
  LME_VISTA double precision default 0,
  constraint PK_TABELA_LME primary key (EMPRESA, SN_CONTIDO)
);

/* Lots: weighed, analysed, billed, reserved and shipped (SITUACAO 0 to 5). */
create table ENTRADA (
  ID integer not null,
  NUMERO_LOTE integer,
  SITUACAO integer default 0 not null,
  DATA date,
  DATA_ANALISE date,
  DATA_FATURAMENTO timestamp,
  COOPERADO integer,
  NOME_COOPERADO varchar(120),
  DESTINATARIO integer,
  NOME_DESTINATARIO varchar(120),
  PRODUTO varchar(16),
  PROCESSO_DNPM char(10),
  CONDICAO_PAGAMENTO integer default 1,
  VALOR_LME double precision default 0,
  VALOR_DOLAR double precision default 0,
  PERC_LME_BASE double precision default 0,
  PERC_LME_MULTA double precision default 0,
  PERC_LME_TAXA double precision default 0,
  PERC_LME double precision default 0,
  TEOR_FERRO double precision default 0,
  PERC_PENAL_FERRO double precision default 0,
  TEOR_ARSENIO double precision default 0,
  DESC_TEOR_ARSENIO double precision default 0,
  PENAL_TEOR_ARSENIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ARSENIO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ARSENIO numeric(18,2) default 0,
  TEOR_ZINCO double precision default 0,
  DESC_TEOR_ZINCO double precision default 0,
  PENAL_TEOR_ZINCO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ZINCO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ZINCO numeric(18,2) default 0,
  TEOR_ENXOFRE double precision default 0,
  DESC_TEOR_ENXOFRE double precision default 0,
  PENAL_TEOR_ENXOFRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_ENXOFRE numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ENXOFRE numeric(18,2) default 0,
  TEOR_COBRE double precision default 0,
  DESC_TEOR_COBRE double precision default 0,
  PENAL_TEOR_COBRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_COBRE numeric(18,4) default 0,
  VALOR_PENAL_TEOR_COBRE numeric(18,2) default 0,
  TEOR_FLUOR double precision default 0,
  DESC_TEOR_FLUOR double precision default 0,
  PENAL_TEOR_FLUOR double precision default 0,
  VALOR_PENAL_PORC_TEOR_FLUOR numeric(18,4) default 0,
  VALOR_PENAL_TEOR_FLUOR numeric(18,2) default 0,
  TEOR_BISMUTO double precision default 0,
  DESC_TEOR_BISMUTO double precision default 0,
  PENAL_TEOR_BISMUTO double precision default 0,
  VALOR_PENAL_PORC_TEOR_BISMUTO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_BISMUTO numeric(18,2) default 0,
  TEOR_ANTIMONIO double precision default 0,
  DESC_TEOR_ANTIMONIO double precision default 0,
  PENAL_TEOR_ANTIMONIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ANTIMONIO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ANTIMONIO numeric(18,2) default 0,
  CALCULAR integer default 1,
  PESO_UMIDO double precision default 0,
  PERC_UMIDADE double precision default 0,
  PESO_SECO double precision default 0,
  TEOR_ESTANHO double precision default 0,
  ESTANHO_CONTIDO double precision default 0,
  VALOR_KG_SECO numeric(18,2) default 0,
  VALOR_LOTE numeric(18,2) default 0,
  PERC_RETENCAO double precision default 0,
  VALOR_RETENCAO numeric(18,2) default 0,
  VALOR_A_RECEBER numeric(18,2) default 0,
  VALOR_TAXA numeric(18,2) default 0,
  NUMPEDIDO integer,
  constraint PK_ENTRADA primary key (ID)
);
create generator GEN_ENTRADA_ID;
create generator GEN_LOTE_NUMERO;
create index IX_ENTRADA_NUMERO_LOTE on ENTRADA (NUMERO_LOTE);
create index IX_ENTRADA_DATA on ENTRADA (DATA);
create index IX_ENTRADA_SITUACAO on ENTRADA (SITUACAO);

/* Seals: each one exists with the link row of its lot or shipment. */
create table LACRE (
  ID integer not null,
  NUMERO_LACRE integer,
  NUMERO_BIG_BAG integer,
  constraint PK_LACRE primary key (ID)
);
create generator GEN_LACRE_ID;

create table ENTRADA_LACRE (
  ENTRADA_ID integer not null,
  LACRE_ID integer not null,
  constraint PK_ENTRADA_LACRE primary key (ENTRADA_ID, LACRE_ID)
);
create index IX_ENTRADA_LACRE_LACRE on ENTRADA_LACRE (LACRE_ID);

create table EMBARQUE (
  ID integer not null,
  DATA date,
  NUMERO_EMBARQUE integer,
  CLIENTE integer,
  NOME_CLIENTE varchar(120),
  PROCESSOS_DNPM varchar(256),
  SOBREPOR_INDEXADORES integer default 0,
  VALOR_LME double precision default 0,
  VALOR_DOLAR double precision default 0,
  PERC_LME double precision default 0,
  TEOR_FERRO double precision default 0,
  TEOR_ARSENIO double precision default 0,
  DESC_TEOR_ARSENIO double precision default 0,
  PENAL_TEOR_ARSENIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ARSENIO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ARSENIO numeric(18,2) default 0,
  TEOR_ZINCO double precision default 0,
  DESC_TEOR_ZINCO double precision default 0,
  PENAL_TEOR_ZINCO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ZINCO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ZINCO numeric(18,2) default 0,
  TEOR_ENXOFRE double precision default 0,
  DESC_TEOR_ENXOFRE double precision default 0,
  PENAL_TEOR_ENXOFRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_ENXOFRE numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ENXOFRE numeric(18,2) default 0,
  TEOR_COBRE double precision default 0,
  DESC_TEOR_COBRE double precision default 0,
  PENAL_TEOR_COBRE double precision default 0,
  VALOR_PENAL_PORC_TEOR_COBRE numeric(18,4) default 0,
  VALOR_PENAL_TEOR_COBRE numeric(18,2) default 0,
  TEOR_FLUOR double precision default 0,
  DESC_TEOR_FLUOR double precision default 0,
  PENAL_TEOR_FLUOR double precision default 0,
  VALOR_PENAL_PORC_TEOR_FLUOR numeric(18,4) default 0,
  VALOR_PENAL_TEOR_FLUOR numeric(18,2) default 0,
  TEOR_BISMUTO double precision default 0,
  DESC_TEOR_BISMUTO double precision default 0,
  PENAL_TEOR_BISMUTO double precision default 0,
  VALOR_PENAL_PORC_TEOR_BISMUTO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_BISMUTO numeric(18,2) default 0,
  TEOR_ANTIMONIO double precision default 0,
  DESC_TEOR_ANTIMONIO double precision default 0,
  PENAL_TEOR_ANTIMONIO double precision default 0,
  VALOR_PENAL_PORC_TEOR_ANTIMONIO numeric(18,4) default 0,
  VALOR_PENAL_TEOR_ANTIMONIO numeric(18,2) default 0,
  PESO_UMIDO double precision default 0,
  PERC_UMIDADE double precision default 0,
  PESO_SECO double precision default 0,
  TEOR_ESTANHO double precision default 0,
  ESTANHO_CONTIDO double precision default 0,
  VALOR_KG numeric(18,2) default 0,
  VALOR_EMBARQUE numeric(18,2) default 0,
  VALOR_KG_NF double precision default 0,
  VALOR_NF numeric(18,2) default 0,
  ICMS double precision default 0,
  VALOR_ICMS numeric(18,2) default 0,
  CFEM double precision default 0,
  VALOR_CFEM numeric(18,2) default 0,
  OBSERVACOES blob sub_type text,
  constraint PK_EMBARQUE primary key (ID)
);
create generator GEN_EMBARQUE_ID;

create table EMBARQUE_ENTRADA (
  EMBARQUE_ID integer not null,
  ENTRADA_ID integer not null,
  constraint PK_EMBARQUE_ENTRADA primary key (EMBARQUE_ID, ENTRADA_ID)
);
/* A lot belongs to one shipment at most. */
create unique index UK_EMBARQUE_ENTRADA_ENTRADA on EMBARQUE_ENTRADA (ENTRADA_ID);

create table EMBARQUE_LACRE (
  EMBARQUE_ID integer not null,
  LACRE_ID integer not null,
  constraint PK_EMBARQUE_LACRE primary key (EMBARQUE_ID, LACRE_ID)
);
create index IX_EMBARQUE_LACRE_LACRE on EMBARQUE_LACRE (LACRE_ID);

