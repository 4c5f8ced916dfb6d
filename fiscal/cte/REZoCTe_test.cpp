// The CT-e component without an authority: the built-in services table and
// loading documents glued in one text.
#include "fiscal/cte/REZoCTe.h"

#include <gtest/gtest.h>

#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"

using namespace quarv;
using namespace quarv::cte;

namespace {

// The address of a service: the document type's section of the state (or of
// the contingency authority), its "Usar" followed to the shared ones.
TEST(CTeServicosEmbutidos, EnderecoDeCadaServico) {
    const char* sp = "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx";
    const char* rs = "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx";
    struct {
        TModeloCTe modelo;
        const char* uf;
        TpcnTipoAmbiente ambiente;
        TpcnTipoEmissao emissao;
        TServicoCTe servico;
        std::string url;
    } casos[] = {
        {moCTe, "SP", taProducao, teNormal, svStatusServico, sp},
        {moCTe, "AC", taProducao, teNormal, svStatusServico, rs},   // AC uses SVRS
        {moCTe, "AC", taProducao, teNormal, svRecepcaoSinc,
         "https://cte.svrs.rs.gov.br/ws/CTeRecepcaoSincV4/CTeRecepcaoSincV4.asmx"},
        {moCTeOS, "AC", taProducao, teNormal, svStatusServico, rs},   // CTeOS_AC -> CTe_AC -> CTe_SVRS
        {moCTeOS, "MG", taProducao, teNormal, svRecepcaoOS,
         "https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoOSV4"},
        {moCTeSimp, "MG", taHomologacao, teNormal, svRecepcaoSimp,
         "https://hcte.fazenda.mg.gov.br/cte/services/CTeRecepcaoSimpV4"},
        {moGTVe, "SP", taProducao, teNormal, svStatusServico, sp},
        // Contingency: the authority of the chosen form; EPEC by the state.
        {moCTe, "SP", taProducao, teSVCSP, svStatusServico, sp},
        {moCTe, "SP", taProducao, teSVCRS, svStatusServico, rs},
        {moCTe, "SP", taProducao, teDPEC, svStatusServico, rs},    // 35 -> SVC-RS
        {moCTe, "MG", taProducao, teDPEC, svStatusServico, sp},    // 31 -> SVC-SP
        {moCTe, "MT", taProducao, teDPEC, svStatusServico, rs},    // 51 -> SVC-RS
    };
    for (const auto& c : casos) {
        TREZoCTe cte;
        auto& cfg = cte.Configuracoes();
        cfg.Arquivos().SetPathSchemas(std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00");
        cfg.Geral().SetModeloDF(c.modelo);
        cfg.Geral().FormaEmissao = c.emissao;
        cfg.WebServices().SetUF(c.uf);
        cfg.WebServices().Ambiente = c.ambiente;
        cte.CarregarIniServicos(false);
        double versao = 0;
        std::string url;
        cte.LerServicoDeParams(c.servico, versao, url);
        EXPECT_EQ(url, c.url) << c.uf << " " << ServicoCTeToStr(c.servico) << " " << static_cast<int>(c.modelo)
                              << " " << static_cast<int>(c.emissao);
        EXPECT_EQ(versao, 4.0);
    }
}

// The simplified CT-e is model 57 with sections of its own.
TEST(CTeServicosEmbutidos, ModeloDoCTeSimplificado) {
    TREZoCTe cte;
    cte.Configuracoes().Geral().SetModeloDF(moCTeSimp);
    EXPECT_EQ(cte.Configuracoes().Geral().ModeloDFCodigo(), 57);
    EXPECT_EQ(cte.GetNomeModeloDFe(), "CTeSimp");
    cte.Configuracoes().Geral().SetModeloDF(moCTeOS);
    EXPECT_EQ(cte.Configuracoes().Geral().ModeloDFCodigo(), 67);
}

// Documents glued in one text are split at each one's end, a processed one
// (cteProc holding the CT-e and its protocol) kept whole wherever it stands.
TEST(CTeCarregar, DocumentosColados) {
    TREZoCTe cte;
    auto texto = [&](int numero, bool processado) {
        TREZoCTe aux;
        Conhecimento& d = aux.Conhecimentos().Add();
        cte::teste::Rodo(d.CTe());
        d.CTe().ide.nCT = numero;
        if (!processado) d.CTe().protCTe = {};
        return d.GerarXML();
    };
    const std::string proc = texto(1, true), solto = texto(2, false);
    ASSERT_NE(proc.find("<cteProc"), std::string::npos);
    ASSERT_EQ(solto.find("<cteProc"), std::string::npos);
    struct {
        std::string colado;
        int primeiro, segundo;
    } casos[] = {{proc + solto, 1, 2}, {solto + proc, 2, 1}, {solto + texto(3, false), 2, 3}};
    for (const auto& c : casos) {
        cte.Conhecimentos().Clear();
        ASSERT_TRUE(cte.Conhecimentos().LoadFromString(c.colado));
        ASSERT_EQ(cte.Conhecimentos().Count(), 2) << c.primeiro << c.segundo;
        EXPECT_EQ(cte.Conhecimentos()[0].CTe().ide.nCT, c.primeiro);
        EXPECT_EQ(cte.Conhecimentos()[1].CTe().ide.nCT, c.segundo);
    }
    // The processed one keeps its protocol; the loose one has none.
    cte.Conhecimentos().Clear();
    cte.Conhecimentos().LoadFromString(solto + proc);
    EXPECT_TRUE(cte.Conhecimentos()[0].CTe().protCTe.nProt.empty());
    EXPECT_FALSE(cte.Conhecimentos()[1].CTe().protCTe.nProt.empty());
}

}  // namespace
