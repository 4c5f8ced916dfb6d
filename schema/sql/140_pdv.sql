/* What the point of sale reads beyond the registers of the other steps:
   bundles of products (an own bundle is inserted into a sale; an outside
   party's bundle is an external promotion whose settings are the keys
   "pacotes.<code>.<setting>" of CONFIGURACAO) and change vouchers. Made here
   only when the step that owns them has not made them. */
execute procedure SP_CRIAR_TABELA_AUSENTE 'PACOTES',
  'create table PACOTES (CODIGO integer not null, DATA date, DESCRICAO varchar(40), VALORTOTAL numeric(18,4) default 0, PERMITIR_EDICAO integer default 0, TIPO_PRECIFICACAO integer default 0, constraint PK_PACOTES primary key (CODIGO))';
execute procedure SP_CRIAR_TABELA_AUSENTE 'ITPACOTES',
  'create table ITPACOTES (CODIGO integer not null, ITEM integer not null, PRODUTO varchar(16) not null, QUANTIDADE numeric(18,4) default 0, UNIDADE varchar(6) not null, VALORUNIT numeric(18,4) default 0, constraint PK_ITPACOTES primary key (CODIGO, ITEM), constraint FK_ITPACOTES_PACOTES foreign key (CODIGO) references PACOTES (CODIGO) on delete cascade)';
execute procedure SP_CRIAR_TABELA_AUSENTE 'VALE',
  'create table VALE (NUMERO integer not null, EMISSAO date, DESTINATARIO varchar(60), VALOR numeric(18,4) default 0, HISTORICO varchar(200), VALIDADE date, RESPONSAVEL integer, constraint PK_VALE primary key (NUMERO))';
