/* The average cost, asked for each sale item as it is inserted, reads the
   product's row once (its unit factor, and the replacement cost for a
   product without purchases) and sums the product's purchase lines through
   their index by product and date, each line's own entry type (ITCOMPRA.TIPO,
   which the database keeps equal to its entry's) telling a purchase: no
   entry header is read. The sale item's trigger runs it as a procedure call
   rather than a select from it. The results are those of step 075. */

/* The lines of an entry made before their type was kept take it now. */
update ITCOMPRA I set TIPO = (select C.TIPO from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO)
where I.TIPO is distinct from (select C.TIPO from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO);

set term ^ ;

/* Average cost at a date: the cost of the purchase lines ("CP", "CM", "CC")
   entered on or before it over their quantity in the product's unit;
   without purchases, the replacement cost at the date (schema/ESTOQUE.md). */
alter procedure SP_PRECO_MEDIO (
  PRODUTO varchar(16),
  DATA date)
returns (VALOR numeric(18,4))
as
  declare variable FATOR double precision;
  declare variable PCUSTOR numeric(18,4);
  declare variable CUSTO double precision;
  declare variable QTD double precision;
  declare variable D date;
begin
  D = coalesce(DATA, current_date);
  select FATOR_UNIDADE, PCUSTOR from PRODUTOS where CODIGO = :PRODUTO into :FATOR, :PCUSTOR;
  select sum(coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0) + coalesce(I.VALOR_FRETE, 0)
             + coalesce(I.VALOR_SEGURO, 0) + coalesce(I.VALOR_DESPESAS, 0) + coalesce(I.VALOR_OUTROS, 0)
             + coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_IPI, 0) - coalesce(I.VALOR_DESON_ICMS, 0)
             + coalesce(I.VALOR_ICMS_DIFAL, 0)),
         sum(I.ESTOQUE_BASE)
  from ITCOMPRA I
  where I.PRODUTO = :PRODUTO and I.DATA_ESTOQUE <= :D and I.TIPO in ('CP', 'CM', 'CC')
  into :CUSTO, :QTD;
  if (coalesce(FATOR, 0) = 0) then FATOR = 1;
  if (coalesce(QTD, 0) > 0) then
    VALOR = CUSTO / (QTD / FATOR);
  else
  begin
    VALOR = null;
    select first 1 PCUSTOR from HISTORICO_CUSTO where PRODUTO = :PRODUTO and cast(DATA_HORA as date) <= :D
    order by DATA_HORA desc, ID desc into :VALOR;
    if (VALOR is null) then VALOR = PCUSTOR;
  end
  VALOR = coalesce(VALOR, 0);
  suspend;
end^

/* A new sale item written without its cost starts with the average cost of
   its product at the sale date (step 196), the procedure called rather than
   selected from (its one row is the same). */
create or alter trigger ITVENDA_CUSTO_BI for ITVENDA active before insert position 20 as
begin
  if (coalesce(new.CUSTO_MEDIO, 0) = 0) then
    execute procedure SP_PRECO_MEDIO(new.PRODUTO, new.DATA_ESTOQUE) returning_values new.CUSTO_MEDIO;
end^

set term ; ^
