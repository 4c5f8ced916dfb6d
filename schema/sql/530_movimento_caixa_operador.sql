/* The counter's movement report reads one operator's day: their sales,
   receipts, payments and cash purchase instalments, each by an index on
   the operator (and the date). */
create index IX_VENDAS_FUNCIONARIO_DATA on VENDAS (FUNCIONARIO, DATA);
create index IX_RECEBIMENTOS_RESPONSAVEL on RECEBIMENTOS (RESPONSAVEL, DATAREC);
create index IX_PAGAMENTOS_RESPONSAVEL on PAGAMENTOS (RESPONSAVEL, DATAPAGTO);
create index IX_PCCOMPRA_RESPONSAVEL on PCCOMPRA (RESPONSAVEL);
