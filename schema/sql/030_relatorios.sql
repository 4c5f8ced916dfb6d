/* Report store: the templates in use and as delivered, by report name. */

create table RELATORIO (
  ID integer not null,
  NOME varchar(60) not null,
  TITULO varchar(40),
  RELATORIO blob sub_type text,
  PERSONALIZADO integer default 0,
  RELATORIO_ORIGINAL blob sub_type text,
  constraint PK_RELATORIO primary key (ID),
  constraint UK_RELATORIO_NOME unique (NOME)
);
create generator GEN_RELATORIO_ID;
