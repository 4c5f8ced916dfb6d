/* A shop's data in a database of version 1.0.0, written through that
   version's own triggers (its balances and stock rules): two clients and a
   supplier; a term sale's five instalments settled on time, within the
   grace, late with fine and interest, twice in part and with a discount;
   three titles renegotiated into four, one of them paid with interest; a
   sale cancelled after a part of it was received; a term sale returned and
   its refund paid in part; a second client's title paid in part and one
   with its interest waived; the supplier's payables paid with discounts and
   interest, one in part; the counter's cashier; a purchase on term whose payables are written net
   of the taxes withheld, one paid; two products bought and sold; and the
   company's settings, among them its secrets as that version sealed them
   ("@CSC@", "@SMTP@" and "@PIX@" are given by the caller). Every date counts
   from the server's day. */

insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL');
insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1);
insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12);

/* The counter's cashier, a seller who logs in as "1" with the password
   "caixa-1" (its MD5, as the programs keep it). */
insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, SITUACAO, DATA_CADASTRO)
  values (5, 'F', 'ANA CAIXA', 'ANA', 0, current_date - 90);
insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER, VENDEDOR)
  values (5, '1', '32dc64a7929dbd0ec4d3712eae290481', 'S', 1, 'S');

insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, DATA_CADASTRO)
  values (10, 'F', 'MARIA DA SILVA', 'MARIA', '529.982.247-25', 0, current_date - 90);
insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, DATA_CADASTRO)
  values (11, 'F', 'JOÃO PEREIRA', 'JOÃO', '111.444.777-35', 0, current_date - 90);
insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, APELIDO_FANTASIA, CPF_CNPJ, SITUACAO, DATA_CADASTRO)
  values (20, 'J', 'ATACADO BOM PREÇO LTDA', 'BOM PREÇO', '11.444.777/0001-61', 0, current_date - 90);
insert into CLIENTES (CODIGO, CLASSE) values (10, (select min(CODIGO) from CLASSESCLI));
insert into CLIENTES (CODIGO, CLASSE) values (11, (select min(CODIGO) from CLASSESCLI));
insert into FORNECEDORES (CODIGO) values (20);

insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, TIPO, PCOMPRA, PVISTA, SERIACAO)
  values ('P001', 'ARROZ TIPO 1 5KG', 1, 'UN', 1, 20, 0, 18.5, 27.9, 1);
insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, TIPO, PCOMPRA, PVISTA, SERIACAO)
  values ('P002', 'FEIJÃO CARIOCA 1KG', 1, 'UN', 1, 20, 0, 6.2, 9.5, 1);

/* The products bought (one in boxes of twelve) and sold. */
insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (1, 'CP', 20, current_date - 50);
insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL)
  values (1, 1, 'P001', 40, 'UN', 1, 740);
insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL)
  values (1, 2, 'P002', 5, 'CX', 12, 372);

/* A term sale of five instalments, settled: on time, within the grace, late
   with fine and interest, in two parts, with a discount. */
insert into VENDAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (1, current_date - 60, 10, 1, 'V', 500);
insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (1, 1, 'P001', 12, 'UN', 1);
insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (1, 2, 'P002', 17, 'UN', 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V1/1', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5, 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V1/2', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5, 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V1/3', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5, 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V1/4', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5, 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V1/5', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5, 1);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/1', 1, current_date - 30, 0, 0, 0, 100, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/2', 1, current_date - 26, 0, 0, 0, 100, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/3', 1, current_date - 20, 2, 0.80, 0, 102.80, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/4', 1, current_date - 20, 2, 0.40, 0, 42.40, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/4', 2, current_date - 10, 0, 0.30, 0, 60.30, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V1/5', 1, current_date - 30, 0, 0, 10, 90, 1, 99999);

/* Three titles renegotiated into four; the first new one paid with interest. */
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA)
  values ('R1', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA)
  values ('R2', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA)
  values ('R3', current_date - 60, current_date - 60, 10, current_date - 30, 100, 2, 1, 5);
insert into RENEGOCIACAO_RECEBER (NUMERO, DATA, PESSOA, QTD_PARCELAS, VALOR_TOTAL)
  values (1, current_date - 1, 10, 4, 305.70);
insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, VALOR_RENEGOCIADO, VALOR_QUITADO)
  values (1, 'R1', 2, 0.90, 102.90, 100);
insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, VALOR_RENEGOCIADO, VALOR_QUITADO)
  values (1, 'R2', 2, 0.90, 102.90, 100);
insert into RENEGOCIACAO_RECEBER_TITULO (NUMERO, NUMDOC_RECEBER, VALOR_MULTA, VALOR_JUROS, VALOR_RENEGOCIADO, VALOR_QUITADO)
  values (1, 'R3', 2, 0.90, 99.90, 100);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA)
  values ('RN00001/01', current_date - 1, current_date - 1, 10, current_date + 29, 76.43, 1, 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA)
  values ('RN00001/02', current_date - 1, current_date - 1, 10, current_date + 59, 76.43, 1, 2);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA)
  values ('RN00001/03', current_date - 1, current_date - 1, 10, current_date + 89, 76.42, 1, 3);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, RENEGOCIACAO_NUMERO, RENEGOCIACAO_PARCELA)
  values ('RN00001/04', current_date - 1, current_date - 1, 10, current_date + 119, 76.42, 1, 4);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('RN00001/01', 1, current_date, 0, 0.25, 0, 76.68, 1, 99999);

