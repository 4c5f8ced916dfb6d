/* The cash and the account movements: one row per side of a movement, the
   closing of a day, the refusal of typed entries on closed days and the
   situation history of the cheques. */

set term ^ ;

/* The shop's clock: the server's clock moved by the seconds the shop's
   clock (the company's state's, as its notes keep it) is ahead of it, which
   each program tells every transaction it starts (RELOGIO_LOJA of the
   transaction, from the instant it started) and its session when it
   connects (RELOGIO_LOJA of the session, for a transaction told nothing);
   the server's own clock for a connection told nothing. Money is booked on
   its day (DIA_LOJA) wherever the server runs. */
create or alter function AGORA_LOJA returns timestamp as
declare variable V_SEGUNDOS varchar(255);
begin
  V_SEGUNDOS = coalesce(rdb$get_context('USER_TRANSACTION', 'RELOGIO_LOJA'),
    rdb$get_context('USER_SESSION', 'RELOGIO_LOJA'));
  if (V_SEGUNDOS is null) then return localtimestamp;
  return dateadd(cast(V_SEGUNDOS as integer) second to localtimestamp);
end^

create or alter function DIA_LOJA returns date as
begin
  return cast(AGORA_LOJA() as date);
end^

/* Each movement seen from each account it touches: "D" money out (VALOR_DC
   negative), "C" money in; a transfer gives one row on each side. */
create or alter view VW_MOVCONTAS (NUMLANCTO, DATA, NUMDOC, CONTA, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, DC,
  VALOR, VALOR_DC, CONCILIADO, DATA_CONCILIACAO, OBSERVACOES, TIPOLANCTO, PAGAR_ID, PAGPARC, RECNUMDOC, RECPARC,
  NUMVENDA, NUMCOMPRA, NUMVALE, RESPONSAVEL, TRANSFERENCIA, FICHA_PESSOA, CONTA_CONTRARIA) as
select NUMLANCTO, DATA, NUMDOC, CONTA_DEBITO, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, 'D',
  VALOR, -VALOR, DEBITO_CONCILIADO, DEBITO_DATA_CONCILIACAO, OBSERVACOES, TIPOLANCTO, PAGAR_ID, PAGPARC, RECNUMDOC,
  RECPARC, NUMVENDA, NUMCOMPRA, NUMVALE, RESPONSAVEL, iif(CONTA_CREDITO is null, 0, 1), FICHA_PESSOA, CONTA_CREDITO
from MOVCONTAS
where CONTA_DEBITO is not null
union all
select NUMLANCTO, DATA, NUMDOC, CONTA_CREDITO, DESPESA, GRUPO, CENTRO_CUSTO, HISTORICO, 'C',
  VALOR, VALOR, CREDITO_CONCILIADO, CREDITO_DATA_CONCILIACAO, OBSERVACOES, TIPOLANCTO, PAGAR_ID, PAGPARC, RECNUMDOC,
  RECPARC, NUMVENDA, NUMCOMPRA, NUMVALE, RESPONSAVEL, iif(CONTA_DEBITO is null, 0, 1), FICHA_PESSOA, CONTA_DEBITO
from MOVCONTAS
where CONTA_CREDITO is not null^

/* Closes a day of an account: for all its responsibles (RESPONSAVEL null,
   CAIXA) or for one (CAIXA_INDIVIDUAL), with the closing user and the final
   balance. A day closed before and reopened is closed again. */
create or alter procedure SP_FECHAR_CAIXA (CONTA integer, DATA date, RESPONSAVEL integer,
  RESPONSAVEL_FECHAMENTO integer, SALDO_FINAL numeric(18,4)) as
begin
  if (RESPONSAVEL is null) then
    update or insert into CAIXA (CONTA, DATA, SITUACAO, RESPONSAVEL_FECHAMENTO, RESPONSAVEL_REABERTURA, SALDO_FINAL)
    values (:CONTA, :DATA, 1, :RESPONSAVEL_FECHAMENTO, null, :SALDO_FINAL) matching (CONTA, DATA);
  else
    update or insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO, RESPONSAVEL_FECHAMENTO,
      RESPONSAVEL_REABERTURA, SALDO_FINAL)
    values (:CONTA, :RESPONSAVEL, :DATA, 1, :RESPONSAVEL_FECHAMENTO, null, :SALDO_FINAL)
    matching (CONTA, RESPONSAVEL, DATA);
end^

/* Whether the day of an account is closed for a responsible, the closing of
   the whole account included (a responsible of 0 or null: the whole account
   alone). */
create or alter procedure SP_DIA_FECHADO (CONTA integer, RESPONSAVEL integer, DATA date) returns (FECHADO smallint) as
begin
  FECHADO = 0;
  if (CONTA is null or DATA is null) then exit;
  if (exists(select 1 from CAIXA where CONTA = :CONTA and SITUACAO = 1 and DATA >= :DATA)) then
    FECHADO = 1;
  else if (coalesce(RESPONSAVEL, 0) > 0 and exists(select 1 from CAIXA_INDIVIDUAL
           where CONTA = :CONTA and RESPONSAVEL = :RESPONSAVEL and SITUACAO = 1 and DATA >= :DATA)) then
    FECHADO = 1;
