/* Receivables, payables, payment methods and the boleto wallets of the
   accounts. The titles' totals are kept here from their receipts and
   payments: the program writes the receipts and payments, never the totals. */

/* Tables and columns made only where an earlier step has not made them. */
set term ^ ;
create procedure SP_CRIAR_TABELA_AUSENTE (TABELA varchar(31), DDL varchar(4000)) as
begin
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :TABELA)) then
    execute statement DDL;
end^

create procedure SP_CRIAR_COLUNA_AUSENTE (TABELA varchar(31), COLUNA varchar(31), TIPO varchar(200)) as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS
                 where RDB$RELATION_NAME = :TABELA and RDB$FIELD_NAME = :COLUNA)) then
    execute statement 'alter table ' || TABELA || ' add ' || COLUNA || ' ' || TIPO;
end^
set term ; ^

/* The boleto wallets of an account. PADRAO: position in the bank's list of
   layout variants. MAX_NOSSO_NUMERO 0: no limit. */
create table CARTEIRAS_BANCARIAS (
  CODIGO integer not null,
  CARTEIRA varchar(3) default '' not null,
  PADRAO integer default 0 not null,
  CONVENIO varchar(10) default '' not null,
  PROX_NOSSO_NUMERO bigint default 1,
  MAX_NOSSO_NUMERO bigint default 0,
  LIMITE numeric(18,2) default 0,
  SALDO numeric(18,2) default 0,
  TIPO_DATA_MORA_MULTA integer default 0,
  constraint PK_CARTEIRAS_BANCARIAS primary key (CODIGO, CARTEIRA, PADRAO, CONVENIO),
  constraint FK_CARTEIRAS_BANCARIAS_CONTAS foreign key (CODIGO) references CONTAS (CODIGO) on delete cascade
);

/* TIPO 0 settles into an account, 1 creates receivables. TIPO_CONTA '0' any,
   '9' the account in CONTA, 'C' cash, 'B' bank. TIPO_CONVENIO 0 none, 1 card
   administrator, 2 other. TIPO_NFCE: the fiscal payment-means code. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'FORMA_PAGAMENTO',
  'create table FORMA_PAGAMENTO (CODIGO integer not null primary key)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'DESCRICAO', 'varchar(60)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'SIGLA', 'char(3)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'SITUACAO', 'integer default 1';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TIPO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TIPO_CONTA', 'char(1) default ''0''';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'CONTA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TAXA_ADM', 'double precision default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'DIAS_CREDITO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'DATA_CREDITO_PROXIMO_DIA_UTIL', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TIPO_CONVENIO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'PESSOA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'HERDAR_TAXA', 'integer default 1';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TEF', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'PAGAR_CONTA', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'TIPO_NFCE', 'char(2) default ''01''';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'FORMA_PAGAMENTO', 'PREENCHER_VALOR_PDV', 'integer default 0';
create index IX_FORMA_PAGAMENTO_SIGLA on FORMA_PAGAMENTO (SIGLA);

/* Administration rate from NUM_PARCELAS instalments up. */
create table FORMA_PAGAMENTO_TAXA (
  CODIGO integer not null,
  NUM_PARCELAS integer not null,
  TAXA_ADM double precision default 0,
  constraint PK_FORMA_PAGAMENTO_TAXA primary key (CODIGO, NUM_PARCELAS),
  constraint FK_FORMA_PAGAMENTO_TAXA foreign key (CODIGO) references FORMA_PAGAMENTO (CODIGO) on delete cascade
);

