/* The number of a supplier's duplicate as the NF-e's layout writes it (nDup,
   up to 60 characters): kept whole by the entry's instalment and by the
   payable it becomes. */
alter table PCCOMPRA alter NUMERO_DOC type varchar(60);
alter table PAGAR alter NUMERO_DOCUMENTO type varchar(60);
