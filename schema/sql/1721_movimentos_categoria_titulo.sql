/* The receipts' and payments' movements written before they carried their
   title's or bill's category (revenue or expense, group, cost centre and
   person's card) are given it. A movement of a day already closed keeps what
   it was closed with. */
set term ^ ;
execute block as
declare variable V_NUMLANCTO integer;
declare variable V_DESPESA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
declare variable V_FICHA_PESSOA integer;
begin
  for select M.NUMLANCTO, R.RECEITA, R.GRUPO, R.CENTRO_CUSTO, R.FICHA_PESSOA
      from MOVCONTAS M join RECEBER R on (R.NUMDOC = M.RECNUMDOC)
      where M.TIPOLANCTO = 'RC' and M.DESPESA is null and M.GRUPO is null and M.CENTRO_CUSTO is null
        and M.FICHA_PESSOA is null
        and (R.RECEITA is not null or R.GRUPO is not null or R.CENTRO_CUSTO is not null or R.FICHA_PESSOA is not null)
      union all
      select M.NUMLANCTO, P.DESPESA, P.GRUPO, P.CENTRO_CUSTO, P.FICHA_PESSOA
      from MOVCONTAS M join PAGAR P on (P.ID = M.PAGAR_ID)
      where M.TIPOLANCTO = 'PG' and M.DESPESA is null and M.GRUPO is null and M.CENTRO_CUSTO is null
        and M.FICHA_PESSOA is null
        and (P.DESPESA is not null or P.GRUPO is not null or P.CENTRO_CUSTO is not null or P.FICHA_PESSOA is not null)
      into :V_NUMLANCTO, :V_DESPESA, :V_GRUPO, :V_CENTRO_CUSTO, :V_FICHA_PESSOA do
  begin
    update MOVCONTAS set DESPESA = :V_DESPESA, GRUPO = :V_GRUPO, CENTRO_CUSTO = :V_CENTRO_CUSTO,
      FICHA_PESSOA = :V_FICHA_PESSOA
    where NUMLANCTO = :V_NUMLANCTO;
    when exception E_MOVIMENTO_FECHADO do
    begin
    end
  end
end^
set term ; ^
