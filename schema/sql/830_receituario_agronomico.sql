/* Agronomic prescriptions: one per order item of an agrochemical, with the
   producer and property, crop and areas, the product's use and the
   agronomist. The producer's and the agronomist's documents are kept
   formatted, a CNPJ included (18 characters). */
create table RECEITUARIO_AGRONOMICO (
  ID integer not null,
  NUMERO integer,
  DATA date,
  NOME_PRODUTOR varchar(120),
  CPF_PRODUTOR varchar(18),
  NOME_IMOVEL varchar(120),
  LOCALIZACAO_IMOVEL varchar(50),
  CIDADE_IMOVEL integer,
  CULTURA varchar(40),
  AREA_TOTAL double precision,
  AREA_TRATAR double precision,
  DIAGNOSTICO varchar(120),
  PRODUTO varchar(60),
  DOSAGEM varchar(120),
  MODO_USO blob sub_type text,
  EPOCA_APLICACAO blob sub_type text,
  RECOMENDACOES blob sub_type text,
  CLASSE_TOXICOLOGICA varchar(40),
  CARENCIA varchar(40),
  TOXIDADE varchar(40),
  OBSERVACOES blob sub_type text,
  NOME_PROFISSIONAL varchar(120),
  CPF_PROFISSIONAL varchar(18),
  CREA varchar(20),
  VISTO_CREA varchar(20),
  ENDERECO_PROFISSIONAL varchar(50),
  CIDADE_PROFISSIONAL integer,
  CARTEIRA varchar(20),
  PEDIDO_NUMERO integer,
  ITEM integer not null,
  constraint PK_RECEITUARIO_AGRONOMICO primary key (ID),
  constraint FK_RECEITUARIO_AGRO_VENDA foreign key (PEDIDO_NUMERO) references VENDAS (NUMERO) on delete cascade
);
create generator GEN_RECEITUARIO_AGRONOMICO_ID;
create index IX_RECEITUARIO_AGRO_ITEM on RECEITUARIO_AGRONOMICO (PEDIDO_NUMERO, ITEM);
create index IX_RECEITUARIO_AGRO_NUMERO on RECEITUARIO_AGRONOMICO (NUMERO);
