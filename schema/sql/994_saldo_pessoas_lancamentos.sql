/* The stored balances carried over, as they stand, each to one row of
   PESSOAS_SALDO; from here on every change of a balance is a row there; the
   stored column goes (step 995 gives PESSOAS.SALDO back as their sum). */
insert into PESSOAS_SALDO (ID, PESSOA, VALOR)
  select gen_id(GEN_PESSOAS_SALDO_ID, 1), CODIGO, SALDO from PESSOAS where coalesce(SALDO, 0) <> 0;

set term ^ ;
create or alter procedure SP_SALDO_PESSOA_SOMAR (PESSOA integer, VALOR numeric(18,4)) as
begin
  if (PESSOA is not null and VALOR is not null and VALOR <> 0) then
    insert into PESSOAS_SALDO (ID, PESSOA, VALOR) values (gen_id(GEN_PESSOAS_SALDO_ID, 1), :PESSOA, round(:VALOR, 2));
end^
set term ; ^

alter table PESSOAS drop SALDO;
