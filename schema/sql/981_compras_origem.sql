/* A purchase another program made is found by its origin (the ore intake's
   billing looks its lot's purchase up so before it makes one). */
create index IX_COMPRAS_ORIGEM on COMPRAS (MODULO_ORIGEM, LANCAMENTO_ORIGEM);
