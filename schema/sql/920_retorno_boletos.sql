/* A bank return finds each title's boleto by its account and nosso número
   (with or without the last digit, as the bank writes it). */
create index IX_BOLETOS_BANCARIOS_CONTA_NN on BOLETOS_BANCARIOS (CONTA, NOSSO_NUMERO);
