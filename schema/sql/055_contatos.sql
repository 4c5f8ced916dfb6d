/* The people register with every role: the person's NF-e recipient
   indicator and referral commission; the client row's full widths, relief
   reason and rural property; the client's body measures; agreement fees;
   the person as cheque issuer with its bank accounts; and the payment
   methods the client's default refers to (their own subsystem adds the rest
   of their columns). */

/* TIPO_IE: 1 ICMS contributor, 2 exempt contributor, 9 non-contributor. */
alter table PESSOAS add TIPO_IE integer default 1;
alter table PESSOAS add COMISSAOI double precision;

alter table CLIENTES alter RESPONSAVEL type varchar(120);
alter table CLIENTES alter EMPNOME type varchar(120);
alter table CLIENTES alter EMPTELEFONE type varchar(30);
alter table CLIENTES alter EMPCIDADE type varchar(50);
alter table CLIENTES alter CONJNOME type varchar(120);
alter table CLIENTES alter CONJEMPNOME type varchar(120);
alter table CLIENTES alter CONJEMPTELEFONE type varchar(30);
alter table CLIENTES alter CONJEMPCIDADE type varchar(50);
alter table CLIENTES alter AVALNOME type varchar(120);
alter table CLIENTES alter AVALEMPNOME type varchar(120);
alter table CLIENTES alter AVALEMPTELEFONE type varchar(30);
/* PADTIPOCOM: empty, "P" by product, "V" by sale. PRODUTOR_RURAL: 1 when
   the client is a rural producer (with a row in IMOVEL). */
alter table CLIENTES drop PADTIPOCOM;
alter table CLIENTES add PADTIPOCOM char(1);
alter table CLIENTES drop PRODUTOR_RURAL;
alter table CLIENTES add PRODUTOR_RURAL integer default 0;
alter table CLIENTES add MOTIVO_DESON_ICMS integer;
alter table CLIENTES add IMOVEL_ID integer;

/* A producer client's rural property; ENDERECO is its own ENDERECOS row. */
create table IMOVEL (
  ID integer not null,
  NOME_PROPRIEDADE varchar(120),
  ENDERECO integer,
  AREA_TOTAL double precision,
  constraint PK_IMOVEL primary key (ID)
);
create generator GEN_IMOVEL_ID;

/* Body measures and optical prescription of a client (VISAO_ far/near,
   right/left eye: DNP pupillary distance, ALT height, EST sphere, CIL
   cylinder, EIXO axis, AD addition). */
