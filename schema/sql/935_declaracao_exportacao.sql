/* The company's export declarations for the export-control records of the
   SPED Fiscal: the declaration, its export registrations (RE) and, under
   each, the documents of a direct export (the company's NF-e and the product
   exported) or of an indirect export (the supplier's NF-e with the export
   memorandum). */
create table DECLARACAO_EXPORTACAO (
  ID integer not null,
  TIPO integer default 0,
  NUMERO varchar(20),
  DATA date,
  NATUREZA integer default 0,
  DATA_AVERBACAO date,
  PAIS integer,
  constraint PK_DECLARACAO_EXPORTACAO primary key (ID)
);
create generator GEN_DECLARACAO_EXPORTACAO_ID;

create table DECLARACAO_EXPORTACAO_RE (
  ID integer not null,
  ITEM integer not null,
  NUMERO varchar(12),
  DATA date,
  NUMERO_CHC varchar(20),
  DATA_CHC date,
  TIPO_CHC char(2),
  constraint PK_DECLARACAO_EXPORTACAO_RE primary key (ID, ITEM),
  constraint FK_DECL_EXPORTACAO_RE foreign key (ID) references DECLARACAO_EXPORTACAO (ID) on delete cascade
);

create table DECLARACAO_EXPORTACAO_DF (
  ID integer not null,
  RE_ITEM integer not null,
  ITEM integer not null,
  DFE_CHAVE char(44),
  MODELO varchar(4),
  SERIE varchar(4),
  NUMERO integer,
  DATA_EMISSAO date,
  COD_ITEM varchar(60),
  constraint PK_DECLARACAO_EXPORTACAO_DF primary key (ID, RE_ITEM, ITEM),
  constraint FK_DECL_EXPORTACAO_DF foreign key (ID) references DECLARACAO_EXPORTACAO (ID) on delete cascade
);

create table DECLARACAO_EXPORTACAO_EI (
  ID integer not null,
  RE_ITEM integer not null,
  ITEM integer not null,
  DFE_CHAVE char(44),
  PESSOA integer,
  MODELO varchar(4),
  SERIE varchar(4),
  NUMERO integer,
  DATA_EMISSAO date,
  NUMERO_MEMO bigint,
  QUANTIDADE double precision,
  UNIDADE varchar(6),
  constraint PK_DECLARACAO_EXPORTACAO_EI primary key (ID, RE_ITEM, ITEM),
  constraint FK_DECL_EXPORTACAO_EI foreign key (ID) references DECLARACAO_EXPORTACAO (ID) on delete cascade
);

/* The kinds of bill of lading of the export registrations: the table of the
   field TP_CHC of register 1100 in the practical guide of the EFD ICMS/IPI
   (SPED Fiscal). */
create table TIPO_CONHECIMENTO_EMBARQUE (
  CODIGO char(2) not null,
  DESCRICAO varchar(60),
  constraint PK_TIPO_CONHECIMENTO_EMBARQUE primary key (CODIGO)
);
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('01', 'AWB');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('02', 'MAWB');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('03', 'HAWB');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('04', 'COMAT');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('06', 'R. EXPRESSAS');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('07', 'ETIQ. REXPRESSAS');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('08', 'HR. EXPRESSAS');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('09', 'AV7');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('10', 'BL');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('11', 'MBL');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('12', 'HBL');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('13', 'CRT');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('14', 'DSIC');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('16', 'COMAT BL');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('17', 'RWB');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('18', 'HRWB');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('19', 'TIF/DTA');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('20', 'CP2');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('91', 'NÃO IATA');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('92', 'MNAO IATA');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('93', 'HNAO IATA');
insert into TIPO_CONHECIMENTO_EMBARQUE (CODIGO, DESCRICAO) values ('99', 'OUTROS');