/* The columns of a receivable title beyond what the people registers read. */
alter table RECEBER
  add MES_REFERENCIA char(6),
  add FORMAPAGTO integer,
  add RECEITA varchar(50),
  add GRUPO varchar(50),
  add CENTRO_CUSTO varchar(20),
  add HISTORICO varchar(40),
  add VALOR_MULTA numeric(18,4) default 0,
  add JUROS numeric(18,4) default 0,
  add DESCONTO numeric(18,4) default 0,
  add TAXA_COBRANCA numeric(18,2) default 0,
  add VALOR_COMISSAO numeric(18,2) default 0,
  add COBRADOR integer,
  add TAXA_COBRANCA_ATUAL numeric(18,2) default 0,
  add PERC_COMISSAO_ATUAL double precision default 0,
  add VALORFATURA numeric(18,4) default 0,
  add OBSERVACOES blob sub_type text,
  add ULTREC date,
  add EXCLUIR char(1),
  add ID_NOTAFISCAL integer,
  add FICHA_PESSOA integer,
  add RENEGOCIACAO_NUMERO integer,
  add RENEGOCIACAO_PARCELA integer,
  add AGENDA_COBRANCA timestamp,
  add VALORREC_CONFIRMADO numeric(18,4) default 0,
  add DATA_CARENCIA computed by (DATAVENCTO + coalesce(CARENCIA, 0));

/* What is still due, in cents: the face value and the charges recorded, less
   what was received and renegotiated, less the promotional discount while no
   receipt came after the last day of grace. */
alter table RECEBER alter VALOR_DEVIDO computed by (
  round(coalesce(VALOR, 0) + coalesce(VALOR_MULTA, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0)
    + coalesce(TAXA_COBRANCA, 0) + coalesce(VALOR_COMISSAO, 0) - coalesce(VALORREC, 0)
    - coalesce(VALOR_RENEGOCIADO, 0)
    - iif(ULTREC is null or ULTREC <= DATAVENCTO + coalesce(CARENCIA, 0), coalesce(PROMOCIONAL, 0), 0), 2));
create index IX_RECEBER_DATAVENCTO on RECEBER (DATAVENCTO);

/* The receipts of a title. DATA_CREDITO: when the money reaches the account. */
create table RECEBIMENTOS (
  NUMDOC varchar(11) not null,
  NUMREC integer not null,
  DATAREC date,
  MULTAREC numeric(18,4) default 0,
  JUROREC numeric(18,4) default 0,
  DESCONTO numeric(18,4) default 0,
  VALORREC numeric(18,4) default 0,
  FORMA_PAGAMENTO integer not null,
  CONTA integer not null,
  CARTEIRA varchar(3),
  DIAS_CREDITO integer default 0,
  DATA_CREDITO computed by (DATAREC + coalesce(DIAS_CREDITO, 0)),
  TAXA_CUSTODIA numeric(18,2) default 0,
  CONFIRMADO integer default 1,
  RESPONSAVEL integer,
  COBRADOR integer,
  TAXA_COBRANCA numeric(18,2) default 0,
  PERC_COMISSAO double precision default 0,
  VALOR_COMISSAO numeric(18,2) default 0,
  REPASSAR_VALOR_COMISSAO integer default 0,
  constraint PK_RECEBIMENTOS primary key (NUMDOC, NUMREC),
  constraint FK_RECEBIMENTOS_RECEBER foreign key (NUMDOC) references RECEBER (NUMDOC)
    on delete cascade on update cascade
);
create index IX_RECEBIMENTOS_DATAREC on RECEBIMENTOS (DATAREC);

/* The past situations of a title, one row per change. */
create table SITUACAO_RECEBER (
  ID integer not null,
  NUMDOC varchar(11) not null,
  DATA date not null,
  SITUACAO integer not null,
  constraint PK_SITUACAO_RECEBER primary key (ID)
);
create generator GEN_SITUACAO_RECEBER_ID;
create index IX_SITUACAO_RECEBER_NUMDOC on SITUACAO_RECEBER (NUMDOC, DATA);

