/* Products: the small reference registers, the tax rules, the product row
   with its companions, the cost and price histories and the serial numbers.
   PCUSTOR, PCUSTOG, ESTOQUEC, the last purchase and sale dates and the
   histories are kept by the database (072_estoque.sql). */

create table SECOES (
  CODIGO integer not null,
  DESCRICAO varchar(40),
  COMISSAOREL double precision default 0,
  OBSERVACOES blob sub_type text,
  BALANCA char(1) default 'N',
  SERIACAO_UNICA integer default 0,
  constraint PK_SECOES primary key (CODIGO)
);
create generator GEN_SECOES_CODIGO;

create table UNIDADES (
  UNIDADE varchar(6) not null,
  DESCRICAO varchar(40),
  UNIDADE_REDUZIDA char(3),
  FATOR double precision default 1 not null,
  constraint PK_UNIDADES primary key (UNIDADE)
);

create table MARCAS (
  CODIGO integer not null,
  DESCRICAO varchar(30) not null,
  constraint PK_MARCAS primary key (CODIGO)
);
create generator GEN_MARCAS_CODIGO;

create table GENEROS (
  CODIGO integer not null,
  DESCRICAO varchar(300),
  constraint PK_GENEROS primary key (CODIGO)
);

create table NCM (
  CODIGO char(8) not null,
  TIPO integer,
  DESCRICAO varchar(512),
  VIGENCIA_INICIAL DM_DATA,
  VIGENCIA_FINAL DM_DATA,
  CODIGO_PAI char(8),
  constraint PK_NCM primary key (CODIGO)
);
create index IX_NCM_CODIGO_PAI on NCM (CODIGO_PAI);

create table CEST (
  CODIGO char(7) not null,
  DESCRICAO varchar(512),
  constraint PK_CEST primary key (CODIGO)
);

create table TIPO_COMBUSTIVEL_ANP (
  CODIGO char(9) not null,
  DESCRICAO varchar(120),
  constraint PK_TIPO_COMBUSTIVEL_ANP primary key (CODIGO)
);

/* Codes of the NF-e vehicle group. */
create table COMBUSTIVEL (
  CODIGO integer not null,
  DESCRICAO varchar(60),
  constraint PK_COMBUSTIVEL primary key (CODIGO)
);
create table COR_DENATRAN (
  CODIGO char(2) not null,
  DESCRICAO varchar(40),
  constraint PK_COR_DENATRAN primary key (CODIGO)
);
create table ESPECIE_VEICULO (
  CODIGO integer not null,
  DESCRICAO varchar(40),
  constraint PK_ESPECIE_VEICULO primary key (CODIGO)
);
create table TIPO_VEICULO (
  CODIGO integer not null,
  DESCRICAO varchar(40),
  constraint PK_TIPO_VEICULO primary key (CODIGO)
);

/* Municipal service list (LC 116/03), PIS/COFINS revenue natures and IPI
   framing codes. */
create table TIPO_SERVICO_ISSQN (
  CODIGO integer not null,
  DESCRICAO varchar(520),
  constraint PK_TIPO_SERVICO_ISSQN primary key (CODIGO)
);
create table TIPO_NATUREZA_RECEITA_PIS_COF (
  CST char(2) not null,
  CODIGO char(3) not null,
  DESCRICAO varchar(256),
  constraint PK_TIPO_NATUREZA_RECEITA primary key (CST, CODIGO)
);
create table TIPO_ENQUADRAMENTO_IPI (
  CODIGO char(3) not null,
  DESCRICAO varchar(256),
  constraint PK_TIPO_ENQUADRAMENTO_IPI primary key (CODIGO)
);

/* Tax rules. ICMS_CST (origin and situation), ST (the printer totaliser
   letter) and DESCRICAO are derived from the rule. */
