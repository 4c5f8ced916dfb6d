/* The transport documents the company issues (CT-e, model 57, and CT-e OS,
   model 67) with their detail tables and correction letters. */
create generator GEN_CONHECIMENTO_ID;
create table CONHECIMENTO (
  ID integer not null,
  EMPRESA_ID integer default 1 not null,
  MODELO varchar(4),
  SERIE varchar(4),
  NUMERO integer,
  SITUACAO integer default 4,
  EMISSAO timestamp,
  CFOP integer,
  NATUREZA_OPERACAO varchar(120),
  CRT integer,
  CTE_MODAL char(2),
  CTE_TIPO_SERVICO integer,
  CTE_FINALIDADE integer,
  CTE_FORMA_EMISSAO integer,
  CTE_CHAVE char(44),
  CTE_RECIBO varchar(40),
  CTE_PROTOCOLO_AUTORIZACAO varchar(40),
  CTE_DATAHORA_AUTORIZACAO timestamp,
  CTE_PROTOCOLO_CANCELAMENTO varchar(40),
  FORMA_PAGAMENTO integer,
  CTE_REFERENCIADO char(44),
  CIDADE_EMISSAO varchar(50),
  UF_EMISSAO char(2),
  CIDADE_INICIO varchar(50),
  UF_INICIO char(2),
  CIDADE_TERMINO varchar(50),
  UF_TERMINO char(2),
  RETIRADA integer,
  DETALHES_RETIRADA varchar(256),
  CTE_GLOBALIZADO integer,
  TOMADOR integer,
  TEM_LOCAL_COLETA integer,
  TEM_LOCAL_ENTREGA integer,
  CTE_XML blob sub_type text,
  OBS_GERAIS blob sub_type text,
  CODIGO_REMETENTE integer,
  NOME_REMETENTE varchar(120),
  FANTASIA_REMETENTE varchar(60),
  CPFCNPJ_REMETENTE varchar(18),
  IE_REMETENTE varchar(20),
  LOGRADOURO_REMETENTE varchar(60),
  NUMERO_REMETENTE varchar(11),
  COMPLEMENTO_REMETENTE varchar(60),
  BAIRRO_REMETENTE varchar(60),
  CEP_REMETENTE char(10),
  CIDADE_REMETENTE varchar(50),
  UF_REMETENTE char(2),
  TELEFONE_REMETENTE varchar(30),
  EMAIL_REMETENTE varchar(60),
  CODIGO_DESTINATARIO integer,
  NOME_DESTINATARIO varchar(120),
  CPFCNPJ_DESTINATARIO varchar(18),
  IE_DESTINATARIO varchar(20),
  LOGRADOURO_DESTINATARIO varchar(60),
  NUMERO_DESTINATARIO varchar(11),
  COMPLEMENTO_DESTINATARIO varchar(60),
  BAIRRO_DESTINATARIO varchar(60),
  CEP_DESTINATARIO char(10),
  CIDADE_DESTINATARIO varchar(50),
  UF_DESTINATARIO char(2),
  TELEFONE_DESTINATARIO varchar(30),
  EMAIL_DESTINATARIO varchar(60),
  CODIGO_TOMADOR integer,
  NOME_TOMADOR varchar(120),
  FANTASIA_TOMADOR varchar(60),
  CPFCNPJ_TOMADOR varchar(18),
  IE_TOMADOR varchar(20),
  LOGRADOURO_TOMADOR varchar(60),
  NUMERO_TOMADOR varchar(11),
  COMPLEMENTO_TOMADOR varchar(60),
  BAIRRO_TOMADOR varchar(60),
  CEP_TOMADOR char(10),
  CIDADE_TOMADOR varchar(50),
  UF_TOMADOR char(2),
  TELEFONE_TOMADOR varchar(30),
  EMAIL_TOMADOR varchar(60),
  CODIGO_COLETA integer,
  NOME_COLETA varchar(120),
  CPFCNPJ_COLETA varchar(18),
  LOGRADOURO_COLETA varchar(60),
  NUMERO_COLETA varchar(11),
  COMPLEMENTO_COLETA varchar(60),
  BAIRRO_COLETA varchar(60),
  CEP_COLETA char(10),
  CIDADE_COLETA varchar(50),
  UF_COLETA char(2),
  CODIGO_EXPEDIDOR integer,
  NOME_EXPEDIDOR varchar(120),
  CPFCNPJ_EXPEDIDOR varchar(18),
  IE_EXPEDIDOR varchar(20),
  LOGRADOURO_EXPEDIDOR varchar(60),
  NUMERO_EXPEDIDOR varchar(11),
  COMPLEMENTO_EXPEDIDOR varchar(60),
  BAIRRO_EXPEDIDOR varchar(60),
  CEP_EXPEDIDOR char(10),
  CIDADE_EXPEDIDOR varchar(50),
  UF_EXPEDIDOR char(2),
  TELEFONE_EXPEDIDOR varchar(30),
  EMAIL_EXPEDIDOR varchar(60),
  CODIGO_ENTREGA integer,
  NOME_ENTREGA varchar(120),
  CPFCNPJ_ENTREGA varchar(18),
  LOGRADOURO_ENTREGA varchar(60),
  NUMERO_ENTREGA varchar(11),
  COMPLEMENTO_ENTREGA varchar(60),
  BAIRRO_ENTREGA varchar(60),
  CEP_ENTREGA char(10),
  CIDADE_ENTREGA varchar(50),
  UF_ENTREGA char(2),
  CODIGO_RECEBEDOR integer,
  NOME_RECEBEDOR varchar(120),
  CPFCNPJ_RECEBEDOR varchar(18),
  IE_RECEBEDOR varchar(20),
  LOGRADOURO_RECEBEDOR varchar(30),
  NUMERO_RECEBEDOR varchar(11),
  COMPLEMENTO_RECEBEDOR varchar(60),
  BAIRRO_RECEBEDOR varchar(60),
  CEP_RECEBEDOR char(10),
  CIDADE_RECEBEDOR varchar(50),
  UF_RECEBEDOR char(2),
  TELEFONE_RECEBEDOR varchar(30),
  EMAIL_RECEBEDOR varchar(60),
  SUFRAMA_DESTINATARIO varchar(9),
  TIPO_IE_TOMADOR integer,
  PRESTACAO_VALOR numeric(18,2),
  PRESTACAO_VALOR_RECEBER numeric(18,2),
  FATURA_NUMERO varchar(20),
  FATURA_VALOR_ORIGINAL numeric(18,2),
  FATURA_VALOR_DESCONTO numeric(18,2),
  FATURA_VALOR_LIQUIDO numeric(18,2),
  ICMS_CST char(3),
  ICMS_REDUCAO_BC double precision,
  ICMS_BC numeric(18,2),
  ICMS_VALOR numeric(18,2),
  ICMS numeric(9,4),
  ICMS_CREDITO numeric(18,2),
  ICMS_DESONERADO numeric(18,2),
  ICMS_CBENEF char(10),
  ICMS_BC_UF_DEST numeric(18,2),
  ICMS_UF_DEST numeric(9,4),
  ICMS_FCP numeric(9,4),
  ICMS_INTERESTADUAL numeric(9,4),
  ICMS_PARTILHA double precision,
  VALOR_FCP numeric(18,2),
  VALOR_ICMS_UF_DEST numeric(18,2),
  VALOR_ICMS_UF_REM numeric(18,2),
  PIS_CST char(2),
  COFINS_CST char(2),
  PIS_BC numeric(18,2),
  COFINS_BC numeric(18,2),
  VALOR_PIS numeric(18,2),
  VALOR_COFINS numeric(18,4),
  PIS numeric(9,4),
  COFINS numeric(9,4),
  VALOR_INSS numeric(18,2),
  VALOR_CSLL numeric(18,2),
  VALOR_IR numeric(18,2),
  CARGA_TRIBUTARIA double precision,
  ICMS_INF_ADICIONAIS blob sub_type text,
  CARGA_VALOR numeric(18,2),
  CARGA_PROD_PREDOM varchar(40),
  CARGA_OUTRAS_CARAC varchar(40),
  VALOR_CARGA_AVERBACAO numeric(18,2),
  RNTRC varchar(8),
  PREV_ENTREGA timestamp,
  IND_LOTACAO integer,
  TAF bigint,
  NUM_REG_ESTADUAL bigint,
  CTRB_SERIE varchar(10),
  CTRB_NUMERO varchar(10),
  SERVICO_DESCRICAO varchar(40),
  CARACTERISTICAS_ADICIONAIS varchar(20),
  CARACTERISTICAS_SERVICO varchar(40),
  CHAVE_CTE_SUBSTITUIDO varchar(44),
  TIPO_DOC_TOMADOR char(2),
  CHAVE_DOC_TOMADOR varchar(44),
  CPFCNPJ_DOC_TOMADOR varchar(18),
  SERIE_DOC_TOMADOR varchar(4),
  SUBSERIE_DOC_TOMADOR varchar(11),
  NUMERO_DOC_TOMADOR integer,
  EMISSAO_DOC_TOMADOR date,
  VALOR_DOC_TOMADOR numeric(18,4),
  ALTERACAO_TOMADOR integer,
  CHAVE_CTE_ANULADO varchar(44),
  CHAVE_CTE_COMPLEMENTADO char(44),
  constraint PK_CONHECIMENTO primary key (ID)
);
create index IX_CONHECIMENTO_CHAVE on CONHECIMENTO (CTE_CHAVE);
create index IX_CONHECIMENTO_NUMERO on CONHECIMENTO (MODELO, SERIE, NUMERO);

