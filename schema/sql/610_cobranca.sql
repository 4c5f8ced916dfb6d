/* Collection notes: a note (COBRANCA) hands open receivables to a collector
   for a planned collection date (DATACOB); each item (ITCOBRANCA) fixes what
   its title is worth on that date and the note's fee and commission share.
   Created here only where no other step made them, so either order of the
   steps gives the same tables. */

execute procedure SP_CRIAR_TABELA_AUSENTE 'COBRANCA',
  'create table COBRANCA (NUMERO integer not null primary key, DATA date, DATACOB date, TIPO integer default 0, COBRADOR integer not null, OBSERVACOES blob sub_type text, SUBTOTAL numeric(18,2) default 0, TAXA_COBRANCA numeric(18,2) default 0, PERC_COMISSAO double precision default 0, VALOR_COMISSAO numeric(18,2) default 0, TOTAL numeric(18,2) default 0)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'ITCOBRANCA',
  'create table ITCOBRANCA (NUMERO integer not null, NUMDOC varchar(11) not null, DATAVENCTO date, VALORDEVIDO numeric(18,4) default 0, MULTA numeric(18,4) default 0, JUROS numeric(18,4) default 0, DESCONTO numeric(18,4) default 0, TAXA_COBRANCA numeric(18,2) default 0, PERC_COMISSAO double precision default 0, VALOR_COMISSAO numeric(18,2) default 0, primary key (NUMERO, NUMDOC), foreign key (NUMERO) references COBRANCA (NUMERO) on delete cascade, foreign key (NUMDOC) references RECEBER (NUMDOC))';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_COBRANCA_NUMERO')) then
    execute statement 'create generator GEN_COBRANCA_NUMERO';
end^
set term ; ^