create table TRIBUTACOES (
  CODIGO integer not null,
  INCIDENCIA char(1) default '1',
  ICMS_ORIGEM char(1) default '0',
  ICMS_TIPO char(2) default '00',
  ICMS_MODALIDADE_BC integer default 3,
  ALIQUOTA numeric(9,4) default 0,
  FCP numeric(9,4) default 0,
  ICMS_REDUCAO_BC double precision default 0,
  ICMS_DIFERIMENTO double precision default 0,
  ICMS_DIFERIMENTO_FCP double precision default 0,
  ICMS_MODALIDADE_BC_ST integer default 4,
  ALIQUOTA_ST numeric(9,4) default 0,
  FCP_ST numeric(9,4) default 0,
  ICMS_REDUCAO_BC_ST double precision default 0,
  ICMS_MARGEM_ST double precision default 0,
  ISENTO_832_98 integer default 0,
  MOTIVO_DESON_ICMS integer,
  ALIQUOTA_DESON_ICMS numeric(9,4) default 0,
  MOTIVO_DESON_ICMS_ST integer,
  ALIQUOTA_DESON_ICMS_ST numeric(9,4) default 0,
  ALIQUOTA_ADREM numeric(9,4) default 0,
  ICMS_RED_ALIQ_ADREM double precision default 0,
  ICMS_MOTIVO_RED_ALIQ_ADREM integer default 0,
  ALIQUOTA_ADREM_RET numeric(9,4) default 0,
  COD_AJUSTE char(10),
  INDICE_IF varchar(4),
  constraint PK_TRIBUTACOES primary key (CODIGO)
);
create generator GEN_TRIBUTACOES_CODIGO;
alter table TRIBUTACOES add ICMS_CST computed by (
  coalesce(ICMS_ORIGEM, '0') || coalesce(ICMS_TIPO, '00'));
alter table TRIBUTACOES add ST computed by (
  case
    when INCIDENCIA = '2' then 'S'
    when ICMS_TIPO in ('10', '30', '60', '70') then 'F'
    when ICMS_TIPO in ('40', '50', '51') then 'I'
    when ICMS_TIPO = '41' then 'N'
    else 'T'
  end);
alter table TRIBUTACOES add DESCRICAO computed by (
  cast(case when INCIDENCIA = '2' then 'ISS ' else 'ICMS ' || coalesce(ICMS_ORIGEM, '0') || coalesce(ICMS_TIPO, '00') || ' ' end
       || trim(cast(coalesce(ALIQUOTA, 0) as varchar(20))) || '%' as varchar(48)));

create table TRIBUTACOES_OBSFISCAL (
  CODIGO integer not null,
  TEXTO integer not null,
  constraint PK_TRIBUTACOES_OBSFISCAL primary key (CODIGO, TEXTO),
  constraint FK_TRIB_OBSFISCAL_TRIB foreign key (CODIGO) references TRIBUTACOES (CODIGO) on delete cascade
);

/* The product. PCUSTOR = PCOMPRA + IMPOSTOS + FRETE + OUTROS - DESCONTO and
   PCUSTOG = PCUSTOR / (1 - (DESP_OPERACIONAIS + OUTRAS_DESPESAS) / 100),
   written by the trigger PRODUTOS_CUSTOS. */
