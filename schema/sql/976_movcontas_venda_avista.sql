/* The movement of a sale's cash payment names the cash row it comes from:
   NUMVENDA the sale, AVISTA_ITEM the row of VENDA_AVISTA. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'AVISTA_ITEM', 'integer';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_MOVCONTAS_VENDA')) then
    execute statement 'create index IX_MOVCONTAS_VENDA on MOVCONTAS (NUMVENDA, AVISTA_ITEM)';
end^
set term ; ^
