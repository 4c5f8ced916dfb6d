/* The fiscal documents the national distribution hands the company (one
   row per access key, written by update or insert on the pair) and the
   recipient's manifestations accepted by the tax authority. */
create table DFE_DESTINADOS (
  EMPRESA_ID integer not null,
  CHAVE_DFE char(44) not null,
  CNPJ char(14),
  NOME_RAZAOSOCIAL varchar(120),
  IE varchar(20),
  DATA_EMISSAO date,
  TIPO char(1),
  VALOR_TOTAL numeric(18,2),
  SITUACAO_DFE integer,
  SITUACAO_MANIFESTACAO integer,
  DATAHORA_INCLUSAO timestamp,
  NSU bigint,
  SITUACAO_INCLUSAO integer,
  XML_DFE blob sub_type text,
  XML_DFE_RESUMO blob sub_type text,
  TIPO_INTERESSE integer,
  constraint PK_DFE_DESTINADOS primary key (EMPRESA_ID, CHAVE_DFE)
);
/* The list asks by NSU and by issue date. */
create descending index IX_DFE_DESTINADOS_NSU on DFE_DESTINADOS (NSU);
create index IX_DFE_DESTINADOS_EMISSAO on DFE_DESTINADOS (DATA_EMISSAO);

create table MANIFESTACAO_DFE (
  EMPRESA_ID integer not null,
  CHAVE_DFE char(44) not null,
  ITEM integer not null,
  DATA_HORA timestamp,
  TIPO integer,
  PROTOCOLO varchar(20),
  constraint PK_MANIFESTACAO_DFE primary key (EMPRESA_ID, CHAVE_DFE, ITEM)
);
