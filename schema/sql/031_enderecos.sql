/* The street line of an address as printed and listed ("Rua das Flores, 120"):
   the street, then ", " and the number when there is one. Computed, so the
   address registers keep writing only the street and the number. */
alter table ENDERECOS add ENDERECO computed by (
  trim(LOGRADOURO) || iif(coalesce(trim(NUMERO), '') = '', '', ', ' || trim(NUMERO)));
