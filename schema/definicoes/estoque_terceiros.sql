/* Goods on consignment, kept apart from the shop's own in the stock the
   inventories declare. The stock at a date (SP_ESTOQUEPRO) is what the
   shop holds: goods received on consignment ("EC") are in it, goods sent
   to a reseller for sale (transfer "R") are not. This gives, at a date,
   the balances of the goods on the shelf that are another's and of the
   shop's own held by another, one row per product and person, in the
   product's unit:
   - POSSE 1: the shop's own held by PESSOA: sent for sale (transfer "R")
     less what came back ("RR");
   - POSSE 2: PESSOA's goods held by the shop: received on consignment
     ("EC") less what was bought of them ("CC", a symbolic entry that moves
     no stock) and what was sent back to PESSOA (a return to the supplier).
   Only balances above zero are given; PRODUTO null gives every product. */

set term ^ ;

create or alter procedure SP_ESTOQUE_TERCEIROS (DATA date, PRODUTO varchar(16))
returns (CODIGO varchar(16), PESSOA integer, POSSE smallint, QUANTIDADE double precision)
as
  declare variable FATOR double precision;
  declare variable TIPO integer;
begin
  for select X.PRODUTO, X.PESSOA, X.POSSE, sum(X.QTD) from (
        select ITC.PRODUTO, CP.FORNECEDOR PESSOA, 2 POSSE,
               iif(CP.TIPO = 'EC', 1, -1) * ITC.QUANT * coalesce(ITC.FATOR_UNIDADE, 1) QTD
          from COMPRAS CP join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO
          where CP.TIPO in ('EC', 'CC') and CP.DATAENTRADA <= :DATA
            and (:PRODUTO is null or ITC.PRODUTO = :PRODUTO)
        union all
        select M.PRODUTO, DF.FORNECEDOR, 2, -M.QUANTIDADE * coalesce(M.MULTIPLICADOR_UNIDADE, 1)
          from DEVOLUCAO_FORNECEDOR DF
          join ITEM_DEVOLUCAO_FORNECEDOR I on I.DEVOLUCAO_ID = DF.ID
          join MOVIMENTO_PRODUTO M on M.ID = I.MOVIMENTO_ID
          where M.TIPO = 7 and M.DATA_ESTOQUE <= :DATA and (:PRODUTO is null or M.PRODUTO = :PRODUTO)
        union all
        select ITT.PRODUTO, T.PESSOA, 1, ITT.QUANT * coalesce(ITT.FATOR_UNIDADE, 1)
          from TRANSFERENCIA T join ITTRANSF ITT on ITT.NUMERO = T.NUMERO
          where T.TIPO = 'R' and T.DATA_ENTRADA_SAIDA <= :DATA and (:PRODUTO is null or ITT.PRODUTO = :PRODUTO)
        union all
        select ITC.PRODUTO, CP.FORNECEDOR, 1, -ITC.QUANT * coalesce(ITC.FATOR_UNIDADE, 1)
          from COMPRAS CP join ITCOMPRA ITC on ITC.NUMPEDIDO = CP.NUMPEDIDO
          where CP.TIPO = 'RR' and CP.DATAENTRADA <= :DATA and (:PRODUTO is null or ITC.PRODUTO = :PRODUTO)
      ) X
      where X.PESSOA is not null
      group by X.PRODUTO, X.PESSOA, X.POSSE
      order by 1, 3, 2
      into :CODIGO, :PESSOA, :POSSE, :QUANTIDADE do
  begin
    FATOR = null;
    TIPO = null;
    select FATOR_UNIDADE, TIPO from PRODUTOS where CODIGO = :CODIGO into :FATOR, :TIPO;
    if (coalesce(FATOR, 0) = 0) then FATOR = 1;
    QUANTIDADE = QUANTIDADE / FATOR;
    /* Services hold no stock. */
    if (TIPO is distinct from 9 and QUANTIDADE > 0.0000001) then suspend;
  end
end^

set term ; ^
