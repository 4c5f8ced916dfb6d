/* EMAIL_ENVIADO: when the boleto was last mailed to its payer under the
   number it carries. A bank that numbers its titles itself (Inter's wallet
   112) gives the boleto another number at its entry: the mark is then
   emptied, the boleto to be printed and sent again under the bank's. */
alter table BOLETOS_BANCARIOS add EMAIL_ENVIADO timestamp;
