/*
 * Funnels the national service's operations into one send: each generated method drops its header
 * argument and passes the message on to Chamar, which stores it and sends it.
 */
#include "fiscal/nfse/providers/REZoNFSeXWebservicePadraoNacional.h"

namespace quarv::nfse {

std::string TREZoNFSeXWebservicePadraoNacional::Chamar(const std::string& mensagem) {
    // Stored before the call, so DadosMsg holds the message even when Executar throws.
    DadosMsg = mensagem;
    return Executar({}, mensagem, {}, {});
}

#define QUARV_CHAMADA_NACIONAL(nome)                                                                          \
    std::string TREZoNFSeXWebservicePadraoNacional::nome(const std::string&, const std::string& mensagem) { \
        return Chamar(mensagem);                                                                              \
    }
QUARV_CHAMADA_NACIONAL(ConsultarNFSeRps)
QUARV_CHAMADA_NACIONAL(ConsultarNFSePorChave)
QUARV_CHAMADA_NACIONAL(GerarNFSe)
QUARV_CHAMADA_NACIONAL(EnviarEvento)
QUARV_CHAMADA_NACIONAL(ConsultarEvento)
QUARV_CHAMADA_NACIONAL(ConsultarDFe)
QUARV_CHAMADA_NACIONAL(ConsultarParam)
#undef QUARV_CHAMADA_NACIONAL

}  // namespace quarv::nfse
