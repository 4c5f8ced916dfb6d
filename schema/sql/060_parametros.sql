/* The stock-adjustment access code is kept by the one password routine
   (salted, slow hashes), like the users' passwords. */
alter table PARAMETROS alter SENHAAJUSTE type varchar(160);

/* The approximate-tax (IBPT) tables imported, one row per file version. */
create table TABELA_IBPT (
  VERSAO varchar(20) not null,
  VIGENCIA_INICIAL date,
  VIGENCIA_FINAL date,
  ARQ_TABELA blob sub_type text,
  constraint PK_TABELA_IBPT primary key (VERSAO)
);
create index IX_TABELA_IBPT_VIGENCIA on TABELA_IBPT (VIGENCIA_INICIAL);
