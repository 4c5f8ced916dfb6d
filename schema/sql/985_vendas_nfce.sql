/* What a counter sale's NFC-e is issued with beyond the sale itself: the
   consumer typed at the counter (name, CPF or CNPJ, address) and the lines of
   additional information (orders loaded into the sale, the terminal's
   message), written with the sale so that an NFC-e resumed at the next start
   is the same document the closing built. */
create table VENDAS_NFCE (
  NUMERO integer not null,
  NOME varchar(120),
  CPFCNPJ varchar(18),
  IE varchar(20),
  LOGRADOURO varchar(60),
  NUMERO_ENDERECO varchar(11),
  COMPLEMENTO varchar(60),
  BAIRRO varchar(60),
  CEP varchar(10),
  CIDADE varchar(50),
  UF varchar(2),
  A_ENTREGAR smallint default 0 not null,
  AGUARDAR_RETIRADA smallint default 0 not null,
  MENSAGENS blob sub_type text,
  constraint PK_VENDAS_NFCE primary key (NUMERO),
  constraint FK_VENDAS_NFCE_VENDAS foreign key (NUMERO) references VENDAS (NUMERO) on delete cascade
);
