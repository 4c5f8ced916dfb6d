/* The freight mode of a purchase's note, as the supplier's NF-e gives it
   (modFrete: 0 by the sender, 1 by the recipient, 2 by a third party, 3 and
   4 the sender's or the recipient's own transport, 9 no freight), which
   SPED Fiscal's C100 declares as its IND_FRT. An entry typed by hand, or
   saved before, has none: its C100 keeps the rule by its freight value. */
alter table COMPRAS add MODALIDADE_FRETE char(1);
