/* Offsetting: payables owed to a person settled against receivables the same
   person owes, without money changing hands. An offset writes one payment per
   payable and one receipt per receivable on its date, tied to it by the link
   tables (COMPENSACAO_PAGAMENTOS, COMPENSACAO_RECEBIMENTOS); it is never
   edited, only reversed whole by SP_ESTORNAR_COMPENSACAO. */

execute procedure SP_CRIAR_TABELA_AUSENTE 'COMPENSACAO_CONTAS',
  'create table COMPENSACAO_CONTAS (ID integer not null primary key, DATA date not null, PESSOA integer not null, OBSERVACOES blob sub_type text)';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_COMPENSACAO_ID')) then
    execute statement 'create generator GEN_COMPENSACAO_ID';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_COMPENSACAO_PAG_TITULO')) then
    execute statement 'create index IX_COMPENSACAO_PAG_TITULO on COMPENSACAO_PAGAMENTOS (PAGAR_ID, PAGAMENTO_NUMPAG)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_COMPENSACAO_REC_TITULO')) then
    execute statement 'create index IX_COMPENSACAO_REC_TITULO on COMPENSACAO_RECEBIMENTOS (RECEBER_NUMDOC, RECEBIMENTO_NUMREC)';
end^
set term ; ^
