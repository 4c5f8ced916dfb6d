/* An address's number takes the 60 characters the fiscal documents' layouts
   allow (a recipient registered from an NF-e keeps its number whole), its
   history too. */
alter table ENDERECOS alter NUMERO type varchar(60);
alter table HISTORICO_ENDERECOS alter NUMERO type varchar(60);
