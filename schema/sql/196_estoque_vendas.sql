/* The sale items' cost and stock upkeep as step 072 came to define them, for
   a database that ran 072 before they were added there: a new item takes its
   product's average cost as it is inserted, an update that leaves an item's
   effect on stock as it was moves nothing, and the save of a sale writes an
   item's average cost only where it changed. On a database that has them
   this step rewrites them as they are. */

/* The procedures and triggers this step rewrote are defined, as they are
   now, in schema/definicoes/estoque.sql, which runs after the steps. */

