/* The money of the cash payments of sales in the accounts they were received
   into. Each cash row of a sale (VENDA_AVISTA of a VENDAS row of TIPO 'V') is
   one movement crediting the row's account (CONTA) with what was kept, the
   amount received less the change, on the sale's date: kind "EN" for a down
   payment, "VV" for the payment of a cash sale, linked by NUMVENDA and
   AVISTA_ITEM, with the row's responsible (the sale's seller when the row has
   none) and its revenue, group and cost centre. A PIX row counts once paid
   (situation 0 no charge, 2 paid, 6 confirmed by hand): an open, cancelled,
   refunded or failed charge brought nothing in. The movement follows its row
   and its sale in their own transaction: written, rewritten or removed when
   the row or the sale's type, date or seller change, removed with the row or
   the sale; on a closed day the trigger of the movements refuses all of it
   as it refuses any movement. Reports that add the sales from VENDA_AVISTA
   themselves (the income statement, the counter's movement report, the
   register 1601) read only their own kinds of movement, so these are never
   "LD", "TA", "FP" or "VT". */

set term ^ ;

create or alter procedure SP_MOVCONTAS_AVISTA (NUMERO integer, ITEM integer) as
declare variable V_NUMLANCTO integer;
declare variable V_CONTA integer;
declare variable V_DATA date;
declare variable V_VALOR numeric(18,4) = 0;
declare variable V_RESPONSAVEL integer;
declare variable V_TIPO char(2);
declare variable V_RECEITA varchar(50);
declare variable V_GRUPO varchar(50);
declare variable V_CENTRO_CUSTO varchar(20);
declare variable V_HISTORICO varchar(65);
begin
  select A.CONTA, V.DATA, coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0),
    coalesce(A.RESPONSAVEL, V.FUNCIONARIO), iif(trim(A.TIPO) = 'EN', 'EN', 'VV'), A.RECEITA, A.GRUPO, A.CENTRO_CUSTO
  from VENDA_AVISTA A
  inner join VENDAS V on (V.NUMERO = A.NUMERO)
  where A.NUMERO = :NUMERO and A.ITEM = :ITEM and V.TIPO = 'V' and coalesce(A.PIX_SITUACAO, 0) in (0, 2, 6)
  into :V_CONTA, :V_DATA, :V_VALOR, :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO;
  select first 1 NUMLANCTO from MOVCONTAS
  where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and TIPOLANCTO in ('VV', 'EN')
  into :V_NUMLANCTO;
  if (V_CONTA is null or V_VALOR = 0) then
  begin
    if (V_NUMLANCTO is not null) then
      delete from MOVCONTAS where NUMLANCTO = :V_NUMLANCTO;
    exit;
  end
  V_HISTORICO = iif(V_TIPO = 'EN', 'ENTRADA DA VENDA ', 'VENDA ') || lpad(NUMERO, 7, '0');
  if (V_NUMLANCTO is null) then
    insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, NUMDOC, HISTORICO, VALOR, RESPONSAVEL, TIPOLANCTO,
      DESPESA, GRUPO, CENTRO_CUSTO, DEBITO_CONCILIADO, CREDITO_CONCILIADO, NUMVENDA, AVISTA_ITEM)
    values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), :V_DATA, :V_CONTA, lpad(:NUMERO, 7, '0'), :V_HISTORICO, :V_VALOR,
      :V_RESPONSAVEL, :V_TIPO, :V_RECEITA, :V_GRUPO, :V_CENTRO_CUSTO, 0, 0, :NUMERO, :ITEM);
  else
    update MOVCONTAS set DATA = :V_DATA, CONTA_CREDITO = :V_CONTA, CONTA_DEBITO = null, HISTORICO = :V_HISTORICO,
      VALOR = :V_VALOR, RESPONSAVEL = :V_RESPONSAVEL, TIPOLANCTO = :V_TIPO, DESPESA = :V_RECEITA, GRUPO = :V_GRUPO,
      CENTRO_CUSTO = :V_CENTRO_CUSTO
    where NUMLANCTO = :V_NUMLANCTO;
end^

create or alter trigger VENDA_AVISTA_MOVCONTAS for VENDA_AVISTA active after insert or update or delete position 20 as
begin
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.CONTA is not distinct from old.CONTA and new.TIPO is not distinct from old.TIPO
      and new.VALOR_RECEBIDO is not distinct from old.VALOR_RECEBIDO
      and new.VALOR_TROCO is not distinct from old.VALOR_TROCO
      and new.RESPONSAVEL is not distinct from old.RESPONSAVEL and new.RECEITA is not distinct from old.RECEITA
      and new.GRUPO is not distinct from old.GRUPO and new.CENTRO_CUSTO is not distinct from old.CENTRO_CUSTO
      and new.PIX_SITUACAO is not distinct from old.PIX_SITUACAO) then
    exit;
  if (deleting or new.NUMERO <> old.NUMERO or new.ITEM <> old.ITEM) then
    delete from MOVCONTAS where NUMVENDA = old.NUMERO and AVISTA_ITEM = old.ITEM and TIPOLANCTO in ('VV', 'EN');
  if (not deleting) then
    execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, new.ITEM;
end^

create or alter trigger VENDAS_MOVCONTAS for VENDAS active after update position 20 as
declare variable V_ITEM integer;
begin
  if (new.TIPO is distinct from old.TIPO or new.DATA is distinct from old.DATA
      or new.FUNCIONARIO is distinct from old.FUNCIONARIO) then
    for select ITEM from VENDA_AVISTA where NUMERO = new.NUMERO into :V_ITEM do
      execute procedure SP_MOVCONTAS_AVISTA new.NUMERO, :V_ITEM;
end^

set term ; ^
