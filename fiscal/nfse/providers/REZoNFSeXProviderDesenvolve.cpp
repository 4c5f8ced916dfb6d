// Desenvolve203 (data version 2.03): six operations, each the escaped
// message in "xml" of a lower-case "tns:" operation, no SOAP action and no
// header; no client certificate on the connection.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the ABRASF 2 family to a service that takes one text parameter per operation. The
// provider enables and signs the operations, the writer fixes the rate format and two required
// fields, and MontarChamada picks the operation name and wraps the message. Its switch and the
// provider's list of disabled services describe the same set from two sides and have to be changed
// together.
class TNFSeW_Desenvolve203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Desenvolve203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        // 1 has the rate and the CNAE code written in each RPS.
        OcorrenciaAliquota = OcorrenciaCodigoCnae = 1;
    }
};

class TNFSeR_Desenvolve203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceDesenvolve203 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

protected:
    // The header parameter is left unnamed because it is not sent, and c.Acao is not assigned,
    // which leaves the SOAP action as the caller made it.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o;
        switch (s) {
            case svRecepcionar: o = "enviarLoteRpsEnvio"; break;
            case svRecepcionarSincrono: o = "enviarLoteRpsSincronoEnvio"; break;
            case svGerarNFSe: o = "gerarNfseEnvio"; break;
            case svConsultarLote: o = "consultarLoteRpsEnvio"; break;
            case svConsultarNFSeRps: o = "consultarNfseRpsEnvio"; break;
            case svCancelarNFSe: o = "cancelarNfseEnvio"; break;
            // Range, provided, taken and substitution requests end here; the provider's
            // Configuracao switches those same services off.
            default: return false;
        }
        // For svGerarNFSe this gives "tns:gerarNfseEnvio" with the message, escaped as text, in
        // its "xml" child.
        c.Corpo = CorpoPadraoB("tns:" + std::string(o), "xml", msg, cgEscapado);
        // The operation names are local to the switch, but the answer element still comes from the
        // shared ABRASF table.
        c.Respostas = {"return", std::string(NomesABRASF(s).Resposta)};
        c.NameSpaces = {DeclaracaoNS("tns", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderDesenvolve203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        TConfigAssinar& a = FConfigAssinar;
        // The signing flags cover the batch and its RPS, the single generation, two queries and
        // the cancellation; others stay as the base set them.
        a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Desenvolve203, TNFSeR_Desenvolve203, TREZoNFSeXWebserviceDesenvolve203)
};

namespace membros {
void RegistrarDesenvolve() {
    RegistrarClasseProvedor<TREZoNFSeProviderDesenvolve203>("TREZoNFSeProviderDesenvolve203");
}
}  // namespace membros

}  // namespace quarv::nfse
