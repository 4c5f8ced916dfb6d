#pragma once
// For the transport-document tests and benchmarks. Include only from
// *_test.cpp and bench/ files.
#include <string>

#include "framework/CadastroTeste.h"

namespace quarv::teste {

inline void ConfigurarChave(db::TIBDatabase& bd, const std::string& chave, const std::string& valor, int tipo = 4) {
    Executar(bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + chave + "', " +
                  std::to_string(tipo) + ", '" + valor + "') matching (NOME)"});
}

// The company (a carrier in São Paulo, CNPJ 11.222.333/0001-81), a sender
// (9401, CNPJ) and a recipient (9402, CPF) in São Paulo and Rio de Janeiro,
// and the CFOP 6353.
inline void PrepararCadastrosTransporte(db::TIBDatabase& bd) {
    Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 3550308), "
                  "LOGRADOURO = 'AVENIDA PAULISTA', NUMERO = '1000', BAIRRO = 'BELA VISTA', CEP = '01310-100' "
                  "where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)",
                  "update PARAMETROS set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'TRANSPORTES TESTE LTDA', "
                  "NOMEEMPRESA = 'TRANSPORTES TESTE', INSCEST = '110042490114' where EMPRESA = 1",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9401, "
                  "'RUA DAS FLORES', '100', 'CENTRO', '01001-000', (select first 1 CODIGO from CIDADES where "
                  "IBGE = 3550308)) matching (ID)",
                  "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9402, "
                  "'RUA DAS FLORES', '100', 'CENTRO', '20010-000', (select first 1 CODIGO from CIDADES where "
                  "IBGE = 3304557)) matching (ID)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, "
                  "ENDERECO) values (9401, 'J', 'REMETENTE INDUSTRIA SA', '33.000.167/0001-01', 'ISENTO', 9401) "
                  "matching (CODIGO)",
                  "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, CPF_CNPJ, ENDERECO) "
                  "values (9402, 'F', 'DESTINATARIO DA SILVA', '111.444.777-35', 9402) matching (CODIGO)",
                  "update or insert into CFOP (CFOP, NATUREZA_OPERACAO) values (6353, 'PRESTACAO DE SERVICO DE "
                  "TRANSPORTE') matching (CFOP)"});
}

}  // namespace quarv::teste
