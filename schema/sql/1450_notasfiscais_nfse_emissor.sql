/* An NFS-e the city authorised keeps the city (its IBGE code) and the
   provider that numbered it: a number and a verification code are unique
   within a city's provider only, so a note of the same city and provider
   already holding them shows an answer that is not the note's own, while
   a city that changes its provider, or a company that moves, numbers again
   from 1. Notes authorised before keep them empty (their city unknown) and
   are compared with none. */
alter table NOTASFISCAIS add NFSE_MUNICIPIO integer;
alter table NOTASFISCAIS add NFSE_PROVEDOR varchar(40);
create index IX_NOTASFISCAIS_NFSE_NUMERO on NOTASFISCAIS (NFSE_MUNICIPIO, NUMERO);
