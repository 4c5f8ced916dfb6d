/* People registers: addresses, photos, PIX keys, the person roles (suppliers,
   cooperative members, carriers with vehicles and drivers, the company's
   veterinarian, agronomist and accountant), client classes with their
   late-payment tiers, authorised people, employee teams, price lists and
   standard texts. The sales and receivables tables that these registers read
   come first with the columns they read; their own subsystems extend them. */

alter table ENDERECOS add CPF_CNPJ DM_CPF_CNPJ;
alter table ENDERECOS add NOME varchar(120);
create index IX_CIDADES_UF_CIDADE on CIDADES (UF, CIDADE);
create index IX_PESSOA_ENDERECO_ENDERECO on PESSOA_ENDERECO (ENDERECO_ID);

create table IMAGEM (
  ID integer not null,
  IMAGEM blob sub_type binary,
  constraint PK_IMAGEM primary key (ID)
);
create generator GEN_IMAGEM_ID;

/* The person's pictures; IMAGEM_TIPO 0 is the photo. */
create table PESSOAS_FOTOS (
  CODIGO integer not null,
  IMAGEM_ID integer not null,
  IMAGEM_TIPO integer default 0,
  constraint PK_PESSOAS_FOTOS primary key (CODIGO, IMAGEM_ID),
  constraint FK_PESSOAS_FOTOS_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

/* TIPO: 0 CPF, 1 CNPJ, 2 e-mail, 3 mobile phone, 4 random key. */
create table PESSOA_CHAVE_PIX (
  CODIGO integer not null,
  ITEM integer not null,
  TIPO integer,
  CHAVE varchar(60),
  NOME varchar(120),
  COMENTARIO varchar(600),
  constraint PK_PESSOA_CHAVE_PIX primary key (CODIGO, ITEM),
  constraint FK_PESSOA_CHAVE_PIX_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table FORNECEDORES (
  CODIGO integer not null,
  TELEFONE_CONTATO varchar(30),
  CELULAR_CONTATO varchar(15),
  EMAIL_CONTATO varchar(60),
  OBSERVACOES blob sub_type text,
  constraint PK_FORNECEDORES primary key (CODIGO),
  constraint FK_FORNECEDORES_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table COOPERADOS (
  CODIGO integer not null,
  MATRICULA varchar(15),
  DATA_ADMISSAO DM_DATA,
  DATA_SAIDA DM_DATA,
  MOTIVO_SAIDA varchar(40),
  constraint PK_COOPERADOS primary key (CODIGO),
  constraint FK_COOPERADOS_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

/* The company's professionals: one person each per company (EMPRESA). */
create table VETERINARIO (
  CODIGO integer not null,
  EMPRESA integer default 1,
  constraint PK_VETERINARIO primary key (CODIGO),
  constraint FK_VETERINARIO_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table AGRONOMO (
  CODIGO integer not null,
  CREA varchar(20),
  VISTO_CREA varchar(20),
  CARTEIRA varchar(20),
  EMPRESA integer default 1,
  constraint PK_AGRONOMO primary key (CODIGO),
  constraint FK_AGRONOMO_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table CONTABILISTA (
  CODIGO integer not null,
  CRC varchar(15),
  CNPJ_ESCRITORIO varchar(14),
  EMPRESA integer default 1,
  constraint PK_CONTABILISTA primary key (CODIGO),
  constraint FK_CONTABILISTA_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);

create table TRANSPORTADORES (
  CODIGO integer not null,
  RNTRC varchar(20),
  ROTA varchar(40),
  constraint PK_TRANSPORTADORES primary key (CODIGO),
  constraint FK_TRANSPORTADORES_PESSOAS foreign key (CODIGO) references PESSOAS (CODIGO) on delete cascade
);
create generator GEN_TRANSPORTADORES_CODIGO;

/* Road-modal codes of the transport documents: TIPO_VEICULO 0 tractor,
   1 trailer; TIPO_RODADO 0..6; TIPO_CARROCERIA 0..5; PROPRIEDADE 0 own,
   1 owned by someone else (owner data below). */
create table TRANSPORTADORES_VEICULOS (
  CODIGO integer not null,
  RENAVAM varchar(11) not null,
  PLACA char(8) not null,
  TARA integer default 0,
  CAPACIDADE_KG integer default 0,
  CAPACIDADE_M3 integer default 0,
  PROPRIEDADE integer default 0,
  TIPO_VEICULO integer default 0,
  TIPO_RODADO integer default 0,
  TIPO_CARROCERIA integer default 0,
  UF char(2),
  CPFCNPJ_PROPRIETARIO DM_CPF_CNPJ,
  RNTRC_PROPRIETARIO varchar(20),
  NOME_PROPRIETARIO varchar(120),
  IE_PROPRIETARIO varchar(20),
  UF_PROPRIETARIO char(2),
  TIPO_PROPRIEDADE integer,
  constraint PK_TRANSPORTADORES_VEICULOS primary key (CODIGO, RENAVAM),
  constraint FK_TRANSP_VEICULOS_TRANSP foreign key (CODIGO) references TRANSPORTADORES (CODIGO) on delete cascade
);

create table TRANSPORTADORES_MOTORISTAS (
  CODIGO integer not null,
  CPF varchar(14) not null,
  NOME varchar(120),
  constraint FK_TRANSP_MOTORISTAS_TRANSP foreign key (CODIGO) references TRANSPORTADORES (CODIGO) on delete cascade
);
create index IX_TRANSP_MOTORISTAS_CODIGO on TRANSPORTADORES_MOTORISTAS (CODIGO);

/* Client classes: TIPO_MULTA / TIPO_JUROS 0 percentages (MULTA_ATRASO,
   TAXAJUROS), 1 fixed amounts by tiers of document value. */
create table CLASSESCLI (
  CODIGO integer not null,
  DESCRICAO varchar(40),
  TIPO_MULTA integer default 0,
  MULTA_ATRASO double precision default 0,
  TIPO_JUROS integer default 0,
  TAXAJUROS numeric(9,3) default 0,
  CARENCIA integer default 0,
  constraint PK_CLASSESCLI primary key (CODIGO)
);
create generator GEN_CLASSESCLI_CLASSE;

create table CLASSESCLI_MULTA (
  CODIGO integer not null,
  VALOR_DOCUMENTO DM_MOEDA not null,
  VALOR_MULTA DM_MOEDA,
  constraint PK_CLASSESCLI_MULTA primary key (CODIGO, VALOR_DOCUMENTO),
  constraint FK_CLASSESCLI_MULTA_CLASSE foreign key (CODIGO) references CLASSESCLI (CODIGO) on delete cascade
);

create table CLASSESCLI_JUROS (
  CODIGO integer not null,
  VALOR_DOCUMENTO DM_MOEDA not null,
  VALOR_JUROS DM_MOEDA,
  MORA_DIARIA DM_MOEDA,
  constraint PK_CLASSESCLI_JUROS primary key (CODIGO, VALOR_DOCUMENTO),
  constraint FK_CLASSESCLI_JUROS_CLASSE foreign key (CODIGO) references CLASSESCLI (CODIGO) on delete cascade
);

/* People authorised by a client; TIPO_AUTORIZACAO 1: may download the
   client's fiscal XML. */
create table AUTORIZADOS (
  CLIENTE integer not null,
  NUMORDEM integer not null,
  NOME varchar(120) not null,
  CPF_CNPJ DM_CPF_CNPJ,
  TIPO_AUTORIZACAO integer default 0,
  constraint PK_AUTORIZADOS primary key (CLIENTE, NUMORDEM),
  constraint FK_AUTORIZADOS_CLIENTES foreign key (CLIENTE) references CLIENTES (CODIGO) on delete cascade
);

create table EQUIPES_FUNCIONARIOS (
  CODIGO integer not null,
  NOME_EQUIPE varchar(30) not null,
  constraint PK_EQUIPES_FUNCIONARIOS primary key (CODIGO)
);
create generator GEN_EQUIPES_FUNCIONARIOS_CODIGO;
create index IX_FUNCIONARIOS_EQUIPE on FUNCIONARIOS (EQUIPE);

/* Price lists: SITUACAO 0 normal, 1 inactive (null reads as 0). */
create table PRECOS (
  CODIGO integer not null,
  DESCRICAO varchar(40) not null,
  SITUACAO integer default 0,
  MOSTRAR_NA_CONSULTA integer default 0,
  PERMITIR_DESCONTO integer default 0,
  constraint PK_PRECOS primary key (CODIGO)
);
create generator GEN_PRECOS_CODIGO;

/* Standard texts: TIPO 0 complementary information of a fiscal note,
   1 observation of a fiscal note, 2 others; SITUACAO 1 active, 0 inactive. */
create table TEXTOS (
  CODIGO integer not null,
  TIPO integer default 0,
  TITULO varchar(40),
  TEXTO blob sub_type text,
  CFOP_5929 integer default 0,
  SITUACAO integer default 1,
  constraint PK_TEXTOS primary key (CODIGO)
);
create generator GEN_TEXTOS_CODIGO;

/* Sales (TIPO "V" a sale), their instalments and cash rows, as the people
   registers read them. */
create table VENDAS (
  NUMERO integer not null,
  TIPO char(1),
  DATA DM_DATA not null,
  CLIENTE integer not null,
  FUNCIONARIO integer not null,
  CUPOM_FISCAL integer,
  EMITIUCUPOM char(1) default 'N',
  TOTALGERAL DM_MOEDA,
  constraint PK_VENDAS primary key (NUMERO)
);
create generator GEN_VENDAS_NUMERO;
create index IX_VENDAS_CLIENTE on VENDAS (CLIENTE);

create table PCVENDA (
  NUMERO integer not null,
  PARCELA integer not null,
  DATAVENCTO DM_DATA not null,
  VALOR DM_MOEDA,
  PROMOCIONAL DM_MOEDA,
  constraint PK_PCVENDA primary key (NUMERO, PARCELA),
  constraint FK_PCVENDA_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade
);

create table VENDA_AVISTA (
  NUMERO integer not null,
  ITEM integer not null,
  TIPO char(2),
  VALOR_RECEBIDO DM_MOEDA,
  constraint PK_VENDA_AVISTA primary key (NUMERO, ITEM),
  constraint FK_VENDA_AVISTA_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade
);

/* Receivables. VALOR_DEVIDO: what is still due (the face value less what was
   received and what renegotiations took). */
create table RECEBER (
  NUMDOC varchar(11) not null,
  DATAEMISSAO DM_DATA,
  DATALANCTO DM_DATA,
  SITUACAO integer default 0,
  DATA_SITUACAO DM_DATA,
  CLIENTE integer,
  DATAVENCTO DM_DATA,
  VALOR numeric(18,4) default 0,
  PROMOCIONAL numeric(18,4) default 0,
  VALORREC numeric(18,4) default 0,
  VALOR_RENEGOCIADO numeric(18,4) default 0,
  TAXAMULTA double precision default 0,
  TAXAJUROS numeric(9,3) default 0,
  CARENCIA integer default 0,
  NUMFATURA integer,
  NUMPARCELA integer,
  constraint PK_RECEBER primary key (NUMDOC)
);
alter table RECEBER add VALOR_DEVIDO computed by (
  coalesce(VALOR, 0) - coalesce(VALORREC, 0) - coalesce(VALOR_RENEGOCIADO, 0));
create index IX_RECEBER_CLIENTE on RECEBER (CLIENTE);
create index IX_RECEBER_NUMFATURA on RECEBER (NUMFATURA);
