/* The fiscal reference tables the table maintenance loads: the NCM x CEST
   relation, the IPI adjustment codes and the validity, product lists and
   rates of the PIS/COFINS revenue natures. The IPI adjustment codes are also
   read by the IPI assessment, whose own step may make the table first. */

create table NCM_CEST (
  NCM char(8) not null,
  CEST char(7) not null,
  constraint PK_NCM_CEST primary key (NCM, CEST)
);
create index IX_NCM_CEST_CEST on NCM_CEST (CEST);

set term ^ ;
execute block as
begin
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'TIPO_AJUSTE_IPI')) then
    execute statement 'create table TIPO_AJUSTE_IPI (CODIGO char(3) not null, DESCRICAO varchar(350), ' ||
      'DATA_INICIAL date, DATA_FINAL date, constraint PK_TIPO_AJUSTE_IPI primary key (CODIGO))';
end^
set term ; ^

alter table TIPO_NATUREZA_RECEITA_PIS_COF
  add DATA_INICIAL date,
  add DATA_FINAL date,
  add LISTA_NCM varchar(8000),
  add LISTA_NCM_EX varchar(8000),
  add LISTA_EX_IPI varchar(8000),
  add PIS numeric(15,4),
  add COFINS numeric(15,4);
