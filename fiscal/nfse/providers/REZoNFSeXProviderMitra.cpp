// Mitra200: the ABRASF 2.0x messages in Mitra's own namespace, the request
// pair under the "ns2" prefix bound to it, no SOAP action, a three-level
// answer path, no client certificate on the connection.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

namespace {
// Mitra's message namespace under the base of the city table.
std::string NameSpaceMitra(const TConfigWebServices& w, bool homologacao) {
    return JuntarUrl(XmlNameSpaceCidade(w, homologacao), "/cruzeiro/nfse/xsd/rps_importacao_manual.xsd");
}
}  // namespace

class TNFSeW_Mitra200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Mitra200"; }
};

class TNFSeR_Mitra200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceMitra200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        c.Corpo = CorpoPadraoA("ns2:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"return", "outputXML", s == svConsultarNFSePorFaixa ? std::string("ConsultarNfsePorFaixaResposta")
                                                                           : std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("ns2", NameSpaceMitra(FREZoNFSe->Provider()->ConfigWebServices(), Homologacao()))};
        return true;
    }
};

class TREZoNFSeProviderMitra200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        SetXmlNameSpace(NameSpaceMitra(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas("rps_importacao_manual.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Mitra200, TNFSeR_Mitra200, TREZoNFSeXWebserviceMitra200)
};

namespace membros {
void RegistrarMitra() { RegistrarClasseProvedor<TREZoNFSeProviderMitra200>("TREZoNFSeProviderMitra200"); }
}  // namespace membros

}  // namespace quarv::nfse
