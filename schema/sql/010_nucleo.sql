/* Application core: version row, settings, company row, users, groups and
   rights, access log, authorisation requests, messages, stored files and the
   change log. */

create table GERAL (
  VERSAO_BANCO varchar(20)
);

create table CONFIGURACAO (
  NOME varchar(120) not null,
  TIPO smallint,
  VALOR varchar(240),
  VALOR_PADRAO varchar(240),
  constraint PK_CONFIGURACAO primary key (NOME)
);

create table PARAMETROS (
  EMPRESA integer not null,
  NOMEEMPRESA varchar(120),
  RAZAOSOCIAL varchar(120),
  CNPJ varchar(18),
  INSCEST varchar(20),
  IM varchar(14),
  SUFRAMA varchar(9),
  ENDERECO integer not null,
  TELEFONE varchar(15),
  FAX varchar(15),
  EMAIL varchar(60),
  NATUREZA_JURIDICA char(2) default '00',
  RAMOCOML char(1) default 'V',
  WALLPAPER blob sub_type binary,
  IMPCOMP char(1) default 'S',
  OBSCOMP char(1) default '0',
  MENSCOMP blob sub_type text,
  ITENSCOMP blob sub_type text,
  IMPCUPOM char(1) default 'N',
  TAMPAPEL integer default 1,
  SIMTAMCARTA integer default 0,
  VALORC integer default 10,
  ATUPREC char(1) default 'N',
  ATUPREC_MAIOR char(1) default 'N',
  ATUPREC_TRANSF char(1) default 'N',
  ATUPREV char(1) default 'N',
  ATUPREV_MAIOR char(1) default 'N',
  ATUALIZAR_OUTROS_PRECOS integer default 0,
  MANTERMARGLUCRO char(1) default 'N',
  MANTER_MARGEM_LUCRO_OUTROS_PREC integer default 0,
  ATUFORC char(1) default 'N',
  ULTPROD char(1) default 'N',
  GERAUTREFERENCIA char(1) default 'N',
  DECFIXOPVENDA integer default 2 check (DECFIXOPVENDA is null or DECFIXOPVENDA between 2 and 4),
  TIPO_RATEIO_FRETE char(1) default 'V',
  IDPROCOMPRA char(1) default 'C',
  IDPROVENDA char(1) default 'C',
  IDPROAJUSTE char(1) default 'C',
  AVISOESTBAIXO char(1) default 'N',
  USARPRECOS char(1) default 'N',
  BLOQVDPRZ char(1) default 'N',
  BLOQVDPRZDIAS integer default 30,
  ALTPARCVENDA char(1) default 'S',
  PERMVENDADATAANT char(1) default 'S',
  RECAUTOGEN integer default 1 not null,
  MAXITVENDA integer default 0,
  VENDESPECIAL integer,
  PADTIPOSAIDA char(1) default 'V',
  PADTRANSPVENDA integer,
  FPV_PADRAO integer,
  FPP_PADRAO integer,
  PDV_CLIENTE_PADRAO integer,
  PDV_PRAZO_PADRAO integer,
  TIPOCOMI char(1) default 'F',
  ALTERACOMI char(1) default 'N',
  MAXPCOMP double precision,
  MAXPCOMV double precision,
  LANCCOMPAG char(1) default 'N',
  TIPO_COMISSAO_SERVICOS integer default 0,
  VALOR_BASE_COMISSAO_REC integer default 1,
  LANCAR_COMPRAS_CPAGAR char(1) default 'S',
  DESCONTO_PAGTO_ANTECIPADO char(1) default 'N',
  ATUITEXC char(1) default 'N',
  FECHAR_VENDA_NO_CAIXA integer default 0,
  FECHAR_COMPRA_NO_CAIXA integer default 0,
  TEMPO_OCIOSIDADE time default '00:05:00',
  SENHAAJUSTE varchar(32),
  constraint PK_PARAMETROS primary key (EMPRESA)
);

