#pragma once
// The ABRASF 2.0x provider of the tests: the framework's ABRASF 2.0x base
// with its writer and reader, over SOAP 1.1. Each operation is the SOAP
// action AcaoTeste + its name, its message inside
// <ws:Operation><ws:nfseCabecMsg>header</ws:nfseCabecMsg><ws:nfseDadosMsg>message</ws:nfseDadosMsg></ws:Operation>,
// and its answer the element OperationResponse / outputXML (or the body
// itself). It is registered under the class name the provider table gives
// the pair (AEG, every version), which no module of the system implements.
#include <string_view>

#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"

namespace quarv::nfse::teste {

inline constexpr std::string_view AcaoTeste = "http://nfse.teste/";
inline constexpr std::string_view ClasseProvedorTeste = "TREZoNFSeProviderAEG202";

class TProvedorTesteABRASF : public TREZoNFSeProviderABRASFv2 {
public:
    explicit TProvedorTesteABRASF(TREZoNFSeX* componente);
    // How many were created (one per municipality selection).
    static int Criados;

    // The ABRASF 2.0x defaults without schema validation (the ABRASF schemas
    // are not part of the project's data).
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override;
    // A batch-situation query of its own (the ABRASF 2.0x base has none):
    // ConsultarSituacaoLoteRpsEnvio with the issuer and the protocol; the
    // answer's "Situacao".
    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override;
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override;
};

// Registers the test provider (and the city table) with the manager.
void RegistrarProvedorTeste();

}  // namespace quarv::nfse::teste
