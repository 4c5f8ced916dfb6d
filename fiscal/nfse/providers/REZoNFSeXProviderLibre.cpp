// Libre204: asynchronous batches without Id or version attributes, the
// escaped message in "xml" of a "nfse:" operation bound to the city's
// namespace, no SOAP action, and its own error answer ("CodigoErro",
// "MensagemErro" beside an empty message list) read as an ABRASF message.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// Changes settings only; the elements themselves are written by the ABRASF 2 base.
class TNFSeW_Libre204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Libre204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base configuration, which would otherwise put its own values back. The -1
        // keeps the country code of the customer out of the RPS.
        TagTomador = "TomadorServico";
        FormatoAliquota = fkDe2;
        OcorrenciaCodigoPaisTomador = -1;
    }
};

class TNFSeR_Libre204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceLibre204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    // An error arrives under a root of its own, "ErroWebServiceResposta". Renamed to the batch
    // answer, it is found by the answer path of MontarChamada and by the lookup in
    // LerRespostaEmite; without the new name both would miss it.
    std::string TratarXmlRetornado(const std::string& r) override {
        return Substituir(TratarRetorno(r, {Corpo, Entidades, Declaracao}), "ErroWebServiceResposta",
                          "EnviarLoteRpsResposta");
    }

protected:
    // Each service needs two names, because the answer is often not the operation plus "Resposta":
    // "RecepcionarLoteRps" is answered by "EnviarLoteRpsResposta".
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o, resposta;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps", resposta = "EnviarLoteRpsResposta"; break;
            case svConsultarLote: o = "ConsultarLoteRps", resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfsePorFaixa", resposta = "ConsultarNfseFaixaResposta"; break;
            case svConsultarNFSeRps: o = "ConsultarNfsePorRps", resposta = "ConsultarNfseRpsResposta"; break;
            case svConsultarNFSeServicoPrestado:
                o = "ConsultarNfseServicoPrestado", resposta = "ConsultarNfseServicoPrestadoResposta";
                break;
            case svConsultarNFSeServicoTomado:
                o = "ConsultarNfseServicoTomado", resposta = "ConsultarNfseServicoTomadoResposta";
                break;
            case svCancelarNFSe: o = "CancelarNfse", resposta = "CancelarNfseResposta"; break;
            // Spelled so by the service.
            case svSubstituirNFSe: o = "SubstituirNfse", resposta = "SubstutuirNfseResposta"; break;
            // The synchronous batch and the single emission end here, in line with the services
            // that Configuracao switches off.
            default: return false;
        }
        c.Corpo = CorpoPadraoB("nfse:" + std::string(o), "xml", msg, cgEscapado);
        // The answer path runs from the outside in: first "return", then the document's own root.
        c.Respostas = {"return", std::string(resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderLibre204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        // An empty identifier name and, below, an empty version attribute name are what keep both
        // attributes out of the messages.
        g.Identificador.clear();
        // Sending mode and available services have to agree: only the asynchronous batch has an
        // operation in MontarChamada, so the other two ways of emitting are switched off.
        g.ModoEnvio = mdLoteAssincrono;
        g.FaixaExigeNumeroFinal = true;
        g.ServicosDisponibilizados.EnviarLoteSincrono = g.ServicosDisponibilizados.EnviarUnitario = false;
        FConfigWebServices.AtribVersao.clear();
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        SetXmlNameSpace("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Libre204, TNFSeR_Libre204, TREZoNFSeXWebserviceLibre204)

    // The service's own error answer becomes one ABRASF message.
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        // A reference, so the rewritten text is what the base reads at the end.
        std::string& t = r.ArquivoRetorno;
        // The empty list as the service writes it, or as the answer's
        // element is written again once taken from the envelope.
        if (t.find("CodigoErro") != std::string::npos &&
            (t.find("<ListaMensagemRetorno></ListaMensagemRetorno>") != std::string::npos ||
             t.find("<ListaMensagemRetorno/>") != std::string::npos)) {
            // The rewrite needs both signs, an error code and an empty list. A list with messages
            // is already in ABRASF form and passes unchanged, as does an answer without
            // "CodigoErro".
            const std::string conteudo = ConteudoDoElemento(t, "EnviarLoteRpsResposta");
            // With "CodigoErro" 7 and "MensagemErro" "Lote vazio", the base finds one
            // "MensagemRetorno" with "Codigo" 7, "Mensagem" "Lote vazio" and an empty "Correcao".
            // The old answer is replaced as a whole, so its other elements are gone.
            t = "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" +
                ConteudoDoElemento(conteudo, "CodigoErro") + "</Codigo><Mensagem>" +
                ConteudoDoElemento(conteudo, "MensagemErro") +
                "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
        }
        // Has to come after the rewrite, since the base takes the messages from ArquivoRetorno.
        TREZoNFSeProviderABRASFv2::LerRespostaEmite(r);
    }
};

namespace membros {
void RegistrarLibre() { RegistrarClasseProvedor<TREZoNFSeProviderLibre204>("TREZoNFSeProviderLibre204"); }
}  // namespace membros

}  // namespace quarv::nfse
