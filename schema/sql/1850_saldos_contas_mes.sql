/* The balance of an account before a day, read without the whole history:
   each change a movement makes to an account is a row here, of the
   account, its responsible and the month it falls in, inserted and never
   updated (stations saving at the same moment never meet on one row); now
   and then a month's rows are joined into one per responsible
   (definicoes/saldo_contas.sql). A balance before a day is the sum of the
   months before it here and the movements of its own month up to it. The
   trigger is made here, before the rows of the movements kept so far are
   summed, so that no movement a later step writes is missed. */
create table MOVCONTAS_SALDO (
  ID bigint not null,
  CONTA integer not null,
  RESPONSAVEL integer,
  MES date not null,
  VALOR numeric(18,4) not null,
  constraint PK_MOVCONTAS_SALDO primary key (ID)
);
create generator GEN_MOVCONTAS_SALDO_ID;
create index IX_MOVCONTAS_SALDO_CONTA on MOVCONTAS_SALDO (CONTA, MES);

set term ^ ;

create procedure SP_SALDO_CONTA_SOMAR (CONTA integer, RESPONSAVEL integer, DATA date, VALOR numeric(18,4)) as
begin
  if (CONTA is not null and DATA is not null and VALOR is not null and VALOR <> 0) then
    insert into MOVCONTAS_SALDO (ID, CONTA, RESPONSAVEL, MES, VALOR)
    values (gen_id(GEN_MOVCONTAS_SALDO_ID, 1), :CONTA, :RESPONSAVEL,
            dateadd(1 - extract(day from :DATA) day to :DATA), :VALOR);
end^

/* A movement's value enters its credit account and leaves its debit one. */
create trigger MOVCONTAS_SALDO_CONTAS for MOVCONTAS active after insert or update or delete position 40 as
begin
  if (updating and new.DATA is not distinct from old.DATA and new.VALOR is not distinct from old.VALOR
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL
      and new.CONTA_CREDITO is not distinct from old.CONTA_CREDITO
      and new.CONTA_DEBITO is not distinct from old.CONTA_DEBITO) then
    exit;
  if (not inserting) then
  begin
    execute procedure SP_SALDO_CONTA_SOMAR old.CONTA_CREDITO, old.RESPONSAVEL, old.DATA, -old.VALOR;
    execute procedure SP_SALDO_CONTA_SOMAR old.CONTA_DEBITO, old.RESPONSAVEL, old.DATA, old.VALOR;
  end
  if (not deleting) then
  begin
    execute procedure SP_SALDO_CONTA_SOMAR new.CONTA_CREDITO, new.RESPONSAVEL, new.DATA, new.VALOR;
    execute procedure SP_SALDO_CONTA_SOMAR new.CONTA_DEBITO, new.RESPONSAVEL, new.DATA, -new.VALOR;
  end
end^

set term ; ^

/* The movements kept so far, one row per account, responsible and month. */
insert into MOVCONTAS_SALDO (ID, CONTA, RESPONSAVEL, MES, VALOR)
  select gen_id(GEN_MOVCONTAS_SALDO_ID, 1), CONTA, RESPONSAVEL, MES, VALOR from (
    select CONTA, RESPONSAVEL, MES, sum(VALOR) VALOR from (
      select CONTA_CREDITO CONTA, RESPONSAVEL, dateadd(1 - extract(day from DATA) day to DATA) MES, VALOR
      from MOVCONTAS where CONTA_CREDITO is not null
      union all
      select CONTA_DEBITO, RESPONSAVEL, dateadd(1 - extract(day from DATA) day to DATA), -VALOR
      from MOVCONTAS where CONTA_DEBITO is not null)
    group by 1, 2, 3)
  where VALOR <> 0;
