/* A person's version is shown with the address version it was written after.
   The server's clock counts milliseconds, and two saves of one person can fall
   in the same one: then an address version could carry the time of a person
   version written before it (and be taken as that version's address), and two
   address versions could share a time (and both be taken). So a version's time
   never goes back: a person version is no earlier than the address version it
   sees, and a new address version is a millisecond past every version of that
   address and every person version that names it. */
create index IX_HISTORICO_PESSOA_ENDERECO on HISTORICO_PESSOA (ENDERECO);

set term ^ ;
create or alter trigger PESSOAS_HISTORICO for PESSOAS after insert or update as
declare DATA_HORA timestamp;
declare ULTIMA timestamp;
begin
  if (updating and old.SITUACAO is not distinct from new.SITUACAO and old.TIPO_PESSOA is not distinct from new.TIPO_PESSOA
      and old.NOME_RAZAOSOCIAL is not distinct from new.NOME_RAZAOSOCIAL
      and old.APELIDO_FANTASIA is not distinct from new.APELIDO_FANTASIA and old.CPF_CNPJ is not distinct from new.CPF_CNPJ
      and old.RG_IE is not distinct from new.RG_IE and old.TIPO_IE is not distinct from new.TIPO_IE
      and old.DOC_ESTRANGEIRO is not distinct from new.DOC_ESTRANGEIRO
      and old.IE_PRODUTOR is not distinct from new.IE_PRODUTOR and old.ENDERECO is not distinct from new.ENDERECO
      and old.TELEFONE is not distinct from new.TELEFONE and old.FAX is not distinct from new.FAX
      and old.EMAIL is not distinct from new.EMAIL and old.CELULAR is not distinct from new.CELULAR
      and old.CONTATO is not distinct from new.CONTATO and old.IM is not distinct from new.IM
      and old.ESTADO_CIVIL is not distinct from new.ESTADO_CIVIL
      and old.DATA_NASCIMENTO is not distinct from new.DATA_NASCIMENTO) then exit;
  DATA_HORA = current_timestamp;
  ULTIMA = (select max(DATA_HORA) from HISTORICO_ENDERECOS where ENDERECO_ID = new.ENDERECO);
  if (ULTIMA > DATA_HORA) then DATA_HORA = ULTIMA;
  insert into HISTORICO_PESSOA (ID, PESSOA, DATA_HORA, SITUACAO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA,
    CPF_CNPJ, RG_IE, TIPO_IE, DOC_ESTRANGEIRO, IE_PRODUTOR, ENDERECO, TELEFONE, FAX, EMAIL, CELULAR, CONTATO, IM,
    ESTADO_CIVIL, DATA_NASCIMENTO)
  values (gen_id(GEN_HISTORICO_PESSOA_ID, 1), new.CODIGO, :DATA_HORA, new.SITUACAO, new.TIPO_PESSOA,
    new.NOME_RAZAOSOCIAL, new.APELIDO_FANTASIA, new.CPF_CNPJ, new.RG_IE, new.TIPO_IE, new.DOC_ESTRANGEIRO,
    new.IE_PRODUTOR, new.ENDERECO, new.TELEFONE, new.FAX, new.EMAIL, new.CELULAR, new.CONTATO, new.IM,
    new.ESTADO_CIVIL, new.DATA_NASCIMENTO);
end^

create or alter trigger ENDERECOS_HISTORICO for ENDERECOS after insert or update as
declare DATA_HORA timestamp;
declare ULTIMA timestamp;
begin
  if (updating and old.LOGRADOURO is not distinct from new.LOGRADOURO and old.NUMERO is not distinct from new.NUMERO
      and old.COMPLEMENTO is not distinct from new.COMPLEMENTO and old.BAIRRO is not distinct from new.BAIRRO
      and old.CEP is not distinct from new.CEP and old.CIDADE is not distinct from new.CIDADE) then exit;
  DATA_HORA = current_timestamp;
  ULTIMA = (select max(DATA_HORA) from HISTORICO_ENDERECOS where ENDERECO_ID = new.ID);
  if (ULTIMA >= DATA_HORA) then DATA_HORA = dateadd(1 millisecond to ULTIMA);
  ULTIMA = (select max(DATA_HORA) from HISTORICO_PESSOA where ENDERECO = new.ID);
  if (ULTIMA >= DATA_HORA) then DATA_HORA = dateadd(1 millisecond to ULTIMA);
  insert into HISTORICO_ENDERECOS (ID, ENDERECO_ID, DATA_HORA, LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE)
  values (gen_id(GEN_HISTORICO_ENDERECOS_ID, 1), new.ID, :DATA_HORA, new.LOGRADOURO, new.NUMERO,
    new.COMPLEMENTO, new.BAIRRO, new.CEP, new.CIDADE);
end^
set term ; ^
