/* The money of receipts and payments in the accounts. A confirmed receipt is
   one movement ("RC") crediting its account on its confirmation date, linked
   by RECNUMDOC/RECPARC; a payment is one movement ("PG") debiting its account
   on its payment date, linked by PAGAR_ID/PAGPARC. Each follows its row: it
   is rewritten when the row changes and removed with it or when the receipt
   goes back to pending. Each carries its title's or bill's category (the
   revenue or expense, group, cost centre and person's card), as a cash
   sale's movement carries its row's. The income statement counts receipts
   and payments from their own tables, so these kinds are never "LD", "TA"
   or "FP". */

set term ^ ;

create or alter trigger RECEBIMENTOS_MOVCONTAS for RECEBIMENTOS active after insert or update or delete position 10 as
begin
  if (not inserting) then
    delete from MOVCONTAS where RECNUMDOC = old.NUMDOC and RECPARC = old.NUMREC and TIPOLANCTO = 'RC';
  if (not deleting) then
    if (coalesce(new.CONFIRMADO, 0) = 1 and coalesce(new.VALORREC, 0) <> 0) then
      insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
        RECNUMDOC, RECPARC, DESPESA, GRUPO, CENTRO_CUSTO, FICHA_PESSOA)
      select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), coalesce(new.DATA_CONFIRMACAO, new.DATAREC, DIA_LOJA()), new.CONTA,
        new.NUMDOC, 'RECEBIMENTO ' || new.NUMDOC || '/' || new.NUMREC, new.VALORREC, new.RESPONSAVEL, 'RC',
        new.NUMDOC, new.NUMREC, R.RECEITA, R.GRUPO, R.CENTRO_CUSTO, R.FICHA_PESSOA
      from RDB$DATABASE left join RECEBER R on (R.NUMDOC = new.NUMDOC);
end^

create or alter trigger PAGAMENTOS_MOVCONTAS for PAGAMENTOS active after insert or update or delete position 10 as
begin
  if (not inserting) then
    delete from MOVCONTAS where PAGAR_ID = old.ID and PAGPARC = old.NUMPAG and TIPOLANCTO = 'PG';
  if (not deleting) then
    if (coalesce(new.VALORPAGO, 0) <> 0) then
      insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
        PAGAR_ID, PAGPARC, DESPESA, GRUPO, CENTRO_CUSTO, FICHA_PESSOA)
      select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), coalesce(new.DATAPAGTO, DIA_LOJA()), new.CONTA, new.ID,
        'PAGAMENTO ' || new.ID || '/' || new.NUMPAG, new.VALORPAGO, new.RESPONSAVEL, 'PG', new.ID, new.NUMPAG,
        P.DESPESA, P.GRUPO, P.CENTRO_CUSTO, P.FICHA_PESSOA
      from RDB$DATABASE left join PAGAR P on (P.ID = new.ID);
end^

/* A title's or bill's category changed after its receipts or payments were
   made goes to their movements, but for those of a closed day (of either of
   their accounts, as SP_DIA_FECHADO tells it), which keep what the day was
   closed with. */
create or alter procedure SP_CATEGORIA_MOVCONTAS (NUMLANCTO integer, DESPESA varchar(50), GRUPO varchar(50),
  CENTRO_CUSTO varchar(20), FICHA_PESSOA integer) as
declare variable V_DEBITO integer;
declare variable V_CREDITO integer;
declare variable V_RESPONSAVEL integer;
declare variable V_DATA date;
declare variable V_FECHADO_D smallint;
declare variable V_FECHADO_C smallint;
begin
  select CONTA_DEBITO, CONTA_CREDITO, RESPONSAVEL, cast(DATA as date) from MOVCONTAS where NUMLANCTO = :NUMLANCTO
  into :V_DEBITO, :V_CREDITO, :V_RESPONSAVEL, :V_DATA;
  execute procedure SP_DIA_FECHADO V_DEBITO, V_RESPONSAVEL, V_DATA returning_values :V_FECHADO_D;
  execute procedure SP_DIA_FECHADO V_CREDITO, V_RESPONSAVEL, V_DATA returning_values :V_FECHADO_C;
  if (V_FECHADO_D = 0 and V_FECHADO_C = 0) then
    update MOVCONTAS M set M.DESPESA = :DESPESA, M.GRUPO = :GRUPO, M.CENTRO_CUSTO = :CENTRO_CUSTO,
      M.FICHA_PESSOA = :FICHA_PESSOA
    where M.NUMLANCTO = :NUMLANCTO;
end^

create or alter trigger RECEBER_CATEGORIA_MOVCONTAS for RECEBER active after update position 10 as
declare variable V_NUMLANCTO integer;
begin
  if (new.RECEITA is distinct from old.RECEITA or new.GRUPO is distinct from old.GRUPO
      or new.CENTRO_CUSTO is distinct from old.CENTRO_CUSTO or new.FICHA_PESSOA is distinct from old.FICHA_PESSOA) then
    for select NUMLANCTO from MOVCONTAS where RECNUMDOC = new.NUMDOC and TIPOLANCTO = 'RC' into :V_NUMLANCTO do
      execute procedure SP_CATEGORIA_MOVCONTAS V_NUMLANCTO, new.RECEITA, new.GRUPO, new.CENTRO_CUSTO, new.FICHA_PESSOA;
end^

create or alter trigger PAGAR_CATEGORIA_MOVCONTAS for PAGAR active after update position 10 as
declare variable V_NUMLANCTO integer;
begin
  if (new.DESPESA is distinct from old.DESPESA or new.GRUPO is distinct from old.GRUPO
      or new.CENTRO_CUSTO is distinct from old.CENTRO_CUSTO or new.FICHA_PESSOA is distinct from old.FICHA_PESSOA) then
    for select NUMLANCTO from MOVCONTAS where PAGAR_ID = new.ID and TIPOLANCTO = 'PG' into :V_NUMLANCTO do
      execute procedure SP_CATEGORIA_MOVCONTAS V_NUMLANCTO, new.DESPESA, new.GRUPO, new.CENTRO_CUSTO, new.FICHA_PESSOA;
end^

set term ; ^
