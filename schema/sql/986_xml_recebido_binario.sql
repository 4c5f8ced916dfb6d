/* A document received from an outside party is kept as it came, byte for
   byte: in the encoding it came in, with any character its layout allows
   (UTF-8 text, outside the database's character set) and with the signature
   that still verifies on it. A text column holds only the database's
   character set, so such a column becomes a binary one. Firebird does not
   change a blob's sub-type in place, and a column added in a step cannot be
   filled before that step's commit: one step adds the binary column beside
   the text one (SP_XML_BINARIO_AO_LADO), a later one fills it, drops the
   text column and gives the new one its name and place
   (SP_XML_PARA_BINARIO).

   The text a column held was read as UTF-8 with its declaration dropped,
   whatever encoding the declaration named; a binary column's bytes are read
   in the encoding their declaration names. So each text goes over as UTF-8,
   and one whose declaration names another encoding gets a declaration of
   UTF-8 instead (SP_XML_TEXTO_RECEBIDO; a signature covers the document's
   characters, not its declaration). */
set term ^ ;
create or alter procedure SP_XML_TEXTO_RECEBIDO (TEXTO blob sub_type text character set UTF8)
  returns (XML blob sub_type text character set UTF8) as
  declare variable DECLARACAO varchar(400) character set UTF8;
  declare variable FIM integer;
begin
  XML = TEXTO;
  if (TEXTO starting with '<?xml') then
  begin
    DECLARACAO = substring(TEXTO from 1 for 400);
    FIM = position('?>' in DECLARACAO);
    if (FIM > 0) then
    begin
      DECLARACAO = substring(DECLARACAO from 1 for FIM + 1);
      if (DECLARACAO containing 'encoding' and not (DECLARACAO containing 'UTF-8' or DECLARACAO containing 'UTF8'))
      then
        XML = '<?xml version="1.0" encoding="UTF-8"?>' || substring(TEXTO from FIM + 2);
    end
  end
  suspend;
end^

create or alter procedure SP_XML_BINARIO_AO_LADO (TABELA varchar(31), COLUNA varchar(31)) as
begin
  if (exists(select 1 from RDB$RELATION_FIELDS RF join RDB$FIELDS F on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)
             where RF.RDB$RELATION_NAME = :TABELA and RF.RDB$FIELD_NAME = :COLUNA and F.RDB$FIELD_SUB_TYPE = 1)
      and not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABELA
                     and RDB$FIELD_NAME = :COLUNA || '_RECEBIDO')) then
    execute statement 'alter table ' || TABELA || ' add ' || COLUNA || '_RECEBIDO blob sub_type binary';
end^

create or alter procedure SP_XML_PARA_BINARIO (TABELA varchar(31), COLUNA varchar(31)) as
  declare variable POSICAO integer;
begin
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABELA
             and RDB$FIELD_NAME = :COLUNA || '_RECEBIDO')) then
  begin
    select RDB$FIELD_POSITION + 1 from RDB$RELATION_FIELDS
      where RDB$RELATION_NAME = :TABELA and RDB$FIELD_NAME = :COLUNA into :POSICAO;
    execute statement 'update ' || TABELA || ' set ' || COLUNA || '_RECEBIDO = (select XML from '
                      || 'SP_XML_TEXTO_RECEBIDO(cast(' || COLUNA || ' as blob sub_type text character set UTF8))) '
                      || 'where ' || COLUNA || ' is not null';
    execute statement 'alter table ' || TABELA || ' drop ' || COLUNA;
    execute statement 'alter table ' || TABELA || ' alter column ' || COLUNA || '_RECEBIDO to ' || COLUNA;
    execute statement 'alter table ' || TABELA || ' alter column ' || COLUNA || ' position ' || POSICAO;
  end
end^
set term ; ^

/* The distribution's copies of the documents the authority delivers to the
   company (the full document and its summary), and the store of fiscal XML
   documents, which keeps the NFS-e a city's provider returns and the files
   of notes imported; step 988 fills them. */
execute procedure SP_XML_BINARIO_AO_LADO 'DFE_DESTINADOS', 'XML_DFE';
execute procedure SP_XML_BINARIO_AO_LADO 'DFE_DESTINADOS', 'XML_DFE_RESUMO';
execute procedure SP_XML_BINARIO_AO_LADO 'REPOSITORIO_XML', 'ARQUIVO_XML';
