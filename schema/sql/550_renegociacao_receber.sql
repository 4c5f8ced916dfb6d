/* Renegotiations of receivables: the renegotiation (RENEGOCIACAO_RECEBER),
   the titles it took with what each was worth on its date
   (RENEGOCIACAO_RECEBER_TITULO) and the new instalments
   (RENEGOCIACAO_RECEBER_PARCELA), each one a receivable "RNnnnnn/pp" of
   RECEBER tied back by RENEGOCIACAO_NUMERO and RENEGOCIACAO_PARCELA.
   The database keeps RECEBER.VALOR_RENEGOCIADO of every title equal to what
   the renegotiations took from it; an instalment deleted takes its
   receivable (and that one's receipts) with it; a renegotiation deleted
   takes its titles (which get their amounts back), its instalments and its
   receivables, and is refused while any of those receivables has a receipt. */

create generator GEN_RENEGOCIACAO_REC_NUMERO;

execute procedure SP_CRIAR_COLUNA_AUSENTE 'RENEGOCIACAO_RECEBER', 'HORA', 'time';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RENEGOCIACAO_RECEBER', 'PESSOA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RENEGOCIACAO_RECEBER', 'QTD_PARCELAS', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RENEGOCIACAO_RECEBER', 'VALOR_TOTAL', 'numeric(18,4) default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RENEGOCIACAO_RECEBER', 'OBSERVACOES', 'blob sub_type text';

/* The titles' charges under the names the renegotiation uses. */
set term ^ ;
execute block as
begin
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'RENEGOCIACAO_RECEBER_TITULO'
             and RDB$FIELD_NAME = 'MULTA')) then
    execute statement 'alter table RENEGOCIACAO_RECEBER_TITULO alter column MULTA to VALOR_MULTA';
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'RENEGOCIACAO_RECEBER_TITULO'
             and RDB$FIELD_NAME = 'JUROS')) then
    execute statement 'alter table RENEGOCIACAO_RECEBER_TITULO alter column JUROS to VALOR_JUROS';
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'RENEGOCIACAO_RECEBER_TITULO'
             and RDB$FIELD_NAME = 'DESCONTO')) then
    execute statement 'alter table RENEGOCIACAO_RECEBER_TITULO alter column DESCONTO to VALOR_DESCONTO';
end^
set term ; ^

create table RENEGOCIACAO_RECEBER_PARCELA (
  NUMERO integer not null,
  PARCELA integer not null,
  FORMA_PAGAMENTO integer,
  PESSOA integer,
  VENCIMENTO date,
  VALOR numeric(18,4) default 0,
  RECEITA varchar(50),
  GRUPO varchar(50),
  CENTRO_CUSTO varchar(20),
  constraint PK_RENEGOCIACAO_RECEBER_PARCELA primary key (NUMERO, PARCELA)
);

create index IX_RECEBER_RENEGOCIACAO on RECEBER (RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA);
create index IX_RENEGOCIACAO_TITULO_NUMDOC on RENEGOCIACAO_RECEBER_TITULO (NUMDOC_RECEBER);

create exception E_RENEGOCIACAO_RECEBIDA
  'Renegociação com recebimentos lançados não pode ser excluída. Exclua os recebimentos antes.';

set term ^ ;
create procedure SP_TOTALIZAR_RENEGOCIADO (NUMDOC varchar(11)) as
begin
  update RECEBER set VALOR_RENEGOCIADO =
    (select coalesce(sum(VALOR_RENEGOCIADO), 0) from RENEGOCIACAO_RECEBER_TITULO
     where NUMDOC_RECEBER = :NUMDOC)
  where NUMDOC = :NUMDOC;
end^

create trigger RENEGOCIACAO_TITULO_TOTAIS for RENEGOCIACAO_RECEBER_TITULO
  active after insert or update or delete position 0 as
begin
  if (not inserting) then execute procedure SP_TOTALIZAR_RENEGOCIADO old.NUMDOC_RECEBER;
  if (inserting or (updating and new.NUMDOC_RECEBER is distinct from old.NUMDOC_RECEBER)) then
    execute procedure SP_TOTALIZAR_RENEGOCIADO new.NUMDOC_RECEBER;
end^

create trigger RENEGOCIACAO_PARCELA_AD for RENEGOCIACAO_RECEBER_PARCELA
  active after delete position 0 as
begin
  delete from RECEBER where RENEGOCIACAO_NUMERO = old.NUMERO and RENEGOCIACAO_PARCELA = old.PARCELA;
end^

create trigger RENEGOCIACAO_RECEBER_BD for RENEGOCIACAO_RECEBER
  active before delete position 0 as
begin
  if (exists(select 1 from RECEBIMENTOS RB inner join RECEBER RC on (RC.NUMDOC = RB.NUMDOC)
             where RC.RENEGOCIACAO_NUMERO = old.NUMERO)) then
    exception E_RENEGOCIACAO_RECEBIDA;
  delete from RENEGOCIACAO_RECEBER_TITULO where NUMERO = old.NUMERO;
  delete from RENEGOCIACAO_RECEBER_PARCELA where NUMERO = old.NUMERO;
  delete from RECEBER where RENEGOCIACAO_NUMERO = old.NUMERO;
end^
set term ; ^
