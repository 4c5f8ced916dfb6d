/* The second half of step 989: every stored XML moved into the binary
   column as the UTF-8 text the program read from it (a declaration naming
   another encoding replaced by one of UTF-8), which then takes the old
   column's name and place. */
execute procedure SP_XML_PARA_BINARIO 'COMPRAS', 'XML_DFE';