/* Payables and their payments. */
create table PAGAR (
  ID integer not null,
  EMPRESA integer default 1,
  NUMERO_DOCUMENTO varchar(30),
  DATAEMISSAO date not null,
  DATALANCTO date not null,
  DESPESA varchar(50),
  GRUPO varchar(50),
  CENTRO_CUSTO varchar(20),
  HISTORICO varchar(40),
  AGENDA_PAGAMENTO timestamp,
  FORNECEDOR integer,
  NOME_CREDOR varchar(120),
  DATAVENCTO date not null,
  MES_REFERENCIA char(6),
  VALOR numeric(18,4) default 0,
  JUROS numeric(18,4) default 0,
  DESCONTO numeric(18,4) default 0,
  VALORPAGO numeric(18,4) default 0,
  QUITADO char(1) default 'N',
  OBSERVACOES blob sub_type text,
  COMPRA integer,
  PARCELA integer,
  FICHA_PESSOA integer,
  DEVIDO computed by (round(coalesce(VALOR, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0)
    - coalesce(VALORPAGO, 0), 2)),
  constraint PK_PAGAR primary key (ID)
);
create generator GEN_PAGAR_ID;
create index IX_PAGAR_FORNECEDOR on PAGAR (FORNECEDOR);
create index IX_PAGAR_DATAVENCTO on PAGAR (DATAVENCTO);
create index IX_PAGAR_COMPRA on PAGAR (COMPRA);

create table PAGAMENTOS (
  ID integer not null,
  NUMPAG integer not null,
  DATAPAGTO date,
  JUROPAGO numeric(18,4) default 0,
  VALORPAGO numeric(18,4) default 0,
  DESCONTO numeric(18,4) default 0,
  FORMA_PAGAMENTO integer,
  CONTA integer not null,
  RESPONSAVEL integer,
  constraint PK_PAGAMENTOS primary key (ID, NUMPAG),
  constraint FK_PAGAMENTOS_PAGAR foreign key (ID) references PAGAR (ID) on delete cascade
);

/* Tables of later parts that these registers join; each is made here only
   while its owner has not made it, with the columns read here. */

execute procedure SP_CRIAR_TABELA_AUSENTE 'CONVENIO_TAXA',
  'create table CONVENIO_TAXA (CODIGO integer not null, NUM_PARCELAS integer not null, TAXA_ADM double precision default 0, primary key (CODIGO, NUM_PARCELAS))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'COMPRAS',
  'create table COMPRAS (NUMPEDIDO integer not null primary key, NOTAFISCAL integer)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'COMPRAS', 'ID_NOTAFISCAL', 'integer';
execute procedure SP_CRIAR_TABELA_AUSENTE 'PCCOMPRA',
  'create table PCCOMPRA (NUMPEDIDO integer not null, PARCELA integer not null, NUMERO_DOC varchar(20), FORMA_PAGAMENTO integer, primary key (NUMPEDIDO, PARCELA))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'NOTASFISCAIS',
  'create table NOTASFISCAIS (ID_NOTAFISCAL integer not null primary key, NUMERO integer)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'CHEQUES',
  'create table CHEQUES (NUMLANCTO integer not null primary key, NUMCHEQUE integer)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'CHEQUE_PAGAMENTO',
  'create table CHEQUE_PAGAMENTO (CHEQUE_NUMLANCTO integer not null, PAGAR_ID integer not null, PAGAMENTO_NUMPAG integer not null, primary key (CHEQUE_NUMLANCTO, PAGAR_ID, PAGAMENTO_NUMPAG))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'COMPENSACAO_PAGAMENTOS',
  'create table COMPENSACAO_PAGAMENTOS (COMPENSACAO_ID integer not null, PAGAR_ID integer not null, PAGAMENTO_NUMPAG integer not null, NUMPAG integer default 0 not null, primary key (COMPENSACAO_ID, PAGAR_ID, PAGAMENTO_NUMPAG, NUMPAG))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'COMPENSACAO_RECEBIMENTOS',
  'create table COMPENSACAO_RECEBIMENTOS (COMPENSACAO_ID integer not null, RECEBER_NUMDOC varchar(11) not null, RECEBIMENTO_NUMREC integer not null, NUMREC integer default 0 not null, primary key (COMPENSACAO_ID, RECEBER_NUMDOC, RECEBIMENTO_NUMREC, NUMREC))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'BOLETOS_RECEBER',
  'create table BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID integer not null, RECEBER_NUMDOC varchar(11) not null, NOSSO_NUMERO varchar(20), primary key (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'RENEGOCIACAO_RECEBER',
  'create table RENEGOCIACAO_RECEBER (NUMERO integer not null primary key, DATA date)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'RENEGOCIACAO_RECEBER_TITULO',
  'create table RENEGOCIACAO_RECEBER_TITULO (NUMERO integer not null, NUMDOC_RECEBER varchar(11) not null, MULTA numeric(18,4), JUROS numeric(18,4), DESCONTO numeric(18,4), TAXA_COBRANCA numeric(18,2), VALOR_COMISSAO numeric(18,2), VALOR_RENEGOCIADO numeric(18,4), primary key (NUMERO, NUMDOC_RECEBER))';

