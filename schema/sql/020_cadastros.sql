/* Register framework and basic registers: people, addresses, cities and
   countries (the tables the application core reads). */

create table PAISES (
  CODIGO integer not null,
  NOME varchar(40),
  constraint PK_PAISES primary key (CODIGO)
);

create table CIDADES (
  CODIGO integer not null,
  CIDADE varchar(50) not null,
  UF char(2) not null,
  IBGE integer,
  PAIS integer default 1058,
  constraint PK_CIDADES primary key (CODIGO)
);
create generator GEN_CIDADES_CODIGO;
create index IX_CIDADES_IBGE on CIDADES (IBGE);

create table ENDERECOS (
  ID integer not null,
  TIPO integer default 0,
  LOGRADOURO varchar(60) not null,
  NUMERO varchar(11),
  COMPLEMENTO varchar(60),
  BAIRRO varchar(60),
  CEP char(10) not null,
  CIDADE integer not null,
  DESCRICAO varchar(40),
  constraint PK_ENDERECOS primary key (ID)
);
create index IX_ENDERECOS_CIDADE on ENDERECOS (CIDADE);
create generator GEN_ENDERECOS_ID;

create table PESSOAS (
  CODIGO integer not null,
  TIPO_PESSOA char(1) default 'J',
  NOME_RAZAOSOCIAL varchar(120),
  APELIDO_FANTASIA varchar(60),
  CPF_CNPJ DM_CPF_CNPJ,
  RG_IE varchar(20),
  DOC_ESTRANGEIRO varchar(20),
  IM varchar(14),
  SUFRAMA varchar(9),
  ENDERECO integer,
  TELEFONE varchar(30),
  FAX varchar(20),
  CELULAR varchar(15),
  EMAIL varchar(60),
  URL varchar(120),
  CONTATO varchar(30),
  SALDO numeric(18,2) default 0,
  IE_PRODUTOR varchar(20),
  SITUACAO integer default 0,
  DATA_CADASTRO DM_DATA,
  OBSERVACOES blob sub_type text,
  ESTADO_CIVIL char(1),
  DATA_NASCIMENTO DM_DATA,
  LOCAL_NASCIMENTO varchar(50),
  UF_NASCIMENTO char(2),
  FILIACAO varchar(80),
  PAIS_NASCIMENTO integer,
  constraint PK_PESSOAS primary key (CODIGO)
);
create generator GEN_PESSOAS_CODIGO;
create index IX_PESSOAS_NOME on PESSOAS (NOME_RAZAOSOCIAL);
create index IX_PESSOAS_CPF_CNPJ on PESSOAS (CPF_CNPJ);

create table PESSOA_ENDERECO (
  PESSOA_CODIGO integer not null,
  ENDERECO_ID integer not null,
  ORDEM integer not null,
  constraint PK_PESSOA_ENDERECO primary key (PESSOA_CODIGO, ENDERECO_ID, ORDEM)
);
