// ISSe201 (data version 2.01): each message escaped in "xml" of a "ws:"
// operation bound to the city's SOAP action value, the action that value +
// "#" + the operation; the federal amounts, the ISS amount and the rate
// always written, the service item as digits.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Fits the ABRASF v2 base to a service whose operations have their own names and whose SOAP action
// depends on the configured city. Writer and provider adjust the base settings after calling the
// base Configuracao, an order they need for their values to last. MontarChamada turns the service
// asked into an operation and an answer element through a switch, then builds action, body and
// namespace from them. The reader adds nothing to its base.
class TNFSeW_ISSe201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSe201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = OcorrenciaAliquota = 1;
        FormatoItemListaServico = 1;
    }
};

class TNFSeR_ISSe201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSe201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        // Both names are views of string literals, which live for the whole program, so they stay
        // valid after the switch. Every case that goes on sets both.
        std::string_view o, resposta;
        switch (s) {
            // The asynchronous batch is answered with the synchronous element.
            case svRecepcionar: o = "EnviarLoteRps", resposta = "EnviarLoteRpsSincronoResposta"; break;
            case svRecepcionarSincrono: o = "EnviarLoteRpsSincrono", resposta = "EnviarLoteRpsSincronoResposta"; break;
            case svGerarNFSe: o = "GerarNfse", resposta = "GerarNfseResposta"; break;
            case svConsultarLote: o = "ConsultarLoteRps", resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfseFaixa", resposta = "ConsultarNfseFaixaResposta"; break;
            case svConsultarNFSeRps: o = "ConsultarNfseRps", resposta = "ConsultarNfseRpsResposta"; break;
            case svConsultarNFSeServicoPrestado:
                o = "ConsultarNfseServicoPrestado", resposta = "ConsultarNfseServicoPrestadoResposta";
                break;
            case svConsultarNFSeServicoTomado:
                o = "ConsultarNfseServicoTomado", resposta = "ConsultarNfseServicoTomadoResposta";
                break;
            case svCancelarNFSe: o = "CancelarNfse", resposta = "CancelarNfseResposta"; break;
            case svSubstituirNFSe: o = "SubstituirNfse", resposta = "SubstituirNfseResposta"; break;
            // A service without a case ends here with false, before anything is put into c.
            default: return false;
        }
        // The city's value is used twice and must be the same in both places: as the start of the
        // action and as the namespace bound to "ws". For GerarNfse the action is that value
        // followed by "#GerarNfse", and the body element is "ws:GerarNfse".
        const std::string acao = SoapActionCidade();
        c.Acao = acao + "#" + std::string(o);
        c.Corpo = CorpoPadraoB("ws:" + std::string(o), "xml", msg, cgEscapado);
        // Two names are given for the answer: the "return" element of the SOAP reply and the
        // ABRASF element of the operation chosen above.
        c.Respostas = {"return", std::string(resposta)};
        c.NameSpaces = {DeclaracaoNS("ws", acao)};
        return true;
    }
};

class TREZoNFSeProviderISSe201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigGeral.SeparadorLinhas = "\\s\\n";
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSe201, TNFSeR_ISSe201, TREZoNFSeXWebserviceISSe201)
};

namespace membros {
void RegistrarISSe() { RegistrarClasseProvedor<TREZoNFSeProviderISSe201>("TREZoNFSeProviderISSe201"); }
}  // namespace membros

}  // namespace quarv::nfse
