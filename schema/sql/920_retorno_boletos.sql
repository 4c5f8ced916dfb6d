/* A bank return finds each title's boleto by its account and nosso número
   (with or without the last digit, as the bank writes it), and a tariff
   already booked by its document number (the nosso número): a return's
   tariffs share their account and date, so that index alone would scan
   them all for each title. */
set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_BOLETOS_BANCARIOS_CONTA_NN')) then
    execute statement 'create index IX_BOLETOS_BANCARIOS_CONTA_NN on BOLETOS_BANCARIOS (CONTA, NOSSO_NUMERO)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_NUMDOC')) then
    execute statement 'create index IX_MOVCONTAS_NUMDOC on MOVCONTAS (NUMDOC)';
end^
set term ; ^
