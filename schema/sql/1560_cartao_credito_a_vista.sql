/* The shipped credit card method (4, "CARTÃO DE CRÉDITO") is taken as the
   debit card is: a payment at once (TIPO 0), its money the bank account's
   on its credit date, so that a new database's counter takes it under its
   cash term, as the desk takes it in a sale's cash rows. A method the shop
   has made its own (changed from how it shipped, or used in a term sale's
   instalments, a receivable or a purchase) is left as it is. */
update FORMA_PAGAMENTO F set F.TIPO = 0
where F.CODIGO = 4 and F.TIPO = 1 and F.DESCRICAO = 'CARTÃO DE CRÉDITO' and F.TIPO_CONTA = 'B'
  and F.PESSOA is null and coalesce(F.TIPO_CONVENIO, 0) = 0
  and not exists (select 1 from PCVENDA P where P.FORMA_PAGAMENTO = 4)
  and not exists (select 1 from RECEBER R where R.FORMAPAGTO = 4)
  and not exists (select 1 from PCCOMPRA P where P.FORMA_PAGAMENTO = 4);
