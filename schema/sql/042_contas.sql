/* The bank and cash accounts, as the user groups see them: the accounts a
   group may use (CONTA_GRUPO) are rows of this table. Account 99999 is the
   cash desk. */
create table CONTAS (
  CODIGO integer not null,
  SITUACAO integer default 1,
  TIPO char(1),
  DATA date,
  NUMERO varchar(10),
  NUMERODIGITO char(1),
  NUMBANCO char(3),
  AGENCIA varchar(8),
  AGENCIADIGITO char(1),
  AGENCIACONTADIGITO char(1),
  CODCEDENTE varchar(10),
  CODCEDENTEDIGITO char(1),
  TELEFONE varchar(10),
  CONTATO varchar(20),
  CODIGO_TITULAR integer,
  CODIGO_INSTITUICAO integer,
  SALDO_CONTABIL numeric(18,2) default 0,
  SALDO_CONCILIADO numeric(18,2) default 0,
  CONCILIAR integer default 0,
  CODIGO_CONTABIL integer,
  NATUREZA integer,
  CLASSIFICACAO varchar(30),
  GRAU integer,
  ANALITICA integer default 0,
  DESCRICAO varchar(120),
  CODIGO_OWNER integer,
  CONTA_RELACIONADA_RFB varchar(30),
  OBSERVACOES blob sub_type text,
  constraint PK_CONTAS primary key (CODIGO)
);

create generator GEN_CONTAS_CODIGO;
