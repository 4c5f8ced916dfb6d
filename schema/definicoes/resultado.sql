/* The average cost of the items of the sales of a period (either end null:
   no limit) of one product (null: all): each item takes its product's
   average cost at the sale date (SP_PRECO_MEDIO); with ATUALIZAR_EXISTENTES
   'N' only items without one are filled, with 'S' every item is computed
   again. An item is written only where its cost changes. */

set term ^ ;

create or alter procedure SP_ATUALIZAR_PRECO_MEDIO_VENDAS (
  DATA_INICIAL date,
  DATA_FINAL date,
  PRODUTO varchar(16),
  ATUALIZAR_EXISTENTES char(1))
as
  declare variable V_NUMERO integer;
  declare variable V_ITEM integer;
  declare variable V_PRODUTO varchar(16);
  declare variable V_DATA date;
  declare variable V_CUSTO numeric(18,4);
begin
  for select I.NUMERO, I.ITEM, I.PRODUTO, V.DATA
      from ITVENDA I join VENDAS V on V.NUMERO = I.NUMERO
      where (:DATA_INICIAL is null or V.DATA >= :DATA_INICIAL)
        and (:DATA_FINAL is null or V.DATA <= :DATA_FINAL)
        and (:PRODUTO is null or I.PRODUTO = :PRODUTO)
        and (coalesce(:ATUALIZAR_EXISTENTES, 'N') = 'S' or I.CUSTO_MEDIO is null)
      into :V_NUMERO, :V_ITEM, :V_PRODUTO, :V_DATA do
  begin
    execute procedure SP_PRECO_MEDIO(:V_PRODUTO, :V_DATA) returning_values :V_CUSTO;
    update ITVENDA set CUSTO_MEDIO = :V_CUSTO
    where NUMERO = :V_NUMERO and ITEM = :V_ITEM and CUSTO_MEDIO is distinct from :V_CUSTO;
  end
end^

set term ; ^
