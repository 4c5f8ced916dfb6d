// NEAInformatica200: the message in CDATA inside the "Envio" element of a
// "nfse:" operation, no SOAP action, the federal amounts and the ISS amount
// always written, "|" as the line break.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

class TNFSeW_NEAInformatica200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_NEAInformatica200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaValorPis = OcorrenciaValorCofins = OcorrenciaValorInss = OcorrenciaValorIr = 1;
        OcorrenciaValorCsll = OcorrenciaValorIss = 1;
    }
};

class TNFSeR_NEAInformatica200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceNEAInformatica200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o, dados;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps", dados = "EnviarLoteRpsEnvio"; break;
            case svRecepcionarSincrono: o = "RecepcionarLoteRpsSincrono", dados = "EnviarLoteRpsSincronoEnvio"; break;
            case svGerarNFSe: o = "GerarNfse", dados = "GerarNfseEnvio"; break;
            case svConsultarLote: o = "ConsultarLoteRps", dados = "ConsultarLoteRpsEnvio"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfsePorFaixa", dados = "ConsultarNfsePorFaixaEnvio"; break;
            case svConsultarNFSeRps: o = "ConsultarNfsePorRps", dados = "ConsultarNfsePorRpsEnvio"; break;
            case svConsultarNFSeServicoPrestado:
                o = "ConsultarNfseServicoPrestado", dados = "ConsultarNfseServicoPrestadoEnvio";
                break;
            case svConsultarNFSeServicoTomado:
                o = "ConsultarNfseServicoTomado", dados = "ConsultarNfseServicoTomadoEnvio";
                break;
            case svCancelarNFSe: o = "CancelarNfse", dados = "CancelarNfseEnvio"; break;
            case svSubstituirNFSe: o = "SubstituirNfse", dados = "SubstituirNfseEnvio"; break;
            default: return false;
        }
        c.Corpo = CorpoPadraoB("nfse:" + std::string(o), dados, msg, cgCDATA);
        c.Respostas = {"outputXML", std::string(o) + "Response"};
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderNEAInformatica200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigGeral.SeparadorLinhas = "|";
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_NEAInformatica200, TNFSeR_NEAInformatica200, TREZoNFSeXWebserviceNEAInformatica200)
};

namespace membros {
void RegistrarNEAInformatica() {
    RegistrarClasseProvedor<TREZoNFSeProviderNEAInformatica200>("TREZoNFSeProviderNEAInformatica200");
}
}  // namespace membros

}  // namespace quarv::nfse
