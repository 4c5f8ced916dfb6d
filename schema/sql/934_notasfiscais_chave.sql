/* A note is found by its access key when an XML file is imported (and by
   the queries of the received documents): the key is indexed. */
create index IX_NOTASFISCAIS_NFE_CHAVE on NOTASFISCAIS (NFE_CHAVE);