/* A sale cancelled after a part of it was received. */
insert into VENDAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (2, current_date - 60, 10, 1, 'V', 80);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V2/1', current_date - 60, current_date - 60, 10, current_date - 30, 80, 2, 1, 5, 2);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V2/1', 1, current_date - 20, 1, 0, 0, 31, 1, 99999);
delete from RECEBER where NUMFATURA = 2;
delete from VENDAS where NUMERO = 2;

/* A term sale returned, its refund a payable to the client, paid in part. */
insert into VENDAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (3, current_date - 20, 10, 1, 'V', 60);
insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (3, 1, 'P002', 6, 'UN', 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V3/1', current_date - 20, current_date - 20, 10, current_date + 10, 60, 2, 1, 5, 3);
insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (3, 'DV', 10, current_date - 5);
insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL)
  values (3, 1, 'P002', 6, 'UN', 1, 60);
insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, DATAVENCTO) values (3, 1, 1, 60, current_date + 25);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA)
  values (30, current_date - 5, current_date - 5, 10, current_date + 25, 60, 3, 1);
insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, FORMA_PAGAMENTO, CONTA)
  values (30, 1, current_date - 5, 0, 0, 25, 1, 99999);

/* The second client: a title paid in part with interest, one whose
   interest was waived. */
insert into VENDAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, TIPO, SUBTOTAL) values (4, current_date - 45, 11, 1, 'V', 250);
insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (4, 1, 'P001', 5, 'UN', 1);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V4/1', current_date - 45, current_date - 45, 11, current_date - 15, 150, 2, 1, 5, 4);
insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, CARENCIA, NUMFATURA)
  values ('V4/2', current_date - 45, current_date - 45, 11, current_date - 15, 100, 2, 1, 5, 4);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V4/1', 1, current_date - 3, 3, 1.20, 0, 54.20, 1, 99999);
insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, FORMA_PAGAMENTO, CONTA)
  values ('V4/2', 1, current_date - 2, 0, 0, 0, 100, 1, 99999);

/* The supplier's payables: paid with a discount, with interest, in part,
   and one open. */
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR)
  values (1, current_date - 40, current_date - 40, 20, current_date - 10, 500);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR)
  values (2, current_date - 40, current_date - 40, 20, current_date - 10, 463.83);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR)
  values (3, current_date - 40, current_date - 40, 20, current_date - 10, 400);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR)
  values (4, current_date - 40, current_date - 40, 20, current_date + 20, 300);
insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, FORMA_PAGAMENTO, CONTA)
  values (1, 1, current_date - 5, 0, 10, 490, 1, 99999);
insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, FORMA_PAGAMENTO, CONTA)
  values (2, 1, current_date - 5, 3.21, 0, 467.04, 1, 99999);
insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, FORMA_PAGAMENTO, CONTA)
  values (3, 1, current_date - 5, 0, 0, 150, 1, 99999);

/* A purchase on term whose payables are written net of the taxes withheld;
   the first paid. */
insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (4, 'CP', 20, current_date - 30);
insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL)
  values (4, 1, 'P001', 30, 'UN', 1, 600);
insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, VALOR_RETENCAO, DATAVENCTO)
  values (4, 1, 1, 300, 15, current_date - 10);
insert into PCCOMPRA (NUMPEDIDO, PARCELA, TIPO, VALOR, VALOR_RETENCAO, DATAVENCTO)
  values (4, 2, 1, 300, 15, current_date + 20);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA)
  values (41, current_date - 30, current_date - 30, 20, current_date - 10, 285, 4, 1);
insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, FORNECEDOR, DATAVENCTO, VALOR, COMPRA, PARCELA)
  values (42, current_date - 30, current_date - 30, 20, current_date + 20, 285, 4, 2);
insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, DESCONTO, VALORPAGO, FORMA_PAGAMENTO, CONTA)
  values (41, 1, current_date - 10, 0, 0, 285, 1, 99999);

/* The company's settings, its secrets sealed. */
update PARAMETROS set INSCEST = '0735987600184' where EMPRESA = 1;
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('vendas.desconto_maximo', 3, '10') matching (NOME);
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfce.id_token', 4, '000001') matching (NOME);
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfce.token', 4, '@CSC@') matching (NOME);
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('email.smtp.password', 4, '@SMTP@') matching (NOME);
update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('contas.integracao_pix.99999.client_secret', 4, '@PIX@') matching (NOME);

/* The registers' generators past the codes written here, as the windows
   that registered them left them. */
set term ^ ;
execute block as
  declare variable N bigint;
begin
  N = gen_id(GEN_PESSOAS_CODIGO, 20 - gen_id(GEN_PESSOAS_CODIGO, 0));
  N = gen_id(GEN_VENDAS_NUMERO, 4 - gen_id(GEN_VENDAS_NUMERO, 0));
  N = gen_id(GEN_COMPRA_NUMPEDIDO, 4 - gen_id(GEN_COMPRA_NUMPEDIDO, 0));
  N = gen_id(GEN_PAGAR_ID, 30 - gen_id(GEN_PAGAR_ID, 0));
end^
set term ; ^
