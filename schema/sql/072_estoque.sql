/* What the database keeps from the stored movements: the stock of each
   product (PRODUTOS.ESTOQUEC) and of each serial (SERIACAO), the last
   purchase and sale dates, the stored costs and the cost and price
   histories; and the procedures the program calls on stock and prices.
   The rules are in schema/ESTOQUE.md.

   This step adds the columns and indexes the stock is kept in: the
   effect of each moving document row on stock, in the product's base
   measure (ESTOQUE_BASE), and the date it has that effect on
   (DATA_ESTOQUE). The triggers and procedures that keep them are defined
   in schema/definicoes/estoque.sql, which runs after the steps. */

create exception E_ESTOQUE 'Erro de estoque';

alter table ITVENDA add ESTOQUE_BASE double precision default 0;
alter table ITVENDA add DATA_ESTOQUE date;
alter table ITCOMPRA add ESTOQUE_BASE double precision default 0;
alter table ITCOMPRA add DATA_ESTOQUE date;
alter table ITAJUSTE add ESTOQUE_BASE double precision default 0;
alter table ITAJUSTE add DATA_ESTOQUE date;
alter table ITTRANSF add ESTOQUE_BASE double precision default 0;
alter table ITTRANSF add DATA_ESTOQUE date;
/* The exchanged sale item's product and serial. */
alter table ITTROCA add PRODUTO_ESTOQUE varchar(16);
alter table ITTROCA add NUMERO_SERIE_ESTOQUE varchar(20);
alter table ITTROCA add ESTOQUE_BASE double precision default 0;
alter table ITTROCA add DATA_ESTOQUE date;
/* Set while the movement belongs to a run or a return (its date). */
alter table MOVIMENTO_PRODUTO add ESTOQUE_BASE double precision default 0;
alter table MOVIMENTO_PRODUTO add DATA_ESTOQUE date;

create index IX_ITVENDA_ESTOQUE on ITVENDA (PRODUTO, DATA_ESTOQUE);
create index IX_ITCOMPRA_ESTOQUE on ITCOMPRA (PRODUTO, DATA_ESTOQUE);
create index IX_ITAJUSTE_ESTOQUE on ITAJUSTE (PRODUTO, DATA_ESTOQUE);
create index IX_ITTRANSF_ESTOQUE on ITTRANSF (PRODUTO, DATA_ESTOQUE);
create index IX_ITTROCA_ESTOQUE on ITTROCA (PRODUTO_ESTOQUE, DATA_ESTOQUE);
create index IX_MOVIMENTO_PRODUTO_ESTOQUE on MOVIMENTO_PRODUTO (PRODUTO, DATA_ESTOQUE);

/* The product is held by an open service order or conditional. */
alter table PRODUTOS add EM_OS computed by (
  case when exists(select 1 from ITVENDA I join VENDAS V on V.NUMERO = I.NUMERO
                   where I.PRODUTO = PRODUTOS.CODIGO and V.TIPO in ('S', 'C')) then 1 else 0 end);
