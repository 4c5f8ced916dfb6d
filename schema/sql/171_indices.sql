/* Economic indices and their values by date, kept by the business-management
   program and read by the ore-intake program (its dollar and LME quotes),
   and the fiscal document models that the model selectors list. */

create table INDICES (
  ID integer not null,
  SIGLA char(3),
  INDICE varchar(10),
  constraint PK_INDICES primary key (ID)
);
create generator GEN_INDICES_ID;

/* The value of an index from DATA on; several values of one index on one
   date are allowed: the one entered last (highest ID) holds. */
create table VARIACAO_INDICES (
  ID integer not null,
  DATA DM_DATA,
  INDICE_ID integer not null,
  VALOR double precision,
  constraint PK_VARIACAO_INDICES primary key (ID),
  constraint FK_VARIACAO_INDICES_INDICES foreign key (INDICE_ID) references INDICES (ID)
);
create generator GEN_VARIACAO_INDICES_ID;
create descending index IX_VARIACAO_INDICES_DATA on VARIACAO_INDICES (INDICE_ID, DATA, ID);

/* The fiscal document models: made here while the fiscal registers that own
   the table have not made it. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'TIPO_DF',
  'create table TIPO_DF (
     CODIGO char(2) not null,
     MODELO varchar(4),
     DESCRICAO varchar(120),
     CODIGO_DOMINIO integer,
     constraint PK_TIPO_DF primary key (CODIGO))';
