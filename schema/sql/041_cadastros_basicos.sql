/* Small reference registers: banks, agreement partners, expenses and their
   groups, cost centres, payment terms with their instalments; the demonym of
   a country. */

alter table PAISES add NACIONALIDADE varchar(20);

create table BANCOS (
  NUMBANCO char(3) not null,
  NOME varchar(30) not null,
  constraint PK_BANCOS primary key (NUMBANCO)
);

/* The agreement-partner role of a person (same CODIGO as PESSOAS).
   TIPO: 1 card administrator, 2 other. SITUACAO_PROMOCIONAL: -1 default,
   0 up to the due date, 1 unconditional. BANDEIRA: "01" ... "99". */
create table CONVENIO (
  CODIGO integer not null,
  TIPO integer default 1,
  SITUACAO_PROMOCIONAL integer default -1,
  BANDEIRA char(2),
  constraint PK_CONVENIO primary key (CODIGO),
  constraint FK_CONVENIO_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table CENTRO_CUSTO (
  CODIGO varchar(20) not null,
  DESCRICAO varchar(40),
  DATA_INCLUSAO DM_DATA,
  constraint PK_CENTRO_CUSTO primary key (CODIGO)
);

/* Expense groups, each optionally tied to a cost centre. */
create table GRUPO (
  GRUPO varchar(50) not null,
  CENTRO_CUSTO varchar(20),
  constraint PK_GRUPO primary key (GRUPO)
);
create index IX_GRUPO_CENTRO_CUSTO on GRUPO (CENTRO_CUSTO);

/* Expenses and revenues, named by themselves. */
create table DESPESA (
  DESPESA varchar(50) not null,
  GRUPO varchar(50),
  DESPESA_OPERACIONAL integer default 1,
  GRUPO_DRE varchar(256),
  SUBGRUPO_DRE varchar(256),
  constraint PK_DESPESA primary key (DESPESA)
);
create index IX_DESPESA_GRUPO on DESPESA (GRUPO);

/* Payment terms. TIPOVENDA: "V  " paid now, "P  " on term, "C  " on
   agreement, "PR " promotion (no longer accepted). SITUACAO 'A'/'I'. */
create table PRAZOS (
  CODIGO integer not null,
  DESCRICAO varchar(40) not null,
  SITUACAO char(1) default 'A',
  TIPOVENDA char(3) not null,
  ENTRADA char(1) default 'N',
  IGUAIS char(1) default 'S',
  DATAESP char(1) default 'N',
  AJUSTE_DIA_UTIL integer default 0,
  ARREDONDAR integer default 0,
  MODIFICADOR_PRECO char(1) default 'A',
  TAXA_AD DM_PORCENTAGEM,
  COMISSAO_RELATIVA numeric(9,4) default 100,
  QTPARC integer default 0,
  ACRESCIMO DM_PORCENTAGEM,
  constraint PK_PRAZOS primary key (CODIGO)
);
create generator GEN_PRAZOS_CODIGO;

/* The instalments of a term: months and days after the sale, or a fixed
   date; TAXA is the share of the total (percent). */
create table ITPRAZO (
  CODIGO integer not null,
  PARCELA integer not null,
  MESES integer default 0,
  DIAS integer default 0,
  DATA DM_DATA,
  TAXA double precision default 0,
  constraint PK_ITPRAZO primary key (CODIGO, PARCELA),
  constraint FK_ITPRAZO_PRAZOS foreign key (CODIGO) references PRAZOS (CODIGO) on delete cascade
);
