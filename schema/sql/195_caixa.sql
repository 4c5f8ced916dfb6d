/* The day closings of the cash accounts: CAIXA for the whole account (the
   general cash), CAIXA_INDIVIDUAL per responsible person (an operator's own
   cash). SITUACAO 1 closed, 0 reopened. Made only where an earlier step has
   not made them. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'CAIXA',
  'create table CAIXA (CONTA integer not null, DATA date not null, SITUACAO smallint default 1 not null,
     RESPONSAVEL_FECHAMENTO integer, RESPONSAVEL_REABERTURA integer, SALDO_FINAL numeric(18,4),
     constraint PK_CAIXA primary key (CONTA, DATA))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'CAIXA_INDIVIDUAL',
  'create table CAIXA_INDIVIDUAL (CONTA integer not null, RESPONSAVEL integer not null, DATA date not null,
     SITUACAO smallint default 1 not null, RESPONSAVEL_FECHAMENTO integer, RESPONSAVEL_REABERTURA integer,
     SALDO_FINAL numeric(18,4), constraint PK_CAIXA_INDIVIDUAL primary key (CONTA, RESPONSAVEL, DATA))';