set term ^ ;
/* The totals of a title from its receipts. */
create procedure SP_TOTALIZAR_RECEBER (NUMDOC varchar(11)) as
declare variable V_VALORREC numeric(18,4);
declare variable V_MULTA numeric(18,4);
declare variable V_JUROS numeric(18,4);
declare variable V_DESCONTO numeric(18,4);
declare variable V_TAXA numeric(18,2);
declare variable V_COMISSAO numeric(18,2);
declare variable V_CONFIRMADO numeric(18,4);
declare variable V_ULTREC date;
begin
  select coalesce(sum(VALORREC), 0), coalesce(sum(MULTAREC), 0), coalesce(sum(JUROREC), 0),
         coalesce(sum(DESCONTO), 0), coalesce(sum(TAXA_COBRANCA), 0),
         coalesce(sum(iif(REPASSAR_VALOR_COMISSAO = 1, VALOR_COMISSAO, 0)), 0),
         coalesce(sum(iif(CONFIRMADO = 1, VALORREC, 0)), 0), max(DATAREC)
    from RECEBIMENTOS where NUMDOC = :NUMDOC
    into :V_VALORREC, :V_MULTA, :V_JUROS, :V_DESCONTO, :V_TAXA, :V_COMISSAO, :V_CONFIRMADO, :V_ULTREC;
  update RECEBER set VALORREC = :V_VALORREC, VALOR_MULTA = :V_MULTA, JUROS = :V_JUROS,
         DESCONTO = :V_DESCONTO, TAXA_COBRANCA = :V_TAXA, VALOR_COMISSAO = :V_COMISSAO,
         VALORREC_CONFIRMADO = :V_CONFIRMADO, ULTREC = :V_ULTREC
   where NUMDOC = :NUMDOC;
end^

create trigger RECEBIMENTOS_TOTAIS for RECEBIMENTOS active after insert or update or delete position 0 as
begin
  if (not inserting) then execute procedure SP_TOTALIZAR_RECEBER old.NUMDOC;
  if (inserting or (updating and new.NUMDOC is distinct from old.NUMDOC)) then
    execute procedure SP_TOTALIZAR_RECEBER new.NUMDOC;
end^

/* Settled (1) while nothing is due; open (0) again when something is. A
   settled title stays settled through an update of its own columns. */
create trigger RECEBER_SITUACAO_BU for RECEBER active before update position 0 as
declare variable V_DEVIDO numeric(18,4);
begin
  if (new.VALORREC is distinct from old.VALORREC or new.VALOR_MULTA is distinct from old.VALOR_MULTA
      or new.JUROS is distinct from old.JUROS or new.DESCONTO is distinct from old.DESCONTO
      or new.TAXA_COBRANCA is distinct from old.TAXA_COBRANCA
      or new.VALOR_COMISSAO is distinct from old.VALOR_COMISSAO
      or new.VALOR_RENEGOCIADO is distinct from old.VALOR_RENEGOCIADO
      or new.VALOR is distinct from old.VALOR or new.PROMOCIONAL is distinct from old.PROMOCIONAL
      or old.SITUACAO = 1 or new.SITUACAO = 1) then
  begin
    V_DEVIDO = round(coalesce(new.VALOR, 0) + coalesce(new.VALOR_MULTA, 0) + coalesce(new.JUROS, 0)
      - coalesce(new.DESCONTO, 0) + coalesce(new.TAXA_COBRANCA, 0) + coalesce(new.VALOR_COMISSAO, 0)
      - coalesce(new.VALORREC, 0) - coalesce(new.VALOR_RENEGOCIADO, 0)
      - iif(new.ULTREC is null or new.ULTREC <= new.DATAVENCTO + coalesce(new.CARENCIA, 0),
            coalesce(new.PROMOCIONAL, 0), 0), 2);
    if (V_DEVIDO <= 0 and (new.ULTREC is not null or coalesce(new.VALOR_RENEGOCIADO, 0) > 0)) then
    begin
      if (old.SITUACAO = 1) then
      begin
        new.SITUACAO = 1;
        new.DATA_SITUACAO = old.DATA_SITUACAO;
      end
      else if (new.SITUACAO is distinct from 1) then
      begin
        new.SITUACAO = 1;
        new.DATA_SITUACAO = coalesce(new.ULTREC, current_date);
      end
    end
    else if (new.SITUACAO = 1) then
    begin
      new.SITUACAO = 0;
      new.DATA_SITUACAO = current_date;
    end
  end
