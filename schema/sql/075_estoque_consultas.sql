/* The stock and cost look-ups that run for each movement or product start
   from that product's rows and reach the document header by its key only.
   A procedure's plan is fixed when the server first loads it: written as a
   join, the purchase lines and their headers could be read header first
   (every purchase entry for each sale item inserted) when the procedure was
   loaded while the tables were still small, and stay so until the server
   stopped. Written as a look-up by key, the product's rows always lead.
   The stock of one product at a date reads the product in the statement
   that sums its rows. The results are those of steps 072 and 074. */

/* The procedures and triggers this step rewrote are defined, as they are
   now, in schema/definicoes/estoque.sql, which runs after the steps. */

/* The product is held by an open service order or conditional (step 072):
   its sale items, each sale found by its number. */
alter table PRODUTOS alter EM_OS computed by (
  case when exists(select 1 from ITVENDA I where I.PRODUTO = PRODUTOS.CODIGO
                   and exists(select 1 from VENDAS V where V.NUMERO = I.NUMERO and V.TIPO in ('S', 'C')))
       then 1 else 0 end);
