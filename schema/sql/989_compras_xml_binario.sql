/* The supplier's NF-e kept with its entry is the file as received, byte for
   byte: in the encoding it came in (a byte-order mark, ISO-8859-1, any
   character) and with the signature that still verifies on it. A text column
   holds only the database's character set, so COMPRAS.XML_DFE becomes a
   binary one. Firebird does not change a blob's sub-type in place, and a
   column added here cannot be filled before this step's commit: this step
   adds the new column and the next one fills it, drops the old one and gives
   the new one its name and place. */
set term ^ ;
execute block as
begin
  if (exists(select 1 from RDB$RELATION_FIELDS RF join RDB$FIELDS F on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)
             where RF.RDB$RELATION_NAME = 'COMPRAS' and RF.RDB$FIELD_NAME = 'XML_DFE'
             and F.RDB$FIELD_SUB_TYPE = 1)
      and not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'COMPRAS'
                     and RDB$FIELD_NAME = 'XML_DFE_RECEBIDO')) then
    execute statement 'alter table COMPRAS add XML_DFE_RECEBIDO blob sub_type binary';
end^
set term ; ^