create table FUNCIONARIOS (
  CODIGO integer not null,
  MATRICULA varchar(15),
  SENHA varchar(32),
  VENDEDOR char(1) default 'N',
  USUARIO char(1) default 'N',
  MASTER integer default 0 not null,
  COBRADOR char(1) default 'N',
  INTERMEDIADOR integer default 0,
  DATAADM date,
  DATAAFAST date,
  SALARIO numeric(18,4),
  CARGO varchar(60),
  CONJNOME varchar(120),
  QUANTFILHOS integer,
  EQUIPE integer,
  COMISSAOV double precision,
  COMISSAOP double precision,
  COMISSAOPR double precision,
  COMISSAOVD double precision,
  COMISSAOPD double precision,
  COMISSAOPRD double precision,
  COMISSAOS double precision,
  COMISSAOC double precision,
  constraint PK_FUNCIONARIOS primary key (CODIGO)
);
create generator GEN_FUNCIONARIOS_CODIGO;
create index IX_FUNCIONARIOS_MATRICULA on FUNCIONARIOS (MATRICULA);

create table GRUPOS (
  CODIGO char(1) not null,
  DESCRICAO varchar(40),
  ALTERACLI integer default 0,
  EXCLUICLI integer default 0,
  ALTERAPADCLI integer default 0,
  ALTERAOPCOESCLI integer default 0,
  VERHISTOCLI integer default 0,
  VISUALIZAR_HISTORICO_FINANCEIRO integer default 0,
  ALTERAPRO integer default 0,
  EXCLUIPRO integer default 0,
  VERPCUSTO integer default 0,
  VERCOLECAO integer default 0,
  ALTERAPROMOCAO integer default 0,
  ALTERAENT integer default 0,
  EXCLUIENT integer default 0,
  ALTERAPED integer default 0,
  EXCLUIPED integer default 0,
  ALTERAOS integer default 0,
  ALTERAR_ORCAMENTO_PREVENDA integer default 1,
  DIMINUIPRECO integer default 0,
  LIMITE numeric(9,3) default 0,
  LIMDESCVENDA numeric(9,3) default 0,
  USAR_OUTROS_PRECOS integer default 0,
  LIBERAVENDA integer default 0,
  LIBERASEST integer default 0,
  LIBERAR_OS integer default 0,
  ALTERACOM integer default 0,
  EXCLUILOTEPED integer default 0,
  CONSULTAR_FUNCIONARIOS integer default 0,
  CONSULTAR_CLIENTES integer default 1,
  ALTERAREC integer default 0,
  EXCLUIREC integer default 0,
  QTDATAANT integer default 0,
  ALTERAJUROSDESCREC integer default 0,
  MANTEMCAIXA integer default 0,
  CONSULTAR_RESPONSAVEIS integer default 0,
  LIBERAR_PAGAMENTO integer default 0,
  ESTORNAR_COBRANCA_PIX integer default 0,
  PDV_RELATORIOS_FISCAIS integer default 0,
  PDV_LANCAMENTO_CAIXA integer default 0,
  PDV_VALE_TROCO integer default 0,
  PDV_MANUTENCAO integer default 0,
  PDV_EMITIR_2VIA integer default 0,
  TIPO_SAIDA_HABILITADO varchar(10),
  constraint PK_GRUPOS primary key (CODIGO)
);

create table FUNCIONARIO_GRUPO (
  FUNCIONARIO integer not null,
  GRUPO char(1) not null,
  constraint PK_FUNCIONARIO_GRUPO primary key (FUNCIONARIO, GRUPO)
);

create table ACESSO (
  GRUPO char(1) not null,
  ITEMMENU varchar(63) not null,
  NIVEL integer default 0,
  constraint PK_ACESSO primary key (GRUPO, ITEMMENU)
);

create table CONTA_GRUPO (
  CONTA integer not null,
  GRUPO char(1) not null,
  NIVEL integer default 1,
  constraint PK_CONTA_GRUPO primary key (CONTA, GRUPO)
);

