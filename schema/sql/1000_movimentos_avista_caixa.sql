/* A movement of a sale's cash row keeps what the desk booked, so that a
   day's report printed again gives what it gave that day whatever the row
   became later: FORMA_PAGAMENTO, the method it was booked with; DATA_CAIXA,
   the desk's day it counts on (the day a card was taken, its money reaching
   the account later on DATA; the movement's own day otherwise); VALOR_CAIXA,
   the amount the desk took (a card's before the acquirer's fee; VALOR
   otherwise). Step 1001 gives them to the movements already kept, after
   every step that writes such movements (993, 996).

   VENDAS_TRANSACAO holds the sales the transaction wrote (its rows vanish at
   its end, or at a commit retaining): the rows of each of them are the typing
   of its day, however many sales the transaction writes. */
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'FORMA_PAGAMENTO', 'integer';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'DATA_CAIXA', 'date';
execute procedure SP_CRIAR_COLUNA_AUSENTE 'MOVCONTAS', 'VALOR_CAIXA', 'numeric(18,4)';
create index IX_MOVCONTAS_RESPONSAVEL_CAIXA on MOVCONTAS (RESPONSAVEL, DATA_CAIXA);
create global temporary table VENDAS_TRANSACAO (
  NUMERO integer not null,
  constraint PK_VENDAS_TRANSACAO primary key (NUMERO)
) on commit delete rows;
