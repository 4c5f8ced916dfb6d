/* A product held by a service order or a conditional is found from those
   sales (few, through their kind's index) and not from every sale item of
   the product's history, so that the products window's rows cost the same
   on a shop of five years as on one of two. */
alter table PRODUTOS alter EM_OS computed by (
  case when exists(select 1 from VENDAS V where V.TIPO in ('S', 'C')
                   and exists(select 1 from ITVENDA I where I.NUMERO = V.NUMERO and I.PRODUTO = PRODUTOS.CODIGO))
  then 1 else 0 end);
