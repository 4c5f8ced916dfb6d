/* The Sintegra data of a transfer received from another establishment: the
   fiscal record of its note (SINTEGRA_R50M) and, per item, its CFOP, ICMS
   situation and rates and the item's fiscal record (SINTEGRA_R54), as
   purchases keep them. */
alter table TRANSFERENCIA add ID_R50M integer;
alter table ITTRANSF
  add CFOP integer,
  add CST_ICMS char(3),
  add ICMS DM_ALIQUOTA,
  add IPI DM_ALIQUOTA,
  add ID_R54 integer;
create index IX_TRANSFERENCIA_ID_R50M on TRANSFERENCIA (ID_R50M);
create index IX_ITTRANSF_ID_R54 on ITTRANSF (ID_R54);
