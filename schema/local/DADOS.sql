/* The point of sale's embedded database of payments ("DADOS.FDB" beside the
   program): the approved card transactions of the sales of this terminal,
   with what the sale's NFC-e declares of each (acquirer's CNPJ, the card
   brand's NFC-e code, the authorisation code).
   GERAL names the program that owns the file; PDVQUARV refuses any other. */
create table GERAL (
  NOME_MODULO varchar(20) not null
);
insert into GERAL (NOME_MODULO) values ('PDVQUARV');

create table PAGAMENTOS (
  ID integer not null primary key,
  NUMERO integer not null,
  FORMA_PAGAMENTO integer,
  VALOR numeric(15,2),
  REDE varchar(60),
  REDECNPJ varchar(18),
  NSU varchar(40),
  BANDEIRA varchar(2),
  AUTORIZACAO varchar(40)
);
create generator GEN_PAGAMENTOS_ID;
set term ^ ;
create trigger PAGAMENTOS_BI for PAGAMENTOS before insert as
begin
  if (new.ID is null) then new.ID = gen_id(GEN_PAGAMENTOS_ID, 1);
end^
set term ; ^
create index PAGAMENTOS_NUMERO on PAGAMENTOS (NUMERO);
