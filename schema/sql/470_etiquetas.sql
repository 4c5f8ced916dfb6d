/* Label layouts: how client and product labels are printed, on the default
   printer with free positioning (TIPO 'G'), on a text printer in character
   cells ('M') or by a report template of the report store ('R'). The rows
   of a layout's measures, fields and template go with the layout when it is
   deleted. */
create table ETIQUETAS (
  CODIGO integer not null,
  DESCRICAO varchar(60) not null,
  TIPO char(1) default 'G' not null,
  MEDIDAS integer default 1,
  constraint PK_ETIQUETAS primary key (CODIGO),
  constraint CK_ETIQUETAS_TIPO check (TIPO in ('G', 'M', 'R'))
);
create generator GEN_ETIQUETAS_CODIGO;

create table ETIQ_MAT (
  CODIGO integer not null,
  ALTETIQ integer default 0 not null,
  LARGETIQ integer default 0 not null,
  LARGPAG integer default 0 not null,
  ME integer default 0 not null,
  EPL integer default 0 not null,
  TAMFONTE integer default 0 not null,
  ESPLIN integer default 6 not null,
  constraint PK_ETIQ_MAT primary key (CODIGO),
  constraint FK_ETIQ_MAT_ETIQUETAS foreign key (CODIGO) references ETIQUETAS (CODIGO) on delete cascade
);

create table ETIQ_GRF (
  CODIGO integer not null,
  MS integer default 0 not null,
  DV integer default 0 not null,
  LPP integer default 0 not null,
  ME integer default 0 not null,
  DH integer default 0 not null,
  EPL integer default 0 not null,
  TAMFONTE integer default 10 not null,
  constraint PK_ETIQ_GRF primary key (CODIGO),
  constraint FK_ETIQ_GRF_ETIQUETAS foreign key (CODIGO) references ETIQUETAS (CODIGO) on delete cascade
);

/* CAMPO: a column of the register's main select, or for a picture (IMG
   'S') the name of its file in the labels' images folder. */
create table ETIQ_CAMPOS (
  CODIGO integer not null,
  ETIQ integer not null,
  ITEM smallint not null,
  CAMPO varchar(30) not null,
  LINHA integer default 0 not null,
  COLUNA integer default 0 not null,
  TAM integer default 0 not null,
  CDB char(1) default 'N' not null,
  CDB_LARG integer default 0 not null,
  CDB_TIPO integer,
  TXT_ANTES varchar(30),
  TXT_APOS varchar(30),
  IMG char(1) default 'N' not null,
  constraint PK_ETIQ_CAMPOS primary key (CODIGO, ETIQ, ITEM, CAMPO),
  constraint FK_ETIQ_CAMPOS_ETIQUETAS foreign key (CODIGO) references ETIQUETAS (CODIGO) on delete cascade
);

create table ETIQ_RELATORIO (
  CODIGO integer not null,
  NOME_RELATORIO varchar(60) not null,
  constraint PK_ETIQ_RELATORIO primary key (CODIGO),
  constraint FK_ETIQ_RELATORIO_ETIQUETAS foreign key (CODIGO) references ETIQUETAS (CODIGO) on delete cascade
);
