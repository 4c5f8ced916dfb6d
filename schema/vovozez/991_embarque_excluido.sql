/* A shipment deleted gives its lots back to "Faturado" and takes its lot
   links, seal links and seals with it, in the same transaction. */

set term ^ ;

create trigger EMBARQUE_AD_LOTES for EMBARQUE active after delete position 0 as
begin
  update ENTRADA set SITUACAO = 2 where SITUACAO = 4 and ID in (select ENTRADA_ID from EMBARQUE_ENTRADA
    where EMBARQUE_ID = old.ID);
  delete from EMBARQUE_ENTRADA where EMBARQUE_ID = old.ID;
  delete from LACRE where ID in (select LACRE_ID from EMBARQUE_LACRE where EMBARQUE_ID = old.ID);
  delete from EMBARQUE_LACRE where EMBARQUE_ID = old.ID;
end^

set term ; ^
