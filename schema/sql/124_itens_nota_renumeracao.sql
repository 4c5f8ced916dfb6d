/* The rows kept per item of a fiscal note (single-phase ICMS, ICMS of the
   destination state, import declaration and addition, export, taxable unit)
   follow their item when the note's items are renumbered after a deletion:
   their references to the item cascade on update as they do on delete.
   Databases made before carry references without the update rule; each
   reference to the item's key that lacks it is made again with it, keeping
   its name, its columns and its rule on delete. */

set term ^ ;
execute block as
  declare variable restricao varchar(63);
  declare variable tabela varchar(63);
  declare variable indice varchar(63);
  declare variable exclusao varchar(11);
  declare variable coluna varchar(63);
  declare variable colunas varchar(400);
begin
  for select trim(C.RDB$CONSTRAINT_NAME), trim(C.RDB$RELATION_NAME), trim(C.RDB$INDEX_NAME), trim(R.RDB$DELETE_RULE)
      from RDB$REF_CONSTRAINTS R
      join RDB$RELATION_CONSTRAINTS C on (C.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME)
      join RDB$RELATION_CONSTRAINTS U on (U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ)
      where U.RDB$RELATION_NAME = 'ITENS_NOTAFISCAL' and U.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
        and R.RDB$UPDATE_RULE <> 'CASCADE'
      into :restricao, :tabela, :indice, :exclusao do
  begin
    colunas = '';
    for select trim(RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = :indice
        order by RDB$FIELD_POSITION into :coluna do
      colunas = colunas || iif(colunas = '', '', ', ') || coluna;
    execute statement 'alter table ' || tabela || ' drop constraint ' || restricao;
    execute statement 'alter table ' || tabela || ' add constraint ' || restricao || ' foreign key (' || colunas ||
      ') references ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM) on update cascade' ||
      decode(exclusao, 'CASCADE', ' on delete cascade', 'SET NULL', ' on delete set null',
             'SET DEFAULT', ' on delete set default', '');
  end
end^
set term ; ^
