/* What the actions on an issued note need besides the issuing tables: the
   orders of a sales lot (read by the removal of a counter sale's link when
   its NFC-e is cancelled; made only when the lot register has not made it),
   and the mark that the notes of this database never need the one-time
   conversion of the older note layout: every note here was written by this
   program in the current layout. */

execute procedure SP_CRIAR_TABELA_AUSENTE 'LOTE_VENDA',
  'create table LOTE_VENDA (LOTE integer not null, VENDA integer not null, constraint PK_LOTE_VENDA primary key (LOTE, VENDA))';

insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO)
  select 'notasfiscais.dados.versao_atualizada', 4, '2.5.0.0', '' from RDB$DATABASE
  where not exists (select 1 from CONFIGURACAO where NOME = 'notasfiscais.dados.versao_atualizada');
