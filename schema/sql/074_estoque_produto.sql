/* The stock of one product at a date ('P'), asked for each product by the
   stock reports, reads the product once and sums its movement rows itself;
   the other kinds walk the products of a section or supplier as before. */

/* The procedures and triggers this step rewrote are defined, as they are
   now, in schema/definicoes/estoque.sql, which runs after the steps. */