create table CLIENTE_ANATOMIA (
  CODIGO integer not null,
  PESO double precision default 0,
  ALTURA numeric(18,4) default 0,
  DC_TRICEPS numeric(18,4) default 0,
  DC_ESCAPULAR numeric(18,4) default 0,
  DC_PEITORAL numeric(18,4) default 0,
  DC_TORAXICA numeric(18,4) default 0,
  DC_SUPRAILIACA numeric(18,4) default 0,
  DC_ABDOMINAL numeric(18,4) default 0,
  DC_QUADRICEPS numeric(18,4) default 0,
  DC_PANTURRILHA numeric(18,4) default 0,
  PER_PERNA numeric(18,4) default 0,
  PER_COXA numeric(18,4) default 0,
  PER_ABDOMINAL numeric(18,4) default 0,
  PER_ANTEBRACO numeric(18,4) default 0,
  PER_BRACO numeric(18,4) default 0,
  LARG_PUNHO numeric(18,4) default 0,
  LARG_UMERO numeric(18,4) default 0,
  LARG_FEMUR numeric(18,4) default 0,
  PERC_GORDURA double precision default 0,
  PERC_GORDURA_IDEAL double precision default 0,
  PESO_GORDURA double precision default 0,
  PESO_MAGRO double precision default 0,
  PESO_IDEAL double precision default 0,
  VISAO_LONGE_OD_DNP numeric(9,2) default 0,
  VISAO_LONGE_OD_ALT numeric(9,2) default 0,
  VISAO_LONGE_OD_EST numeric(9,2) default 0,
  VISAO_LONGE_OD_CIL numeric(9,2) default 0,
  VISAO_LONGE_OD_EIXO numeric(9,2) default 0,
  VISAO_LONGE_OD_AD numeric(9,2) default 0,
  VISAO_LONGE_OE_DNP numeric(9,2) default 0,
  VISAO_LONGE_OE_ALT numeric(9,2) default 0,
  VISAO_LONGE_OE_EST numeric(9,2) default 0,
  VISAO_LONGE_OE_CIL numeric(9,2) default 0,
  VISAO_LONGE_OE_EIXO numeric(9,2) default 0,
  VISAO_LONGE_OE_AD numeric(9,2) default 0,
  VISAO_PERTO_OD_DNP numeric(9,2) default 0,
  VISAO_PERTO_OD_ALT numeric(9,2) default 0,
  VISAO_PERTO_OD_EST numeric(9,2) default 0,
  VISAO_PERTO_OD_CIL numeric(9,2) default 0,
  VISAO_PERTO_OD_EIXO numeric(9,2) default 0,
  VISAO_PERTO_OD_AD numeric(9,2) default 0,
  VISAO_PERTO_OE_DNP numeric(9,2) default 0,
  VISAO_PERTO_OE_ALT numeric(9,2) default 0,
  VISAO_PERTO_OE_EST numeric(9,2) default 0,
  VISAO_PERTO_OE_CIL numeric(9,2) default 0,
  VISAO_PERTO_OE_EIXO numeric(9,2) default 0,
  VISAO_PERTO_OE_AD numeric(9,2) default 0,
  MANEQUIM_CABECA char(3),
  MANEQUIM_TORAX char(3),
  MANEQUIM_PERNAS char(3),
  MANEQUIM_PE char(3),
  DIGITAL_IMAGEM blob sub_type binary,
  DIGITAL_HASH varchar(200),
  constraint PK_CLIENTE_ANATOMIA primary key (CODIGO)
);

/* The administration fee of an agreement partner by number of instalments. */
create table CONVENIO_TAXA (
  CODIGO integer not null,
  NUM_PARCELAS integer not null,
  TAXA_ADM double precision default 0,
  constraint PK_CONVENIO_TAXA primary key (CODIGO, NUM_PARCELAS),
  constraint FK_CONVENIO_TAXA_CONVENIO foreign key (CODIGO) references CONVENIO (CODIGO) on delete cascade
);

/* Cheque issuers and their bank accounts, by document number. */
create table EMITENTES (
  CPFCNPJ varchar(18) not null,
  NOMERAZAO varchar(120),
  APELIDOFANTASIA varchar(60),
  TELEFONE varchar(30),
  constraint PK_EMITENTES primary key (CPFCNPJ)
);

create table CONTASEMIT (
  CPFCNPJ varchar(18) not null,
  NUMBANCO char(3) not null,
  AGENCIA varchar(8) not null,
  CONTA varchar(10) not null,
  constraint PK_CONTASEMIT primary key (CPFCNPJ, NUMBANCO, AGENCIA, CONTA),
  constraint FK_CONTASEMIT_EMITENTES foreign key (CPFCNPJ) references EMITENTES (CPFCNPJ) on delete cascade
);

/* Payment methods: SITUACAO 1 active, 0 inactive; TIPO 0 cash, 1 on term;
   PAGAR_CONTA 1 when it pays an account. */
create table FORMA_PAGAMENTO (
  CODIGO integer not null,
  SIGLA char(3),
  DESCRICAO varchar(60),
  SITUACAO integer default 1,
  TIPO integer default 0,
  PAGAR_CONTA integer default 0,
  constraint PK_FORMA_PAGAMENTO primary key (CODIGO)
);