/* The NF-e keys a CT-e carries. */
create table CONHECIMENTO_NFE (
  CONHECIMENTO_ID integer not null,
  NFE_CHAVE char(44) not null,
  NFE_PIN char(9),
  NFE_DATA_PREV_ENTREGA date,
  constraint PK_CT_NFE primary key (CONHECIMENTO_ID, NFE_CHAVE),
  constraint FK_CT_NFE foreign key (CONHECIMENTO_ID) references CONHECIMENTO (ID) on delete cascade
);

/* Paper invoices carried. */
create table CONHECIMENTO_NF (
  ID integer not null,
  ITEM integer not null,
  NUMERO_ROMANEIO varchar(20),
  NUMERO_PEDIDO varchar(20),
  MODELO varchar(3),
  SERIE varchar(4),
  NUMERO integer,
  DATA_EMISSAO date,
  BASECALC_ICMS numeric(18,2),
  VALOR_ICMS numeric(18,2),
  BASECALC_ICMS_ST numeric(18,2),
  VALOR_ICMS_ST numeric(18,2),
  VALOR_PRODUTOS numeric(18,2),
  VALOR_NOTA numeric(18,2),
  CFOP integer,
  PESO_TOTAL double precision,
  PIN_SUFRAMA char(9),
  PREV_ENTREGA date,
  constraint PK_CT_NF primary key (ID, ITEM),
  constraint FK_CT_NF foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Other documents carried. */
create table CONHECIMENTO_OD (
  ID integer not null,
  ITEM integer not null,
  TIPO char(2),
  DESCRICAO varchar(120),
  NUMERO varchar(20),
  DATA_EMISSAO date,
  VALOR numeric(18,2),
  PREV_ENTREGA date,
  constraint PK_CT_OD primary key (ID, ITEM),
  constraint FK_CT_OD foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Cargo quantities. */
create table CONHECIMENTO_CARGA (
  ID integer not null,
  ITEM integer not null,
  UNIDADE char(2),
  TIPO varchar(20),
  QUANTIDADE double precision,
  VALOR numeric(18,2),
  constraint PK_CT_CARGA primary key (ID, ITEM),
  constraint FK_CT_CARGA foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Components of the service value. */
create table CONHECIMENTO_COMPONENTE (
  ID integer not null,
  ITEM integer not null,
  NOME varchar(15),
  VALOR numeric(18,2),
  constraint PK_CT_COMPONENTE primary key (ID, ITEM),
  constraint FK_CT_COMPONENTE foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Cargo insurance. */
create table CONHECIMENTO_SEGURO (
  ID integer not null,
  ITEM integer not null,
  RESPONSAVEL integer,
  NOME_SEGURADORA varchar(120),
  NUMERO_APOLICE varchar(60),
  NUMERO_AVERBACAO varchar(60),
  constraint PK_CT_SEGURO primary key (ID, ITEM),
  constraint FK_CT_SEGURO foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Previous transport documents. */
create table CONHECIMENTO_DOCANT (
  ID integer not null,
  ITEM integer not null,
  CPF_CNPJ varchar(18),
  IE varchar(20),
  UF char(2),
  NOME varchar(120),
  TIPO char(2),
  SERIE varchar(4),
  SUBSERIE varchar(11),
  NUMERO integer,
  DATA_EMISSAO date,
  CHAVE_DFE char(44),
  constraint PK_CT_DOCANT primary key (ID, ITEM),
  constraint FK_CT_DOCANT foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Vehicles of a road CT-e. */
create table CONHECIMENTO_VEICULOS (
  ID integer not null,
  ITEM integer not null,
  RENAVAM varchar(11) not null,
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
  TAF bigint,
  NUMERO_REG_ESTADUAL bigint,
  constraint PK_CT_VEICULOS primary key (ID, ITEM),
  constraint FK_CT_VEICULOS foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Drivers of a road CT-e. */
create table CONHECIMENTO_MOTORISTAS (
  ID integer not null,
  CPF varchar(14) not null,
  NOME varchar(120),
  constraint PK_CT_MOTORISTAS primary key (ID, CPF),
  constraint FK_CT_MOTORISTAS foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Instalments of the bill. */
create table CONHECIMENTO_PARCELA (
  ID integer not null,
  ITEM integer not null,
  NUMERO varchar(20),
  VENCIMENTO date,
  VALOR numeric(18,2),
  constraint PK_CT_PARCELA primary key (ID, ITEM),
  constraint FK_CT_PARCELA foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Passage points. */
create table CONHECIMENTO_PASSAGEM (
  ID integer not null,
  ITEM integer not null,
  LOCAL_PASSAGEM varchar(20),
  constraint PK_CT_PASSAGEM primary key (ID, ITEM),
  constraint FK_CT_PASSAGEM foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Waterway data (one row at most). */
create table CONHECIMENTO_AQUAVIARIO (
  ID integer not null,
  BASECALC_AFRMM numeric(18,2),
  VALOR_AFRMM numeric(18,2),
  IDENTIFICACAO_NAVIO varchar(120),
  NUMERO_VIAGEM integer,
  DIRECAO char(1),
  IRIN varchar(10),
  TIPO_NAVEGACAO integer,
  constraint PK_CT_AQUAVIARIO primary key (ID),
  constraint FK_CT_AQUAVIARIO foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Barges of a waterway CT-e. */
create table CONHECIMENTO_AQUAV_BALSA (
  ID integer not null,
  ITEM integer not null,
  DESCRICAO varchar(120),
  constraint PK_CT_AQUAV_BALSA primary key (ID, ITEM),
  constraint FK_CT_AQUAV_BALSA foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* Correction letters of a CT-e. */
create table CONHECIMENTO_CC (
  ID integer not null,
  NUMERO integer not null,
  DATA date,
  VERSAO varchar(15),
  PROTOCOLO_AUTORIZACAO varchar(40),
  DATAHORA_AUTORIZACAO timestamp,
  CC_XML blob sub_type text,
  constraint PK_CT_CC primary key (ID, NUMERO),
  constraint FK_CT_CC foreign key (ID) references CONHECIMENTO (ID) on delete cascade
);

/* The corrections of each letter. */
create table CONHECIMENTO_ITEMCC (
  ID integer not null,
  NUMERO integer not null,
  ITEM integer not null,
  GRUPO_ALTERADO varchar(50),
  CAMPO_ALTERADO varchar(50),
  ITEM_ALTERADO integer,
  VALOR_ALTERADO varchar(256),
  constraint PK_CT_ITEMCC primary key (ID, NUMERO, ITEM),
  constraint FK_CT_ITEMCC foreign key (ID, NUMERO) references CONHECIMENTO_CC (ID, NUMERO) on delete cascade
);
