// Adm201: asynchronous batches; each message in the request pair of a
// "nfse:" operation declaring the city's namespace, no SOAP action; the
// issuer's user, access key and authorisation key inserted into the message
// once it is signed and validated (escaped; masked in the saved files).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Adm201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Adm201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_Adm201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceAdm201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        std::string o(n.Operacao), acao(n.Acao), resposta(n.Resposta);
        // The names of the ABRASF table do not fit these two queries. The query by RPS changes
        // both the operation element and the root of the answer; the query by range changes only
        // the root of the answer.
        if (s == svConsultarNFSeRps) o = "ConsultarNfseRpsRequest", resposta = "ConsultarNfsePorRpsResposta";
        if (s == svConsultarNFSePorFaixa) resposta = "ConsultarNfsePorFaixaResposta";
        c.Corpo = CorpoPadraoA("nfse:" + o, cab, msg, cgEscapado, {}, " " + DeclaracaoNS("nfse", NameSpaceCidade()));
        // The answer is looked for under the action name followed by "Result", and then under the
        // root settled above.
        c.Respostas = {acao + "Result", resposta};
        return true;
    }
};

class TREZoNFSeProviderAdm201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteAssincrono;
        // The three requirements match the three values that FinalizarMensagem checks and inserts.
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "1.00", false);
        // The message namespace is the city's with the schema path appended, while the web service
        // declares the "nfse" prefix with the city's namespace as it comes from NameSpaceCidade.
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/manual/nfse_v201.xsd"));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas("nfse_v201.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Adm201, TNFSeR_Adm201, TREZoNFSeXWebserviceAdm201)

    // The issuer's keys go into the message before it is signed, so that
    // its signature covers the text sent.
    void FinalizarMensagem(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // The first missing value adds its error and ends the method, so the message keeps its
        // text and a single error is reported even when more than one value is missing.
        if (e.WSUser.empty()) return void(r.Erros.Adicionar(erros::Usuario));
        if (e.WSChaveAcesso.empty()) return void(r.Erros.Adicionar(erros::ChaveDigital));
        if (e.WSChaveAutoriz.empty()) return void(r.Erros.Adicionar(erros::ChaveAutorizacao));
        const std::string credenciais = ElementoEscapado("Key", e.WSChaveAcesso) + ElementoEscapado("Auth", e.WSChaveAutoriz) +
                                        ElementoEscapado("RequestId", e.WSUser);
        std::string& m = r.ArquivoEnvio;
        // Inserts the text before the first occurrence of the mark and leaves the message alone
        // when the mark is absent. The mark is compared literally, so a tag written with a prefix
        // or an attribute does not match.
        auto antes = [&](std::string_view marca, const std::string& texto) {
            if (const size_t p = m.find(marca); p != std::string::npos) m.insert(p, texto);
        };
        switch (servico) {
            case svRecepcionar:
            case svRecepcionarSincrono:
                // The batch ends up with the credentials, then QuantidadeRps, then Resposta, then
                // ListaRps. Each mark is searched again after the previous insertion, so the
                // shifted positions do no harm.
                antes("<QuantidadeRps>", credenciais);
                antes("<ListaRps>", "<Resposta>1</Resposta>");
                break;
            case svConsultarLote:
            case svConsultarNFSeRps:
            case svConsultarNFSePorFaixa:
            case svConsultarNFSeServicoPrestado:
            // In the queries the credentials become the last children of the first Prestador
            // group, since they go in front of its closing tag.
            case svConsultarNFSeServicoTomado: antes("</Prestador>", credenciais); break;
            // In a cancellation they go in front of the first CodigoMunicipio. Operations not
            // listed keep their message unchanged, although the checks above apply to them too.
            case svCancelarNFSe: antes("<CodigoMunicipio>", credenciais); break;
            default: break;
        }
    }
};

namespace membros {
void RegistrarAdm() { RegistrarClasseProvedor<TREZoNFSeProviderAdm201>("TREZoNFSeProviderAdm201"); }
}  // namespace membros

}  // namespace quarv::nfse
