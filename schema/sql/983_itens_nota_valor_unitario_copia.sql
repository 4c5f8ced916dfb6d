/* The second half of step 982: every stored unit value copied whole into the
   double precision column, which then takes the old column's name and place. */
set term ^ ;
execute block as
  declare variable posicao integer;
begin
  if (exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITENS_NOTAFISCAL'
             and RDB$FIELD_NAME = 'VALOR_UNITARIO_DECIMAIS')) then
  begin
    select RDB$FIELD_POSITION + 1 from RDB$RELATION_FIELDS
      where RDB$RELATION_NAME = 'ITENS_NOTAFISCAL' and RDB$FIELD_NAME = 'VALOR_UNITARIO' into :posicao;
    execute statement 'update ITENS_NOTAFISCAL set VALOR_UNITARIO_DECIMAIS = VALOR_UNITARIO';
    execute statement 'alter table ITENS_NOTAFISCAL drop VALOR_UNITARIO';
    execute statement 'alter table ITENS_NOTAFISCAL alter column VALOR_UNITARIO_DECIMAIS to VALOR_UNITARIO';
    execute statement 'alter table ITENS_NOTAFISCAL alter column VALOR_UNITARIO position ' || :posicao;
  end
end^
set term ; ^
