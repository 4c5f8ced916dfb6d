// ISSJoinville204: the bare message as the SOAP body, posted under
// "https://<host>/<root>", its namespace "http://<host>", the host the one
// of the environment's address (the city table's ProRecepcionar or
// HomRecepcionar, as the user gives it: no other key to ask for); only the
// asynchronous batch, the batch query, the query by RPS and the
// cancellation; schemas in a folder of each environment; the batch query's
// notes found by their "NumeroRps".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {
// The host of the environment's address ("" when it has none).
std::string HostJoinville(const TConfigWebServices& w, bool homologacao) {
    const std::string& hom = w.Homologacao.Recepcionar;
    // The test address is used only when homologacao is true and Recepcionar is not blank there. A
    // blank one falls back to the production address, and in production the test address is not
    // looked at. Both MontarChamada and the provider's Configuracao go through here, so the SOAP
    // action and the message namespace stay on the same host.
    return HostDaUrl(rtl::Trim(homologacao && !rtl::Trim(hom).empty() ? hom : w.Producao.Recepcionar));
}
}  // namespace

class TNFSeW_ISSJoinville204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSJoinville204"; }
    void Configuracao() override {
        // The inherited settings come first. Run after the lines below, they could overwrite this
        // city's values.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 2;
        FormatoAliquota = fkDe2;
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
        GerarIDRps = true;
    }
    void DefinirIDRps() override {
        // Only the number is reduced to its digits, while the series is appended as it stands:
        // number "12-3" with series "A" gives "Rps_123A". An XML ID may not begin with a digit, so
        // the letters in front are needed.
        FNFSe->InfID.ID = "Rps_" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }
};

// Adds nothing to the ABRASF v2 reader. The separate type exists to be named in the provider's
// creator macro.
class TNFSeR_ISSJoinville204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSJoinville204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Prefixos}); }

protected:
    // Picks the request root and the expected answer element for the service, then fills the call
    // from them. The message goes into the body unchanged.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        std::string_view raiz, resposta;
        switch (s) {
            case svRecepcionar: raiz = "EnviarLoteRpsEnvio", resposta = "EnviarLoteRpsResposta"; break;
            case svConsultarLote: raiz = "ConsultarLoteRpsEnvio", resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSeRps: raiz = "ConsultarNfseRpsEnvio", resposta = "ConsultarNfseRpsResposta"; break;
            case svCancelarNFSe: raiz = "CancelarNfseEnvio", resposta = "CancelarNfseResposta"; break;
            // A service without a case is refused before c has been touched. The services switched
            // off in the provider's Configuracao have no case here, so enabling one also means
            // adding its pair of names.
            default: return false;
        }
        IREZoNFSeXProvider* p = FREZoNFSe->Provider();
        const std::string base =
            "https://" + (p ? HostJoinville(p->ConfigWebServices(), Homologacao()) : std::string()) + "/";
        // The action is the base plus the root name, so the base must keep its trailing slash.
        // This namespace is https and ends in a slash, while the one set by the provider is http
        // and has none; the two are not interchangeable.
        c.Acao = base + std::string(raiz);
        c.Corpo = msg;
        c.Respostas = {std::string(resposta)};
        c.NameSpaces = {"xmlns=\"" + xml::EscapeAttribute(base) + "\""};
        return true;
    }
};

class TREZoNFSeProviderISSJoinville204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.SeparadorLinhas = "\\n";
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = true;
        DefinirVersoes(*this, "2.04", "2.04", false);
        // The host is worked out once, at this point, so the addresses in FConfigWebServices and
        // the environment have to be in place before Configuracao runs.
        SetXmlNameSpace("http://" + HostJoinville(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        SetSchemas("nfse_v2-04.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSJoinville204, TNFSeR_ISSJoinville204, TREZoNFSeXWebserviceISSJoinville204)

    std::string ObterPastaSchemas() override {
        // The folder name is appended without a separator, so the inherited path has to end in
        // one.
        return TREZoNFSeProviderABRASFv2::ObterPastaSchemas() +
               (AmbienteHomologacao(*this) ? "Homologacao/" : "Producao/");
    }

    // The batch's situation and its notes, each into the note of its
    // "NumeroRps" (a new note when none has it).
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // This value stands unless the lambda runs. The lambda replaces it with the answer's own
        // "Situacao", even an empty one, and each loaded note then sets "4".
        r.Situacao = "3";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // The batch's messages are read before the list is looked for, so they are kept when
            // "ListaNfse" is missing.
            LerListaMensagens(raiz, r, "ListaMensagemRetornoLote", "MensagemRetornoLote");
            r.Situacao = raiz.Child("Situacao").Text();
            const xml::TXmlNode lista = raiz.Child("ListaNfse");
            if (lista.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            LerListaMensagens(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
            const std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
            if (comps.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& c : comps) {
                const xml::TXmlNode inf = c.Child("Nfse").Child("InfNfse");
                if (inf.IsNull()) {
                    r.Erros.AdicionarRespostaIlegivel("NFS-e sem o grupo InfNfse na resposta.");
                    // Leaves the whole lambda, not just this note. With three notes and the second
                    // unreadable, the first is already loaded and saved, and the third is not
                    // examined.
                    return;
                }
                TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(inf.Child("NumeroRps").Text()), c);
                SalvarXmlNfse(*nota);
                r.Situacao = "4";
            }
        });
    }
};

namespace membros {
void RegistrarISSJoinville() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSJoinville204>("TREZoNFSeProviderISSJoinville204");
}
}  // namespace membros

}  // namespace quarv::nfse
