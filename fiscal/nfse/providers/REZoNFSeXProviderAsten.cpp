// Asten202 (data version 2.02): the request pair inside "parameters" of a
// "nfse:" operation declaring the city's namespace; the authorisation key as
// a "Token" element in the RPS's "Prestador" and in every message (escaped;
// the transport masks it with the issuer's credentials); the cancellation
// names the component's municipality; no client certificate on the
// connection.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Asten202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Asten202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaToken = 1;
    }
};

class TNFSeR_Asten202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceAsten202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string o(n.Acao), ns = JuntarUrl(NameSpaceCidade(), "/");
        c.Acao = ns + o;
        c.Corpo = Elemento("nfse:" + o, CorpoPadraoA("parameters", cab, msg), " " + DeclaracaoNS("nfse", ns));
        c.Respostas = {"return", "outputXML", std::string(n.Resposta)};
        return true;
    }
};

class TREZoNFSeProviderAsten202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Asten202, TNFSeR_Asten202, TREZoNFSeXWebserviceAsten202)

    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemEmite(r, p);
        if (r.ModoEnvio == mdLoteAssincrono || r.ModoEnvio == mdLoteSincrono)
            Inserir(r.ArquivoEnvio, "<" + FConfigMsgDados.PrefixoTS + "QuantidadeRps>", Token());
    }
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaLoteRps(r, p);
        NoPrestador(r.ArquivoEnvio);
    }
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeporRps(r, p);
        NoPrestador(r.ArquivoEnvio);
    }
    void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSePorFaixa(r, p);
        NoPrestador(r.ArquivoEnvio);
    }
    void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoPrestado(r, p);
        NoPrestador(r.ArquivoEnvio);
    }
    void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemConsultaNFSeServicoTomado(r, p);
        NoPrestador(r.ArquivoEnvio);
    }
    // The token before the municipality, which is the component's.
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override {
        TREZoNFSeProviderABRASFv2::MontarMensagemCancelaNFSe(r, p);
        std::string& m = r.ArquivoEnvio;
        const std::string abre = "<" + FConfigMsgDados.PrefixoTS + "CodigoMunicipio>",
                          fecha = "</" + FConfigMsgDados.PrefixoTS + "CodigoMunicipio>";
        const size_t a = m.find(abre), f = a == std::string::npos ? a : m.find(fecha, a);
        if (f == std::string::npos) return;
        m.replace(a, f + fecha.size() - a,
                  Token() + abre + std::to_string(FAOwner->Configuracoes().Geral().CodigoMunicipio()) + fecha);
    }

private:
    std::string Token() const {
        const std::string t = FConfigMsgDados.PrefixoTS + "Token";
        return "<" + t + ">" + xml::EscapeText(FAOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz) + "</" + t + ">";
    }
    static void Inserir(std::string& m, const std::string& marca, const std::string& texto) {
        if (const size_t p = m.find(marca); p != std::string::npos) m.insert(p, texto);
    }
    void NoPrestador(std::string& m) const { Inserir(m, "</" + FConfigMsgDados.Prefixo + "Prestador>", Token()); }
};

namespace membros {
void RegistrarAsten() { RegistrarClasseProvedor<TREZoNFSeProviderAsten202>("TREZoNFSeProviderAsten202"); }
}  // namespace membros

}  // namespace quarv::nfse
