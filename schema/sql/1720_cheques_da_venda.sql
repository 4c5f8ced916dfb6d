/* A cheque taken at the counter is entered in the cheques register with the
   sale's cash row it paid: removed with the sale, as the row's movement is. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'NUMVENDA', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'CHEQUES', 'AVISTA_ITEM', 'integer';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'FK_CHEQUES_VENDA_AVISTA')) then
    execute statement 'alter table CHEQUES add constraint FK_CHEQUES_VENDA_AVISTA foreign key (NUMVENDA, AVISTA_ITEM)
      references VENDA_AVISTA (NUMERO, ITEM) on delete cascade';
end^
set term ; ^
