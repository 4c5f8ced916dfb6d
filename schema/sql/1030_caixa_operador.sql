/* What the operator's movement report counts of term sales ("VP"),
   receipts ("RB"), purchases paid at once ("CV") and payments ("PM"), as it
   was booked: one row per booking, on the shop's day it was made, for the
   responsible and method it was made under. A document changed or undone
   later books the difference on that later day, so that a day's report
   printed again on any later day is what it was. The documents already
   there are booked on their own dates, as the report counted them. */
create generator GEN_CAIXA_OPERADOR_LANCTOS;

create table CAIXA_OPERADOR_LANCTOS (
  ID integer not null,
  DATA_CAIXA date,
  RESPONSAVEL integer,
  GRUPO char(2) not null,
  FORMA_PAGAMENTO integer,
  VALOR numeric(18,4) default 0 not null,
  DOCUMENTO varchar(11) not null,
  PARTE integer default 0 not null,
  constraint PK_CAIXA_OPERADOR_LANCTOS primary key (ID)
);
create index IX_CAIXA_OPERADOR_DIA on CAIXA_OPERADOR_LANCTOS (DATA_CAIXA, RESPONSAVEL);
create index IX_CAIXA_OPERADOR_DOC on CAIXA_OPERADOR_LANCTOS (GRUPO, DOCUMENTO, PARTE);

insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE)
select gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), V.DATA, V.FUNCIONARIO, 'VP', P.FORMA_PAGAMENTO,
  coalesce(P.VALOR, 0) - coalesce(P.PROMOCIONAL, 0), V.NUMERO, P.PARCELA
from VENDAS V
inner join PCVENDA P on (P.NUMERO = V.NUMERO)
where V.TIPO = 'V';

insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE)
select gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), R.DATAREC, R.RESPONSAVEL, 'RB', R.FORMA_PAGAMENTO,
  coalesce(R.VALORREC, 0), R.NUMDOC, R.NUMREC
from RECEBIMENTOS R;

insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE)
select gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), C.DATAFATURA, P.RESPONSAVEL, 'CV', P.FORMA_PAGAMENTO,
  coalesce(P.VALOR, 0), C.NUMPEDIDO, P.PARCELA
from COMPRAS C
inner join PCCOMPRA P on (P.NUMPEDIDO = C.NUMPEDIDO)
where P.TIPO = 0;

insert into CAIXA_OPERADOR_LANCTOS (ID, DATA_CAIXA, RESPONSAVEL, GRUPO, FORMA_PAGAMENTO, VALOR, DOCUMENTO, PARTE)
select gen_id(GEN_CAIXA_OPERADOR_LANCTOS, 1), G.DATAPAGTO, G.RESPONSAVEL, 'PM', G.FORMA_PAGAMENTO,
  coalesce(G.VALORPAGO, 0), G.ID, G.NUMPAG
from PAGAMENTOS G;
