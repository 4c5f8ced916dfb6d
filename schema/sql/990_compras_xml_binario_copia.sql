/* The second half of step 989: every stored XML copied into the binary
   column as the UTF-8 text the program kept (the old column held it in the
   database's character set), which then takes the old column's name and
   place. */
set term ^ ;
execute block as
  declare variable posicao integer;
begin
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'COMPRAS'
             and RDB$FIELD_NAME = 'XML_DFE_RECEBIDO')) then
  begin
    select RDB$FIELD_POSITION + 1 from RDB$RELATION_FIELDS
      where RDB$RELATION_NAME = 'COMPRAS' and RDB$FIELD_NAME = 'XML_DFE' into :posicao;
    execute statement 'update COMPRAS set XML_DFE_RECEBIDO = cast(XML_DFE as blob sub_type text character set UTF8) '
                      || 'where XML_DFE is not null';
    execute statement 'alter table COMPRAS drop XML_DFE';
    execute statement 'alter table COMPRAS alter column XML_DFE_RECEBIDO to XML_DFE';
    execute statement 'alter table COMPRAS alter column XML_DFE position ' || :posicao;
  end
end^
set term ; ^