create table PRODUTOS (
  CODIGO varchar(16) not null,
  DESCRICAO varchar(60),
  PVISTA DM_PRECO,
  LOCACAO varchar(20),
  SECAO integer not null,
  PCUSTOR DM_PRECO,
  PCUSTOG DM_PRECO,
  CODIGO_BARRAS varchar(20),
  TIPO integer default 0,
  SITUACAO char(1) default 'A',
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision default 1 not null,
  TAMANHO varchar(3),
  EMBALAGEM varchar(10),
  MARCA integer,
  MODELO varchar(15),
  COR varchar(40),
  FORNECEDOR_CUSTO integer not null,
  DATA_CUSTO DM_DATA,
  PCOMPRA DM_PRECO,
  IMPOSTOS DM_PRECO,
  FRETE DM_PRECO,
  OUTROS DM_PRECO,
  DESCONTO DM_PRECO,
  DESP_OPERACIONAIS double precision default 0,
  OUTRAS_DESPESAS double precision default 0,
  CUSTO_VARIAVEL double precision default 0,
  OBSERVACOES blob sub_type text,
  PESOLIQ double precision default 0,
  PESOBRUTO double precision default 0,
  ESTOQUEMIN numeric(18,4) default 0,
  ESTOQUEMAX numeric(18,4) default 0,
  MLC double precision,
  MLV double precision,
  MLL double precision,
  IPI_CST char(2),
  IPI double precision default 0,
  IPI_COD_ENQ char(3),
  CEFEM double precision default 0,
  PIS_CST char(2),
  PIS_ALIQUOTA numeric(18,4),
  PIS_NATUREZA_RECEITA char(3),
  COFINS_CST char(2),
  COFINS_ALIQUOTA numeric(18,4),
  COFINS_NATUREZA_RECEITA char(3),
  CSOSN integer,
  CARGA_TRIBUTARIA numeric(9,4) default 0,
  NCM char(8),
  EX_IPI char(3),
  NBS char(9),
  CEST char(7),
  GENERO integer,
  LST integer,
  FABRICANTE integer,
  COD_FABRICANTE varchar(60),
  TIPO_ESCALA integer,
  APLICACAO varchar(20),
  COLECAO varchar(30),
  VALIDADE integer default 0,
  COMISSAO double precision default 0,
  COMISSAOP double precision default 0,
  USAR_BC_COMISSAO integer default 0,
  BASECALC_COMISSAO numeric(18,2) default 0,
  FRACIONADO char(1) default 'S',
  REL_FISICO integer default 1,
  SERIACAO integer default 0,
  SERVICO_PERIODICO integer default 0,
  SERVICO_PERIODICIDADE double precision,
  AGROTOXICO integer default 0,
  VACINA integer default 0,
  INFORMACOES_ADICIONAIS blob sub_type text,
  TIPO_CODBARRA integer default 0,
  EMPRESA_ID integer default 1,
  constraint PK_PRODUTOS primary key (CODIGO),
  constraint FK_PRODUTOS_SECOES foreign key (SECAO) references SECOES (CODIGO),
  constraint FK_PRODUTOS_UNIDADE_PRINCIPAL foreign key (UNIDADE) references UNIDADES (UNIDADE) on update cascade
);
create generator GEN_PRODUTOS_CODIGO;
create index IX_PRODUTOS_DESCRICAO on PRODUTOS (DESCRICAO);
create index IX_PRODUTOS_CODIGO_BARRAS on PRODUTOS (CODIGO_BARRAS);
create index IX_PRODUTOS_FORNECEDOR on PRODUTOS (FORNECEDOR_CUSTO);
create index IX_PRODUTOS_LOCACAO on PRODUTOS (LOCACAO);

create table REFERENCIAS (
  PRODUTO varchar(16) not null,
  REFERENCIA varchar(13) not null,
  constraint PK_REFERENCIAS primary key (PRODUTO, REFERENCIA),
  constraint FK_REFERENCIAS_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);
create generator GEN_REFERENCIAS_REFERENCIA;
create index IX_REFERENCIAS_REFERENCIA on REFERENCIAS (REFERENCIA);

/* The stock of each product and its last purchase and sale dates, kept by
   the movements apart from the product row (a movement then touches one
   narrow row, which also holds the product's unit factor); PRODUTOS shows
   them as ESTOQUEC, DATAULTCOMPRA and DATAULTVENDA. */
create table ESTOQUE_PRODUTO (
  PRODUTO varchar(16) not null,
  ESTOQUE numeric(18,4) default 0 not null,
  FATOR double precision default 1,
  DATAULTCOMPRA DM_DATA,
  DATAULTVENDA DM_DATA,
  constraint PK_ESTOQUE_PRODUTO primary key (PRODUTO),
  constraint FK_ESTOQUE_PRODUTO_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);
alter table PRODUTOS add ESTOQUEC computed by (
  coalesce((select E.ESTOQUE from ESTOQUE_PRODUTO E where E.PRODUTO = PRODUTOS.CODIGO), 0));
alter table PRODUTOS add DATAULTCOMPRA computed by (
  (select E.DATAULTCOMPRA from ESTOQUE_PRODUTO E where E.PRODUTO = PRODUTOS.CODIGO));
alter table PRODUTOS add DATAULTVENDA computed by (
  (select E.DATAULTVENDA from ESTOQUE_PRODUTO E where E.PRODUTO = PRODUTOS.CODIGO));

/* Columns other parts of the system read under older names. */
alter table PRODUTOS add PRIMREF computed by (
  (select first 1 R.REFERENCIA from REFERENCIAS R where R.PRODUTO = PRODUTOS.CODIGO order by R.REFERENCIA));
alter table PRODUTOS add ESTOQUE computed by (ESTOQUEC);
alter table PRODUTOS add FORNECEDOR computed by (FORNECEDOR_CUSTO);

