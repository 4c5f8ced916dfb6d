/* The PIX money whose end its PSP has not told yet, kept apart from the rows
   that book it so that it is asked about again until it ends: a refund the
   management program asked for a sale's cash row (the row booked as
   refunded, state 4) that the PSP had not settled when the user stopped
   asking, and a charge a receivables' settlement made, from its creation
   until the settlement is posted with it (a refund of such a charge paid
   with no settlement has no sale's row). The list of open PIX charges shows
   both; a refund the PSP did not make gives the row its payment back. */
create table PIX_ESTORNO_PENDENTE (
  E2E varchar(35) not null primary key,
  NUMERO integer,
  ITEM integer,
  FORMA_PAGAMENTO integer,
  CONTA integer,
  VALOR numeric(18,2) not null,
  PEDIDO timestamp
);

create table PIX_COBRANCA_QUITACAO (
  TXID varchar(35) not null primary key,
  FORMA_PAGAMENTO integer,
  CONTA integer,
  VALOR numeric(18,2) not null,
  CRIADA timestamp
);
