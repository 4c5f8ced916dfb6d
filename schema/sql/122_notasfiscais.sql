/* The fiscal notes of every model: the header (completing the table the
   finance step made with its key and number), the goods and service items
   with their extensions, and the note's references, transport, payments,
   instalments and texts. The generation writes a note and all its rows in one
   transaction; the number sequences of the models and series are
   CONFIGURACAO rows. */
create generator GEN_NOTASFISCAIS_ID;

alter table NOTASFISCAIS add SITUACAO integer;
alter table NOTASFISCAIS add DATAEMISSAO date;
alter table NOTASFISCAIS add HORAEMISSAO time;
alter table NOTASFISCAIS add DATASAIDA date;
alter table NOTASFISCAIS add HORASAIDA time;
alter table NOTASFISCAIS add MODELO varchar(3);
alter table NOTASFISCAIS add SERIE varchar(4);
alter table NOTASFISCAIS add TIPO varchar(1);
alter table NOTASFISCAIS add DESTINO_OPERACAO integer;
alter table NOTASFISCAIS add DESTINACAO_MERCADORIAS integer;
alter table NOTASFISCAIS add NFE_PRESENCA integer;
alter table NOTASFISCAIS add BASECALC_ICMS numeric(18,4);
alter table NOTASFISCAIS add VALOR_ICMS numeric(18,4);
alter table NOTASFISCAIS add BASECALC_ICMS_SUBST numeric(18,4);
alter table NOTASFISCAIS add VALOR_ICMS_SUBST numeric(18,4);
alter table NOTASFISCAIS add VALOR_TOTAL_PRODUTOS numeric(18,4);
alter table NOTASFISCAIS add VALOR_TOTAL_SERVICOS numeric(18,2);
alter table NOTASFISCAIS add VALOR_FRETE numeric(18,4);
alter table NOTASFISCAIS add VALOR_SEGURO numeric(18,4);
alter table NOTASFISCAIS add DESPESAS_ACESSORIAS numeric(18,4);
alter table NOTASFISCAIS add VALOR_DESCONTO numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_IPI numeric(18,4);
alter table NOTASFISCAIS add VALOR_TOTAL_IPI_DEVOLUCAO numeric(18,4);
alter table NOTASFISCAIS add VALOR_TOTAL_ISSQN numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_PIS numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_COFINS numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_II numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_CREDITO_SN numeric(18,2);
alter table NOTASFISCAIS add VALOR_ICMS_DESON numeric(18,4);
alter table NOTASFISCAIS add VALOR_FCP numeric(18,2);
alter table NOTASFISCAIS add VALOR_FCP_ST numeric(18,2);
alter table NOTASFISCAIS add VALOR_FCP_UF_DEST numeric(18,2);
alter table NOTASFISCAIS add VALOR_ICMS_UF_DEST numeric(18,2);
alter table NOTASFISCAIS add VALOR_ICMS_UF_REM numeric(18,2);
alter table NOTASFISCAIS add BASECALC_QTD_ICMS_MONO numeric(18,4);
alter table NOTASFISCAIS add VALOR_ICMS_MONO numeric(18,2);
alter table NOTASFISCAIS add BASECALC_QTD_ICMS_MONO_RETEN numeric(18,4);
alter table NOTASFISCAIS add VALOR_ICMS_MONO_RETEN numeric(18,2);
alter table NOTASFISCAIS add BASECALC_QTD_ICMS_MONO_RET numeric(18,4);
alter table NOTASFISCAIS add VALOR_ICMS_MONO_RET numeric(18,2);
alter table NOTASFISCAIS add VALOR_TOTAL_NOTA numeric(18,4);
alter table NOTASFISCAIS add TIPO_PAGAMENTO integer;
alter table NOTASFISCAIS add FRETE_POR_CONTA integer;
alter table NOTASFISCAIS add QUANT_VOLUMES_TRANSP numeric(18,4);
alter table NOTASFISCAIS add ESPECIE_VOLUMES_TRANSP varchar(20);
alter table NOTASFISCAIS add MARCA_VOLUMES varchar(20);
alter table NOTASFISCAIS add NUMERO_VOLUMES varchar(20);
alter table NOTASFISCAIS add PESO_BRUTO numeric(18,4);
alter table NOTASFISCAIS add PESO_LIQUIDO numeric(18,4);
alter table NOTASFISCAIS add NATUREZA_OPERACAO varchar(120);
alter table NOTASFISCAIS add IE_SUBST_TRIBUTARIO varchar(20);
alter table NOTASFISCAIS add CRT integer;
alter table NOTASFISCAIS add CODIGO_DESTINATARIO integer;
alter table NOTASFISCAIS add NOME_DESTINATARIO varchar(120);
alter table NOTASFISCAIS add CPFCNPJ_DESTINATARIO varchar(18);
alter table NOTASFISCAIS add IE_DESTINATARIO varchar(20);
alter table NOTASFISCAIS add TIPO_IE_DESTINATARIO integer;
alter table NOTASFISCAIS add DOC_ESTRANGEIRO_DESTINATARIO varchar(20);
alter table NOTASFISCAIS add SUFRAMA_DESTINATARIO varchar(9);
alter table NOTASFISCAIS add LOGRADOURO_DESTINATARIO varchar(60);
alter table NOTASFISCAIS add NUMERO_DESTINATARIO varchar(11);
alter table NOTASFISCAIS add COMPLEMENTO_DESTINATARIO varchar(60);
alter table NOTASFISCAIS add BAIRRO_DESTINATARIO varchar(60);
alter table NOTASFISCAIS add CEP_DESTINATARIO varchar(10);
alter table NOTASFISCAIS add MUNICIPIO_DESTINATARIO varchar(50);
alter table NOTASFISCAIS add UF_DESTINATARIO char(2);
alter table NOTASFISCAIS add TELEFONE_DESTINATARIO varchar(20);
alter table NOTASFISCAIS add EMAIL_DESTINATARIO varchar(60);
alter table NOTASFISCAIS add DADOS_ADICIONAIS blob sub_type text;
alter table NOTASFISCAIS add MENSAGEM_CORPONOTA blob sub_type text;
alter table NOTASFISCAIS add NFE_TIPO_EMISSAO integer;
alter table NOTASFISCAIS add NFE_FINALIDADE integer;
alter table NOTASFISCAIS add FATURA_NUMERO varchar(11);
alter table NOTASFISCAIS add FATURA_SUBTOTAL numeric(18,2);
alter table NOTASFISCAIS add FATURA_DESCONTO numeric(18,2);
alter table NOTASFISCAIS add FATURA_TIPO integer;
alter table NOTASFISCAIS add FATURA_DESCRICAO_TIPO varchar(40);
alter table NOTASFISCAIS add LOCAL_EMBARQUE varchar(50);
alter table NOTASFISCAIS add UF_EMBARQUE char(2);
alter table NOTASFISCAIS add LOCAL_DESPACHO varchar(60);
alter table NOTASFISCAIS add NFE_CHAVE varchar(44);
alter table NOTASFISCAIS add NFE_RECIBO varchar(40);
alter table NOTASFISCAIS add NFE_PROTOCOLO_AUTORIZACAO varchar(40);
alter table NOTASFISCAIS add NFE_DATAHORA_AUTORIZACAO timestamp;
alter table NOTASFISCAIS add NFE_PROTOCOLO_CANCELAMENTO varchar(40);
alter table NOTASFISCAIS add NFE_DATAHORA_CANCELAMENTO timestamp;
alter table NOTASFISCAIS add NFE_PROTOCOLO_EPEC varchar(40);
alter table NOTASFISCAIS add NFE_DATAHORA_EPEC timestamp;
alter table NOTASFISCAIS add RPS_SERIE varchar(5);
alter table NOTASFISCAIS add RPS_NUMERO bigint;
alter table NOTASFISCAIS add REPOSITORIO_ID integer;
alter table NOTASFISCAIS add NFE_CANCELAMENTO_XML_ID integer;
alter table NOTASFISCAIS add NFE_EPEC_XML_ID integer;
alter table NOTASFISCAIS add REM_DESON_ICMS_VALOR_NF integer;
create index IX_NOTASFISCAIS_NUMERO on NOTASFISCAIS (MODELO, SERIE, NUMERO);
create index IX_NOTASFISCAIS_EMISSAO on NOTASFISCAIS (DATAEMISSAO);

