/* The entries of a supplier's note saved without its freight mode (typed
   by hand, or before the mode was kept) keep the mode their files have
   declared until now (1 where the entry has freight, else 0): from here on
   the mode is the note's, imported from it or chosen in the entry, and a
   file declares no mode an entry lacks. */
update COMPRAS set MODALIDADE_FRETE = iif(coalesce(FRETE, 0) > 0, '1', '0')
  where MODALIDADE_FRETE is null and TIPO_NOTA_FISCAL = 1;
