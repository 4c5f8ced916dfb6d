/* The other-credit lines of a CIAP asset movement (MOVIMENTACAO_CIAP, whose
   step comes later: the assessment's data module deletes them with their
   movement). */
create table MOVIMENTACAO_CIAP_OC (
  ID integer not null,
  CODIGO_BEM varchar(16) not null,
  TIPO char(2) not null,
  ITEM integer not null,
  DATA_INICIAL date,
  DATA_FINAL date,
  NUM_PARCELA integer,
  VALOR_PARCELA numeric(18,2) default 0,
  VALOR_SAIDAS_OC numeric(18,2) default 0,
  VALOR_TOTAL_SAIDAS numeric(18,2) default 0,
  INDICE double precision,
  VALOR_ICMS numeric(18,2) default 0,
  constraint PK_MOVIMENTACAO_CIAP_OC primary key (ID, CODIGO_BEM, TIPO, ITEM)
);
