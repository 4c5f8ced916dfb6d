/* The sellers' commission payables are in cents (the sale's commission was
   written with the four decimals of its rate, a payable no one could pay
   exactly): each one nothing was paid of yet is rounded to the cent, the
   way the sale now writes it. A payable with a payment keeps its value: the
   payment was made against it. */
update PAGAR P set VALOR = round(P.VALOR, 2)
where P.VALOR <> round(P.VALOR, 2) and coalesce(P.VALORPAGO, 0) = 0
  and exists (select 1 from VENDAS V where V.COMISSAO_PAGAR_ID = P.ID);
