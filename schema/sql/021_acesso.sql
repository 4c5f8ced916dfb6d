/* Room for the salted, slow password hashes beside the older digests. */
alter table FUNCIONARIOS alter SENHA type varchar(160);

/* Once a database has had employees, the login without employees (meant for
   a new database) never opens again: the first employee sets this key. */
set term ^ ;
create trigger FUNCIONARIOS_AI_USUARIOS for FUNCIONARIOS active after insert position 0 as
begin
  update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO)
  values ('acesso.usuarios_cadastrados', 1, '1', '0') matching (NOME);
end^

execute block as
begin
  if (exists(select 1 from FUNCIONARIOS)) then
    update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO)
    values ('acesso.usuarios_cadastrados', 1, '1', '0') matching (NOME);
end^
set term ; ^
