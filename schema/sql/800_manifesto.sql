/* The electronic cargo manifests the company issues (MDF-e, model 58) with
   the documents they carry, their cities, route, vehicles, drivers, seals,
   toll vouchers, insurance, CIOT, contracting parties, freight payments and
   waterway data. */
create generator GEN_MANIFESTO_ID;
create table MANIFESTO (
  ID integer not null,
  EMPRESA_ID integer default 1 not null,
  MODELO varchar(4),
  SERIE varchar(4),
  NUMERO integer,
  MDFE_CHAVE char(44),
  DATAHORA_EMISSAO timestamp,
  TIPO_EMITENTE integer,
  TIPO_TRANSPORTADOR integer,
  MODALIDADE integer,
  TIPO_EMISSAO integer,
  SITUACAO integer default 0,
  RNTRC varchar(20),
  CATEGORIA_VEICULAR char(2),
  UF_CARREGAMENTO char(2),
  UF_DESCARREGAMENTO char(2),
  DATAHORA_VIAGEM timestamp,
  CANAL_VERDE integer default 0,
  CARREGAMENTO_POSTERIOR integer default 0,
  TIPO_CARGA char(2),
  PRODUTO_PREDOMINANTE varchar(120),
  GTIN varchar(14),
  NCM char(8),
  CEP_CARREGAMENTO char(10),
  LATITUDE_CARREGAMENTO numeric(9,6),
  LONGITUDE_CARREGAMENTO numeric(9,6),
  CEP_DESCARREGAMENTO char(10),
  LATITUDE_DESCARREGAMENTO numeric(9,6),
  LONGITUDE_DESCARREGAMENTO numeric(9,6),
  VALOR_TOTAL_CARGA numeric(18,2),
  TIPO_UNIDADE char(2),
  PESOB_TOTAL double precision,
  INFORMACOES_ADICIONAIS blob sub_type text,
  INFORMACOES_COMPLEMENTARES blob sub_type text,
  MDFE_RECIBO varchar(40),
  MDFE_PROTOCOLO_AUTORIZACAO varchar(40),
  MDFE_DATAHORA_AUTORIZACAO timestamp,
  MDFE_PROTOCOLO_CANCELAMENTO varchar(40),
  MDFE_DATAHORA_CANCELAMENTO timestamp,
  MDFE_PROTOCOLO_ENCERRAMENTO varchar(40),
  MDFE_DATAHORA_ENCERRAMENTO timestamp,
  MDFE_TIPO_ENVIO_PAGAMENTO integer default 0,
  MDFE_QUANTIDADE_VIAGENS double precision,
  MDFE_NUMERO_VIAGEM integer,
  MDFE_PROTOCOLO_PAGAMENTO varchar(40),
  MDFE_DATAHORA_PAGAMENTO timestamp,
  MDFE_PAGAMENTO_XML_ID integer,
  MDFE_XML blob sub_type text,
  constraint PK_MANIFESTO primary key (ID)
);
create index IX_MANIFESTO_CHAVE on MANIFESTO (MDFE_CHAVE);
create index IX_MANIFESTO_NUMERO on MANIFESTO (MODELO, SERIE, NUMERO);

/* The fiscal documents carried (NF-e, CT-e, MDF-e), each with its unloading
   city; a document included later by event keeps the event's data. */
create table MANIFESTO_DFE (
  ID integer not null,
  DFE_CHAVE char(44) not null,
  MODELO varchar(3),
  CIDADE integer,
  SEGCODBARRA_DFE char(36),
  REENTREGA integer,
  TIPO_ENVIO integer default 1,
  SEQUENCIAL_EVENTO integer,
  PROTOCOLO_AUTORIZACAO varchar(40),
  DATAHORA_AUTORIZACAO timestamp,
  REPOSITORIO_ID integer,
  CIDADE_CARREGAMENTO integer,
  constraint PK_MANIFESTO_DFE primary key (ID, DFE_CHAVE),
  constraint FK_MANIFESTO_DFE foreign key (ID) references MANIFESTO (ID) on delete cascade
);
create index IX_MANIFESTO_DFE_CHAVE on MANIFESTO_DFE (DFE_CHAVE);

