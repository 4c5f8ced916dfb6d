/* Cost tables: lists of percentage cost items a new production run copies
   into its own cost items. */
create table TABELA_CUSTO (
  CODIGO integer not null,
  OBSERVACOES blob sub_type text,
  constraint PK_TABELA_CUSTO primary key (CODIGO)
);
create generator GEN_TABCUSTO_CODIGO;

create table ITEM_CUSTO (
  CODIGO integer not null,
  ITEM integer not null,
  DESCRICAO varchar(40),
  PORCENTAGEM double precision default 0,
  constraint PK_ITEM_CUSTO primary key (CODIGO, ITEM),
  constraint FK_ITEM_CUSTO_TABELA foreign key (CODIGO) references TABELA_CUSTO (CODIGO) on delete cascade
);
