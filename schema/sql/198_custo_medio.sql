/* The average cost, asked for each sale item as it is inserted, reads the
   product's row once (its unit factor, and the replacement cost for a
   product without purchases) and sums the product's purchase lines through
   their index by product and date, each line's own entry type (ITCOMPRA.TIPO,
   which the database keeps equal to its entry's) telling a purchase: no
   entry header is read. The sale item's trigger runs it as a procedure call
   rather than a select from it. The results are those of step 075. */

/* The procedures and triggers this step rewrote are defined, as they are
   now, in schema/definicoes/estoque.sql, which runs after the steps. */

/* The lines of an entry made before their type was kept take it now. */
update ITCOMPRA I set TIPO = (select C.TIPO from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO)
where I.TIPO is distinct from (select C.TIPO from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO);