create table ITENS_NOTAFISCAL (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  COD_ITEM varchar(16),
  DESCRICAO varchar(120),
  GTIN varchar(14),
  CODIGO_BARRAS varchar(30),
  NUMERO_SERIE varchar(20),
  CFOP integer,
  CLASS_FISCAL varchar(20),
  EX_IPI varchar(3),
  QUANTIDADE numeric(18,4),
  UNIDADE varchar(6),
  VALOR_UNITARIO numeric(18,4),
  ICMS numeric(9,4),
  IPI numeric(9,4),
  II numeric(9,4),
  PIS numeric(9,4),
  COFINS numeric(9,4),
  VALOR_DESCONTO numeric(18,4),
  VALOR_FRETE numeric(18,4),
  VALOR_SEGURO numeric(18,4),
  VALOR_DESPESAS numeric(18,4),
  VALOR_TOTAL numeric(18,2),
  ICMS_CST varchar(3),
  ICMS_MODALIDADE_BC integer,
  ICMS_REDUCAO_BC double precision,
  ICMS_BASECALC numeric(18,4),
  ICMS_DIFERIMENTO double precision,
  VALOR_ICMS numeric(18,2),
  VALOR_ICMS_OPERACAO numeric(18,2),
  VALOR_ICMS_DIFERIDO numeric(18,2),
  ICMS_BASECALC_FCP numeric(18,4),
  ICMS_DIFERIMENTO_FCP double precision,
  ICMS_FCP numeric(9,4),
  VALOR_ICMS_FCP numeric(18,2),
  VALOR_ICMS_FCP_DIFERIDO numeric(18,2),
  VALOR_ICMS_FCP_EFETIVO numeric(18,2),
  ICMS_MOTIVO_DESON integer,
  VALOR_ICMS_DESON numeric(18,2),
  CEST varchar(7),
  ICMS_MODALIDADE_BC_ST integer,
  ICMS_MARGEM_ST double precision,
  ICMS_REDUCAO_BC_ST double precision,
  ICMS_BASECALC_ST numeric(18,4),
  ICMS_ST numeric(9,4),
  VALOR_ICMS_ST numeric(18,2),
  ICMS_BASECALC_FCP_ST numeric(18,4),
  ICMS_FCP_ST numeric(9,4),
  VALOR_ICMS_FCP_ST numeric(18,2),
  ICMS_MOTIVO_DESON_ST integer,
  VALOR_ICMS_DESON_ST numeric(18,2),
  IPI_CST varchar(3),
  IPI_BASECALC numeric(18,4),
  VALOR_IPI numeric(18,2),
  IPI_COD_ENQ varchar(3),
  II_BASECALC numeric(18,2),
  VALOR_II numeric(18,2),
  PIS_CST varchar(2),
  COFINS_CST varchar(2),
  PIS_BASECALC numeric(18,4),
  COFINS_BASECALC numeric(18,4),
  VALOR_PIS numeric(18,2),
  VALOR_COFINS numeric(18,2),
  FUNRURAL_BASECALC numeric(18,2),
  VALOR_FUNRURAL numeric(18,2),
  FUNRURAL numeric(9,4),
  CSOSN integer,
  CREDITO_SN numeric(9,4),
  VALOR_CREDITO_SN numeric(18,4),
  INFORMACOES_ADICIONAIS blob sub_type text,
  CARGA_TRIBUTARIA numeric(9,4),
  COD_BENEFICIO_FISCAL varchar(10),
  SOMAR_TOTAL integer,
  PERC_DEVOLUCAO double precision,
  VALOR_IPI_DEVOLUCAO numeric(18,2),
  PEDCOMPRA_NUMERO varchar(15),
  PEDCOMPRA_ITEM integer,
  constraint PK_ITENS_NOTAFISCAL primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENS_NOTAFISCAL_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table SERVICOS_NOTAFISCAL (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  COD_ITEM varchar(16),
  DESCRICAO varchar(120),
  NCM varchar(8),
  TIPO_SERVICO integer,
  CNAE_LST varchar(7),
  NBS varchar(9),
  CFOP integer,
  QUANTIDADE numeric(18,4),
  UNIDADE varchar(6),
  VALOR_UNITARIO numeric(18,4),
  VALOR_TOTAL numeric(18,2),
  VALOR_DESCONTO numeric(18,2),
  ISSQN_TIPOTRIB integer,
  BASE_CALCULO numeric(18,2),
  ISS double precision,
  VALOR_ISS numeric(18,2),
  PIS_CST varchar(2),
  PIS_BASECALC numeric(18,2),
  PIS double precision,
  VALOR_PIS numeric(18,2),
  COFINS_CST varchar(2),
  COFINS_BASECALC numeric(18,2),
  COFINS double precision,
  VALOR_COFINS numeric(18,2),
  INSS double precision,
  VALOR_INSS numeric(18,2),
  IR double precision,
  VALOR_IR numeric(18,2),
  CSLL double precision,
  VALOR_CSLL numeric(18,2),
  VALOR_FRETE numeric(18,2),
  VALOR_SEGURO numeric(18,2),
  VALOR_DESPESAS numeric(18,2),
  CIDADE_OCORRENCIA varchar(50),
  UF_OCORRENCIA char(2),
  CARGA_TRIBUTARIA numeric(9,4),
  SOMAR_TOTAL integer,
  INFORMACOES_ADICIONAIS blob sub_type text,
  PISCOFINS_TIPOTRIB integer,
  PEDCOMPRA_NUMERO varchar(15),
  PEDCOMPRA_ITEM integer,
  constraint PK_SERVICOS_NOTAFISCAL primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_SERVICOS_NOTAFISCAL_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table ITENSNF_ICMS_MONOFASICO (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  ICMS_BASECALC_QTD_MONO numeric(18,4),
  ICMS_ADREM numeric(9,4),
  VALOR_ICMS_MONO_OP numeric(18,2),
  ICMS_DIFERIMENTO double precision,
  VALOR_ICMS_MONO_DIF numeric(18,2),
  VALOR_ICMS_MONO numeric(18,2),
  ICMS_BASECALC_QTD_MONO_RETEN numeric(18,4),
  ICMS_ADREM_RETEN numeric(9,4),
  VALOR_ICMS_MONO_RETEN numeric(18,2),
  ICMS_RED_ALIQ_ADREM double precision,
  ICMS_MOTIVO_RED_ALIQ_ADREM integer,
  ICMS_BASECALC_QTD_MONO_RET numeric(18,4),
  ICMS_ADREM_RET numeric(9,4),
  VALOR_ICMS_MONO_RET numeric(18,2),
  constraint PK_ITENSNF_ICMS_MONOFASICO primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_ICMS_MONOFASICO_ITEM foreign key (ID_NOTAFISCAL, ITEM) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table ITENSNF_ICMS_UF_DEST (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  ICMS_BASECALC_UF_DEST numeric(18,2),
  ICMS_BASECALC_FCP_UF_DEST numeric(18,2),
  ICMS_FCP_UF_DEST numeric(9,4),
  ICMS_UF_DEST numeric(9,4),
  ICMS_INTERESTADUAL numeric(9,4),
  ICMS_PART_UF_DEST double precision,
  VALOR_FCP_UF_DEST numeric(18,2),
  VALOR_ICMS_UF_DEST numeric(18,2),
  VALOR_ICMS_UF_REM numeric(18,2),
  constraint PK_ITENSNF_ICMS_UF_DEST primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_ICMS_UF_DEST_ITEM foreign key (ID_NOTAFISCAL, ITEM) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table ITENSNF_IMPORTACAO (
  ID_NOTAFISCAL integer not null,
  ITEM_NOTAFISCAL integer not null,
  ITEM integer not null,
  NUMERO_DOCUMENTO varchar(12),
  DATA_REGISTRO date,
  LOCAL_DESEMBARACO varchar(60),
  UF_DESEMBARACO char(2),
  DATA_DESEMBARACO date,
  VIA_TRANSPORTE integer,
  VALOR_AFRMM numeric(18,2),
  TIPO_INTERMEDIO integer,
  CNPJ_ADQUIRENTE varchar(14),
  UF_ADQUIRENTE char(2),
  COD_EXPORTADOR varchar(20),
  constraint PK_ITENSNF_IMPORTACAO primary key (ID_NOTAFISCAL, ITEM_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_IMPORTACAO_ITEM foreign key (ID_NOTAFISCAL, ITEM_NOTAFISCAL) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table ITENSNF_TRIBUTAVEL (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  GTIN varchar(14),
  CODIGO_BARRAS varchar(30),
  QUANTIDADE double precision,
  UNIDADE varchar(6),
  VALOR_UNITARIO double precision,
  constraint PK_ITENSNF_TRIBUTAVEL primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_ITENSNF_TRIBUTAVEL_ITEM foreign key (ID_NOTAFISCAL, ITEM) references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade on delete cascade
);

create table NF_CF (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  CODIGO_MODELO varchar(2),
  SERIE_ECF varchar(20),
  CAIXA_ECF integer,
  NUMERO integer,
  DATA_EMISSAO date,
  constraint PK_NF_CF primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_NF_CF_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_DA (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  CODIGO_DA integer,
  UF char(2),
  NUMERO varchar(15),
  AUTENTICACAO varchar(80),
  VALOR numeric(18,2),
  DATA_VENCIMENTO date,
  DATA_PAGAMENTO date,
  constraint PK_NF_DA primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_NF_DA_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_DF (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  TIPO integer,
  EMITENTE integer,
  PESSOA integer,
  CODIGO_MODELO varchar(2),
  SERIE varchar(2),
  SUBSERIE varchar(11),
  NUMERO integer,
  DATA_EMISSAO date,
  constraint PK_NF_DF primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_NF_DF_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_TRANSPORTADOR (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  NOME varchar(120),
  CPF_CNPJ varchar(18),
  IE varchar(20),
  ENDERECO varchar(50),
  BAIRRO varchar(60),
  CEP varchar(10),
  CIDADE varchar(50),
  UF char(2),
  PLACA_VEICULO varchar(8),
  RNTRC_VEICULO varchar(20),
  UF_PLACAVEICULO char(2),
  PLACA_VEICULO2 varchar(8),
  RNTRC_VEICULO2 varchar(20),
  UF_PLACAVEICULO2 char(2),
  PLACA_VEICULO3 varchar(8),
  RNTRC_VEICULO3 varchar(20),
  UF_PLACAVEICULO3 char(2),
  TIPO_ENVIO integer,
  PERMITE_AUTORIZAR integer,
  SEQUENCIAL_EVENTO integer,
  PROTOCOLO_AUTORIZACAO varchar(40),
  DATAHORA_AUTORIZACAO timestamp,
  REPOSITORIO_ID integer,
  constraint PK_NF_TRANSPORTADOR primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_NF_TRANSPORTADOR_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table PARCELAS_NOTAFISCAL (
  ID_NOTAFISCAL integer not null,
  NUM_PARCELA integer not null,
  NUMERO varchar(30),
  DATA_VENCTO date,
  VALOR numeric(18,4),
  constraint PK_PARCELAS_NOTAFISCAL primary key (ID_NOTAFISCAL, NUM_PARCELA),
  constraint FK_PARCELAS_NOTAFISCAL_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_PAGAMENTOS (
  ID_NOTAFISCAL integer not null,
  ITEM integer not null,
  TIPO_PAGAMENTO integer,
  FORMA_PAGAMENTO varchar(2),
  DESCRICAO varchar(60),
  VALOR numeric(18,2),
  VALOR_TROCO numeric(18,2),
  CNPJ_OPERADORA_CARTAO varchar(14),
  BANDEIRA_CARTAO varchar(2),
  CODIGO_AUTORIZACAO_CARTAO varchar(128),
  CNPJ_RECEBEDOR varchar(14),
  constraint PK_NF_PAGAMENTOS primary key (ID_NOTAFISCAL, ITEM),
  constraint FK_NF_PAGAMENTOS_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_NFE (
  ID_NOTAFISCAL integer not null,
  CHAVE_NFE varchar(44) not null,
  constraint PK_NF_NFE primary key (ID_NOTAFISCAL, CHAVE_NFE),
  constraint FK_NF_NFE_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_PROCESSOS (
  ID_NOTAFISCAL integer not null,
  NUMERO varchar(30) not null,
  ORIGEM integer,
  constraint PK_NF_PROCESSOS primary key (ID_NOTAFISCAL, NUMERO),
  constraint FK_NF_PROCESSOS_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_ENTREGA (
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
  constraint PK_NF_ENTREGA primary key (ID_NOTAFISCAL),
  constraint FK_NF_ENTREGA_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

create table NF_INTERMEDIADOR (
  ID_NOTAFISCAL integer not null,
  IDENTIFICADOR varchar(60),
  CPF_CNPJ varchar(18),
  NOME varchar(120),
  constraint PK_NF_INTERMEDIADOR primary key (ID_NOTAFISCAL),
  constraint FK_NF_INTERMEDIADOR_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

/* The standard texts of a note (complementary information and observations). */
create table NOTASFISCAIS_TEXTOS (
  ID_NOTAFISCAL integer not null,
  TEXTO integer not null,
  constraint PK_NOTASFISCAIS_TEXTOS primary key (ID_NOTAFISCAL, TEXTO),
  constraint FK_NOTASFISCAIS_TEXTOS_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);

/* The ICMS adjustment (benefit or incentive) entries of a note. */
create table NOTASFISCAIS_TEXTOS_AJUSTES (
  ID_NOTAFISCAL integer not null,
  TEXTO integer not null,
  ITEM integer not null,
  COD_AJUSTE varchar(10),
  DESCRICAO_COMPLEMENTAR varchar(340),
  COD_ITEM varchar(16),
  BASECALC_ICMS numeric(18,2),
  ALIQ_ICMS numeric(9,4),
  VALOR_ICMS numeric(18,2),
  VALOR_OUTROS numeric(18,2),
  constraint PK_NOTASFISCAIS_TEXTOS_AJUSTES primary key (ID_NOTAFISCAL, TEXTO, ITEM),
  constraint FK_NF_TEXTOS_AJUSTES_NF foreign key (ID_NOTAFISCAL) references NOTASFISCAIS (ID_NOTAFISCAL) on delete cascade
);
