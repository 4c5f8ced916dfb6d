/* The change log: one row per change of a register, stamped on the shop's
   clock (AGORA_LOJA) unless the caller gives the time, so that a change
   made in the shop's evening is logged on the shop's day wherever the
   server runs. Runs with execute procedure (returning ID_LOG) or as a
   select of one row. MARCA is the station's own random mark of a save it may
   have to look for on the server after a lost commit answer. */

set term ^ ;

create or alter procedure SP_GERALOG (
  TABELA varchar(63),
  TIPO char(1),
  CHAVE varchar(250),
  USUARIO integer,
  SUPERVISOR integer,
  TERMINAL varchar(60),
  DATAHORA timestamp,
  JUSTIFICATIVA varchar(2000),
  MARCA bigint = null)
returns (ID_LOG integer)
as
begin
  ID_LOG = gen_id(GEN_LOGTABELAS, 1);
  insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, SUPERVISOR, TERMINAL, JUSTIFICATIVA, MARCA)
  values (:ID_LOG, :TABELA, :CHAVE, :TIPO, coalesce(:DATAHORA, AGORA_LOJA()), :USUARIO,
          :SUPERVISOR, :TERMINAL, :JUSTIFICATIVA, :MARCA);
  suspend;
end^

/* The access log, on the same clock as the change log: a session opened in
   the shop's evening is logged on the shop's day wherever the server runs. */
create or alter trigger LOG_ACESSO_BI for LOG_ACESSO active before insert position 0 as
begin
  if (new.ID_ACESSO is null) then new.ID_ACESSO = gen_id(GEN_LOGACESSO_ID, 1);
  new.DATAHORA_ACESSO = AGORA_LOJA();
end^

set term ; ^
