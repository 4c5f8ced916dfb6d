/* Every sale has its term: the sales window and search, an exchange or a
   return at the desk and a note made from a sale reach the sale through its
   term. A sale written without one is refused naming it; a sale kept from
   before without one stays as it is, and is refused only when a term it has
   is cleared. */

create exception E_VENDA_SEM_PRAZO 'A venda não tem prazo';

set term ^ ;

create trigger VENDAS_PRAZO for VENDAS active before insert or update position 2 as
begin
  if (new.PRAZO is null and (inserting or old.PRAZO is not null)) then
    exception E_VENDA_SEM_PRAZO 'A venda ' || new.NUMERO || ' não tem prazo: informe o prazo da venda';
end^

set term ; ^
