// Sintese204: request elements named after the ABRASF messages, the SOAP
// action base of the city table, and the 2.04 batch with the issuer inside
// "Prestador".
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Keeps the ABRASF v2 writer and changes a few settings. They are set after the base Configuracao,
// so they win over its defaults: a rate with two decimals, the taker under "TomadorServico", and
// no country code for the taker, since an occurrence of -1 leaves the field out.
class TNFSeW_Sintese204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Sintese204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        TagTomador = "TomadorServico";
        OcorrenciaCodigoPaisTomador = -1;
    }
};

class TNFSeR_Sintese204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSintese204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // Declaracao stands twice because an XML document escaped inside the SOAP body shows its
        // own declaration once Entidades has turned it back into markup; the first pass can't see
        // that one.
        return TratarRetorno(r, {UTF8, Declaracao, Corpo, Entidades, Declaracao});
    }

    // The SOAP action base of the city table (a "/" added when missing);
    // without one, the service namespace of the table followed by "/".
    std::string BaseAcao() const {
        std::string b = SoapActionCidade();
        if (b.empty()) b = NameSpaceCidade();
        // The empty test must come before back(), which is undefined on an empty string. A base
        // "urn:x" becomes "urn:x/", one that ends in "/" stays as it is, and with neither value in
        // the table the base is just "/".
        if (b.empty() || b.back() != '/') b += '/';
        return b;
    }

protected:
    // Picks the action and the message name by service, then fills the call; a service outside the
    // switch returns false and leaves c untouched.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view acao, o;
        switch (s) {
            case svRecepcionar: acao = "RecepcionarLoteRps"; o = "EnviarLoteRpsEnvio"; break;
            case svRecepcionarSincrono: acao = "RecepcionarLoteRpsSincrono"; o = "EnviarLoteRpsSincronoEnvio"; break;
            case svGerarNFSe: acao = "GerarNfse"; o = "GerarNfseEnvio"; break;
            case svConsultarLote: acao = "ConsultarLoteRps"; o = "ConsultarLoteRpsEnvio"; break;
            case svConsultarNFSePorFaixa: acao = "ConsultarNfseFaixa"; o = "ConsultarNfseFaixaEnvio"; break;
            case svConsultarNFSeRps: acao = "ConsultarNfseRps"; o = "ConsultarNfseRpsEnvio"; break;
            case svConsultarNFSeServicoPrestado:
                acao = "ConsultarNfseServicoPrestado";
                o = "ConsultarNfseServicoPrestadoEnvio";
                break;
            case svConsultarNFSeServicoTomado:
                acao = "ConsultarNfseServicoTomado";
                o = "ConsultarNfseServicoTomadoEnvio";
                break;
            case svCancelarNFSe: acao = "CancelarNfse"; o = "CancelarNfseEnvio"; break;
            case svSubstituirNFSe: acao = "SubstituirNfse"; o = "SubstituirNfseEnvio"; break;
            default: return false;
        }
        // For svGerarNFSe and a base "urn:x/" the action is "urn:x/GerarNfse", while the body
        // element is "nfse:GerarNfseEnvio": the two names differ and both come from the switch.
        c.Acao = BaseAcao() + std::string(acao);
        c.Corpo = CorpoPadraoA("nfse:" + std::string(o), cab, msg);
        c.Respostas = {"outputXML", std::string(NomesABRASF(s).Resposta)};
        // Binds the "nfse" prefix that the body element above uses; changing one without the other
        // leaves the prefix undeclared.
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderSintese204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        // The single RPS, the batch, the RPS of GerarNfse and the cancellation are marked for
        // signing.
        a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Sintese204, TNFSeR_Sintese204, TREZoNFSeXWebserviceSintese204)
};

namespace membros {
void RegistrarSintese() { RegistrarClasseProvedor<TREZoNFSeProviderSintese204>("TREZoNFSeProviderSintese204"); }
}  // namespace membros

}  // namespace quarv::nfse
