/* The instalments of purchases paid at once (PCCOMPRA of TIPO 0: a purchase
   paid in cash, a sale's return refunded in cash) are movements of their
   accounts (the definitions' PCCOMPRA_MOVCONTAS writes them from now on),
   named by NUMCOMPRA and the instalment in AVISTA_ITEM; each one recorded
   before gets the movement it would have had, debiting its account on the
   day it was paid. Only days still open for that account and responsible get
   them: a closed day keeps the balance it was closed with. */
set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_COMPRA')) then
    execute statement 'create index IX_MOVCONTAS_COMPRA on MOVCONTAS (NUMCOMPRA, AVISTA_ITEM)';
end^
set term ; ^

insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO, DESPESA,
  GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMCOMPRA, AVISTA_ITEM)
select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), coalesce(P.DATAVENCTO, C.DATAENTRADA), P.CONTA, lpad(P.NUMPEDIDO, 7, '0'),
  iif(C.TIPO = 'DV', cast('DEVOLUÇÃO DE VENDA ' as varchar(20)), 'COMPRA ') || lpad(P.NUMPEDIDO, 7, '0'), P.VALOR, P.RESPONSAVEL,
  iif(C.TIPO = 'DV', 'DV', 'PC'), P.DESPESA, P.GRUPO, P.CENTRO_CUSTO, 0, 0, P.NUMPEDIDO, P.PARCELA
from PCCOMPRA P
inner join COMPRAS C on (C.NUMPEDIDO = P.NUMPEDIDO)
where P.TIPO = 0 and P.CONTA is not null and coalesce(P.VALOR, 0) <> 0
  and not exists (select 1 from MOVCONTAS M where M.NUMCOMPRA = P.NUMPEDIDO and M.AVISTA_ITEM = P.PARCELA
                  and M.TIPOLANCTO in ('PC', 'DV'))
  and not exists (select 1 from CAIXA K where K.CONTA = P.CONTA and K.SITUACAO = 1
                  and K.DATA >= coalesce(P.DATAVENCTO, C.DATAENTRADA))
  and not exists (select 1 from CAIXA_INDIVIDUAL K where K.CONTA = P.CONTA and K.SITUACAO = 1
                  and K.DATA >= coalesce(P.DATAVENCTO, C.DATAENTRADA) and K.RESPONSAVEL = P.RESPONSAVEL);
