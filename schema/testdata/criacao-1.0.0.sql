/* What the schema tool of version 1.0.0 ("quarv-schema criar", with
   QUARV_SENHA_INICIAL) wrote after its steps and definitions: the
   demonstration company in Brasília with its first client class, the first
   user ADMIN (the MD5 of the password's Windows-1252 bytes), and the
   counter's consumer client at the shop's address and its cash term, named
   as the counter's defaults. */
insert into PAISES (CODIGO, NOME) values (1058, 'BRASIL');

set term ^ ;
execute block as
  declare variable CIDADE integer;
  declare variable ENDERECO integer;
  declare variable PESSOA integer;
  declare variable PRAZO integer;
begin
  select first 1 CODIGO from CIDADES where IBGE = 5300108 order by CODIGO into :CIDADE;
  ENDERECO = gen_id(GEN_ENDERECOS_ID, 1);
  insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE)
    values (:ENDERECO, 0, 'RUA DE DEMONSTRAÇÃO', '1', 'CENTRO', '70.000-000', :CIDADE);
  insert into PARAMETROS (EMPRESA, NOMEEMPRESA, RAZAOSOCIAL, CNPJ, ENDERECO)
    values (1, 'EMPRESA DEMONSTRAÇÃO', 'EMPRESA DEMONSTRAÇÃO LTDA', '11.222.333/0001-81', :ENDERECO);
  insert into CLASSESCLI (CODIGO, DESCRICAO, TIPO_MULTA, MULTA_ATRASO, TIPO_JUROS, TAXAJUROS, CARENCIA)
    values (gen_id(GEN_CLASSESCLI_CLASSE, 1), 'PADRÃO', 0, 0, 0, 0, 0);

  PESSOA = gen_id(GEN_PESSOAS_CODIGO, 1);
  insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO, DATA_CADASTRO)
    values (:PESSOA, 'F', 'ADMINISTRADOR', 'ADMINISTRADOR', 0, current_date);
  insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR)
    values (:PESSOA, 'ADMIN', '@SENHA_MD5@', 'S', 1, 'N');

  PRAZO = gen_id(GEN_PRAZOS_CODIGO, 1);
  insert into PRAZOS (CODIGO, DESCRICAO, SITUACAO, TIPOVENDA, QTPARC) values (:PRAZO, 'À VISTA', 'A', 'V', 0);
  ENDERECO = gen_id(GEN_ENDERECOS_ID, 1);
  insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE)
    select :ENDERECO, 0, E.LOGRADOURO, E.NUMERO, E.BAIRRO, E.CEP, E.CIDADE
      from PARAMETROS P join ENDERECOS E on E.ID = P.ENDERECO where P.EMPRESA = 1;
  PESSOA = gen_id(GEN_PESSOAS_CODIGO, 1);
  insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, TIPO_IE, SITUACAO, ENDERECO, DATA_CADASTRO)
    values (:PESSOA, 'F', 'CONSUMIDOR FINAL', 'CONSUMIDOR FINAL', '9', 0, :ENDERECO, current_date);
  insert into CLIENTES (CODIGO, CLASSE) values (:PESSOA, (select min(CODIGO) from CLASSESCLI));
  update PARAMETROS set PDV_CLIENTE_PADRAO = :PESSOA, PDV_PRAZO_PADRAO = :PRAZO where EMPRESA = 1;
end^
set term ; ^
