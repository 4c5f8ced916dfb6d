// ISSPortoVelho200: the ABRASF request pair under the "nfse" prefix, the
// special tax regime in its own codes, left out when the RPS sets none (the
// layout lets it out, and refuses it empty). ISSLegal203 (data
// version 2.03) calls the same way and sends the authorisation key in the
// "Authorization" header of every request (refused before sending without it).
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/net/Http.h"

namespace quarv::nfse {

namespace {

constexpr TCodigoMembro CodigosRegimePortoVelho[] = {
    {retNenhum, "", ""},
    {retMovimentoMensal, "1", "1 - Movimento Mensal"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {retCooperativa, "4", "4 - Cooperativa"},
    {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {retMicroempresarioIndividual, "7", "7 - Microempresário Individual (MEI)"},
    {retISSQNAutonomos, "8", "8 - ISSQN Profissionais Autônomos"},
    {retISSQNSociedade, "9", "9 - ISSQN de Sociedade de Profissionais PJ"},
};

}  // namespace

class TNFSeW_ISSPortoVelho200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSPortoVelho200"; }
    // A regime the city has no code for is refused, the field named, rather
    // than written empty or dropped.
    bool GerarXml() override {
        const TnfseRegimeEspecialTributacao r = FNFSe->RegimeEspecialTributacao;
        if (r != retNenhum && CodigoDoValor(CodigosRegimePortoVelho, r).empty())
            throw EREZoDFeException("RegimeEspecialTributacao: o regime especial de tributação do RPS " +
                                    FNFSe->IdentificacaoRps.Numero + " não tem código no provedor ISSPortoVelho.");
        return TNFSeW_ABRASFv2::GerarXml();
    }
};

class TNFSeR_ISSPortoVelho200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeProviderISSPortoVelho200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSPortoVelho200, TNFSeR_ISSPortoVelho200, TREZoNFSeXWebservicePadraoNfse)

    std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
        return CodigoDoValor(CodigosRegimePortoVelho, v);
    }
    std::string RegimeEspecialTributacaoToDescricao(TnfseRegimeEspecialTributacao v) override {
        return DescricaoDoValor(CodigosRegimePortoVelho, v);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
        return static_cast<TnfseRegimeEspecialTributacao>(ValorDoCodigo(CodigosRegimePortoVelho, s, retNenhum, ok));
    }
};

class TNFSeW_ISSLegal203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSLegal203"; }
};

class TNFSeR_ISSLegal203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceISSLegal203 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;

    // On every request, whatever the component's header setting says (the
    // saved envelopes and the log mask it as they mask every credential).
    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebservicePadraoNfse::DefinirCabecalhos(h);
        h.Set("Authorization", FREZoNFSe->Configuracoes().Geral().Emitente.WSChaveAutoriz);
    }
};

class TREZoNFSeProviderISSLegal203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        // (every request carries the key in its header: none is sent without it)
        FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSLegal203, TNFSeR_ISSLegal203, TREZoNFSeXWebserviceISSLegal203)
};

namespace membros {
void RegistrarISSPortoVelho() {
    RegistrarClasseProvedor<TREZoNFSeProviderISSPortoVelho200>("TREZoNFSeProviderISSPortoVelho200");
    RegistrarClasseProvedor<TREZoNFSeProviderISSLegal203>("TREZoNFSeProviderISSLegal203");
}
}  // namespace membros

}  // namespace quarv::nfse
