/* The balance of an account before a day (MOVCONTAS_SALDO, step 1850): the
   trigger of the movements passes each change to SP_SALDO_CONTA_SOMAR, which
   inserts it as a row of its own; the rows of a month are joined now and
   then, so that a balance reads a few rows a month and the movements of its
   own month only. */

set term ^ ;

/* Joins the rows of an account's month into one per responsible. Each row
   read is counted and deleted by the same step, so what the month adds up
   to is kept whatever commits meanwhile; a row another station joins at the
   same moment ends this joining with a conflict, and nothing of it is kept.
   A responsible's row is written once its rows are all read, never while
   they are. */
create or alter procedure SP_SALDO_CONTA_JUNTAR (CONTA integer, MES date) as
  declare variable RESPONSAVEL integer;
  declare variable TOTAL numeric(18,4);
  declare variable LINHAS integer;
begin
  for select distinct RESPONSAVEL from MOVCONTAS_SALDO where CONTA = :CONTA and MES = :MES into RESPONSAVEL do
  begin
    TOTAL = 0;
    LINHAS = 0;
    for select VALOR from MOVCONTAS_SALDO
        where CONTA = :CONTA and MES = :MES and RESPONSAVEL is not distinct from :RESPONSAVEL as cursor C do
    begin
      TOTAL = TOTAL + C.VALOR;
      LINHAS = LINHAS + 1;
      delete from MOVCONTAS_SALDO where current of C;
    end
    if (LINHAS > 0 and TOTAL <> 0) then
      insert into MOVCONTAS_SALDO (ID, CONTA, RESPONSAVEL, MES, VALOR)
      values (gen_id(GEN_MOVCONTAS_SALDO_ID, 1), :CONTA, :RESPONSAVEL, :MES, :TOTAL);
  end
end^

/* A change of an account's balance: a row of its own. One row in 64 joins
   the rows of its account's month and of the month before (whose last rows
   no later row of its own month joins), in a transaction of its own that
   only reads and deletes rows already committed: it waits for no save, and
   a save never waits for it; when it meets another station joining the same
   month it gives way, and the rows are joined another time. Only a
   read-committed transaction joins, as with the people's balances. */
create or alter procedure SP_SALDO_CONTA_SOMAR (CONTA integer, RESPONSAVEL integer, DATA date, VALOR numeric(18,4)) as
  declare variable ID bigint;
  declare variable MES date;
begin
  if (CONTA is null or DATA is null or VALOR is null or VALOR = 0) then exit;
  ID = gen_id(GEN_MOVCONTAS_SALDO_ID, 1);
  MES = dateadd(1 - extract(day from DATA) day to DATA);
  insert into MOVCONTAS_SALDO (ID, CONTA, RESPONSAVEL, MES, VALOR) values (:ID, :CONTA, :RESPONSAVEL, :MES, :VALOR);
  if (mod(ID, 64) = 0 and rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
  begin
    in autonomous transaction do
    begin
      execute procedure SP_SALDO_CONTA_JUNTAR(:CONTA, :MES);
      execute procedure SP_SALDO_CONTA_JUNTAR(:CONTA, dateadd(-1 month to :MES));
    end
    when any do
    begin
      /* Joined another time. */
    end
  end
end^

/* The balance of an account before a day, of one responsible (RESPONSAVEL
   above 0) or of all: the joined months before the day's month and the
   movements of that month before the day, each through its index. */
create or alter procedure SP_SALDO_CONTA_ANTERIOR (CONTA integer, RESPONSAVEL integer, DATA date)
  returns (SALDO numeric(18,4)) as
  declare variable MES date;
  declare variable DO_MES numeric(18,4);
begin
  MES = dateadd(1 - extract(day from DATA) day to DATA);
  if (coalesce(RESPONSAVEL, 0) > 0) then
  begin
    select coalesce(sum(VALOR), 0) from MOVCONTAS_SALDO
    where CONTA = :CONTA and MES < :MES and RESPONSAVEL = :RESPONSAVEL into SALDO;
    select coalesce(sum(iif(CONTA_CREDITO = :CONTA, VALOR, 0)), 0) - coalesce(sum(iif(CONTA_DEBITO = :CONTA, VALOR, 0)), 0)
    from MOVCONTAS where RESPONSAVEL = :RESPONSAVEL and DATA >= :MES and DATA < :DATA
      and (CONTA_CREDITO = :CONTA or CONTA_DEBITO = :CONTA) into DO_MES;
  end
  else
  begin
    select coalesce(sum(VALOR), 0) from MOVCONTAS_SALDO where CONTA = :CONTA and MES < :MES into SALDO;
    select coalesce(sum(iif(CONTA_CREDITO = :CONTA, VALOR, 0)), 0) - coalesce(sum(iif(CONTA_DEBITO = :CONTA, VALOR, 0)), 0)
    from MOVCONTAS where (CONTA_CREDITO = :CONTA or CONTA_DEBITO = :CONTA) and DATA >= :MES and DATA < :DATA
    into DO_MES;
  end
  SALDO = SALDO + DO_MES;
  suspend;
end^

set term ; ^
