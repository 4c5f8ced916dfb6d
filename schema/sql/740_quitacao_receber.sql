/* Settlement of receivables: what each receipt row records of its
   confirmation, the payment method's administration rate and the PIX charge
   that paid it. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'DATA_CONFIRMACAO', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'TAXA_ADM', 'double precision default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'PIX_SITUACAO', 'integer default 0';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'PIX_TXID', 'varchar(35)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'PIX_E2E', 'varchar(35)';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'RECEBIMENTOS', 'PIX_QRCODE', 'varchar(1024)';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_RECEBIMENTO')) then
    execute statement 'create index IX_MOVCONTAS_RECEBIMENTO on MOVCONTAS (RECNUMDOC, RECPARC)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_PAGAMENTO')) then
    execute statement 'create index IX_MOVCONTAS_PAGAMENTO on MOVCONTAS (PAGAR_ID, PAGPARC)';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_RECEBIMENTOS_CONFIRMADO')) then
    execute statement 'create index IX_RECEBIMENTOS_CONFIRMADO on RECEBIMENTOS (CONFIRMADO, DATAREC)';
end^
set term ; ^
