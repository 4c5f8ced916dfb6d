/* Stock-movement checking: a checker reads the products of a movement (a
   sale, transfer, supplier return, delivery or purchase entry, by its kind
   TIPO and number CHAVE) and the check keeps, per line, what was expected
   and what was read, and the totals per product and unit. */
create table CONFERENCIA_MOV_ESTOQUE (
  ID integer not null,
  EMPRESA_ID integer default 1 not null,
  DATA date,
  HORA time,
  DESTINATARIO integer,
  ENDERECO integer,
  COLETADOR integer,
  CONFERENTE integer,
  SITUACAO integer default 0,
  OBSERVACOES blob sub_type text,
  QUANT_VOLUMES integer default 0,
  constraint PK_CONFERENCIA_MOV_ESTOQUE primary key (ID, EMPRESA_ID)
);
create generator GEN_CONFERENCIA_MOV_ESTOQUE_ID;

create table ITEM_CONFERENCIA_MOV_ESTOQUE (
  ID integer not null,
  ITEM integer not null,
  TIPO integer not null,
  CHAVE varchar(20) not null,
  PRODUTO varchar(16) not null,
  QUANT_PREVISTA numeric(18,4) default 0,
  UNIDADE varchar(6),
  FATOR_UNIDADE double precision default 1,
  QUANT_AFERIDA numeric(18,4) default 0,
  constraint PK_ITEM_CONFERENCIA_MOV_ESTOQUE primary key (ID, ITEM)
);
create index IX_ITEM_CONF_MOV_ESTOQUE_CHAVE on ITEM_CONFERENCIA_MOV_ESTOQUE (TIPO, CHAVE);

create table TOTAIS_CONFERENCIA_MOV_ESTOQUE (
  ID integer not null,
  PRODUTO varchar(16) not null,
  UNIDADE varchar(6) not null,
  QUANT_PREVISTA numeric(18,4) default 0,
  FATOR_UNIDADE double precision default 1,
  QUANT_AFERIDA numeric(18,4) default 0,
  QUANT_VOLUMES integer default 0,
  G_ETQ_PRODUTO smallint default 0,
  G_ETQ_VOLUME smallint default 0,
  constraint PK_TOTAIS_CONFERENCIA_MOV_EST primary key (ID, PRODUTO, UNIDADE)
);
