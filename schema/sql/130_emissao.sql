/* The electronic issuing of fiscal notes: the store of fiscal XML documents,
   the side rows of a note that only issuing keeps (pick-up place,
   withholdings, import additions, exports, the agricultural guide and
   prescriptions, correction letters), the numeric code of each access key,
   the voided number ranges and the ICMS adjustment codes. */

/* One fiscal XML document per row; the owner points to it by its ID. Every
   writer stores the text in ARQUIVO_XML with TIPO_ARMAZENAMENTO 0. */
create generator GEN_REPOSITORIO_XML_ID;
create table REPOSITORIO_XML (
  ID integer not null,
  NOME_ARQUIVO varchar(260),
  TIPO_ARMAZENAMENTO integer,
  TIPO_SCHEMA integer,
  ARQUIVO_XML blob sub_type text,
  CRC char(15),
  constraint PK_REPOSITORIO_XML primary key (ID)
);

create table NF_RETIRADA (
  ID_NOTAFISCAL integer not null,
  CPF_CNPJ varchar(18),
  NOME varchar(120),
  LOGRADOURO varchar(60),
  NUMERO varchar(11),
  COMPLEMENTO varchar(60),
  BAIRRO varchar(60),
  CEP varchar(10),
  CIDADE varchar(50),
  UF char(2),
  constraint PK_NF_RETIRADA primary key (ID_NOTAFISCAL),
  constraint FK_NF_RETIRADA_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_RETENCAO (
  ID_NOTAFISCAL integer not null,
  BASECALC_INSS numeric(18,2),
  VALOR_INSS numeric(18,2),
  BASECALC_IRRF numeric(18,2),
  VALOR_IRRF numeric(18,2),
  VALOR_CSLL numeric(18,2),
  VALOR_PIS numeric(18,2),
  VALOR_COFINS numeric(18,2),
  constraint PK_NF_RETENCAO primary key (ID_NOTAFISCAL),
  constraint FK_NF_RETENCAO_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table ITENSNF_IMPORTACAO_ADICAO (
  ID_NOTAFISCAL integer not null,
  ITEM_NOTAFISCAL integer not null,
  ITEM_IMPORTACAO integer not null,
  ITEM integer not null,
  NUMERO integer,
  SEQ_ITEM integer,
  COD_FABRICANTE varchar(60),
  DESCONTO numeric(18,2),
  DRAWBACK varchar(11),
  constraint PK_ITENSNF_IMPORTACAO_ADICAO primary key (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM_IMPORTACAO, ITEM),
  constraint FK_ITENSNF_IMP_ADICAO_ITEM foreign key (ID_NOTAFISCAL, ITEM_NOTAFISCAL) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table ITENSNF_EXPORTACAO (
  ID_NOTAFISCAL integer not null,
  ITEM_NOTAFISCAL integer not null,
  ITEM integer not null,
  DRAWBACK varchar(11),
  NUMERO_REGISTRO varchar(12),
  CHAVE_NFE varchar(44),
  QUANTIDADE numeric(18,4),
  constraint PK_ITENSNF_EXPORTACAO primary key (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_EXPORTACAO_ITEM foreign key (ID_NOTAFISCAL, ITEM_NOTAFISCAL) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table ITENSNF_GUIATRANSITO_AGRO (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  TIPO integer,
  UF_EMISSAO char(2),
  NUMERO varchar(9),
  SERIE varchar(9),
  constraint PK_ITENSNF_GUIATRANSITO_AGRO primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_GUIATRANSITO_AGRO_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table ITENSNF_DEFENSIVO_AGRO (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  NUMERO_RECEITUARIO varchar(30),
  CPF_EMITENTE varchar(14),
  constraint PK_ITENSNF_DEFENSIVO_AGRO primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_DEFENSIVO_AGRO_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

/* Correction letters of a note, numbered from 1 per note. */
create table NF_CC (
  ID_NOTAFISCAL integer not null,
  NUMERO integer not null,
  DATA date,
  TEXTO_CORRECAO blob sub_type text,
  TEXTO_ACENTUADO integer,
  VERSAO varchar(15),
  PROTOCOLO_AUTORIZACAO varchar(40),
  DATAHORA_AUTORIZACAO timestamp,
  CC_XML blob sub_type text,
  constraint PK_NF_CC primary key (ID_NOTAFISCAL, NUMERO),
  constraint FK_NF_CC_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

/* The numeric code of the access key of each model, series and number,
   kept so that every build of a note gives the same key. */
create table NFE_CODIGO (
  MODELO varchar(3) not null,
  SERIE varchar(4) not null,
  NUMERO integer not null,
  CODIGO integer,
  DV varchar(1),
  constraint PK_NFE_CODIGO primary key (MODELO, SERIE, NUMERO)
);

create generator GEN_NFE_INUTILIZACAO_ID;
create table NFE_INUTILIZACAO (
  ID integer not null,
  ANO integer,
  MODELO varchar(3),
  SERIE varchar(4),
  JUSTIFICATIVA varchar(255),
  NUMERO_INICIAL integer,
  NUMERO_FINAL integer,
  PROTOCOLO varchar(40),
  DATAHORA_INUTILIZACAO timestamp,
  XML blob sub_type text,
  constraint PK_NFE_INUTILIZACAO primary key (ID)
);
create index IX_NFE_INUTILIZACAO_NUMERO on NFE_INUTILIZACAO (MODELO, SERIE, NUMERO_INICIAL);

/* The ICMS adjustment, benefit and incentive codes of each state. */
create table TIPO_AJUSTE_ICMS (
  CODIGO char(10) not null,
  DESCRICAO varchar(340),
  UF char(2),
  DATA_INICIAL date,
  DATA_FINAL date,
  constraint PK_TIPO_AJUSTE_ICMS primary key (CODIGO)
);
create index IX_TIPO_AJUSTE_ICMS_UF on TIPO_AJUSTE_ICMS (UF);

create index IX_NOTASFISCAIS_REPOSITORIO on NOTASFISCAIS (REPOSITORIO_ID);
