/* A lot keeps, in its link to the shipment, the situation it had when the
   shipment took it (2 "Faturado" or 3 "Reservado"), and goes back to it
   when the shipment lets it go (taken out, or the shipment deleted): a
   reserved lot comes back reserved. Links made before keep none and go back
   billed, as they did. */
alter table EMBARQUE_ENTRADA add SITUACAO_ANTERIOR smallint;

set term ^ ;

create or alter trigger EMBARQUE_AD_LOTES for EMBARQUE active after delete position 0 as
begin
  update ENTRADA E set E.SITUACAO = coalesce((select EE.SITUACAO_ANTERIOR from EMBARQUE_ENTRADA EE
      where EE.EMBARQUE_ID = old.ID and EE.ENTRADA_ID = E.ID), 2)
    where E.SITUACAO = 4 and E.ID in (select ENTRADA_ID from EMBARQUE_ENTRADA where EMBARQUE_ID = old.ID);
  delete from EMBARQUE_ENTRADA where EMBARQUE_ID = old.ID;
  delete from LACRE where ID in (select LACRE_ID from EMBARQUE_LACRE where EMBARQUE_ID = old.ID);
  delete from EMBARQUE_LACRE where EMBARQUE_ID = old.ID;
end^

set term ; ^
