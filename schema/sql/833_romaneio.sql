/* The goods of the orders of an order batch, for the batch's delivery list
   (romaneio): one row per sale item, its quantity in the product's own
   unit, its gross weight, its unit value, its discount and what it comes to
   after the discount; the rows of one product come together. */
set term ^ ;

create or alter procedure SP_ROMANEIO (LOTE integer)
returns (PRODUTO varchar(16), DESCRICAO varchar(60), QUANT numeric(18,4), PESO numeric(18,4),
         VALORUNIT numeric(18,4), DESCONTO numeric(18,4), SOMA numeric(18,4))
as
begin
  for select I.PRODUTO, P.DESCRICAO,
             cast(coalesce(I.QUANT, 0) * coalesce(nullif(I.FATOR_UNIDADE, 0), 1)
                  / coalesce(nullif(P.FATOR_UNIDADE, 0), 1) as numeric(18,4)),
             coalesce(I.PESOBRUTO, 0), coalesce(I.VALORUNIT, 0), coalesce(I.VDESCONTO, 0),
             coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0)
      from LOTE_VENDA LV
      join ITVENDA I on I.NUMERO = LV.VENDA
      join PRODUTOS P on P.CODIGO = I.PRODUTO
      where LV.LOTE = :LOTE
      order by I.PRODUTO, I.NUMERO, I.ITEM
      into :PRODUTO, :DESCRICAO, :QUANT, :PESO, :VALORUNIT, :DESCONTO, :SOMA
  do
    suspend;
end^

set term ; ^
