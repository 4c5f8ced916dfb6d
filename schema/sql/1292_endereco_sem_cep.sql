/* An address may be stored without a CEP: a person registered automatically
   from a received document that gives none keeps it absent instead of a
   made-up one; the people window still asks for it when a user saves. */
alter table ENDERECOS alter CEP drop not null;
