/* Domains of the shared database. Money and prices keep four decimals. */
create domain DM_DATA as date;
create domain DM_CPF_CNPJ as varchar(18);
create domain DM_MOEDA as numeric(18,4) default 0;
create domain DM_VALOR as numeric(18,4) default 0;
create domain DM_PRECO as numeric(18,4) default 0;
create domain DM_QUANT as numeric(18,4) default 0;
create domain DM_QUANTIDADE_INTEIRA as integer default 0;
create domain DM_ALIQUOTA as numeric(9,4) default 0;
create domain DM_PORCENTAGEM as numeric(9,4) default 0;
create domain DM_COMISSAO as numeric(9,4) default 0;
create domain DM_TAXA_JUROS as numeric(9,4) default 0;
create domain DM_BOOLEAN as smallint default 0 check (value is null or value in (0, 1));
create domain DM_CODIGO_PRODUTO as varchar(20);
create domain DM_NUMERO as integer;
create domain DM_NUMERO_PARCELA as smallint;
