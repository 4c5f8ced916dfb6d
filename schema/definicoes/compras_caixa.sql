/* The money of the purchases' instalments paid at once (PCCOMPRA of TIPO 0:
   a purchase paid in cash, a sale's return refunded in cash) in the accounts
   it left: each is one movement debiting the row's account (CONTA) on the
   day it was paid (the instalment's date, else the entry's), for its amount,
   kind "PC" for a purchase and "DV" for a sale's return, linked by NUMCOMPRA
   and the instalment's number in AVISTA_ITEM, with its responsible and its
   expense, group and cost centre. It follows its row in its own transaction
   and goes with it; on a closed day the trigger of the movements refuses
   that as any movement. An instalment on term is a payable, whose payments
   are movements of their own. Reports that add the purchases' instalments
   from PCCOMPRA themselves (the income statement, the counter's movement
   report) read only their own kinds of movement. */

set term ^ ;

create or alter trigger PCCOMPRA_MOVCONTAS for PCCOMPRA active after insert or update or delete position 20 as
declare variable V_TIPO char(2);
declare variable V_DATA date;
begin
  if (updating and new.NUMPEDIDO = old.NUMPEDIDO and new.PARCELA = old.PARCELA
      and new.TIPO is not distinct from old.TIPO and new.CONTA is not distinct from old.CONTA
      and new.VALOR is not distinct from old.VALOR and new.DATAVENCTO is not distinct from old.DATAVENCTO
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL and new.DESPESA is not distinct from old.DESPESA
      and new.GRUPO is not distinct from old.GRUPO and new.CENTRO_CUSTO is not distinct from old.CENTRO_CUSTO) then
    exit;
  if (not inserting) then
    delete from MOVCONTAS where NUMCOMPRA = old.NUMPEDIDO and AVISTA_ITEM = old.PARCELA and TIPOLANCTO in ('PC', 'DV');
  if (deleting or coalesce(new.TIPO, 1) <> 0 or new.CONTA is null or coalesce(new.VALOR, 0) = 0) then exit;
  select iif(C.TIPO = 'DV', 'DV', 'PC'), coalesce(new.DATAVENCTO, C.DATAENTRADA)
  from COMPRAS C where C.NUMPEDIDO = new.NUMPEDIDO
  into :V_TIPO, :V_DATA;
  insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO, DESPESA,
    GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMCOMPRA, AVISTA_ITEM)
  values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), coalesce(:V_DATA, DIA_LOJA()), new.CONTA, lpad(new.NUMPEDIDO, 7, '0'),
    iif(:V_TIPO = 'DV', cast('DEVOLUÇÃO DE VENDA ' as varchar(20)), 'COMPRA ') || lpad(new.NUMPEDIDO, 7, '0'), new.VALOR, new.RESPONSAVEL,
    coalesce(:V_TIPO, 'PC'), new.DESPESA, new.GRUPO, new.CENTRO_CUSTO, 0, 0, new.NUMPEDIDO, new.PARCELA);
end^

set term ; ^