create table PRODUTOS_PRECOS (
  PRODUTO varchar(16) not null,
  PRECO integer not null,
  VALOR DM_PRECO,
  MLC double precision,
  MLV double precision,
  MLL double precision,
  constraint PK_PRODUTOS_PRECOS primary key (PRODUTO, PRECO),
  constraint FK_PRODUTOS_PRECOS_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade,
  constraint FK_PRODUTOS_PRECOS_PRECOS foreign key (PRECO) references PRECOS (CODIGO) on delete cascade
);

create table DESCONTOS (
  PRODUTO varchar(16) not null,
  QUANT numeric(18,4) not null,
  PDESCONTO double precision default 0,
  constraint PK_DESCONTOS primary key (PRODUTO, QUANT),
  constraint FK_DESCONTOS_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table FOTO_PRODUTO (
  PRODUTO varchar(16) not null,
  ITEM integer not null,
  IMAGEM_ID integer,
  constraint PK_FOTO_PRODUTO primary key (PRODUTO, ITEM),
  constraint FK_FOTO_PRODUTO_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTOS_TRIBUTACOES (
  PRODUTO varchar(16) not null,
  UF char(2) not null,
  TRIB_SAIDA integer,
  TRIB_ENTRADA integer,
  ALIQ_INTERNA numeric(9,4),
  REDUCAO_BC_INTERNA double precision,
  constraint PK_PRODUTOS_TRIBUTACOES primary key (PRODUTO, UF),
  constraint FK_PROD_TRIB_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade,
  constraint FK_PROD_TRIB_SAIDA foreign key (TRIB_SAIDA) references TRIBUTACOES (CODIGO),
  constraint FK_PROD_TRIB_ENTRADA foreign key (TRIB_ENTRADA) references TRIBUTACOES (CODIGO)
);

create table PRODUTO_AGROTOXICO (
  CODIGO varchar(16) not null,
  CLASSE_TOXICOLOGICA varchar(30),
  TOXIDADE varchar(30),
  CARENCIA varchar(30),
  MODO_USO blob sub_type text,
  EPOCA_APLICACAO blob sub_type text,
  RECOMENDACOES blob sub_type text,
  constraint PK_PRODUTO_AGROTOXICO primary key (CODIGO),
  constraint FK_PRODUTO_AGROTOXICO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_VEICULO (
  CODIGO varchar(16) not null,
  TIPO integer,
  CODIGO_COR varchar(4),
  COR varchar(40),
  CODIGO_COR_DENATRAN char(2),
  POTENCIA varchar(4),
  CM3 varchar(4),
  CM3_USUAL varchar(4),
  TIPO_COMBUSTIVEL integer,
  CMKG varchar(9),
  CMT varchar(9),
  DIST_EIXOS varchar(4),
  ESPECIE integer,
  NUM_PASSAGEIROS integer,
  CONDICAO_VIN char(1),
  CONDICAO integer,
  CODIGO_MARCA_MODELO integer,
  constraint PK_PRODUTO_VEICULO primary key (CODIGO),
  constraint FK_PRODUTO_VEICULO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_ARMAMENTO (
  CODIGO varchar(16) not null,
  TIPO integer default 0,
  DESCRICAO varchar(256),
  constraint PK_PRODUTO_ARMAMENTO primary key (CODIGO),
  constraint FK_PRODUTO_ARMAMENTO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_MEDICAMENTO (
  CODIGO varchar(16) not null,
  REGISTRO_ANVISA varchar(13),
  VALOR_PMC numeric(18,2) default 0,
  constraint PK_PRODUTO_MEDICAMENTO primary key (CODIGO),
  constraint FK_PRODUTO_MEDICAMENTO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_COMBUSTIVEL (
  CODIGO varchar(16) not null,
  CODIGO_ANP char(9),
  DESCRICAO_ANP varchar(120),
  MIX_GN double precision default 0,
  PGLP double precision default 0,
  PGNI double precision default 0,
  PGNN double precision default 0,
  PBIO double precision default 0,
  VALOR_PARTIDA DM_MOEDA,
  CODIF varchar(21),
  constraint PK_PRODUTO_COMBUSTIVEL primary key (CODIGO),
  constraint FK_PRODUTO_COMBUSTIVEL foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_PAPELIMUNE (
  CODIGO varchar(16) not null,
  RECOPI varchar(20),
  constraint PK_PRODUTO_PAPELIMUNE primary key (CODIGO),
  constraint FK_PRODUTO_PAPELIMUNE foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_ATIVOIMOB (
  CODIGO varchar(16) not null,
  ID_BEM varchar(60),
  TIPO char(1) default '0',
  BEM_PRINCIPAL varchar(16),
  FUNCAO varchar(40),
  CONTA integer,
  CENTRO_CUSTO varchar(20),
  PARCELAS_APROPRIADAS integer,
  VIDA_UTIL DM_DATA,
  constraint PK_PRODUTO_ATIVOIMOB primary key (CODIGO),
  constraint FK_PRODUTO_ATIVOIMOB foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table SERVICO_ESPECIFICO (
  CODIGO varchar(16) not null,
  FRETE integer default 0,
  SEGURO integer default 0,
  DESPESA integer default 0,
  constraint PK_SERVICO_ESPECIFICO primary key (CODIGO),
  constraint FK_SERVICO_ESPECIFICO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTOS_INSUMOS (
  CODIGO varchar(16) not null,
  ITEM integer not null,
  COD_INSUMO varchar(16),
  QUANTIDADE double precision default 0,
  PERDA_PERCENTUAL double precision default 0,
  constraint PK_PRODUTOS_INSUMOS primary key (CODIGO, ITEM),
  constraint FK_PRODUTOS_INSUMOS foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade,
  constraint FK_PRODUTOS_INSUMOS_INSUMO foreign key (COD_INSUMO) references PRODUTOS (CODIGO) on update cascade
);

create table PRODUTOS_CONTABIL (
  CODIGO varchar(16) not null,
  CONTA_CONTABIL_INVENTARIO integer,
  CONTA_CONTABIL_RECEITAS integer,
  CONTA_CONTABIL_DESPESAS integer,
  constraint PK_PRODUTOS_CONTABIL primary key (CODIGO),
  constraint FK_PRODUTOS_CONTABIL foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTOS_UNIDADES (
  PRODUTO varchar(16) not null,
  UNIDADE varchar(6) not null,
  FATOR_UNIDADE double precision,
  CODIGO_BARRAS varchar(14),
  PERMITIR_VENDA integer default 1,
  PERMITIR_VENDA_PDV integer default 1,
  TRIBUTAVEL_NACIONAL integer default 0,
  TRIBUTAVEL_EXPORTACAO integer default 0,
  FRACIONADO integer default 1,
  constraint PK_PRODUTOS_UNIDADES primary key (PRODUTO, UNIDADE),
  constraint FK_PRODUTOS_UNIDADES foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade,
  constraint FK_PRODUTOS_UNIDADES_UNIDADE foreign key (UNIDADE) references UNIDADES (UNIDADE) on update cascade
);
create index IX_PRODUTOS_UNIDADES_BARRAS on PRODUTOS_UNIDADES (CODIGO_BARRAS);

create table PRODUTO_CUSTO_AQUISICAO (
  CODIGO varchar(16) not null,
  ICMS_ST DM_MOEDA, ICMS_DIFAL DM_MOEDA, ICMS_DESON DM_MOEDA, IPI DM_MOEDA,
  DESCONTO DM_MOEDA, FRETE DM_MOEDA, SEGURO DM_MOEDA, DESPESAS DM_MOEDA, OUTROS DM_MOEDA,
  ICMS_CRED DM_MOEDA, IPI_CRED DM_MOEDA, PIS_CRED DM_MOEDA, COFINS_CRED DM_MOEDA,
  constraint PK_PRODUTO_CUSTO_AQUISICAO primary key (CODIGO),
  constraint FK_PRODUTO_CUSTO_AQUISICAO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

create table PRODUTO_CUSTO_VARIAVEL (
  CODIGO varchar(16) not null,
  ICMS double precision default 0, IPI double precision default 0, PIS double precision default 0,
  COFINS double precision default 0, SIMPLES double precision default 0, IR double precision default 0,
  CSLL double precision default 0, INSS double precision default 0, ISSQN double precision default 0,
  COMISSAO double precision default 0, OPERACIONAL double precision default 0, OUTROS double precision default 0,
  constraint PK_PRODUTO_CUSTO_VARIAVEL primary key (CODIGO),
  constraint FK_PRODUTO_CUSTO_VARIAVEL foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

/* Promotion levels: TIPO '0' one general percentage, '1' cash and term. */
create table PRODUTOS_PROMOCAO (
  CODIGO varchar(16) not null,
  NIVEL integer not null,
  TIPO char(1) default '0',
  PROMG double precision default 0,
  PROMV double precision default 0,
  PROMP double precision default 0,
  DATAHORA_INICIO timestamp,
  DATAHORA_FIM timestamp,
  constraint PK_PRODUTOS_PROMOCAO primary key (CODIGO, NIVEL),
  constraint FK_PRODUTOS_PROMOCAO foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

/* Serial numbers and lots; ENTRADAS, SAIDAS and EM_ESTOQUE follow the
   movements. */
create table SERIACAO (
  CODIGO varchar(16) not null,
  NUMERO_SERIE varchar(20) not null,
  CHASSI varchar(17),
  MOTOR varchar(21),
  RENAVAM varchar(11),
  ANO_FABRICACAO integer,
  ANO_MODELO integer,
  TIPO_PINTURA varchar(1),
  RESTRICAO integer,
  LABORATORIO varchar(50),
  NUMERO_LOTE varchar(20),
  FABRICACAO char(6),
  VENCIMENTO char(6),
  NUMERO_SERIE_CANO varchar(20),
  QTD_LOTE numeric(18,4),
  DATA_FABRICACAO DM_DATA,
  DATA_VALIDADE DM_DATA,
  EM_ESTOQUE integer default 1,
  ENTRADAS numeric(18,4) default 0,
  SAIDAS numeric(18,4) default 0,
  constraint PK_SERIACAO primary key (CODIGO, NUMERO_SERIE),
  constraint FK_SERIACAO_PRODUTOS foreign key (CODIGO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);

/* One row per change of a product's costs (HISTORICO_CUSTO) or of one of its
   prices (HISTORICO_VENDA; PRECO 0 is the cash price). */
create table HISTORICO_CUSTO (
  ID integer not null,
  PRODUTO varchar(16) not null,
  DATA_HORA timestamp not null,
  FORNECEDOR integer,
  UNIDADE varchar(6),
  PCOMPRA DM_PRECO,
  IMPOSTOS DM_PRECO,
  FRETE DM_PRECO,
  DESCONTO DM_PRECO,
  OUTROS DM_PRECO,
  PCUSTOR DM_PRECO,
  DESP_OPERACIONAIS double precision,
  OUTRAS_DESPESAS double precision,
  PCUSTOG DM_PRECO,
  CUSTO_VARIAVEL double precision,
  constraint PK_HISTORICO_CUSTO primary key (ID),
  constraint FK_HISTORICO_CUSTO_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);
create generator GEN_HISTORICO_CUSTO_ID;
create index IX_HISTORICO_CUSTO_PRODUTO on HISTORICO_CUSTO (PRODUTO, DATA_HORA);

create table HISTORICO_VENDA (
  ID integer not null,
  PRODUTO varchar(16) not null,
  DATA_HORA timestamp not null,
  PRECO integer default 0,
  UNIDADE varchar(6),
  VALOR DM_PRECO,
  constraint PK_HISTORICO_VENDA primary key (ID),
  constraint FK_HISTORICO_VENDA_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);
create generator GEN_HISTORICO_VENDA_ID;
create index IX_HISTORICO_VENDA_PRODUTO on HISTORICO_VENDA (PRODUTO, DATA_HORA);

/* The suppliers of a product and their own codes of it. */
create table PRODUTOS_FORNECEDORES (
  FORNECEDOR integer not null,
  CODIGO varchar(60) not null,
  PRODUTO varchar(16) not null,
  constraint PK_PRODUTOS_FORNECEDORES primary key (FORNECEDOR, CODIGO),
  constraint FK_PRODUTOS_FORNEC_PRODUTOS foreign key (PRODUTO) references PRODUTOS (CODIGO) on update cascade on delete cascade
);
create index IX_PRODUTOS_FORNEC_PRODUTO on PRODUTOS_FORNECEDORES (PRODUTO);
