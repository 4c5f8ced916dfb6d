/* The open titles (a situation other than paid, 1, or written off, 4) found
   through an index of their own, so that the receivables report of today
   reads the titles still open, not every title the shop ever had. */
create index IX_RECEBER_ABERTO on RECEBER computed by (iif(coalesce(SITUACAO, 0) in (1, 4), 1, 0));
