/* The second half of step 989: every stored XML copied into the binary
   column as the UTF-8 text the program read from it (the old column held it
   in the database's character set), which then takes the old column's name
   and place. The old reader dropped the declaration and took the text as
   UTF-8, whatever encoding the declaration named; the new one reads the
   bytes in the encoding their declaration names, so a text whose
   declaration names another encoding gets a declaration of UTF-8 instead
   (a signature covers the document's characters, not its declaration). */
set term ^ ;
execute block as
  declare variable posicao integer;
  declare variable numero integer;
  declare variable texto blob sub_type text character set UTF8;
  declare variable declaracao varchar(400) character set UTF8;
  declare variable fim integer;
begin
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'COMPRAS'
             and RDB$FIELD_NAME = 'XML_DFE_RECEBIDO')) then
  begin
    select RDB$FIELD_POSITION + 1 from RDB$RELATION_FIELDS
      where RDB$RELATION_NAME = 'COMPRAS' and RDB$FIELD_NAME = 'XML_DFE' into :posicao;
    for execute statement 'select NUMPEDIDO, cast(XML_DFE as blob sub_type text character set UTF8) from COMPRAS '
                          || 'where XML_DFE is not null' into :numero, :texto do
    begin
      if (texto starting with '<?xml') then
      begin
        declaracao = substring(texto from 1 for 400);
        fim = position('?>' in declaracao);
        if (fim > 0) then
        begin
          declaracao = substring(declaracao from 1 for fim + 1);
          if (declaracao containing 'encoding' and not (declaracao containing 'UTF-8' or declaracao containing 'UTF8'))
          then
            texto = '<?xml version="1.0" encoding="UTF-8"?>' || substring(texto from fim + 2);
        end
      end
      execute statement ('update COMPRAS set XML_DFE_RECEBIDO = ? where NUMPEDIDO = ?') (texto, numero);
    end
    execute statement 'alter table COMPRAS drop XML_DFE';
    execute statement 'alter table COMPRAS alter column XML_DFE_RECEBIDO to XML_DFE';
    execute statement 'alter table COMPRAS alter column XML_DFE position ' || :posicao;
  end
end^
set term ; ^
