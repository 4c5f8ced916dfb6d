/* The supplier's NF-e kept with its entry is the file as received, byte for
   byte (step 986 tells why a binary column): COMPRAS.XML_DFE gets its binary
   column beside it, which the next step fills. */
execute procedure SP_XML_BINARIO_AO_LADO 'COMPRAS', 'XML_DFE';
