/* The balance of a person kept without a row that every station updates:
   each change of it is a row of its own here, inserted and never updated,
   and the balance (PESSOAS.SALDO, from step 995) is their sum. Several
   stations selling to one client at the same moment each insert a row and
   never meet; now and then a person's rows are joined into one
   (definicoes/saldo_pessoas.sql), so a sum reads a few rows only. */
create table PESSOAS_SALDO (
  ID bigint not null,
  PESSOA integer not null,
  VALOR numeric(18,2) not null,
  constraint PK_PESSOAS_SALDO primary key (ID)
);
create generator GEN_PESSOAS_SALDO_ID;
create index IX_PESSOAS_SALDO_PESSOA on PESSOAS_SALDO (PESSOA);
