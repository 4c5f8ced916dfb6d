// ABase201 (data version 2.01): four operations of its own names in the
// request pair of a "nfs:" operation declaring the namespace of its service
// (the city's namespace + "/NFSeWS"); asynchronous batches; no client
// certificate on the connection; the query by RPS answered with the note
// under the root or under "ListaNfse".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// Writer that differs from the ABRASF v2 one in a single setting. The base Configuracao runs first
// so that the value given here is the one that stands.
class TNFSeW_ABase201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ABase201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaOutrasInformacoes = 0;
    }
};

// Adds nothing to the ABRASF v2 reading; it gives the provider below a reader type of its own to
// name.
class TNFSeR_ABase201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// Turns a service and its message into the SOAP call of this provider: the action, the body and
// the names under which the answer may come.
class TREZoNFSeXWebserviceABase201 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

protected:
    // Returns true with Acao, Corpo and Respostas filled, or false with c untouched. The services
    // accepted here must agree with those the provider leaves enabled in its Configuracao.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view o;
        switch (s) {
            case svRecepcionar: o = "RecepcionarLoteRps"; break;
            case svConsultarLote: o = "ConsultaLoteRps"; break;
            case svConsultarNFSeRps: o = "ConsultaNfseRps"; break;
            case svCancelarNFSe: o = "CancelaNfse"; break;
            default: return false;
        }
        // With a city namespace N, a batch gets N/NFSeWS as its namespace and
        // N/NFSeWS/RecepcionarLoteRps as its action.
        const std::string ns = JuntarUrl(NameSpaceCidade(), "/NFSeWS");
        c.Acao = JuntarUrl(ns, "/" + std::string(o));
        // The blank before the declaration separates it from the operation name, as both stand in
        // the same start tag.
        c.Corpo = CorpoPadraoA("nfs:" + std::string(o), cab, msg, cgEscapado, "nfs:", " " + DeclaracaoNS("nfs", ns));
        // Two names are given for the answer: the operation's own, such as
        // RecepcionarLoteRpsResult, and the ABRASF name for the same service.
        c.Respostas = {std::string(o) + "Result", std::string(NomesABRASF(s).Resposta)};
        return true;
    }
};

class TREZoNFSeProviderABase201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    // Starts from the ABRASF v2 configuration and then overrides it, so the base call must stay
    // first.
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        // These six services have no case in MontarChamada, which would return false for them.
        // Enabling one here needs an operation name there as well.
        s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", false);
        // The namespace of the messages follows the environment in use and ends in "/nfse.xsd",
        // unlike that of the SOAP operation, which ends in "/NFSeWS".
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/nfse.xsd"));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ABase201, TNFSeR_ABase201, TREZoNFSeXWebserviceABase201)

    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const xml::TXmlNode lista = raiz.Child("ListaNfse");
            const xml::TXmlNode comp = (lista.IsNull() ? raiz : lista).Child("CompNfse");
            if (comp.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const xml::TXmlNode canc = comp.Child("NfseCancelamento");
            if (!canc.IsNull()) {
                // The confirmation is accepted under either of two names. A cancelled note goes on
                // to be read like any other, so its number, code and XML are filled in too.
                xml::TXmlNode conf = canc.Child("Confirmacao");
                if (conf.IsNull()) conf = canc.Child("ConfirmacaoCancelamento");
                if (conf.IsNull()) return;
                r.DataCanc = TNFSeRClass::DataPorTipo(conf, "DataHora", TipoDataHoraCancelamento);
                // A date of zero means none was read, and then the note is not described as
                // cancelled.
                r.DescSituacao = r.DataCanc > 0 ? "Nota Cancelada" : "";
            }
            const xml::TXmlNode nfse = comp.Child("Nfse");
            if (nfse.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const xml::TXmlNode inf = nfse.Child("InfNfse");
            if (inf.IsNull()) return;
            r.NumeroNota = inf.Child("Numero").Text();
            r.CodigoVerificacao = inf.Child("CodigoVerificacao").Text();
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", TipoDataEmissao);
            // Looked up by the NFS-e number first and by the RPS number only if that fails, as a
            // note just sent may not yet have its NFS-e number.
            TNotaFiscal* nota = FAOwner->NotasFiscais().FindByNFSe(r.NumeroNota);
            if (!nota) {
                const xml::TXmlNode rps = inf.Child("IdentificacaoRps");
                if (rps.IsNull()) return;
                nota = FAOwner->NotasFiscais().FindByRps(rps.Child("Numero").Text());
            }
            // Saves what CarregarXmlNfse returns and not nota, which is still null when neither
            // lookup found one. It is given the whole CompNfse, so a cancellation stays with its
            // note.
            SalvarXmlNfse(*CarregarXmlNfse(nota, comp));
        });
    }
};

namespace membros {
// The name registered is the text given here, not one derived from the type, so renaming the class
// alone leaves it as it is.
void RegistrarABase() { RegistrarClasseProvedor<TREZoNFSeProviderABase201>("TREZoNFSeProviderABase201"); }
}  // namespace membros

}  // namespace quarv::nfse
