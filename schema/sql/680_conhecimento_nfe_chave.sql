/* CT-e: the NF-e keys carried, looked up by key (the check for an NF-e
   already carried by another authorised CT-e of the same route). */

create index IDX_CT_NFE_CHAVE on CONHECIMENTO_NFE (NFE_CHAVE);
