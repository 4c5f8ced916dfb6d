/* The money movements of the accounts (MOVCONTAS): VALOR leaves CONTA_DEBITO
   and enters CONTA_CREDITO; a row with both is a transfer. The cash desk is
   the account 99999. Rows typed in the cash or account registers are of the
   kind "LD"; other modules write kinds of their own. Made only where an
   earlier step has not made it; the columns read here are added when
   missing. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'MOVCONTAS',
  'create table MOVCONTAS (NUMLANCTO integer not null, DATA date not null, constraint PK_MOVCONTAS primary key (NUMLANCTO))';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'CONTA_DEBITO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'CONTA_CREDITO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'NUMDOC', 'varchar(30)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'DESPESA', 'varchar(50)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'GRUPO', 'varchar(50)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'CENTRO_CUSTO', 'varchar(20)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'HISTORICO', 'varchar(65)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'VALOR', 'numeric(18,4) default 0 not null';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'OBSERVACOES', 'blob sub_type text';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'DEBITO_CONCILIADO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'DEBITO_DATA_CONCILIACAO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'CREDITO_CONCILIADO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'CREDITO_DATA_CONCILIACAO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'RESPONSAVEL', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'TIPOLANCTO', 'char(2) default ''LD''';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'FICHA_PESSOA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'PAGAR_ID', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'PAGPARC', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'RECNUMDOC', 'varchar(11)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'RECPARC', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'NUMVENDA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'NUMCOMPRA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'NUMVALE', 'integer';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_MOVCONTAS_NUMLANCTO')) then
    execute statement 'create generator GEN_MOVCONTAS_NUMLANCTO';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_DEBITO')) then
    execute statement 'create index IX_MOVCONTAS_DEBITO on MOVCONTAS (CONTA_DEBITO, DATA)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_CREDITO')) then
    execute statement 'create index IX_MOVCONTAS_CREDITO on MOVCONTAS (CONTA_CREDITO, DATA)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_DATA')) then
    execute statement 'create index IX_MOVCONTAS_DATA on MOVCONTAS (DATA)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_RESPONSAVEL')) then
    execute statement 'create index IX_MOVCONTAS_RESPONSAVEL on MOVCONTAS (RESPONSAVEL, DATA)';
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_VALE_NUMERO')) then
    execute statement 'create generator GEN_VALE_NUMERO';
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_CHEQUES_NUMLANCTO')) then
    execute statement 'create generator GEN_CHEQUES_NUMLANCTO';
end^
set term ; ^

create exception E_MOVIMENTO_FECHADO 'Movimento do dia já está fechado!';

/* The closing user and final balance of a closed day. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CAIXA', 'RESPONSAVEL_FECHAMENTO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CAIXA', 'SALDO_FINAL', 'numeric(18,4)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CAIXA_INDIVIDUAL', 'RESPONSAVEL_FECHAMENTO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CAIXA_INDIVIDUAL', 'SALDO_FINAL', 'numeric(18,4)';

/* Document types of the person accounts: the side and the proposed account. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'TIPO_DOCUMENTO',
  'create table TIPO_DOCUMENTO (PREFIXO char(3) not null, DESCRICAO varchar(40), DC char(1) default ''D'' not null,
     CONTA integer, constraint PK_TIPO_DOCUMENTO primary key (PREFIXO))';

/* The cheques the company issues ("E") and receives ("R"). */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'DATAEMISSAO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'TIPO', 'char(1) default ''R''';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'SITUACAO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'DATA_SITUACAO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'DATAVENCTO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'CONTROLE', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'DATAENTRADA', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'NUMBANCO', 'char(3)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'AGENCIA', 'char(4)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'CONTAEMIT', 'char(10)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'EMITENTE', 'varchar(18)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'NOMEEMITENTE', 'varchar(120)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'CLIENTE', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'CONTA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'VALOR', 'numeric(18,4) default 0 not null';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'JUROS', 'numeric(18,4) default 0 not null';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'DESCONTO', 'numeric(18,4) default 0 not null';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'VALORTOTAL',
  'computed by (coalesce(VALOR, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0))';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'FAVORECIDO', 'varchar(120)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'TELEFONE', 'varchar(30)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'OBSERVACOES', 'blob sub_type text';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'QTLANCTO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'BANCO', 'computed by (NUMBANCO)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'EMITENTES', 'OBSERVACOES', 'blob sub_type text';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_CHEQUES_EMITENTE')) then
    execute statement 'create index IX_CHEQUES_EMITENTE on CHEQUES (EMITENTE, SITUACAO)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_CHEQUES_CONTA')) then
    execute statement 'create index IX_CHEQUES_CONTA on CHEQUES (CONTA, NUMCHEQUE)';
end^
set term ; ^

/* The situations a cheque went through, one row per change (kept by the
   cheque's trigger). */
execute procedure SP_CRIAR_TABELA_AUSENTE 'CHEQUES_SITUACAO',
  'create table CHEQUES_SITUACAO (NUMLANCTO integer not null, DATA date not null, SITUACAO integer not null,
     constraint PK_CHEQUES_SITUACAO primary key (NUMLANCTO, DATA, SITUACAO))';
