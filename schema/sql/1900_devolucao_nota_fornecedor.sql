/* A return to a supplier documented by the supplier's own note (its entry
   NF-e of the goods sent back, where the shop issues none): the number of
   that note, which the PIS and COFINS assessment names where it reverses
   the credit the goods took. */
alter table DEVOLUCAO_FORNECEDOR add NOTA_FORNECEDOR integer;
