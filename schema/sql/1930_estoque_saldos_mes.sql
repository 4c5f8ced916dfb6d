/* The stock of a product at a date, read without its whole history: each
   change a moving row (sale, purchase entry, adjustment, transfer,
   exchange, product movement) makes to its effect on stock, in base
   measure, is a row of the product and the month it falls in
   (ESTOQUE_SALDO_MES) and one of the product and the year
   (ESTOQUE_SALDO_ANO), inserted and never updated, so that stations saving
   at the same moment never meet on one row; now and then a product's rows
   are joined into one per month and per year (definicoes/estoque.sql). The
   stock at a date is the years before its year, the months of its year
   before its month, and the rows of its month up to it. The triggers are
   made here, before the rows kept so far are summed, so that no row a later
   step writes is missed. */
create table ESTOQUE_SALDO_MES (
  ID bigint not null,
  PRODUTO varchar(16) not null,
  MES date not null,
  QTD_BASE double precision not null,
  constraint PK_ESTOQUE_SALDO_MES primary key (ID)
);
create table ESTOQUE_SALDO_ANO (
  ID bigint not null,
  PRODUTO varchar(16) not null,
  ANO date not null,
  QTD_BASE double precision not null,
  constraint PK_ESTOQUE_SALDO_ANO primary key (ID)
);
create generator GEN_ESTOQUE_SALDO_ID;
create index IX_ESTOQUE_SALDO_MES on ESTOQUE_SALDO_MES (PRODUTO, MES);
create index IX_ESTOQUE_SALDO_ANO on ESTOQUE_SALDO_ANO (PRODUTO, ANO);

set term ^ ;

create procedure SP_ESTOQUE_SALDO_SOMAR (PRODUTO varchar(16), DATA date, QTD_BASE double precision) as
begin
  if (PRODUTO is not null and DATA is not null and QTD_BASE is not null and QTD_BASE <> 0) then
  begin
    insert into ESTOQUE_SALDO_MES (ID, PRODUTO, MES, QTD_BASE)
    values (gen_id(GEN_ESTOQUE_SALDO_ID, 1), :PRODUTO, dateadd(1 - extract(day from :DATA) day to :DATA), :QTD_BASE);
    insert into ESTOQUE_SALDO_ANO (ID, PRODUTO, ANO, QTD_BASE)
    values (gen_id(GEN_ESTOQUE_SALDO_ID, 1), :PRODUTO, dateadd(-extract(yearday from :DATA) day to :DATA), :QTD_BASE);
  end
end^

/* A row's effect leaves the product and date it had and enters those it
   has. */
create procedure SP_ESTOQUE_SALDO_MOVER (
  ANTES_PRODUTO varchar(16), ANTES_DATA date, ANTES_BASE double precision,
  DEPOIS_PRODUTO varchar(16), DEPOIS_DATA date, DEPOIS_BASE double precision) as
begin
  if (ANTES_PRODUTO is not distinct from DEPOIS_PRODUTO and ANTES_DATA is not distinct from DEPOIS_DATA
      and ANTES_BASE is not distinct from DEPOIS_BASE) then
    exit;
  execute procedure SP_ESTOQUE_SALDO_SOMAR ANTES_PRODUTO, ANTES_DATA, -ANTES_BASE;
  execute procedure SP_ESTOQUE_SALDO_SOMAR DEPOIS_PRODUTO, DEPOIS_DATA, DEPOIS_BASE;
end^

create trigger ITVENDA_ESTOQUE_SALDO for ITVENDA active after insert or update or delete position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

create trigger ITCOMPRA_ESTOQUE_SALDO for ITCOMPRA active after insert or update or delete position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

create trigger ITAJUSTE_ESTOQUE_SALDO for ITAJUSTE active after insert or update or delete position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

create trigger ITTRANSF_ESTOQUE_SALDO for ITTRANSF active after insert or update or delete position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

create trigger ITTROCA_ESTOQUE_SALDO for ITTROCA active after insert or update or delete position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO_ESTOQUE, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO_ESTOQUE, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

create trigger MOVIMENTO_PRODUTO_ESTOQUE_SALDO for MOVIMENTO_PRODUTO active after insert or update or delete
  position 30 as
begin
  execute procedure SP_ESTOQUE_SALDO_MOVER old.PRODUTO, old.DATA_ESTOQUE, old.ESTOQUE_BASE,
    new.PRODUTO, new.DATA_ESTOQUE, new.ESTOQUE_BASE;
end^

set term ; ^

/* The rows kept so far, one per product and month, and one per product and
   year. */
insert into ESTOQUE_SALDO_MES (ID, PRODUTO, MES, QTD_BASE)
  select gen_id(GEN_ESTOQUE_SALDO_ID, 1), PRODUTO, MES, QTD from (
    select PRODUTO, dateadd(1 - extract(day from DATA_ESTOQUE) day to DATA_ESTOQUE) MES, sum(ESTOQUE_BASE) QTD from (
      select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITVENDA
      union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITCOMPRA
      union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITAJUSTE
      union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from ITTRANSF
      union all select PRODUTO_ESTOQUE, DATA_ESTOQUE, ESTOQUE_BASE from ITTROCA
      union all select PRODUTO, DATA_ESTOQUE, ESTOQUE_BASE from MOVIMENTO_PRODUTO)
    where PRODUTO is not null and DATA_ESTOQUE is not null and ESTOQUE_BASE <> 0
    group by 1, 2)
  where QTD <> 0;
insert into ESTOQUE_SALDO_ANO (ID, PRODUTO, ANO, QTD_BASE)
  select gen_id(GEN_ESTOQUE_SALDO_ID, 1), PRODUTO, ANO, QTD from (
    select PRODUTO, dateadd(-extract(yearday from MES) day to MES) ANO, sum(QTD_BASE) QTD from ESTOQUE_SALDO_MES
    group by 1, 2)
  where QTD <> 0;
