/* The company's fiscal printers (ECF): each printer's identification, the
   index under which each taxed tax rule is programmed in it and the index of
   each payment form. Coupons and Z reductions refer to a printer by
   IMPFISCAL_ID. */
create table IMPFISCAIS (
  IMPFISCAL_ID integer not null,
  MODELO integer not null,
  DESCRICAO varchar(40) not null,
  NR_SERIE varchar(40),
  DESC_MODELO varchar(40),
  NR_CAIXA integer not null,
  VERSAO_SB varchar(10),
  DATA_SB date,
  HORA_SB time,
  NUM_USUARIO integer,
  COO_INICIAL integer,
  CRO_INICIAL integer,
  GT_INICIAL double precision,
  NUM_APLICATIVO integer,
  DATA_AQUISICAO date,
  HORA_CADASTRO time,
  IND_TOT_RECEBIMENTOS integer,
  constraint PK_IMPFISCAIS primary key (IMPFISCAL_ID)
);
create generator GEN_IMPFISCAIS_ID;

create table IMPFISCAL_TRIBUTACOES (
  IMPFISCAL_ID integer not null,
  TRIBUTACAO integer not null,
  SEQUENCIA integer not null,
  constraint PK_IMPFISCAL_TRIBUTACOES primary key (IMPFISCAL_ID, TRIBUTACAO),
  constraint FK_IMPFISCAL_TRIB_IMPFISCAIS foreign key (IMPFISCAL_ID) references IMPFISCAIS (IMPFISCAL_ID)
    on delete cascade,
  constraint FK_IMPFISCAL_TRIB_TRIBUTACOES foreign key (TRIBUTACAO) references TRIBUTACOES (CODIGO)
    on delete cascade
);

create table IMPFISCAL_FORMASPAGTO (
  FORMAPAGTO integer not null,
  IMPFISCAL_ID integer not null,
  DESCRICAO varchar(40) not null,
  INDICE integer not null,
  constraint PK_IMPFISCAL_FORMASPAGTO primary key (FORMAPAGTO, IMPFISCAL_ID),
  constraint FK_IMPFISCAL_FP_IMPFISCAIS foreign key (IMPFISCAL_ID) references IMPFISCAIS (IMPFISCAL_ID)
    on delete cascade
);

alter table CUPOM_FISCAL add constraint FK_CUPOM_FISCAL_IMPFISCAIS foreign key (IMPFISCAL_ID)
  references IMPFISCAIS (IMPFISCAL_ID);
