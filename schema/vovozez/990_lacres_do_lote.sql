/* A lot deleted takes its seals with it: the link rows and the seal rows
   they name go in the same transaction as the lot. */

set term ^ ;

create trigger ENTRADA_AD_LACRES for ENTRADA active after delete position 0 as
begin
  delete from LACRE where ID in (select LACRE_ID from ENTRADA_LACRE where ENTRADA_ID = old.ID);
  delete from ENTRADA_LACRE where ENTRADA_ID = old.ID;
end^

set term ; ^
