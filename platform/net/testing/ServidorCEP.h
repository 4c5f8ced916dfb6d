#pragma once
// A fake postal-code service on 127.0.0.1 speaking as provider 10 does:
// GET /ws/<8 digits>/json/ answers the JSON of a CEP that was added, or
// {"erro": true}; a path of another shape gets 400.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/testing/TestServer.h"

namespace net::teste {

struct TCEPTeste {
    std::string Logradouro, Complemento, Bairro, Localidade, UF, IBGE;
};

class TServidorCEPTeste {
public:
    explicit TServidorCEPTeste(bool https = true);
    // The CEP by its 8 digits.
    void Adicionar(const std::string& digitos, TCEPTeste cep);
    // A CEP's answer in ISO-8859-1, declared in its Content-Type.
    void SetLatin1(bool latin1);
    // Every answer gets this status (0: normal answers).
    void SetStatusFalha(int status);
    std::string Url() const;   // base address, without a trailing "/"
    TServidorTeste& Servidor() { return servidor_; }

private:
    TServidorTeste servidor_;
    mutable std::mutex trava_;
    std::map<std::string, TCEPTeste> ceps_;
    int falha_ = 0;
    bool latin1_ = false;
};

}  // namespace net::teste