create table LOG_ACESSO (
  ID_ACESSO integer not null,
  IP_TERMINAL varchar(45),
  NOME_TERMINAL varchar(60),
  STATUS smallint,
  USUARIO integer,
  ID_MAQUINA bigint,
  DATAHORA_ACESSO timestamp,
  constraint PK_LOG_ACESSO primary key (ID_ACESSO)
);
create generator GEN_LOGACESSO_ID;

create table AUTORIZACAO (
  ID integer not null,
  SITUACAO smallint default 0 not null,
  EMISSOR integer,
  SESSAO_ID integer,
  INFO varchar(2000),
  JUSTIFICATIVA_EMISSAO varchar(1000),
  DATAHORA_EMISSAO timestamp,
  PERMISSAO varchar(63),
  DESTINATARIO integer,
  DATAHORA_FECHAMENTO timestamp,
  AUTORIZADOR integer,
  JUSTIFICATIVA_AUTORIZACAO varchar(1000),
  constraint PK_AUTORIZACAO primary key (ID)
);
create generator GEN_AUTORIZACAO_ID;
create index IX_AUTORIZACAO_SITUACAO on AUTORIZACAO (SITUACAO);

create table MENSAGENS (
  ID integer not null,
  EMISSOR integer,
  DESTINO integer,
  DATAHORAEMISSAO timestamp,
  DATAHORAREC timestamp,
  MENSAGEM blob sub_type text,
  constraint PK_MENSAGENS primary key (ID)
);
create generator GEN_MENSAGENS_ID;
create index IX_MENSAGENS_DESTINO on MENSAGENS (DESTINO, DATAHORAREC);

create table BINARIO (
  ID integer not null,
  DESCRICAO varchar(255) not null,
  HASH varchar(8),
  ARQUIVO blob sub_type binary,
  constraint PK_BINARIO primary key (ID)
);
create generator GEN_BINARIO_ID;
create index IX_BINARIO_DESCRICAO on BINARIO (DESCRICAO);

create table LOG_TABELAS (
  ID integer not null,
  TABELA varchar(63) not null,
  CHAVE varchar(250),
  TIPO char(1) not null,
  DATAHORA timestamp not null,
  USUARIO integer,
  SUPERVISOR integer,
  TERMINAL varchar(60),
  JUSTIFICATIVA varchar(2000),
  constraint PK_LOG_TABELAS primary key (ID)
);
create generator GEN_LOGTABELAS;
create index IX_LOG_TABELAS_CHAVE on LOG_TABELAS (TABELA, CHAVE);

set term ^ ;

/* The access row's time is the server's. */
create trigger LOG_ACESSO_BI for LOG_ACESSO active before insert position 0 as
begin
  if (new.ID_ACESSO is null) then new.ID_ACESSO = gen_id(GEN_LOGACESSO_ID, 1);
  new.DATAHORA_ACESSO = localtimestamp;
end^

/* One change-log row; a null time is the server's time. Runs with execute
   procedure (returning ID_LOG) or as a select of one row. */
create procedure SP_GERALOG (
  TABELA varchar(63),
  TIPO char(1),
  CHAVE varchar(250),
  USUARIO integer,
  SUPERVISOR integer,
  TERMINAL varchar(60),
  DATAHORA timestamp,
  JUSTIFICATIVA varchar(2000))
returns (ID_LOG integer)
as
begin
  ID_LOG = gen_id(GEN_LOGTABELAS, 1);
  insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, SUPERVISOR, TERMINAL, JUSTIFICATIVA)
  values (:ID_LOG, :TABELA, :CHAVE, :TIPO, coalesce(:DATAHORA, localtimestamp), :USUARIO,
          :SUPERVISOR, :TERMINAL, :JUSTIFICATIVA);
  suspend;
end^

/* Posts a database event to every listening station (at commit). */
create procedure SP_GERAEVENTO (EVENTO varchar(40))
as
begin
  post_event EVENTO;
end^

set term ; ^