end^

/* No movement dated on a closed day of one of its accounts can be written,
   changed or deleted, whatever its kind, so that the balances stored at the
   closing stay true. Marking a movement reconciled (the reconciliation
   columns alone) changes no balance and passes. */
create or alter procedure SP_RECUSAR_DIA_FECHADO (CONTA_DEBITO integer, CONTA_CREDITO integer, RESPONSAVEL integer,
  DATA date) as
declare variable V_FECHADO smallint;
declare variable V_CONTA integer;
begin
  V_CONTA = CONTA_DEBITO;
  execute procedure SP_DIA_FECHADO CONTA_DEBITO, RESPONSAVEL, DATA returning_values :V_FECHADO;
  if (V_FECHADO = 0) then
  begin
    V_CONTA = CONTA_CREDITO;
    execute procedure SP_DIA_FECHADO CONTA_CREDITO, RESPONSAVEL, DATA returning_values :V_FECHADO;
  end
  if (V_FECHADO = 1) then
    exception E_MOVIMENTO_FECHADO 'Movimento do dia já está fechado!' || ascii_char(13) || ascii_char(10)
      || ascii_char(13) || ascii_char(10) || 'Conta: ' || V_CONTA || ascii_char(13) || ascii_char(10)
      || 'Data: ' || lpad(extract(day from DATA), 2, '0') || '/' || lpad(extract(month from DATA), 2, '0') || '/'
      || extract(year from DATA);
end^

create or alter trigger MOVCONTAS_DIA_FECHADO for MOVCONTAS active before insert or update or delete position 0 as
begin
  if (updating) then
    if (new.NUMLANCTO is not distinct from old.NUMLANCTO and new.DATA is not distinct from old.DATA
        and new.NUMDOC is not distinct from old.NUMDOC
        and new.CONTA_DEBITO is not distinct from old.CONTA_DEBITO
        and new.CONTA_CREDITO is not distinct from old.CONTA_CREDITO
        and new.VALOR is not distinct from old.VALOR and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
        and new.TIPOLANCTO is not distinct from old.TIPOLANCTO and new.HISTORICO is not distinct from old.HISTORICO
        and new.DESPESA is not distinct from old.DESPESA and new.GRUPO is not distinct from old.GRUPO
        and new.CENTRO_CUSTO is not distinct from old.CENTRO_CUSTO
        and new.OBSERVACOES is not distinct from old.OBSERVACOES
        and new.PAGAR_ID is not distinct from old.PAGAR_ID and new.PAGPARC is not distinct from old.PAGPARC
        and new.RECNUMDOC is not distinct from old.RECNUMDOC and new.RECPARC is not distinct from old.RECPARC
        and new.NUMVENDA is not distinct from old.NUMVENDA and new.NUMCOMPRA is not distinct from old.NUMCOMPRA
        and new.NUMVALE is not distinct from old.NUMVALE and new.AVISTA_ITEM is not distinct from old.AVISTA_ITEM
        and new.FICHA_PESSOA is not distinct from old.FICHA_PESSOA
        and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO
        and new.DATA_CAIXA is not distinct from old.DATA_CAIXA
        and new.VALOR_CAIXA is not distinct from old.VALOR_CAIXA) then
      exit;
  if (not inserting) then
    execute procedure SP_RECUSAR_DIA_FECHADO old.CONTA_DEBITO, old.CONTA_CREDITO, old.RESPONSAVEL, old.DATA;
  if (not deleting) then
    execute procedure SP_RECUSAR_DIA_FECHADO new.CONTA_DEBITO, new.CONTA_CREDITO, new.RESPONSAVEL, new.DATA;
end^

/* One history row per change of a cheque's situation, dated by its
   situation date (the shop's day when none). */
create or alter trigger CHEQUES_SITUACAO_AIU for CHEQUES active after insert or update position 0 as
begin
  if (inserting or new.SITUACAO is distinct from old.SITUACAO
      or new.DATA_SITUACAO is distinct from old.DATA_SITUACAO) then
    update or insert into CHEQUES_SITUACAO (NUMLANCTO, DATA, SITUACAO)
    values (new.NUMLANCTO, coalesce(new.DATA_SITUACAO, DIA_LOJA()), coalesce(new.SITUACAO, 0))
    matching (NUMLANCTO, DATA, SITUACAO);
end^

create or alter trigger CHEQUES_SITUACAO_AD for CHEQUES active after delete position 0 as
begin
  delete from CHEQUES_SITUACAO where NUMLANCTO = old.NUMLANCTO;
end^

set term ; ^
