/* Service orders of the sale module: the service-order row of an order of
   type "S" (ORDSERV), the objects serviced (OBJETO_OS, shared with the
   service agenda) and the scheduled executions of periodic services that
   sale items point to (AGENDA_SERVICOS, ITVENDA.AGENDA_SERVICOS_ID). The
   agenda's own window may come with these tables already made: each is
   made only where it is missing. */

/* SITUACAO 0 pending, 1 active, 2 paused, 3 closed, 4 billed, 5 cancelled. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'ORDSERV',
  'create table ORDSERV (NUMERO integer not null, OBJETO_ID integer, ODOMETRO double precision,
   PROPRIETARIO varchar(60), RESPCONS varchar(60), BOX_RAPIDO integer default 0, SITUACAO integer default 0,
   DATA_ABERTURA date, HORA_ABERTURA time, DATA_ENCERRAMENTO date, HORA_ENCERRAMENTO time,
   constraint PK_ORDSERV primary key (NUMERO),
   constraint FK_ORDSERV_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade)';

execute procedure SP_CRIAR_TABELA_AUSENTE 'OBJETO_OS',
  'create table OBJETO_OS (ID integer not null, DESCRICAO varchar(100), NUMERO_SERIE varchar(40),
   MARCA varchar(40), MODELO varchar(40), CLIENTE integer, constraint PK_OBJETO_OS primary key (ID))';

/* SITUACAO 0 scheduled. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'AGENDA_SERVICOS',
  'create table AGENDA_SERVICOS (ID integer not null, DATA date, HORA time, SITUACAO integer default 0,
   OBJETO_ID integer, CLIENTE integer, SERVICO varchar(16), OBSERVACOES blob sub_type text, NUMERO_VENDA integer,
   constraint PK_AGENDA_SERVICOS primary key (ID))';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_OBJETO_OS_ID')) then
    execute statement 'create generator GEN_OBJETO_OS_ID';
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_AGENDA_SERVICOS_ID')) then
    execute statement 'create generator GEN_AGENDA_SERVICOS_ID';
end^
set term ; ^

create index IX_ORDSERV_OBJETO on ORDSERV (OBJETO_ID);
