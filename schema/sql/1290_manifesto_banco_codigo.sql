/* The bank code of a manifest's payment takes the 3 to 5 characters the
   MDF-e layout allows (codBanco), kept whole as the manifest states it. */
alter table MANIFESTO_PAGAMENTO_BANCO alter NUMBANCO type varchar(5);
