/* The movements of the sales' cash rows kept before they named what the desk
   booked (step 1000) get what the operator's report showed of them: the row's
   method; a card's sale movement its sale's day and the amount kept before
   the fee, as the report read them from the row; every other movement its
   own day and amount. A movement whose row is gone keeps no method.
   Numbered after the steps that write such movements (993, 996). */
update MOVCONTAS M set
  M.FORMA_PAGAMENTO = (select A.FORMA_PAGAMENTO from VENDA_AVISTA A
                       where A.NUMERO = M.NUMVENDA and A.ITEM = M.AVISTA_ITEM),
  M.DATA_CAIXA = coalesce((select V.DATA from VENDA_AVISTA A
                           inner join VENDAS V on (V.NUMERO = A.NUMERO)
                           inner join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
                           where A.NUMERO = M.NUMVENDA and A.ITEM = M.AVISTA_ITEM
                             and M.TIPOLANCTO in ('VV', 'EN')
                             and (F.TIPO_NFCE in ('03', '04')
                                  or (coalesce(F.TEF, 0) <> 0 and F.TIPO_NFCE is distinct from '17'))), M.DATA),
  M.VALOR_CAIXA = coalesce((select A.VALOR_RECEBIDO - coalesce(A.VALOR_TROCO, 0) from VENDA_AVISTA A
                            inner join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
                            where A.NUMERO = M.NUMVENDA and A.ITEM = M.AVISTA_ITEM
                              and M.TIPOLANCTO in ('VV', 'EN')
                              and (F.TIPO_NFCE in ('03', '04')
                                   or (coalesce(F.TEF, 0) <> 0 and F.TIPO_NFCE is distinct from '17'))), M.VALOR)
where M.NUMVENDA is not null and M.AVISTA_ITEM is not null and M.TIPOLANCTO in ('VV', 'EN', 'RV', 'EV', 'EC');
