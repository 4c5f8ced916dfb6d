/* The PIS/COFINS assessment kept per rate: a credit type and a social
   contribution code assessed at several rates (the differentiated rates of
   pharmacies, cosmetics, beverages and fuel) are one row per rate, as the
   file's M100/M500 and M210/M610 are. The credit rows are keyed by their type
   and rate, the contribution rows by their code and rate, and the rows below
   them (the credit's base detail and adjustments, the contribution's
   cooperative exclusions and adjustments) name the rate of the row they
   belong to: a stored assessment's rows below take their row's rate. */
update APURACAO_PIS_COFINS_CREDITOS set ALIQUOTA = 0 where ALIQUOTA is null;
alter table APURACAO_PIS_COFINS_CREDITOS alter ALIQUOTA set not null;
alter table APURACAO_PIS_COFINS_CREDITOS drop constraint PK_APURACAO_PIS_COFINS_CREDITOS;
alter table APURACAO_PIS_COFINS_CREDITOS add constraint PK_APURACAO_PIS_COFINS_CREDITOS
  primary key (ID, TIPO_CREDITO, ALIQUOTA);

update APURACAO_PIS_DET_DEBITOS set ALIQUOTA = 0 where ALIQUOTA is null;
alter table APURACAO_PIS_DET_DEBITOS alter ALIQUOTA set not null;
alter table APURACAO_PIS_DET_DEBITOS drop constraint PK_APURACAO_PIS_DET_DEBITOS;
alter table APURACAO_PIS_DET_DEBITOS add constraint PK_APURACAO_PIS_DET_DEBITOS
  primary key (ID, COD_CONTRIB_SOCIAL, ALIQUOTA);

alter table APURACAO_PIS_DET_CREDITOS add ALIQUOTA numeric(9,4) default 0 not null;
alter table AJUSTES_PIS_CRED add ALIQUOTA numeric(9,4) default 0 not null;
alter table APURACAO_PIS_SOC_COOP add ALIQUOTA numeric(9,4) default 0 not null;
alter table AJUSTES_PIS_DEB add ALIQUOTA numeric(9,4) default 0 not null;

update APURACAO_PIS_DET_CREDITOS D set ALIQUOTA = coalesce((select first 1 C.ALIQUOTA from
  APURACAO_PIS_COFINS_CREDITOS C where C.ID = D.ID and C.TIPO_CREDITO = D.TIPO_CREDITO), 0);
update AJUSTES_PIS_CRED A set ALIQUOTA = coalesce((select first 1 C.ALIQUOTA from APURACAO_PIS_COFINS_CREDITOS C
  where C.ID = A.ID and C.TIPO_CREDITO = A.TIPO_CREDITO), 0);
update APURACAO_PIS_SOC_COOP S set ALIQUOTA = coalesce((select first 1 D.ALIQUOTA from APURACAO_PIS_DET_DEBITOS D
  where D.ID = S.ID and D.COD_CONTRIB_SOCIAL = S.COD_CONTRIB_SOCIAL), 0);
update AJUSTES_PIS_DEB A set ALIQUOTA = coalesce((select first 1 D.ALIQUOTA from APURACAO_PIS_DET_DEBITOS D
  where D.ID = A.ID and D.COD_CONTRIB_SOCIAL = A.COD_CONTRIB_SOCIAL), 0);

alter table APURACAO_PIS_DET_CREDITOS drop constraint PK_APURACAO_PIS_DET_CREDITOS;
alter table APURACAO_PIS_DET_CREDITOS add constraint PK_APURACAO_PIS_DET_CREDITOS
  primary key (ID, TIPO_CREDITO, ALIQUOTA, NATUREZA_CREDITO, CST);
alter table APURACAO_PIS_SOC_COOP drop constraint PK_APURACAO_PIS_SOC_COOP;
alter table APURACAO_PIS_SOC_COOP add constraint PK_APURACAO_PIS_SOC_COOP
  primary key (ID, COD_CONTRIB_SOCIAL, ALIQUOTA, TIPO_COOPERATIVA);
