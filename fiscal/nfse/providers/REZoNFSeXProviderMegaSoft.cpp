// MegaSoft200 (data version 1.00): the single emission and the query by RPS
// only, in the request pair under the "ws" prefix; a lean RPS with dates
// and times, and the query by RPS sent with the RPS number alone.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// A smaller RPS is reached by settings and by two overrides that write nothing, not by a separate
// writer.
class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_MegaSoft200"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        // These open alternative places in the RPS. The municipal tax code and the description are
        // dropped from their usual place by the loop below, so the settings ending in 2 and the
        // loop must be changed together.
        OcorrenciaCodigoTributacaoMunicipio2 = OcorrenciaInfAdicional = OcorrenciaCepAntesMunicipio = 0;
        OcorrenciaDiscriminacao2 = 1;
        // The loop goes over the addresses of inherited int settings, so one assignment of -1
        // reaches them all. To leave out another element, add its setting here.
        for (int* o : {&OcorrenciaSerie, &OcorrenciaTipoRps, &OcorrenciaUf, &OcorrenciaCep, &OcorrenciaCodigoPaisServico,
                       &OcorrenciaCodigoPaisTomador, &OcorrenciaValorIss, &OcorrenciaCompetencia,
                       &OcorrenciaRegimeEspecialTributacao, &OcorrenciaOptanteSimplesNacional,
                       &OcorrenciaIncentivoFiscal, &OcorrenciaItemListaServico, &OcorrenciaCodigoCnae,
                       &OcorrenciaCodigoTributacaoMunicipio, &OcorrenciaDiscriminacao, &OcorrenciaExigibilidadeISS,
                       &OcorrenciaMunicipioIncidencia, &OcorrenciaResponsavelRetencao})
            *o = -1;
    }
    // A null node means that nothing is added to the RPS: no contact of the customer and, below,
    // no status.
    TNo EscreverContatoTomador() override { return nullptr; }
    TNo EscreverStatus() override { return nullptr; }
};

class TNFSeR_MegaSoft200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceMegaSoft200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        // Only these two services are built; Configuracao switches off the batches, the other
        // queries, cancellation and substitution to match.
        if (s != svGerarNFSe && s != svConsultarNFSeRps) return false;
        const TNomesABRASF& n = NomesABRASF(s);
        const std::string ns = NameSpaceCidade();
        c.Acao = JuntarUrl(ns, "/" + std::string(n.Acao));
        // Header and message both travel in this pair, so the header text prepared in Configuracao
        // matters here.
        c.Corpo = CorpoPadraoA("ws:" + std::string(n.Operacao), cab, msg);
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("ws", ns)};
        return true;
    }
};

class TREZoNFSeProviderMegaSoft200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdGerarNFSe;
        // Goes with CancelarNfse being switched off below.
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = s.SubstituirNfse = false;
        FConfigAssinar.RpsGerarNFSe = true;
        DefinirVersoes(*this, "1.00", "1.00", false);
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/xsd/nfse_v01.xsd"));
        // Taken after the versions and the namespace are set, so that the header is built from the
        // final values.
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas("***");
        // The two schemas in use are named after the general SetSchemas call, which would
        // otherwise replace them.
        FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSeRps = "nfse_v01.xsd";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_MegaSoft200, TNFSeR_MegaSoft200, TREZoNFSeXWebserviceMegaSoft200)

    // The query by RPS goes with the RPS number alone.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // The message is cut in place and before the base call, so the base validates the
        // shortened text.
        if (servico == svConsultarNFSeRps) {
            std::string& x = r.ArquivoEnvio;
            const size_t ini = x.find("<Serie>"), fim = x.find("</IdentificacaoRps>");
            // Removes everything from "Serie" up to the closing tag, which itself stays: number
            // 12, series A and type 1 leave just number 12. The test ini < fim matters because the
            // lengths are unsigned and a negative difference would wrap to a huge count. If either
            // tag is not found, the message stays as it is.
            if (ini != std::string::npos && fim != std::string::npos && ini < fim) x.erase(ini, fim - ini);
        }
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
    }
};

namespace membros {
void RegistrarMegaSoft() { RegistrarClasseProvedor<TREZoNFSeProviderMegaSoft200>("TREZoNFSeProviderMegaSoft200"); }
}  // namespace membros

}  // namespace quarv::nfse
