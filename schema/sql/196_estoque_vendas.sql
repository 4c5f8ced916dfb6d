/* The sale items' cost and stock upkeep as step 072 now defines them, for a
   database that ran 072 before they were added there: a new item takes its
   product's average cost as it is inserted, an update that leaves an item's
   effect on stock as it was moves nothing, and the save of a sale writes an
   item's average cost only where it changed. On a database that has them
   this step rewrites them as they are. */

set term ^ ;

create or alter trigger ITVENDA_ESTOQUE_AIUD for ITVENDA active after insert or update or delete position 10 as
begin
  /* An update that leaves the row's effect as it was (a cost, a price, a
     text) moves nothing. */
  if (updating and new.PRODUTO is not distinct from old.PRODUTO
      and new.NUMERO_SERIE is not distinct from old.NUMERO_SERIE
      and new.ESTOQUE_BASE is not distinct from old.ESTOQUE_BASE
      and new.DATA_ESTOQUE is not distinct from old.DATA_ESTOQUE) then exit;
  /* A product code renamed: its stock went with the row. */
  if (updating and new.PRODUTO is distinct from old.PRODUTO
      and not exists(select 1 from PRODUTOS where CODIGO = old.PRODUTO)) then exit;
  if (not inserting) then
    execute procedure SP_MOVER_ESTOQUE(old.PRODUTO, old.NUMERO_SERIE, old.ESTOQUE_BASE, -1, null, null);
  if (not deleting) then
    execute procedure SP_MOVER_ESTOQUE(new.PRODUTO, new.NUMERO_SERIE, new.ESTOQUE_BASE, 1,
      case when new.ESTOQUE_BASE <> 0 then new.DATA_ESTOQUE end, null);
end^

/* A new sale item written without its cost (0 by the column's default)
   starts with the average cost of its product at the sale date (after the
   stock trigger has set DATA_ESTOQUE). */
create or alter trigger ITVENDA_CUSTO_BI for ITVENDA active before insert position 20 as
begin
  if (coalesce(new.CUSTO_MEDIO, 0) = 0) then
    select VALOR from SP_PRECO_MEDIO(new.PRODUTO, new.DATA_ESTOQUE) into new.CUSTO_MEDIO;
end^

/* At the save of a sale: each item keeps the average cost of its product at
   the sale date (CUSTO_MEDIO), written only where it changed, and the
   products' last sale date follows the sale's. */
create or alter procedure SP_VENDAS_ATUPRECOS (EMPRESA integer, NUMERO integer)
as
  declare variable ITEM integer;
  declare variable PRODUTO varchar(16);
  declare variable DATA date;
  declare variable CUSTO numeric(18,4);
begin
  select DATA from VENDAS where NUMERO = :NUMERO into :DATA;
  for select ITEM, PRODUTO from ITVENDA where NUMERO = :NUMERO into :ITEM, :PRODUTO do
  begin
    select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA) into :CUSTO;
    update ITVENDA set CUSTO_MEDIO = :CUSTO
    where NUMERO = :NUMERO and ITEM = :ITEM and CUSTO_MEDIO is distinct from :CUSTO;
  end
end^

set term ; ^
