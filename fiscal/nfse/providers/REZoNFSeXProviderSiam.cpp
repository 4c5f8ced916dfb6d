// Siam200: three operations only (synchronous batch, batch query,
// cancellation), each the escaped message in "tem:param" of a "tem:"
// operation; the messages in Siam's own namespace.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_Siam200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Siam200"; }
};

class TNFSeR_Siam200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSiam200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o;
        switch (s) {
            case svRecepcionarSincrono: o = "EnviarLoteRpsSincrono"; break;
            case svConsultarLote: o = "ConsultarLoteRps"; break;
            case svCancelarNFSe: o = "CancelarNfse"; break;
            default: return false;
        }
        const std::string ns = NameSpaceCidade();
        const std::string envio = std::string(o) + "Envio";
        c.Acao = JuntarUrl(ns, "/INfse/" + envio);
        c.Corpo = CorpoPadraoB("tem:" + envio, "tem:param", msg, cgEscapado);
        c.Respostas = {"return", "outputXML", std::string(o) + "Resposta"};
        c.NameSpaces = {DeclaracaoNS("tem", JuntarUrl(ns, "/"))};
        return true;
    }
};

class TREZoNFSeProviderSiam200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteSincrono;
        g.UseCertificateHTTP = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarRps = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        // Siam's message namespace under the base the city table gives.
        const TConfigWebServices& w = FConfigWebServices;
        const std::string base = g.Ambiente == 1 ? w.Homologacao.XMLNameSpace : w.Producao.XMLNameSpace;
        if (!rtl::Trim(base).empty()) SetXmlNameSpace(JuntarUrl(base, "/siam/nfse.xsd"));
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Siam200, TNFSeR_Siam200, TREZoNFSeXWebserviceSiam200)
};

namespace membros {
void RegistrarSiam() { RegistrarClasseProvedor<TREZoNFSeProviderSiam200>("TREZoNFSeProviderSiam200"); }
}  // namespace membros

}  // namespace quarv::nfse
