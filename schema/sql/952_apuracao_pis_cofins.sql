/* The monthly assessment of PIS/Pasep (IMPOSTO 0) and COFINS (IMPOSTO 1):
   the head row, the credits by credit type with their detail by credit
   nature and CST and their adjustments, the contribution by social
   contribution code with its cooperative exclusions and adjustments, and the
   revenue without contribution by CST with its detail by revenue nature.
   Money numeric(18,2), rates numeric(9,4) percentages. */

create table TIPO_CONTRIBUICAO_SOCIAL (
  CODIGO char(2) not null,
  DESCRICAO varchar(120),
  constraint PK_TIPO_CONTRIBUICAO_SOCIAL primary key (CODIGO)
);
create table TIPO_CREDITO_PIS_COFINS (
  CODIGO char(3) not null,
  DESCRICAO varchar(120),
  constraint PK_TIPO_CREDITO_PIS_COFINS primary key (CODIGO)
);
create table TIPO_AJUSTE_PIS_COFINS (
  COD_AJUSTE char(2) not null,
  DESCRICAO varchar(120),
  constraint PK_TIPO_AJUSTE_PIS_COFINS primary key (COD_AJUSTE)
);

create table APURACAO_PIS_COFINS (
  ID integer not null,
  DATA_INICIAL date not null,
  DATA_FINAL date not null,
  IMPOSTO integer default 0 not null,
  VALOR_BRUTO_CONTRIB_NCUM numeric(18,2) default 0,
  VALOR_CRED_UTILIZADO numeric(18,2) default 0,
  VALOR_CRED_ANTERIOR numeric(18,2) default 0,
  VALOR_LIQ_CONTRIB_NCUM numeric(18,2) default 0,
  VALOR_RETIDO_NCUM numeric(18,2) default 0,
  VALOR_DEDUCOES_NCUM numeric(18,2) default 0,
  VALOR_RECOLHER_NCUM numeric(18,2) default 0,
  VALOR_BRUTO_CONTRIB_CUM numeric(18,2) default 0,
  VALOR_RETIDO_CUM numeric(18,2) default 0,
  VALOR_DEDUCOES_CUM numeric(18,2) default 0,
  VALOR_RECOLHER_CUM numeric(18,2) default 0,
  VALOR_RECOLHER numeric(18,2) default 0,
  constraint PK_APURACAO_PIS_COFINS primary key (ID),
  constraint UQ_APURACAO_PIS_COFINS_MES unique (DATA_INICIAL, IMPOSTO)
);
create generator GEN_APURACAO_PIS_COFINS_ID;

