#pragma once
// TREZoNFSeXWebservicePadraoNacional: the REST transport of the national
// NFS-e service. The provider has chosen the method, the full address and,
// for the two POST operations, the JSON body; the transport sends it (a GET
// without a body: its message is the path, kept as the request file), saves
// the request and the answer as ".json" files and hands the answer back as
// it came: the program's texts are UTF-8 already, so neither a JSON answer
// nor a PDF is re-decoded.
#include "fiscal/nfse/REZoNFSeXWebservice.h"

namespace quarv::nfse {

class TREZoNFSeXWebservicePadraoNacional : public TREZoNFSeXWebserviceRest {
public:
    using TREZoNFSeXWebserviceRest::TREZoNFSeXWebserviceRest;

    std::string ConsultarNFSeRps(const std::string& cabecalho, const std::string& mensagem) override;
    std::string ConsultarNFSePorChave(const std::string& cabecalho, const std::string& mensagem) override;
    std::string GerarNFSe(const std::string& cabecalho, const std::string& mensagem) override;
    std::string EnviarEvento(const std::string& cabecalho, const std::string& mensagem) override;
    std::string ConsultarEvento(const std::string& cabecalho, const std::string& mensagem) override;
    std::string ConsultarDFe(const std::string& cabecalho, const std::string& mensagem) override;
    std::string ConsultarParam(const std::string& cabecalho, const std::string& mensagem) override;

private:
    std::string Chamar(const std::string& mensagem);
};

}  // namespace quarv::nfse
