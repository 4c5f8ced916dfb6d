/* The reversal of an offset: its payments and receipts removed (the titles'
   totals and situations follow their rows through the totalling triggers),
   then its link rows and the offset itself. */

set term ^ ;

create or alter procedure SP_ESTORNAR_COMPENSACAO (COMPENSACAO_ID integer) as
declare variable V_ID integer;
declare variable V_NUMERO integer;
declare variable V_NUMDOC varchar(11);
begin
  for select PAGAR_ID, PAGAMENTO_NUMPAG from COMPENSACAO_PAGAMENTOS where COMPENSACAO_ID = :COMPENSACAO_ID
      into :V_ID, :V_NUMERO do
    delete from PAGAMENTOS where ID = :V_ID and NUMPAG = :V_NUMERO;
  for select RECEBER_NUMDOC, RECEBIMENTO_NUMREC from COMPENSACAO_RECEBIMENTOS
      where COMPENSACAO_ID = :COMPENSACAO_ID into :V_NUMDOC, :V_NUMERO do
    delete from RECEBIMENTOS where NUMDOC = :V_NUMDOC and NUMREC = :V_NUMERO;
  delete from COMPENSACAO_PAGAMENTOS where COMPENSACAO_ID = :COMPENSACAO_ID;
  delete from COMPENSACAO_RECEBIMENTOS where COMPENSACAO_ID = :COMPENSACAO_ID;
  delete from COMPENSACAO_CONTAS where ID = :COMPENSACAO_ID;
end^

set term ; ^
