/* A person's balance: the sum of its rows, read by every reader of SALDO as
   the stored column was (0 for a person without movements). */
alter table PESSOAS add SALDO computed by
  ((select coalesce(sum(S.VALOR), 0) from PESSOAS_SALDO S where S.PESSOA = PESSOAS.CODIGO));
