#pragma once
// The two public CNPJ registry services faked on 127.0.0.1 (HTTPS with the
// test authority), answering as their public documentation shows: a known
// number with the company's data, any other with the provider's "not found"
// answer; either can be made to fail.
#include <memory>
#include <string>

#include "platform/net/testing/TestServer.h"

namespace net::teste {

struct TEmpresaFalsa {
    std::string CNPJ = "11222333000181";
    std::string RazaoSocial = "EMPRESA DE TESTE LTDA", Fantasia = "LOJA TESTE";
    std::string Logradouro = "DAS FLORES", Numero = "120", Complemento = "SALA 2", Bairro = "CENTRO";
    std::string CEP = "76801000", Cidade = "Porto Velho", UF = "RO";
    std::string DDD = "69", Telefone = "32221234";
    std::string Email = "contato@empresateste.com.br";
    std::string InscricaoEstadual = "00000000123455";
    std::string CNAE = "4751201";
    std::string Atualizado = "2024-03-15";
};

class TConsultaCNPJFalsa {
public:
    TConsultaCNPJFalsa();
    ~TConsultaCNPJFalsa();

    TEmpresaFalsa Empresa;
    // The first (cwsCNPJWS) or the second (cwsReceitaWS) answers HTTP 500.
    bool FalharCNPJWS = false, FalharReceitaWS = false;
    // Both answer in ISO-8859-1, declared in the Content-Type.
    bool Latin1 = false;
    // Both refuse with HTTP 429 (their per-minute limit), Retry-After 60.
    bool Limitar = false;
    // An empty field of the company goes as null (the services' "absent").

    std::string UrlCNPJWS() const;
    std::string UrlReceitaWS() const;
    int RequisicoesCNPJWS() const;
    int RequisicoesReceitaWS() const;

private:
    TRespostaTeste resposta(const std::string& corpo) const;
    std::unique_ptr<TServidorTeste> cnpjws_, receitaws_;
};

}  // namespace net::teste
