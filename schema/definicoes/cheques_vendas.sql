/* A cheque taken for a sale, at the desk as at the counter, is in the cheques
   register from the moment its row is: a received cheque (TIPO 'R', in hand)
   of the sale's client on the row's account, for what it paid (the change
   comes from the cash), linked to the row (NUMVENDA, AVISTA_ITEM), its bank
   and number typed there. While in hand it follows the row and the sale;
   when the row is no cheque any more (another method, no account, nothing
   paid, the sale no sale) it goes. A cheque deposited or returned keeps
   what it was. A cheque is a method whose fiscal means is "02". */

set term ^ ;

create or alter procedure SP_CHEQUE_AVISTA (NUMERO integer, ITEM integer) as
declare variable V_CONTA integer;
declare variable V_VALOR numeric(18,4);
declare variable V_CLIENTE integer;
declare variable V_DATA date;
begin
  select iif(V.TIPO = 'V' and F.TIPO_NFCE = '02', A.CONTA, null),
    coalesce(A.VALOR_RECEBIDO, 0) - coalesce(A.VALOR_TROCO, 0), V.CLIENTE, V.DATA
  from VENDA_AVISTA A
  inner join VENDAS V on (V.NUMERO = A.NUMERO)
  left join FORMA_PAGAMENTO F on (F.CODIGO = A.FORMA_PAGAMENTO)
  where A.NUMERO = :NUMERO and A.ITEM = :ITEM
  into :V_CONTA, :V_VALOR, :V_CLIENTE, :V_DATA;
  if (V_CONTA is null or coalesce(V_VALOR, 0) <= 0) then
    delete from CHEQUES where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and SITUACAO = 0;
  else if (exists(select 1 from CHEQUES where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM)) then
    update CHEQUES set CONTA = :V_CONTA, VALOR = :V_VALOR, CLIENTE = :V_CLIENTE
    where NUMVENDA = :NUMERO and AVISTA_ITEM = :ITEM and SITUACAO = 0
      and (CONTA is distinct from :V_CONTA or VALOR is distinct from :V_VALOR
           or CLIENTE is distinct from :V_CLIENTE);
  else
    insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, DATAEMISSAO, DATAENTRADA, DATAVENCTO, CLIENTE, CONTA, VALOR,
      JUROS, DESCONTO, NUMVENDA, AVISTA_ITEM, OBSERVACOES)
    values (gen_id(GEN_CHEQUES_NUMLANCTO, 1), 'R', 0, :V_DATA, :V_DATA, :V_DATA, :V_CLIENTE, :V_CONTA, :V_VALOR,
      0, 0, :NUMERO, :ITEM, 'Venda ' || lpad(:NUMERO, 7, '0'));
end^

create or alter trigger VENDA_AVISTA_CHEQUES for VENDA_AVISTA active after insert or update position 30 as
begin
  if (updating and new.NUMERO = old.NUMERO and new.ITEM = old.ITEM
      and new.FORMA_PAGAMENTO is not distinct from old.FORMA_PAGAMENTO
      and new.CONTA is not distinct from old.CONTA
      and new.VALOR_RECEBIDO is not distinct from old.VALOR_RECEBIDO
      and new.VALOR_TROCO is not distinct from old.VALOR_TROCO) then
    exit;
  execute procedure SP_CHEQUE_AVISTA new.NUMERO, new.ITEM;
end^

create or alter trigger VENDAS_CHEQUES for VENDAS active after update position 30 as
declare variable V_ITEM integer;
begin
  if (new.TIPO is distinct from old.TIPO or new.CLIENTE is distinct from old.CLIENTE) then
    for select ITEM from VENDA_AVISTA where NUMERO = new.NUMERO into :V_ITEM do
      execute procedure SP_CHEQUE_AVISTA new.NUMERO, :V_ITEM;
end^

set term ; ^
