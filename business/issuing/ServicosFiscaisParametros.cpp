/*
 * Answers what the parameters window asks of the fiscal services: the status of the NF-e service
 * and the NFS-e texts for regimes and operation natures. A status check builds its own component
 * from the given settings and the stored ones, runs once and turns the answer into text. The NFS-e
 * texts share one component, kept in FNFSe for the last city asked and rebuilt when the city
 * changes. The registered instance is static, so its pointer stays valid after the registering
 * call returns.
 */
#include "business/issuing/ServicosFiscaisParametros.h"

#include "common/Parametro.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/pcnConversao.h"
#include "business/issuing/ConfiguracaoNFSe.h"
#include "business/issuing/ConfiguracaoNFe.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "framework/Interfaces.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace quarv {

// Indexes 1 to 4 become TLS 1.2 and set the flag; index 3, for example, gives LT_TLSv1_2 and true.
// Index 5 and unknown values also give TLS 1.2, but with the flag false. Rebaixado may be null
// when the caller needs no warning.
TSSLType TipoSSLDaLista(int indice, bool* Rebaixado) {
    if (Rebaixado) *Rebaixado = indice >= 1 && indice <= 4;
    switch (indice) {
        case 0: return LT_all;
        case 6: return LT_TLSv1_3;
        default: return LT_TLSv1_2;
    }
}

std::string TServicosFiscaisParametros::ConsultarServicoNFe(const TConfiguracaoConsultaServico& c) {
    TParametros par(FBancoDados);
    TREZoNFe nfe;
    TConfiguracoesNFe& cfg = nfe.Configuracoes();
    cfg.Certificados().SetDadosPFX(c.Certificado);
    cfg.Certificados().SetSenha(c.Senha);
    bool rebaixado = false;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(c.TipoSSL, &rebaixado));
    if (rebaixado) {
        bool tratado = false;
        nfe.FazerLog("Versão de SSL/TLS escolhida não é mais aceita: usado TLS 1.2", tratado);
    }
    cfg.WebServices().Ambiente = c.Producao ? taProducao : taHomologacao;
    cfg.WebServices().SetUF(c.UF);
    cfg.WebServices().SetTimeOut(par.GetNFeTimeout());
    cfg.Arquivos().SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFe()));
    ConfigurarVersaoNFe(nfe, FBancoDados);
    // The hook runs after the settings above and before the service addresses are loaded, so it
    // can still replace the ini path.
    if (AntesDeConsultar) AntesDeConsultar(cfg);
    nfe.CarregarIniServicos(false);
    TNFeStatusServico& s = nfe.WebServices().StatusServico;
    s.Executar();
    std::string r = rtl::Format("Status: %d - %s\r\nUF: %s\r\nAmbiente: %s\r\nVersão do aplicativo: %s",
                                {s.cStat, s.xMotivo, CodigoUFParaUF(s.cUF), TipoAmbienteParaStr(s.tpAmb), s.verAplic});
    if (s.dhRecbto != 0) r += "\r\nRecebimento: " + rtl::DateTimeToStr(s.dhRecbto);
    r += rtl::Format("\r\nTempo médio: %d s", {s.TMed});
    if (!s.xObs.empty()) r += "\r\nObservação: " + s.xObs;
    return r;
}

std::string TServicosFiscaisParametros::ConsultarServicoCTe(const TConfiguracaoConsultaServico&) {
    ServicoIndisponivel("Consulta do serviço do CT-e");
}

TServicosFiscaisParametros::TServicosFiscaisParametros(db::TIBDatabase* bd) : FBancoDados(bd) {}
TServicosFiscaisParametros::~TServicosFiscaisParametros() = default;

nfse::IREZoNFSeXProvider* TServicosFiscaisParametros::provedorNFSe(int IBGE) {
    if (!FNFSe || FIBGENFSe != IBGE) {
        FIBGENFSe = IBGE;
        FNFSe = std::make_unique<nfse::TREZoNFSeX>();
        try {
            UsarTabelaCidadesNFSe(*FNFSe, FBancoDados);   // the note module's table
            FNFSe->Configuracoes().Geral().SetCodigoMunicipio(IBGE);   // picks the city's provider
        } catch (...) {
            // FIBGENFSe already holds the new city, so a component left half set up would be taken
            // as ready at the next call. Dropping it makes that call try again.
            FNFSe.reset();
            throw;
        }
    }
    return FNFSe->Provider();
}

std::string TServicosFiscaisParametros::DescricaoRegimeEspecialNFSe(int IBGE, int Codigo) {
    nfse::IREZoNFSeXProvider* p = provedorNFSe(IBGE);   // a city without provider raises
    if (!p || Codigo < 0 || Codigo > nfse::retExigibSuspensaAdm) return {};
    const auto v = static_cast<nfse::TnfseRegimeEspecialTributacao>(Codigo);
    const std::string d = p->RegimeEspecialTributacaoToDescricao(v);
    return d.empty() ? p->RegimeEspecialTributacaoToStr(v) : d;
}

std::string TServicosFiscaisParametros::DescricaoNaturezaOperacaoNFSe(int IBGE, int Codigo) {
    // The range is checked first, so a code out of range returns empty without building a
    // provider.
    if (Codigo < 0 || Codigo >= nfse::noNenhum) return {};
    const auto v = static_cast<nfse::TnfseNaturezaOperacao>(Codigo);
    nfse::IREZoNFSeXProvider* p = nullptr;
    try {
        p = provedorNFSe(IBGE);
    } catch (const std::exception&) {
        // No provider: the standard texts.
    }
    // A null provider or an empty text leads to the standard description.
    const std::string d = p ? p->NaturezaOperacaoToDescricao(v) : std::string();
    return d.empty() ? nfse::NaturezaOperacaoDescricaoPadrao(v) : d;
}

void RegistrarServicosFiscaisDosParametros() {
    static TServicosFiscaisParametros servicos;
    RegistrarServicosFiscaisParametros(&servicos);
}

}  // namespace quarv
