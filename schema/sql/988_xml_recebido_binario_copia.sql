/* The second half of step 986: the texts stored moved into their binary
   columns, which take the old ones' names and places. */
execute procedure SP_XML_PARA_BINARIO 'DFE_DESTINADOS', 'XML_DFE';
execute procedure SP_XML_PARA_BINARIO 'DFE_DESTINADOS', 'XML_DFE_RESUMO';
execute procedure SP_XML_PARA_BINARIO 'REPOSITORIO_XML', 'ARQUIVO_XML';
