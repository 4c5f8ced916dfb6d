/* The taxes withheld from a purchase's instalments on term (VALOR_RETENCAO)
   are paid to the tax authority, not to the supplier: the payables of those
   instalments are written net of them, and the supplier's balance counts
   each instalment for what its payable owes (VALOR less VALOR_RETENCAO), so
   that a purchase whose payables are all paid leaves nothing owed. The
   statement tells the withholding as "RETENÇÃO". */

set term ^ ;

create or alter trigger COMPRAS_SALDO for COMPRAS active after update position 0 as
  declare variable DEVIDO numeric(18,4) = 0;
begin
  if (old.FORNECEDOR is not distinct from new.FORNECEDOR and old.TIPO is not distinct from new.TIPO) then exit;
  select coalesce(sum(coalesce(VALOR, 0) - coalesce(VALOR_RETENCAO, 0)), 0) from PCCOMPRA
   where NUMPEDIDO = new.NUMPEDIDO and coalesce(TIPO, 1) <> 0
    into :DEVIDO;
  if (old.TIPO in ('CP', 'CM', 'CC', 'DV')) then execute procedure SP_SALDO_PESSOA_SOMAR old.FORNECEDOR, -DEVIDO;
  if (new.TIPO in ('CP', 'CM', 'CC', 'DV')) then execute procedure SP_SALDO_PESSOA_SOMAR new.FORNECEDOR, DEVIDO;
end^

create or alter trigger PCCOMPRA_SALDO for PCCOMPRA active after insert or update or delete position 0 as
  declare variable FORNECEDOR integer;
begin
  if (not inserting and coalesce(old.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = old.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC', 'DV')
      into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR,
      -(coalesce(old.VALOR, 0) - coalesce(old.VALOR_RETENCAO, 0));
  end
  if (not deleting and coalesce(new.TIPO, 1) <> 0) then
  begin
    FORNECEDOR = null;
    select FORNECEDOR from COMPRAS where NUMPEDIDO = new.NUMPEDIDO and TIPO in ('CP', 'CM', 'CC', 'DV')
      into :FORNECEDOR;
    execute procedure SP_SALDO_PESSOA_SOMAR FORNECEDOR, coalesce(new.VALOR, 0) - coalesce(new.VALOR_RETENCAO, 0);
  end
end^

/* Every stored balance, which counted those instalments whole, no longer
   owes the supplier what was withheld. */
execute block as
  declare variable FORNECEDOR integer;
  declare variable RETIDO numeric(18,4);
begin
  for select C.FORNECEDOR, sum(coalesce(P.VALOR_RETENCAO, 0))
        from COMPRAS C join PCCOMPRA P on P.NUMPEDIDO = C.NUMPEDIDO
       where C.TIPO in ('CP', 'CM', 'CC', 'DV') and coalesce(P.TIPO, 1) <> 0 and C.FORNECEDOR is not null
       group by C.FORNECEDOR
        into :FORNECEDOR, :RETIDO do
    execute procedure SP_SALDO_PESSOA_SOMAR :FORNECEDOR, -RETIDO;
end^

set term ; ^
