/* Order batches: orders of type "V" dispatched together (LOTES), each order
   in one batch at most (LOTE_VENDA, made earlier where the note actions
   needed it). */
execute procedure SP_CRIAR_TABELA_AUSENTE 'LOTES',
  'create table LOTES (NUMERO integer not null, DATASAIDA date, OBSERVACOES blob sub_type text,
   VALORTOTAL numeric(18,4) default 0, PESOBRUTOTOTAL double precision default 0,
   PESOLIQTOTAL double precision default 0, constraint PK_LOTES primary key (NUMERO))';

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_LOTES_NUMERO')) then
    execute statement 'create generator GEN_LOTES_NUMERO';
  if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IX_LOTE_VENDA_VENDA')) then
    execute statement 'create index IX_LOTE_VENDA_VENDA on LOTE_VENDA (VENDA)';
end^
set term ; ^

/* A batch deleted lets its orders go (they may join another batch). */
set term ^ ;
create or alter trigger LOTES_AD for LOTES active after delete position 0 as
begin
  delete from LOTE_VENDA where LOTE = old.NUMERO;
end^
set term ; ^