create table APURACAO_PIS_COFINS_CREDITOS (
  ID integer not null,
  TIPO_CREDITO char(3) not null,
  ORIGEM_CREDITO integer default 0,
  BASE_CALCULO numeric(18,2) default 0,
  ALIQUOTA numeric(9,4) default 0,
  VALOR_CREDITO numeric(18,2) default 0,
  VALOR_AJ_ACRESCIMO numeric(18,2) default 0,
  VALOR_AJ_REDUCAO numeric(18,2) default 0,
  VALOR_CRED_DIFERIDO numeric(18,2) default 0,
  VALOR_CRED_DISPONIVEL computed by (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_AJ_ACRESCIMO, 0) -
    coalesce(VALOR_AJ_REDUCAO, 0) - coalesce(VALOR_CRED_DIFERIDO, 0)),
  VALOR_CRED_UTILIZADO numeric(18,2) default 0,
  SALDO_FINAL computed by (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_AJ_ACRESCIMO, 0) -
    coalesce(VALOR_AJ_REDUCAO, 0) - coalesce(VALOR_CRED_DIFERIDO, 0) - coalesce(VALOR_CRED_UTILIZADO, 0)),
  constraint PK_APURACAO_PIS_COFINS_CREDITOS primary key (ID, TIPO_CREDITO),
  constraint FK_APURACAO_PIS_COFINS_CREDITOS foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table APURACAO_PIS_DET_CREDITOS (
  ID integer not null,
  TIPO_CREDITO char(3) not null,
  NATUREZA_CREDITO char(2) not null,
  CST char(2) not null,
  BASE_CALCULO numeric(18,2) default 0,
  DESCRICAO varchar(40),
  constraint PK_APURACAO_PIS_DET_CREDITOS primary key (ID, TIPO_CREDITO, NATUREZA_CREDITO, CST),
  constraint FK_APURACAO_PIS_DET_CREDITOS foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table AJUSTES_PIS_CRED (
  ID integer not null,
  TIPO_CREDITO char(3) not null,
  ITEM integer not null,
  TIPO_AJUSTE integer default 0,
  VALOR_AJUSTE numeric(18,2) default 0,
  COD_AJUSTE char(3),
  NUMERO_DOC varchar(20),
  DESCRICAO varchar(120),
  DATA_REFERENCIA date,
  constraint PK_AJUSTES_PIS_CRED primary key (ID, TIPO_CREDITO, ITEM),
  constraint FK_AJUSTES_PIS_CRED foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table APURACAO_PIS_DET_DEBITOS (
  ID integer not null,
  COD_CONTRIB_SOCIAL char(2) not null,
  COD_RECEITA varchar(10),
  VALOR_TOTAL numeric(18,2) default 0,
  BASE_CALCULO numeric(18,2) default 0,
  ALIQUOTA numeric(9,4) default 0,
  VALOR_BRUTO_CONTRIB numeric(18,2) default 0,
  VALOR_AJ_ACRESCIMO numeric(18,2) default 0,
  VALOR_AJ_REDUCAO numeric(18,2) default 0,
  VALOR_DIFERIDO numeric(18,2) default 0,
  VALOR_DIFERIDO_ANTERIOR numeric(18,2) default 0,
  VALOR_LIQ_CONTRIB computed by (coalesce(VALOR_BRUTO_CONTRIB, 0) + coalesce(VALOR_AJ_ACRESCIMO, 0) -
    coalesce(VALOR_AJ_REDUCAO, 0) - coalesce(VALOR_DIFERIDO, 0) + coalesce(VALOR_DIFERIDO_ANTERIOR, 0)),
  constraint PK_APURACAO_PIS_DET_DEBITOS primary key (ID, COD_CONTRIB_SOCIAL),
  constraint FK_APURACAO_PIS_DET_DEBITOS foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table APURACAO_PIS_SOC_COOP (
  ID integer not null,
  COD_CONTRIB_SOCIAL char(2) not null,
  TIPO_COOPERATIVA char(2) not null,
  BASE_CALCULO_ANTES_EXC numeric(18,2) default 0,
  VALOR_EXCLUSAO_GERAL numeric(18,2) default 0,
  VALOR_EXCLUSAO_ESP_COOP numeric(18,2) default 0,
  BASE_CALCULO computed by (coalesce(BASE_CALCULO_ANTES_EXC, 0) - coalesce(VALOR_EXCLUSAO_GERAL, 0) -
    coalesce(VALOR_EXCLUSAO_ESP_COOP, 0)),
  constraint PK_APURACAO_PIS_SOC_COOP primary key (ID, COD_CONTRIB_SOCIAL, TIPO_COOPERATIVA),
  constraint FK_APURACAO_PIS_SOC_COOP foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table AJUSTES_PIS_DEB (
  ID integer not null,
  COD_CONTRIB_SOCIAL char(2) not null,
  ITEM integer not null,
  TIPO_AJUSTE integer default 0,
  VALOR_AJUSTE numeric(18,2) default 0,
  COD_AJUSTE char(3),
  NUMERO_DOC varchar(20),
  DESCRICAO varchar(120),
  DATA_REFERENCIA date,
  constraint PK_AJUSTES_PIS_DEB primary key (ID, COD_CONTRIB_SOCIAL, ITEM),
  constraint FK_AJUSTES_PIS_DEB foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table APURACAO_PIS_ISENTAS (
  ID integer not null,
  CST char(2) not null,
  VALOR_RECEITA_BRUTA numeric(18,2) default 0,
  COD_CONTA varchar(30),
  DESCRICAO_COMPLEMENTAR varchar(120),
  constraint PK_APURACAO_PIS_ISENTAS primary key (ID, CST),
  constraint FK_APURACAO_PIS_ISENTAS foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

create table APURACAO_PIS_DET_ISENTAS (
  ID integer not null,
  CST char(2) not null,
  NATUREZA_RECEITA char(3) not null,
  VALOR_RECEITA_BRUTA numeric(18,2) default 0,
  COD_CONTA varchar(30),
  DESCRICAO_COMPLEMENTAR varchar(120),
  constraint PK_APURACAO_PIS_DET_ISENTAS primary key (ID, CST, NATUREZA_RECEITA),
  constraint FK_APURACAO_PIS_DET_ISENTAS foreign key (ID) references APURACAO_PIS_COFINS (ID) on delete cascade
);

/* Table 4.3.5 of the EFD-Contribuições: the social contribution codes. */
insert into TIPO_CONTRIBUICAO_SOCIAL values ('01', 'Contribuição não-cumulativa apurada a alíquota básica');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('02', 'Contribuição não-cumulativa apurada a alíquotas diferenciadas');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('03', 'Contribuição não-cumulativa apurada a alíquota por unidade de medida de produto');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('04', 'Contribuição não-cumulativa apurada a alíquota básica - Atividade Imobiliária');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('31', 'Contribuição apurada por substituição tributária');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('32', 'Contribuição apurada por substituição tributária - Vendas à Zona Franca de Manaus');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('51', 'Contribuição cumulativa apurada a alíquota básica');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('52', 'Contribuição cumulativa apurada a alíquotas diferenciadas');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('53', 'Contribuição cumulativa apurada a alíquota por unidade de medida de produto');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('54', 'Contribuição cumulativa apurada a alíquota básica - Atividade Imobiliária');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('70', 'Contribuição apurada da Atividade Imobiliária - RET');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('71', 'Contribuição apurada de SCP - Incidência Não Cumulativa');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('72', 'Contribuição apurada de SCP - Incidência Cumulativa');
insert into TIPO_CONTRIBUICAO_SOCIAL values ('99', 'Contribuição para o PIS/Pasep - Folha de Salários');

/* Table 4.3.6: the credit types, by the revenue they go with (1 taxed in the
   home market, 2 not taxed in the home market, 3 exports) and their
   origin. */
set term ^ ;
execute block as
declare variable G integer = 1;
declare variable PREFIXO varchar(80);
begin
  while (G <= 3) do
  begin
    PREFIXO = case G when 1 then ' - Vinculado à Receita Tributada no Mercado Interno'
                     when 2 then ' - Vinculado à Receita Não Tributada no Mercado Interno'
                     else ' - Vinculado à Receita de Exportação' end;
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '01', 'Alíquota Básica' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '02', 'Alíquotas Diferenciadas' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '03', 'Alíquota por Unidade de Produto' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '04', 'Estoque de Abertura' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '05', 'Aquisição Embalagens para revenda' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '06', 'Presumido da Agroindústria' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '07', 'Outros Créditos Presumidos' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '08', 'Importação' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '09', 'Atividade Imobiliária' || :PREFIXO);
    insert into TIPO_CREDITO_PIS_COFINS values (:G || '99', 'Outros' || :PREFIXO);
    G = G + 1;
  end
end^
set term ; ^

/* Table 4.3.8: the adjustment codes of contributions and credits. */
insert into TIPO_AJUSTE_PIS_COFINS values ('01', 'Ajuste Oriundo de Ação Judicial');
insert into TIPO_AJUSTE_PIS_COFINS values ('02', 'Ajuste Oriundo de Processo Administrativo');
insert into TIPO_AJUSTE_PIS_COFINS values ('03', 'Ajuste Oriundo da Legislação Tributária');
insert into TIPO_AJUSTE_PIS_COFINS values ('04', 'Ajuste Oriundo Especificamente do RTT');
insert into TIPO_AJUSTE_PIS_COFINS values ('05', 'Ajuste Oriundo de Outras Situações');
insert into TIPO_AJUSTE_PIS_COFINS values ('06', 'Estorno');
insert into TIPO_AJUSTE_PIS_COFINS values ('07', 'Ajuste da CPRB: Adoção do Regime de Caixa');
insert into TIPO_AJUSTE_PIS_COFINS values ('08', 'Ajuste da CPRB: Diferimento de Valores a Recolher no Período');
insert into TIPO_AJUSTE_PIS_COFINS values ('09', 'Ajuste da CPRB: Adição de Valores Diferidos em Período(s) Anterior(es)');
