/* The balance of each person (PESSOAS.SALDO, the sum of its rows in
   PESSOAS_SALDO): the triggers of the movements (sql/170_ficha_pessoa.sql)
   pass every change to SP_SALDO_PESSOA_SOMAR, which inserts it as a row of
   its own, so that stations moving the balance of one person at the same
   moment never update one row. */

set term ^ ;

/* Joins the rows of a person into one of their sum. Each row read is
   counted and deleted by the same step, so what the balance adds up to is
   kept whatever commits meanwhile; a row another station joins at the same
   moment ends this joining with a conflict, and nothing of it is kept. */
create or alter procedure SP_SALDO_PESSOA_JUNTAR (PESSOA integer) as
  declare variable TOTAL numeric(18,2) = 0;
  declare variable LINHAS integer = 0;
begin
  for select VALOR from PESSOAS_SALDO where PESSOA = :PESSOA as cursor C do
  begin
    /* Counted before it goes (a deleted row has no value to read). */
    TOTAL = TOTAL + C.VALOR;
    LINHAS = LINHAS + 1;
    delete from PESSOAS_SALDO where current of C;
  end
  if (LINHAS > 0 and TOTAL <> 0) then
    insert into PESSOAS_SALDO (ID, PESSOA, VALOR) values (gen_id(GEN_PESSOAS_SALDO_ID, 1), :PESSOA, :TOTAL);
end^

/* A change of a person's balance: a row of its own. One row in 64 joins
   that person's rows, in a transaction of its own that only reads and
   deletes rows already committed: it waits for no save, and a save never
   waits for it; when it meets another station joining the same person it
   gives way, and the rows are joined another time. Only a read-committed
   transaction joins: a snapshot one would meet the rows the join deleted
   after its snapshot as a conflict, should it go on to delete the person
   (or change its code), and lose its whole save. */
create or alter procedure SP_SALDO_PESSOA_SOMAR (PESSOA integer, VALOR numeric(18,4)) as
  declare variable ID bigint;
begin
  if (PESSOA is null or VALOR is null or round(VALOR, 2) = 0) then exit;
  ID = gen_id(GEN_PESSOAS_SALDO_ID, 1);
  insert into PESSOAS_SALDO (ID, PESSOA, VALOR) values (:ID, :PESSOA, round(:VALOR, 2));
  if (mod(ID, 64) = 0 and rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
  begin
    in autonomous transaction do
      execute procedure SP_SALDO_PESSOA_JUNTAR(:PESSOA);
    when any do
    begin
      /* Joined another time. */
    end
  end
end^

/* The rows go with their person, and follow a change of its code. */
create or alter trigger PESSOAS_SALDO_AUD for PESSOAS active after update or delete position 20 as
begin
  if (deleting) then
    delete from PESSOAS_SALDO where PESSOA = old.CODIGO;
  else if (new.CODIGO is distinct from old.CODIGO) then
    update PESSOAS_SALDO set PESSOA = new.CODIGO where PESSOA = old.CODIGO;
end^

set term ; ^
