/* The outgoing taxation a product had at the end of the previous year, kept
   for the ICMS assessment's change of taxation of the stock: the first time
   in a year that a product's taxation in the company's state changes, the
   taxation it had until then is kept in a row of its own whose UF is the
   previous year's two last digits ("25" for a change in 2026), the year of
   the shop's day (DIA_LOJA(), not the server's). Later changes of the same
   year keep that row as it is. */

set term ^ ;

create or alter trigger PROD_TRIB_ANO_ANTERIOR for PRODUTOS_TRIBUTACOES active after update position 10 as
  declare variable ANO char(2);
begin
  if (old.TRIB_SAIDA is null or new.TRIB_SAIDA is not distinct from old.TRIB_SAIDA or new.UF <> old.UF) then exit;
  if (not exists(select 1 from PARAMETROS PA
                 inner join ENDERECOS EN on (EN.ID = PA.ENDERECO)
                 inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)
                 where PA.EMPRESA = 1 and CI.UF = new.UF)) then exit;
  ANO = lpad(mod(extract(year from DIA_LOJA()) - 1, 100), 2, '0');
  if (not exists(select 1 from PRODUTOS_TRIBUTACOES where PRODUTO = new.PRODUTO and UF = :ANO)) then
    insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA)
    values (new.PRODUTO, :ANO, old.TRIB_SAIDA, old.TRIB_ENTRADA);
end^

set term ; ^
