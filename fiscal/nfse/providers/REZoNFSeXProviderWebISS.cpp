// WebISS 1.00 and WebISS 2.02.
//
// 1.00 (on the ABRASF 1.00 bases): the WebISS message namespace (the
// provider-section key ProXMLNameSpace) on every message and RPS, the batch
// signed as a whole (its RPS are not), the rate written as a fraction of 1;
// each operation travels in an element named after it, in the service
// namespace (ProNameSpace), holding "cabec" and "msg", with the action
// <service namespace>INfseServices/<operation>.
// 2.02 (on the ABRASF 2.0x bases): the ABRASF request pair under "nfse".
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The entities decoded (an escaped answer becomes elements, a loose "&"
// escaped again), the declaration, the line breaks and the blanks between
// tags removed.
std::string RetornoWebISS(const std::string& r) {
    return TratarRetorno(r, {Corpo, Entidades, EComercial, Declaracao, Espacos, Quebras});
}

}  // namespace

class TNFSeW_WebISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_WebISS"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
        DividirAliquotaSalvoParametro();
        OcorrenciaAliquota = 1;
    }
};

class TNFSeR_WebISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceWebISS : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override { return RetornoWebISS(r); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade(), nome(n.Acao);
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = Elemento(nome, Elemento("cabec", Carregar(cab, cgEscapado)) + Elemento("msg", Carregar(msg, cgEscapado)),
                           " xmlns=\"" + xml::EscapeAttribute(ns) + "\"");
        c.Acao = JuntarUrl(ns, "/INfseServices/" + nome);
        c.Respostas = {nome + "Result", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderWebISS : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.MaxRpsGerarNFSe = 3;
        FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = true;
        SetXmlNameSpace(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)));
        FConfigMsgDados.DadosCabecalho = GetCabecalho();
        SetSchemas("***");
        TConfigSchemas& s = FConfigSchemas;
        s.Recepcionar = "servico_enviar_lote_rps_envio_v1.0.7.xsd";
        s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v1.0.7.xsd";
        s.ConsultarLote = "servico_consultar_lote_rps_envio_v1.0.7.xsd";
        s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v1.0.7.xsd";
        s.ConsultarNFSe = "servico_consultar_nfse_envio_v1.0.7.xsd";
        s.CancelarNFSe = "servico_cancelar_nfse_envio_v1.0.7.xsd";
        // The single emission's schema does not compile as WebISS publishes
        // it: that message goes unvalidated.
        s.GerarNFSe.clear();
        // Every other message is validated against WebISS's published schemas
        // of this layout (their revision 1.0.7), installed beside the programs.
        UsarPastaSchemasPublicados("WebISS/1.07");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_WebISS, TNFSeR_WebISS, TREZoNFSeXWebserviceWebISS)
};

class TNFSeW_WebISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_WebISS202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 1;
    }
    bool GerarXml() override {
        if (FNFSe->OptanteSimplesNacional == snSim) OcorrenciaAliquota = 1;
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_WebISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceWebISS202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override { return RetornoWebISS(r); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        return ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"});
    }
};

class TREZoNFSeProviderWebISS202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
        // Its messages are the ABRASF 2.02 layout of WebISS's published
        // schema, which every one is validated against.
        UsarSchemasPublicados("WebISS/2.02", "nfse v2 02.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_WebISS202, TNFSeR_WebISS202, TREZoNFSeXWebserviceWebISS202)
};

namespace membros {
void RegistrarWebISS() {
    RegistrarClasseProvedor<TREZoNFSeProviderWebISS>("TREZoNFSeProviderWebISS");
    RegistrarClasseProvedor<TREZoNFSeProviderWebISS202>("TREZoNFSeProviderWebISS202");
}
}  // namespace membros

}  // namespace quarv::nfse
