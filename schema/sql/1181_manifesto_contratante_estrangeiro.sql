/* A manifest's contractor from abroad is named by its foreign document
   (idEstrangeiro), another by its name alone, without a CPF/CNPJ, as the
   layout takes them: the register asks for one of the three. */
alter table MANIFESTO_CONTRATANTES alter CPF_CNPJ drop not null;
