/* A note item's unit value keeps more than four decimals (the NF-e takes up
   to ten): the numeric(18,4) column becomes a double precision one. Firebird
   does not convert an exact numeric column to a floating one in place, and a
   column added here cannot be filled before this step's commit, so this step
   adds the new column and the next one fills it, drops the old one and gives
   the new one its name and place. */
set term ^ ;
execute block as
begin
  if (exists(select 1 from RDB$RELATION_FIELDS RF join RDB$FIELDS F on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)
             where RF.RDB$RELATION_NAME = 'ITENS_NOTAFISCAL' and RF.RDB$FIELD_NAME = 'VALOR_UNITARIO'
             and F.RDB$FIELD_TYPE <> 27)
      and not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITENS_NOTAFISCAL'
                     and RDB$FIELD_NAME = 'VALOR_UNITARIO_DECIMAIS')) then
    execute statement 'alter table ITENS_NOTAFISCAL add VALOR_UNITARIO_DECIMAIS double precision';
end^
set term ; ^
