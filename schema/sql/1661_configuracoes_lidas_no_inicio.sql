/* The settings that the programs of version 1.0.0 read at their start, before
   they compare the database's version with theirs, and write with their
   default where the database has none: written here, each with its default
   as its value (a row holding its default reads as the default of whichever
   program reads it), so that those programs, refusing a database of this
   version, leave it as it was. A setting the database holds is kept. */
set term ^ ;
execute block as
  declare variable NOME varchar(100);
  declare variable TIPO integer;
  declare variable VALOR varchar(240);
begin
  /* (The literals of the list come padded to the longest: trimmed.) */
  for select trim(NOME), TIPO, trim(VALOR) from (
        select 'email.conta_unica' NOME, 1 TIPO, '1' VALOR from RDB$DATABASE
        union all select 'email.nome', 4, '' from RDB$DATABASE
        union all select 'email.replyto', 4, '' from RDB$DATABASE
        union all select 'email.smtp.SSL', 1, '0' from RDB$DATABASE
        union all select 'email.smtp.TLS', 1, '0' from RDB$DATABASE
        union all select 'email.smtp.email', 4, '' from RDB$DATABASE
        union all select 'email.smtp.limite_upload', 4, '10000000' from RDB$DATABASE
        union all select 'email.smtp.port', 0, '25' from RDB$DATABASE
        union all select 'email.smtp.servername', 4, '' from RDB$DATABASE
        union all select 'email.smtp.username', 4, '' from RDB$DATABASE
        union all select 'email.timeout', 0, '5000' from RDB$DATABASE
        union all select 'email.usar_thread', 1, '0' from RDB$DATABASE
        union all select 'geral.versao_disponivel.confirmado', 1, '0' from RDB$DATABASE
        union all select 'relatorios.conta_email', 4, '2' from RDB$DATABASE
        union all select 'nfce.valor_maximo_cons_nao_identificado', 4, '10.000,00' from RDB$DATABASE
        union all select 'notasfiscais.validar_ie_habilitada', 1, '1' from RDB$DATABASE
        union all select 'parametros.pix.permitir_nao_confirmado', 4, '1' from RDB$DATABASE
        union all select 'pdv.atualizar_vendedor_orcamento', 4, '0' from RDB$DATABASE
        union all select 'pdv.atualizar_vendedor_pedido', 4, '0' from RDB$DATABASE)
      into :NOME, :TIPO, :VALOR do
    if (not exists(select 1 from CONFIGURACAO C where C.NOME = :NOME)) then
      insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, :TIPO, :VALOR, :VALOR);
end^
set term ; ^
