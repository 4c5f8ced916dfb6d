/* The nature of the credit base (EFD-Contribuições) of a note the company
   issues for an entry is the note's own: a client's return, an import or a
   rural producer's goods may have no purchase booked from them. A note kept
   from before takes the nature of the purchase booked from it. */

alter table NOTASFISCAIS add NATUREZA_BC_CREDITO char(2);

update NOTASFISCAIS N set N.NATUREZA_BC_CREDITO = (select first 1 C.NATUREZA_BC_CREDITO from COMPRAS C
                                                    where C.ID_NOTAFISCAL = N.ID_NOTAFISCAL
                                                      and C.NATUREZA_BC_CREDITO is not null)
 where N.TIPO = 'E';
