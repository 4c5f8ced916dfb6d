#pragma once
// For the transport-document tests and benchmarks. Include only from
// *_test.cpp and bench/ files.
#include <cmath>
#include <string>

#include "fiscal/dfe/pcnGerador.h"
#include "framework/CadastroTeste.h"
#include "platform/rtl/DateTime.h"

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

// A transport document of the company in São Paulo keeps its emission on
// the state's clock, as its document and key carry it: the stored emission
// (the column as Firebird writes it, "yyyy-mm-dd hh:nn:ss.ffff") is now on
// that clock, the XML's dhEmi is it with -03:00, and the key's AAMM is its
// month. What disagrees, or "" (a station or database server in another zone
// stored its own clock: the next day, or month, at midnight).
inline std::string EmissaoForaDoRelogioDoEstado(std::string Armazenada, const std::string& XML,
                                                 const std::string& Chave) {
    if (Armazenada.size() < 19) return "emissão armazenada ilegível: " + Armazenada;
    Armazenada = Armazenada.substr(0, 19);
    Armazenada[10] = 'T';
    const auto campo = [&](size_t de, size_t n) { return std::stoi(Armazenada.substr(de, n)); };
    const rtl::TDateTime emissao =
        rtl::EncodeDateTime(campo(0, 4), campo(5, 2), campo(8, 2), campo(11, 2), campo(14, 2), campo(17, 2), 0);
    if (std::fabs(emissao - AgoraNoFuso("SP", TTimeZoneConf())) * 24 * 60 > 10)
        return "emissão " + Armazenada + " fora do relógio de São Paulo";
    const size_t i = XML.find("<dhEmi>");
    if (i == std::string::npos || XML.compare(i + 7, 25, Armazenada + "-03:00") != 0)
        return "dhEmi " + (i == std::string::npos ? std::string("ausente") : XML.substr(i + 7, 25)) +
               " em vez de " + Armazenada + "-03:00";
    if (Chave.size() != 44 || Chave.compare(2, 4, Armazenada.substr(2, 2) + Armazenada.substr(5, 2)) != 0)
        return "chave " + Chave + " de outro mês que " + Armazenada;
    return {};
}

}  // namespace quarv::teste
