/* A boleto's nosso número as its bank prints, bar-codes, registers and
   returns it (its digit, and the year or prefix the bank's rule embeds),
   composed once at the generation and taken from here by the printout, the
   remittance and the return. A boleto of an earlier version has none and is
   composed as before; a change of what the number is made of (the wallet's
   number, the account, the wallet, the emission date) drops it, to be
   composed again. */
alter table BOLETOS_BANCARIOS add NOSSO_NUMERO_BANCO varchar(40);

set term ^ ;
create or alter trigger BOLETOS_BANCARIOS_NUMERO_BANCO for BOLETOS_BANCARIOS
active before update position 5
as
begin
  if (new.NOSSO_NUMERO_BANCO is not distinct from old.NOSSO_NUMERO_BANCO and
      (new.NOSSO_NUMERO is distinct from old.NOSSO_NUMERO or new.CONTA is distinct from old.CONTA or
       new.CARTEIRA is distinct from old.CARTEIRA or new.PADRAO_CARTEIRA is distinct from old.PADRAO_CARTEIRA or
       new.CONVENIO is distinct from old.CONVENIO or new.DATA_DOCUMENTO is distinct from old.DATA_DOCUMENTO or
       new.DATA_PROCESSAMENTO is distinct from old.DATA_PROCESSAMENTO)) then
    new.NOSSO_NUMERO_BANCO = null;
end^
set term ; ^