end^

create trigger RECEBER_SITUACAO_AU for RECEBER active after update position 0 as
begin
  if (new.SITUACAO is distinct from old.SITUACAO) then
    insert into SITUACAO_RECEBER (ID, NUMDOC, DATA, SITUACAO)
    values (gen_id(GEN_SITUACAO_RECEBER_ID, 1), new.NUMDOC, coalesce(new.DATA_SITUACAO, current_date),
            coalesce(new.SITUACAO, 0));
end^

create trigger RECEBER_SITUACAO_AD for RECEBER active after delete position 0 as
begin
  delete from SITUACAO_RECEBER where NUMDOC = old.NUMDOC;
end^

/* The totals of a payable from its payments. */
create procedure SP_TOTALIZAR_PAGAR (ID integer) as
declare variable V_JUROS numeric(18,4);
declare variable V_DESCONTO numeric(18,4);
declare variable V_PAGO numeric(18,4);
begin
  select coalesce(sum(JUROPAGO), 0), coalesce(sum(DESCONTO), 0), coalesce(sum(VALORPAGO), 0)
    from PAGAMENTOS where ID = :ID
    into :V_JUROS, :V_DESCONTO, :V_PAGO;
  update PAGAR set JUROS = :V_JUROS, DESCONTO = :V_DESCONTO, VALORPAGO = :V_PAGO where ID = :ID;
end^

create trigger PAGAMENTOS_TOTAIS for PAGAMENTOS active after insert or update or delete position 0 as
begin
  if (not inserting) then execute procedure SP_TOTALIZAR_PAGAR old.ID;
  if (inserting or (updating and new.ID is distinct from old.ID)) then
    execute procedure SP_TOTALIZAR_PAGAR new.ID;
end^

create trigger PAGAR_QUITADO_BIU for PAGAR active before insert or update position 0 as
begin
  new.QUITADO = iif(coalesce(new.VALOR, 0) + coalesce(new.JUROS, 0) - coalesce(new.DESCONTO, 0)
                    - coalesce(new.VALORPAGO, 0) <= 0, 'S', 'N');
end^
set term ; ^

/* The cash desk and the payment methods the programs rely on. */
update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA)
values (99999, 1, 'C', current_date, 'CAIXA', 'CAIXA', 1, 0) matching (CODIGO);

update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, CONTA, PAGAR_CONTA, TIPO_NFCE)
values (1, 'DINHEIRO', 'DIN', 1, 0, '9', 99999, 1, '01') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (2, 'CHEQUE À VISTA', 'CHV', 1, 0, '0', 1, '02') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (3, 'CHEQUE A PRAZO', 'CHP', 1, 1, '0', 1, '02') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (4, 'CARTÃO DE CRÉDITO', 'CRT', 1, 1, 'B', 0, '03') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (5, 'A PRAZO', 'PRZ', 1, 1, '0', 0, '05') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (6, 'BOLETO BANCÁRIO', 'BOL', 1, 1, 'B', 1, '15') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (7, 'CARTÃO DE DÉBITO', 'CRD', 1, 0, 'B', 0, '04') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (8, 'PIX', 'PIX', 1, 0, 'B', 1, '17') matching (CODIGO);
update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, TIPO_CONTA, PAGAR_CONTA, TIPO_NFCE)
values (9, 'DEPÓSITO BANCÁRIO', 'DEP', 1, 0, 'B', 1, '16') matching (CODIGO);
