/* The cash payments of the sales recorded before their movements were kept
   (the definitions' VENDA_AVISTA_MOVCONTAS writes them from now on): each
   gets the movement it would have had, crediting its account on the sale's
   date with what was kept (received less change). Only days still open for
   that account and its responsible get them: a closed day keeps the balance
   it was closed with. */
insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO, DESPESA,
  GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), V.DATA, A.CONTA, lpad(A.NUMERO, 7, '0'),
  iif(trim(A.TIPO) = 'EN', 'ENTRADA DA VENDA ', 'VENDA ') || lpad(A.NUMERO, 7, '0'),
  coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0), coalesce(A.RESPONSAVEL, V.FUNCIONARIO),
  iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO, A.CENTRO_CUSTO, 0, 0, A.NUMERO, A.ITEM
from VENDA_AVISTA A
inner join VENDAS V on (V.NUMERO = A.NUMERO)
where V.TIPO = 'V' and A.CONTA is not null and coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)
  and coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0) <> 0
  and not exists (select 1 from MOVCONTAS M where M.NUMVENDA = A.NUMERO and M.AVISTA_ITEM = A.ITEM
                  and M.TIPOLANCTO in ('VV', 'EN'))
  and not exists (select 1 from CAIXA K where K.CONTA = A.CONTA and K.SITUACAO = 1 and K.DATA >= V.DATA)
  and not exists (select 1 from CAIXA_INDIVIDUAL K where K.CONTA = A.CONTA and K.SITUACAO = 1 and K.DATA >= V.DATA
                  and K.RESPONSAVEL = coalesce(A.RESPONSAVEL, V.FUNCIONARIO));
