// Tiplan and SilTecnologia, each in layouts 1.00 and 2.03.
//
// Tiplan 1.00: "<op>Request" in the Tiplan service namespace (the city
// table's NameSpace) holding "inputXML" with the escaped message, the action
// that namespace followed by the operation; the answer in "outputXML".
// Tiplan 2.03: the ABRASF request pair under "nfse" (the ABRASF web-service
// namespace with a "/"), up to 3 RPS per GerarNfse, "\s\n" as line break and
// the ABRASF 2.0x namespace declared on InfDeclaracaoPrestacaoServico.
// SilTecnologia: "ns2:" (1.00) or "nfse:" (2.03) + a lower-camel-case
// operation holding "xml" with the message in CDATA, the answer in "return";
// a failed 2.03 emission also reports the text the server left in "return".
#include <cctype>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// Tiplan 1.00

class TNFSeW_Tiplan : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_Tiplan"; }
    void Configuracao() override {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = 1;
    }
};

class TNFSeR_Tiplan : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceTiplan : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Entidades}); }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASFv1(s);
        if (n.Acao.empty()) return false;
        const std::string ns = NameSpaceCidade();
        // Escaped in full, so that an "&" of a text stays an entity of the message.
        c.Corpo = CorpoPadraoB(std::string(n.Acao) + "Request", "inputXML", msg, cgEscapado,
                               " xmlns=\"" + xml::EscapeAttribute(ns) + "\"");
        c.Acao = JuntarUrl(ns, "/" + std::string(n.Acao));
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderTiplan : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigAssinar.LoteRps = true;
        FConfigAssinar.IdAtrib = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Tiplan, TNFSeR_Tiplan, TREZoNFSeXWebserviceTiplan)
};

// ---------------------------------------------------------------------------
// Tiplan 2.03

class TNFSeW_Tiplan203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Tiplan203"; }
    void ObterNamespaceDeclaracao(std::string& ns) override { ns = NameSpaceABRASFv2; }
};

class TNFSeR_Tiplan203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceTiplan203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    // The clean-up runs on the still-escaped answer, then the entities are decoded.
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        c.Corpo = CorpoPadraoA("nfse:" + std::string(n.Operacao), cab, msg, cgEscapado);
        c.Acao = std::string(NameSpaceServicoABRASF) + "/" + std::string(n.Acao);
        c.NameSpaces = {DeclaracaoNS("nfse", std::string(NameSpaceServicoABRASF) + "/")};
        c.Respostas = {"outputXML", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderTiplan203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        FConfigGeral.MaxRpsGerarNFSe = 3;
        FConfigGeral.SeparadorLinhas = "\\s\\n";
        TConfigAssinar& a = FConfigAssinar;
        a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Tiplan203, TNFSeR_Tiplan203, TREZoNFSeXWebserviceTiplan203)
};

// ---------------------------------------------------------------------------
// SilTecnologia

namespace {

constexpr std::array<TOperacaoMembro, 6> OperacoesSilTecnologia{{
    {svRecepcionar, "recepcionarLoteRps", {}, "EnviarLoteRpsResposta"},
    {svConsultarLote, "consultarLoteRps", {}, "ConsultarLoteRpsResposta"},
    {svConsultarSituacao, "consultarSituacaoLoteRPS", {}, "ConsultarSituacaoLoteRpsResposta"},
    {svConsultarNFSeRps, "consultarNFSePorRPS", {}, "ConsultarNfseRpsResposta"},
    {svConsultarNFSe, "consultarNfse", {}, "ConsultarNfseResposta"},
    {svCancelarNFSe, "cancelarNfse", {}, {}},
}};

// The call of a SilTecnologia operation: the message in CDATA inside "xml".
void ChamadaSilTecnologia(std::string_view prefixo, std::string_view operacao, std::string_view resposta,
                          const std::string& msg, TChamadaSoap& c) {
    c.Corpo = Elemento(std::string(prefixo) + ":" + std::string(operacao), Elemento("xml", Carregar(msg, cgCDATA)));
    c.NameSpaces = {DeclaracaoNS(prefixo, NameSpaceServicoABRASF)};
    c.Respostas = {"return"};
    if (!resposta.empty()) c.Respostas.push_back(std::string(resposta));
}

}  // namespace

class TNFSeW_SilTecnologia : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    std::string NomeClasse() const override { return "TNFSeW_SilTecnologia"; }
};

class TNFSeR_SilTecnologia : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TREZoNFSeXWebserviceSilTecnologia : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesSilTecnologia, s);
        if (!o) return false;
        ChamadaSilTecnologia("ns2", o->Elemento, o->Resposta, msg, c);
        return true;
    }
};

class TREZoNFSeProviderSilTecnologia : public TREZoNFSeProviderABRASFv1 {
public:
    using TREZoNFSeProviderABRASFv1::TREZoNFSeProviderABRASFv1;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv1::Configuracao();
        FConfigGeral.UseCertificateHTTP = false;
        FConfigAssinar.LoteRps = true;
        FConfigAssinar.IdAtrib = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SilTecnologia, TNFSeR_SilTecnologia, TREZoNFSeXWebserviceSilTecnologia)
};

class TNFSeW_SilTecnologia203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SilTecnologia203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaAliquota = 1;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCodigoPaisServico = -1;
    }
};

class TNFSeR_SilTecnologia203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSilTecnologia203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades, Declaracao, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        std::string operacao(n.Acao);
        operacao[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(operacao[0])));
        const bool servicos = s == svConsultarNFSeServicoPrestado || s == svConsultarNFSeServicoTomado;
        ChamadaSilTecnologia("nfse", operacao, servicos ? std::string_view("ConsultarNfseResposta") : n.Resposta, msg,
                             c);
        return true;
    }
};

class TREZoNFSeProviderSilTecnologia203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigAssinar& a = FConfigAssinar;
        a.IdAtrib = false;
        a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
        a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
        a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SilTecnologia203, TNFSeR_SilTecnologia203, TREZoNFSeXWebserviceSilTecnologia203)

    // A failed emission also reports what the server left in "return".
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        TREZoNFSeProviderABRASFv2::LerRespostaEmite(r);
        if (r.Sucesso || r.ArquivoRetorno.find("<return>") == std::string::npos) return;
        const std::string texto = ExtrairConteudoTag(r.ArquivoRetorno, "return", false, true);
        r.Erros.Adicionar("", texto, "");
    }
};

namespace membros {
void RegistrarTiplan() {
    RegistrarClasseProvedor<TREZoNFSeProviderTiplan>("TREZoNFSeProviderTiplan");
    RegistrarClasseProvedor<TREZoNFSeProviderTiplan203>("TREZoNFSeProviderTiplan203");
    RegistrarClasseProvedor<TREZoNFSeProviderSilTecnologia>("TREZoNFSeProviderSilTecnologia");
    RegistrarClasseProvedor<TREZoNFSeProviderSilTecnologia203>("TREZoNFSeProviderSilTecnologia203");
}
}  // namespace membros

}  // namespace quarv::nfse
