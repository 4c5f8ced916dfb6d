/* The coupon item's own or outside production mark, its approximate tax
   burden and whether it was cancelled on the printer (a cancelled item keeps
   its quantity and amounts but counts for nothing). The coupon tables are
   made by a later-numbered step than the coupon module's own range, so the
   columns are added here, after every step, where missing. */

set term ^ ;

execute block as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'IPPT')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add IPPT char(1)';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'CARGA_TRIBUTARIA')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add CARGA_TRIBUTARIA numeric(9,4) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'CANCELADO')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add CANCELADO integer default 0';
end^

set term ; ^
