/* The operator's report's other credits ("OC") and other debits ("OD"), the
   cash's own entries (a supply, a withdrawal, a voucher, a tariff: a movement
   of one side on the cash account 99999), are booked as its other groups
   are (step 1030): on the shop's day, under the movement's responsible and
   the revenue or expense it is listed by (DESCRICAO), one booking per
   movement (DOCUMENTO, its NUMLANCTO); changing or removing the movement
   later books the difference on that later day. The movements already there
   are booked on their own dates, as the report counted them. */
alter table CAIXA_OPERADOR_LANCTOS add DESCRICAO varchar(50);

insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE,
  DESCRICAO)
select gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), M.DATA, M.RESPONSAVEL, iif(M.CONTA_CREDITO = 99999, 'OC', 'OD'), 0,
  coalesce(M.VALOR, 0), M.NUMLANCTO, 0, M.DESPESA
from MOVCONTAS M
where (M.CONTA_CREDITO = 99999 and M.CONTA_DEBITO is null and M.TIPOLANCTO in ('LD', 'VT'))
   or (M.CONTA_DEBITO = 99999 and M.CONTA_CREDITO is null and M.TIPOLANCTO in ('LD', 'TA'));
