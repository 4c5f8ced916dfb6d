/* The coupon item's own or outside production mark, its approximate tax
   burden and whether it was cancelled on the printer (a cancelled item keeps
   its quantity and amounts but counts for nothing), and the Z-reduction
   tables, added where missing to the coupon tables of step 961. */

set term ^ ;

execute block as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'IPPT')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add IPPT char(1)';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'CARGA_TRIBUTARIA')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add CARGA_TRIBUTARIA numeric(9,4) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'ITEM_CUPOMFISCAL'
      and RDB$FIELD_NAME = 'CANCELADO')) then
    execute statement 'alter table ITEM_CUPOMFISCAL add CANCELADO integer default 0';
  /* The Z reductions (daily closings) of the printers, one per printer and
     day, with their partial totalisers. */
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'REDUCAOZ')) then
    execute statement 'create table REDUCAOZ (
  IMPFISCAL_ID integer not null,
  DATA date not null,
  COO integer,
  CRZ integer,
  CRO integer,
  GNF integer,
  VENDA_BRUTA numeric(18,2) default 0,
  GRANDE_TOTAL numeric(18,2) default 0,
  DATAHORA_EMISSAO timestamp,
  constraint PK_REDUCAOZ primary key (IMPFISCAL_ID, DATA),
  constraint FK_REDUCAOZ_IMPFISCAIS foreign key (IMPFISCAL_ID) references IMPFISCAIS (IMPFISCAL_ID)
)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'REDUCAOZ_TOTAIS')) then
    execute statement 'create table REDUCAOZ_TOTAIS (
  IMPFISCAL_ID integer not null,
  DATA date not null,
  CODIGO_TOTALIZADOR char(7) not null,
  VALOR numeric(18,2) default 0,
  NUMERO_TOTALIZADOR integer,
  DESCRICAO_TOTALIZADOR varchar(40),
  constraint PK_REDUCAOZ_TOTAIS primary key (CODIGO_TOTALIZADOR, DATA, IMPFISCAL_ID),
  constraint FK_REDUCAOZ_TOTAIS_IMPFISCAIS foreign key (IMPFISCAL_ID) references IMPFISCAIS (IMPFISCAL_ID)
    on delete cascade
)';
end^

set term ; ^