/* Cities of loading (TIPO 0) and unloading (TIPO 1). */
create table MANIFESTO_MUNICIPIOS (
  ID integer not null,
  TIPO integer not null,
  CIDADE integer not null,
  constraint PK_MANIFESTO_MUNICIPIOS primary key (ID, TIPO, CIDADE),
  constraint FK_MANIFESTO_MUNICIPIOS foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Vehicles of a road manifest (TIPO 0 traction, 1 trailer). */
create table MANIFESTO_VEICULOS (
  ID integer not null,
  ITEM integer not null,
  RENAVAM varchar(11),
  PLACA char(8),
  TARA integer,
  CAPACIDADE_KG integer,
  CAPACIDADE_M3 integer,
  PROPRIEDADE integer,
  TIPO integer,
  TIPO_RODADO integer,
  TIPO_CARROCERIA integer,
  UF char(2),
  PROP_EMITENTE integer,
  PROP_CPFCNPJ varchar(18),
  PROP_RNTRC varchar(20),
  PROP_NOME varchar(120),
  PROP_IE varchar(20),
  PROP_UF char(2),
  PROP_TIPO integer,
  constraint PK_MANIFESTO_VEICULOS primary key (ID, ITEM),
  constraint FK_MANIFESTO_VEICULOS foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Drivers, also those included later by event. */
create table MANIFESTO_MOTORISTAS (
  ID integer not null,
  CPF varchar(14) not null,
  NOME varchar(120),
  TIPO_ENVIO integer default 1,
  SEQUENCIAL_EVENTO integer,
  PROTOCOLO_AUTORIZACAO varchar(40),
  DATAHORA_AUTORIZACAO timestamp,
  REPOSITORIO_ID integer,
  constraint PK_MANIFESTO_MOTORISTAS primary key (ID, CPF),
  constraint FK_MANIFESTO_MOTORISTAS foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Seals. */
create table MANIFESTO_LACRES (
  ID integer not null,
  NUM_ORDEM integer not null,
  NUM_LACRE varchar(60),
  constraint PK_MANIFESTO_LACRES primary key (ID, NUM_ORDEM),
  constraint FK_MANIFESTO_LACRES foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* States crossed on the way. */
create table MANIFESTO_PERCURSO (
  ID integer not null,
  NUM_ORDEM integer not null,
  UF char(2),
  constraint PK_MANIFESTO_PERCURSO primary key (ID, NUM_ORDEM),
  constraint FK_MANIFESTO_PERCURSO foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Toll vouchers. */
create table MANIFESTO_VALEPED (
  ID integer not null,
  NUM_ORDEM integer not null,
  CNPJ_FORNECEDORA char(14),
  CPFCNPJ_PAGADOR varchar(18),
  NUM_COMPROVANTE varchar(20),
  TIPO char(2),
  VALOR numeric(18,2),
  constraint PK_MANIFESTO_VALEPED primary key (ID, NUM_ORDEM),
  constraint FK_MANIFESTO_VALEPED foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Cargo insurance and the endorsements of each insurance line. */
create table MANIFESTO_SEGURO (
  ID integer not null,
  ITEM integer not null,
  RESPONSAVEL integer,
  CPFCNPJ_RESPONSAVEL varchar(18),
  NOME_SEGURADORA varchar(120),
  CNPJ_SEGURADORA char(14),
  NUMERO_APOLICE varchar(60),
  constraint PK_MANIFESTO_SEGURO primary key (ID, ITEM),
  constraint FK_MANIFESTO_SEGURO foreign key (ID) references MANIFESTO (ID) on delete cascade
);

create table MANIFESTO_SEGURO_AVERBACAO (
  ID integer not null,
  SEGURO_ITEM integer not null,
  ITEM integer not null,
  NUMERO_AVERBACAO varchar(60),
  constraint PK_MANIFESTO_SEGURO_AVERBACAO primary key (ID, SEGURO_ITEM, ITEM),
  constraint FK_MANIFESTO_SEGURO_AVERBACAO foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* CIOT codes. */
create table MANIFESTO_CIOT (
  ID integer not null,
  ITEM integer not null,
  CODIGO char(12),
  CPFCNPJ_RESPONSAVEL varchar(18),
  constraint PK_MANIFESTO_CIOT primary key (ID, ITEM),
  constraint FK_MANIFESTO_CIOT foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Contracting parties. */
create table MANIFESTO_CONTRATANTES (
  ID integer not null,
  ITEM integer not null,
  CPF_CNPJ varchar(18) not null,
  NOME varchar(120),
  DOC_ESTRANGEIRO varchar(20),
  constraint PK_MANIFESTO_CONTRATANTES primary key (ID, ITEM),
  constraint FK_MANIFESTO_CONTRATANTES foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Freight payments with their components, instalments and bank data. */
create table MANIFESTO_PAGAMENTO (
  ID integer not null,
  ITEM integer not null,
  CPF_CNPJ varchar(18),
  NOME varchar(120),
  DOC_ESTRANGEIRO varchar(20),
  VALOR_CONTRATO numeric(18,2),
  ALTO_DESEMPENHO integer default 0,
  TIPO_PAGAMENTO integer,
  VALOR_ADIANTAMENTO numeric(18,2),
  constraint PK_MANIFESTO_PAGAMENTO primary key (ID, ITEM),
  constraint FK_MANIFESTO_PAGAMENTO foreign key (ID) references MANIFESTO (ID) on delete cascade
);

create table MANIFESTO_PAGAMENTO_COMPONENTE (
  ID integer not null,
  ITEM integer not null,
  SUBITEM integer not null,
  TIPO char(2),
  DESCRICAO varchar(120),
  VALOR numeric(18,2),
  constraint PK_MANIFESTO_PAGAMENTO_COMP primary key (ID, ITEM, SUBITEM),
  constraint FK_MANIFESTO_PAGAMENTO_COMP foreign key (ID) references MANIFESTO (ID) on delete cascade
);

create table MANIFESTO_PAGAMENTO_PARCELAS (
  ID integer not null,
  ITEM integer not null,
  PARCELA integer not null,
  DATA_VENCIMENTO date,
  VALOR numeric(18,2),
  constraint PK_MANIFESTO_PAGAMENTO_PARC primary key (ID, ITEM, PARCELA),
  constraint FK_MANIFESTO_PAGAMENTO_PARC foreign key (ID) references MANIFESTO (ID) on delete cascade
);

create table MANIFESTO_PAGAMENTO_BANCO (
  ID integer not null,
  ITEM integer not null,
  NUMBANCO char(3),
  AGENCIA varchar(8),
  CNPJ_IPEF char(14),
  CHAVE_PIX varchar(60),
  constraint PK_MANIFESTO_PAGAMENTO_BANCO primary key (ID, ITEM),
  constraint FK_MANIFESTO_PAGAMENTO_BANCO foreign key (ID) references MANIFESTO (ID) on delete cascade
);

/* Waterway data (one row at most). */
create table MANIFESTO_AQUAVIARIO (
  ID integer not null,
  IRIN varchar(10),
  TIPO_EMBARCACAO integer,
  CODIGO_EMBARCACAO varchar(10),
  NOME_EMBARCACAO varchar(120),
  NUMERO_VIAGEM integer,
  PORTO_EMBARQUE varchar(5),
  PORTO_DESTINO varchar(5),
  PORTO_TRANSBORDO varchar(60),
  TIPO_NAVEGACAO integer,
  constraint PK_MANIFESTO_AQUAVIARIO primary key (ID),
  constraint FK_MANIFESTO_AQUAVIARIO foreign key (ID) references MANIFESTO (ID) on delete cascade
);
