/* The purchase price update at the save of an entry (step 160) reads each
   item's product by its key. Written as a join of the items and the
   products, its plan, fixed when the server first loads it, could start from
   the products when the procedure was loaded while the tables were small,
   and then read every product at each save until the server stopped. The
   items of the entry now lead and each one's product is looked up by its
   code; the prices written are those of step 160. */

set term ^ ;

alter procedure SP_COMPRAS_ATUPRECOS (NUMPEDIDO integer) as
  declare variable TIPO char(2);
  declare variable FORNECEDOR integer;
  declare variable DATAENTRADA date;
  declare variable PRODUTO varchar(16);
  declare variable VALORUNIT numeric(18,4);
  declare variable FATOR_ITEM double precision;
  declare variable FATOR_PRODUTO double precision;
  declare variable PRECO numeric(18,4);
begin
  select TIPO, FORNECEDOR, DATAENTRADA from COMPRAS where NUMPEDIDO = :NUMPEDIDO
    into :TIPO, :FORNECEDOR, :DATAENTRADA;
  if (TIPO is null or TIPO not in ('CP', 'CM', 'CC')) then exit;
  /* The last item of each product with a quantity, brought to the
     product's own unit. */
  for select I.PRODUTO, I.VALORUNIT, I.FATOR_UNIDADE from ITCOMPRA I
      where I.NUMPEDIDO = :NUMPEDIDO and coalesce(I.QUANT, 0) > 0
        and I.ITEM = (select max(I2.ITEM) from ITCOMPRA I2
                      where I2.NUMPEDIDO = I.NUMPEDIDO and I2.PRODUTO = I.PRODUTO and coalesce(I2.QUANT, 0) > 0)
      into :PRODUTO, :VALORUNIT, :FATOR_ITEM do
  begin
    select FATOR_UNIDADE from PRODUTOS where CODIGO = :PRODUTO into :FATOR_PRODUTO;
    if (row_count > 0) then
    begin
      PRECO = cast(coalesce(VALORUNIT, 0) * coalesce(nullif(FATOR_PRODUTO, 0), 1)
                   / coalesce(nullif(FATOR_ITEM, 0), 1) as numeric(18,4));
      update PRODUTOS set PCOMPRA = :PRECO, FORNECEDOR_CUSTO = :FORNECEDOR, DATA_CUSTO = :DATAENTRADA
      where CODIGO = :PRODUTO
        and (PCOMPRA is distinct from :PRECO or FORNECEDOR_CUSTO is distinct from :FORNECEDOR
             or DATA_CUSTO is distinct from :DATAENTRADA);
    end
  end
end^

set term ; ^
