/* The official fiscal document models (the state tax files' table of
   document models), each added unless the table already has its code: a
   user's own rows and descriptions stay as they are. */
insert into TIPO_DF (CODIGO, DESCRICAO) select '01', 'Nota Fiscal' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '01');
insert into TIPO_DF (CODIGO, DESCRICAO) select '1B', 'Nota Fiscal Avulsa' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '1B');
insert into TIPO_DF (CODIGO, DESCRICAO) select '02', 'Nota Fiscal de Venda a Consumidor' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '02');
insert into TIPO_DF (CODIGO, DESCRICAO) select '2D', 'Cupom Fiscal emitido por ECF' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '2D');
insert into TIPO_DF (CODIGO, DESCRICAO) select '2E', 'Bilhete de Passagem emitido por ECF' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '2E');
insert into TIPO_DF (CODIGO, DESCRICAO) select '04', 'Nota Fiscal de Produtor' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '04');
insert into TIPO_DF (CODIGO, DESCRICAO) select '06', 'Nota Fiscal/Conta de Energia Elétrica' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '06');
insert into TIPO_DF (CODIGO, DESCRICAO) select '07', 'Nota Fiscal de Serviço de Transporte' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '07');
insert into TIPO_DF (CODIGO, DESCRICAO) select '08', 'Conhecimento de Transporte Rodoviário de Cargas' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '08');
insert into TIPO_DF (CODIGO, DESCRICAO) select '8B', 'Conhecimento de Transporte de Cargas Avulso' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '8B');
insert into TIPO_DF (CODIGO, DESCRICAO) select '09', 'Conhecimento de Transporte Aquaviário de Cargas' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '09');
insert into TIPO_DF (CODIGO, DESCRICAO) select '10', 'Conhecimento Aéreo' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '10');
insert into TIPO_DF (CODIGO, DESCRICAO) select '11', 'Conhecimento de Transporte Ferroviário de Cargas' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '11');
insert into TIPO_DF (CODIGO, DESCRICAO) select '13', 'Bilhete de Passagem Rodoviário' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '13');
insert into TIPO_DF (CODIGO, DESCRICAO) select '14', 'Bilhete de Passagem Aquaviário' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '14');
insert into TIPO_DF (CODIGO, DESCRICAO) select '15', 'Bilhete de Passagem e Nota de Bagagem' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '15');
insert into TIPO_DF (CODIGO, DESCRICAO) select '16', 'Bilhete de Passagem Ferroviário' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '16');
insert into TIPO_DF (CODIGO, DESCRICAO) select '18', 'Resumo de Movimento Diário' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '18');
insert into TIPO_DF (CODIGO, DESCRICAO) select '21', 'Nota Fiscal de Serviço de Comunicação' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '21');
insert into TIPO_DF (CODIGO, DESCRICAO) select '22', 'Nota Fiscal de Serviço de Telecomunicação' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '22');
insert into TIPO_DF (CODIGO, DESCRICAO) select '26', 'Conhecimento de Transporte Multimodal de Cargas' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '26');
insert into TIPO_DF (CODIGO, DESCRICAO) select '27', 'Nota Fiscal de Transporte Ferroviário de Carga' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '27');
insert into TIPO_DF (CODIGO, DESCRICAO) select '28', 'Nota Fiscal/Conta de Fornecimento de Gás Canalizado' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '28');
insert into TIPO_DF (CODIGO, DESCRICAO) select '29', 'Nota Fiscal/Conta de Fornecimento de Água Canalizada' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '29');
insert into TIPO_DF (CODIGO, DESCRICAO) select '55', 'Nota Fiscal Eletrônica' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '55');
insert into TIPO_DF (CODIGO, DESCRICAO) select '57', 'Conhecimento de Transporte Eletrônico' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '57');
insert into TIPO_DF (CODIGO, DESCRICAO) select '59', 'Cupom Fiscal Eletrônico - CF-e-SAT' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '59');
insert into TIPO_DF (CODIGO, DESCRICAO) select '60', 'Cupom Fiscal Eletrônico - CF-e-ECF' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '60');
insert into TIPO_DF (CODIGO, DESCRICAO) select '62', 'Nota Fiscal Fatura Eletrônica de Serviços de Comunicação' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '62');
insert into TIPO_DF (CODIGO, DESCRICAO) select '63', 'Bilhete de Passagem Eletrônico' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '63');
insert into TIPO_DF (CODIGO, DESCRICAO) select '65', 'Nota Fiscal de Consumidor Eletrônica' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '65');
insert into TIPO_DF (CODIGO, DESCRICAO) select '66', 'Nota Fiscal de Energia Elétrica Eletrônica' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '66');
insert into TIPO_DF (CODIGO, DESCRICAO) select '67', 'Conhecimento de Transporte Eletrônico para Outros Serviços' from RDB$DATABASE
  where not exists (select 1 from TIPO_DF where CODIGO = '67');
