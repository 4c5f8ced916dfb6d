// SystemPro201: the synchronous batch, GerarNfse, the range query, the
// cancellation and the substitution, under an empty SOAP action, most of them
// with header and message in CDATA.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the ABRASF v2 family to a provider that offers half of the usual operations. The provider
// switches off the services it lacks, and MontarChamada refuses those same services, so the two
// lists must change together. The writer adjusts which fields appear, while the reader adds
// nothing to the family's.
class TNFSeW_SystemPro201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SystemPro201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        // The list holds addresses, so the loop changes the writer's own fields and not copies of
        // them.
        for (int* o : {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaAliquota})
            *o = 1;
        OcorrenciaValorTTS = OcorrenciaQuantDiarias = 0;
        // Decided by the provider's parameters alone: without "GerarGrupoRps" it becomes false,
        // whatever the family had set.
        GerarGrupoRps = Provedor().ConfigGeral().Params.TemParametro("GerarGrupoRps");
    }
};

class TNFSeR_SystemPro201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSystemPro201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o;
        // CDATA is the default; the range query and the cancellation switch to escaped text in
        // their cases below.
        TCarga carga = cgCDATA;
        switch (s) {
            case svRecepcionarSincrono: o = "EnviarLoteRpsSincrono"; break;
            case svGerarNFSe: o = "GerarNfse"; break;
            case svConsultarNFSePorFaixa: o = "ConsultarNfseFaixa"; carga = cgEscapado; break;
            case svCancelarNFSe: o = "CancelarNfse"; carga = cgEscapado; break;
            case svSubstituirNFSe: o = "SubstituirNfse"; break;
            // Leaves before anything is written to the call.
            default: return false;
        }
        // The action is not assigned here. For svGerarNFSe the operation element is
        // "ns2:GerarNfse", with header and message both packed the way "carga" says.
        c.Corpo = CorpoPadraoA("ns2:" + std::string(o), cab, msg, carga);
        c.Respostas = {"return", std::string(NomesABRASF(s).Resposta)};
        // The prefix is bound to the city's namespace joined with "/", so this URI is not the
        // configured text as it stands.
        c.NameSpaces = {DeclaracaoNS("ns2", JuntarUrl(NameSpaceCidade(), "/"))};
        return true;
    }
};

class TREZoNFSeProviderSystemPro201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
        // These five services are the ones MontarChamada has no case for.
        s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarRps = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
        TConfigAssinar& a = FConfigAssinar;
        // The batch, the cancellation, and the RPS inside both GerarNfse and the substitution are
        // each signed.
        a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SystemPro201, TNFSeR_SystemPro201, TREZoNFSeXWebserviceSystemPro201)
};

namespace membros {
void RegistrarSystemPro() { RegistrarClasseProvedor<TREZoNFSeProviderSystemPro201>("TREZoNFSeProviderSystemPro201"); }
}  // namespace membros

}  // namespace quarv::nfse
