/* The figures of an ICMS assessment (APURACAO_ICMS of step 960, added where
   missing), its adjustments by official code with their processes and
   documents, and its obligations to pay. The derived balance fields are
   stored by the assessment's save. */

set term ^ ;

execute block as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'SALDO_ANTERIOR')) then
    execute statement 'alter table APURACAO_ICMS add SALDO_ANTERIOR numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'TOTAL_CREDITOS')) then
    execute statement 'alter table APURACAO_ICMS add TOTAL_CREDITOS numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'CREDITOS_FCP')) then
    execute statement 'alter table APURACAO_ICMS add CREDITOS_FCP numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'AJUSTES_CREDITO')) then
    execute statement 'alter table APURACAO_ICMS add AJUSTES_CREDITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'TOTAL_AJUSTES_CREDITO')) then
    execute statement 'alter table APURACAO_ICMS add TOTAL_AJUSTES_CREDITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'ESTORNOS_DEBITO')) then
    execute statement 'alter table APURACAO_ICMS add ESTORNOS_DEBITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'TOTAL_DEBITOS')) then
    execute statement 'alter table APURACAO_ICMS add TOTAL_DEBITOS numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'DEBITOS_FCP')) then
    execute statement 'alter table APURACAO_ICMS add DEBITOS_FCP numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'AJUSTES_DEBITO')) then
    execute statement 'alter table APURACAO_ICMS add AJUSTES_DEBITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'TOTAL_AJUSTES_DEBITO')) then
    execute statement 'alter table APURACAO_ICMS add TOTAL_AJUSTES_DEBITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'ESTORNOS_CREDITO')) then
    execute statement 'alter table APURACAO_ICMS add ESTORNOS_CREDITO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'SALDO_APURADO')) then
    execute statement 'alter table APURACAO_ICMS add SALDO_APURADO numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'TOTAL_DEDUCOES')) then
    execute statement 'alter table APURACAO_ICMS add TOTAL_DEDUCOES numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'ICMS_RECOLHER')) then
    execute statement 'alter table APURACAO_ICMS add ICMS_RECOLHER numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'SALDO_FINAL')) then
    execute statement 'alter table APURACAO_ICMS add SALDO_FINAL numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'APURACAO_ICMS'
      and RDB$FIELD_NAME = 'DEBITOS_ESPECIAIS')) then
    execute statement 'alter table APURACAO_ICMS add DEBITOS_ESPECIAIS numeric(18,2) default 0';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'AJUSTE_ICMS')) then
    execute statement 'create table AJUSTE_ICMS (
  ID integer not null,
  ITEM integer not null,
  AJUSTE char(10) not null,
  DESCRICAO varchar(120),
  VALOR numeric(18,2) default 0,
  constraint PK_AJUSTE_ICMS primary key (ID, ITEM),
  constraint FK_AJUSTE_ICMS_APURACAO foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'AJUSTE_ICMS_PROCESSOS')) then
    execute statement 'create table AJUSTE_ICMS_PROCESSOS (
  ID integer not null,
  ITEM integer not null,
  SUBITEM integer not null,
  NUMERO_DA varchar(20),
  NUMERO_PROCESSO varchar(15),
  ORIGEM_PROCESSO integer,
  DESCRICAO varchar(40),
  COMPLEMENTO varchar(300),
  constraint PK_AJUSTE_ICMS_PROCESSOS primary key (ID, ITEM, SUBITEM),
  constraint FK_AJUSTE_ICMS_PROCESSOS foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'AJUSTE_ICMS_DF')) then
    execute statement 'create table AJUSTE_ICMS_DF (
  ID integer not null,
  ITEM integer not null,
  SUBITEM integer not null,
  PESSOA integer,
  MODELO varchar(4),
  SERIE varchar(2),
  SUBSERIE varchar(11),
  NUMERO integer,
  DATA_EMISSAO date,
  COD_ITEM varchar(16),
  VALOR numeric(18,2) default 0,
  constraint PK_AJUSTE_ICMS_DF primary key (ID, ITEM, SUBITEM),
  constraint FK_AJUSTE_ICMS_DF foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
)';
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'ICMS_RECOLHER')) then
    execute statement 'create table ICMS_RECOLHER (
  ID integer not null,
  ITEM integer not null,
  OBRIGACAO char(3) not null,
  VALOR numeric(18,2) default 0,
  DATA_VENCIMENTO date,
  MES_REFERENCIA char(6),
  CODIGO_RECEITA varchar(10),
  NUMERO_PROCESSO varchar(15),
  ORIGEM_PROCESSO integer,
  DESCRICAO varchar(40),
  COMPLEMENTO varchar(120),
  constraint PK_ICMS_RECOLHER primary key (ID, ITEM),
  constraint FK_ICMS_RECOLHER_APURACAO foreign key (ID) references APURACAO_ICMS (ID) on delete cascade
)';
end^

/* The obligation codes of the practical guide's table 5.4, where missing
   (the reference-table window keeps them up to date). */
execute block as
begin
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '000')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('000', 'ICMS a recolher');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '001')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('001', 'ICMS da substituição tributária pelas entradas');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '002')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('002', 'ICMS da substituição tributária pelas saídas para o Estado');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '003')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('003', 'Antecipação do diferencial de alíquotas do ICMS');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '004')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('004', 'Antecipação do ICMS da importação');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '005')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('005', 'Antecipação tributária');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '006')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('006', 'ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate à Pobreza');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '090')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('090', 'Outras obrigações do ICMS');
  if (not exists(select 1 from TIPO_OBRIGACAO_ICMS where CODIGO = '999')) then
    insert into TIPO_OBRIGACAO_ICMS (CODIGO, DESCRICAO) values ('999', 'ICMS da substituição tributária pelas saídas para outro Estado');
end^

set term ; ^
