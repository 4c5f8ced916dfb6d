// Products by taxation opened from the menu: the parameters as the controls
// stand, the groupings excluding one another, the NCM lookup, and the
// template printed over products with their fiscal codes.
#include "business/reports/UnitSEProdTributacao.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/reports/UnitSEEstoque.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Both tests run on the same seeded products and on a form opened through the real menu item.
// SetUp and TearDown bracket the global registrations (main database, standard reports, menu) that
// the form and the print depend on.
class RelatorioTributacao : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // The rows go in once per test process, because BaseVariantes keeps them from one test to
        // the next and a second pass would insert the same product codes again. The templates
        // further down are copied and imported for each test.
        static bool feitos = false;
        if (!feitos) {
            feitos = true;
            const std::string uf = Parametros().GetUF();
            // The last argument is a raw piece of SQL with its own quotes, in the order NCM, CEST,
            // IPI, PIS, COFINS, CSOSN. That lets a product carry an unquoted null, as PT-2 does
            // for its CEST.
            auto produto = [](const char* codigo, const char* descricao, const char* codigos) {
                return std::string("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                                   "FORNECEDOR_CUSTO, PVISTA, NCM, CEST, IPI_CST, PIS_CST, COFINS_CST, CSOSN) values ('") +
                       codigo + "', '" + descricao + "', 1, 'UN', 1, 7001, 10, " + codigos + ")";
            };
            // Only PT-1 has a taxation row for the company's state, so PT-2 prints under
            // "(nenhuma)". PT-1 and PT-2 share the NCM prefix 8471 and PT-3 does not, which is
            // what the prefix filter is tested with.
            Executar(Banco(),
                     {"insert into NCM (CODIGO, DESCRICAO) values ('84713012', 'MAQUINAS PORTATEIS')",
                      produto("PT-1", "NOTEBOOK", "'84713012', '2100100', '50', '01', '01', 102"),
                      produto("PT-2", "TECLADO", "'84716052', null, '99', '49', '49', 500"),
                      produto("PT-3", "CERVEJA", "'22030000', '0302100', '50', '04', '04', 500"),
                      "insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('PT-1', '" + uf + "', 1)"});
        }
        // The templates are copied before the import so that it finds them in the folder.
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
        CopiarModelos("business/reports/Relatorios", {"ProdTributacao1"});
        ImportarRelatoriosPasta(&Banco());
    }
    // The registered function captures this fixture, so it is cleared before the fixture goes
    // away.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // Gives back the form the click left on screen, or null when none opened, hence the ASSERT_NE
    // in the tests. The caller frees it.
    TFormSEProdTributacao* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        EXPECT_EQ(menu->Item("ProdutosporTributao1")->Caption(), "Produtos por &tributação...");
        menu->Item("ProdutosporTributao1")->Click();
        return ui::Screen().FindForm<TFormSEProdTributacao>();
    }
    // A missing parameter yields "?", which differs from the empty text several cases expect, so
    // an absent name cannot pass for an empty value.
    static std::string Valor(const TParametroArray& p, const std::string& nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return x.Valor.AsString();
        return "?";
    }
};

TEST_F(RelatorioTributacao, ParametrosPorCaso) {
    TFormSEProdTributacao* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Produtos por Tributação - Seleção");
    EXPECT_EQ(f->cbCSTPIS->Items().Count(), 33);
    EXPECT_EQ(f->cbCSOSN->Items().Count(), 11);
    struct Caso {
        const char* Nome;
        std::function<void(TFormSEProdTributacao&)> Preparar;
        std::vector<std::pair<const char*, const char*>> Esperados;
    };
    // Each case lists just the parameters it is about. A partial code gains a "%" (8471 becomes
    // 8471%), while a full NCM of eight digits goes through unchanged.
    const std::vector<Caso> casos = {
        // Everything empty: texts empty, the codes' patterns "%", by taxation.
        {"vazio", [](TFormSEProdTributacao&) {},
         {{"IPI_CST", ""}, {"PIS_CST", ""}, {"COFINS_CST", ""}, {"CSOSN", ""}, {"NCM", "%"}, {"CEST", "%"},
          {"AGRUPAR_ICMS", "1"}, {"AGRUPAR_NCM", "0"}, {"TRIB_SAIDA", "0"}, {"MOSTRAR_SEM_ESTOQUE", "1"},
          {"MOSTRAR_INATIVOS", "0"}}},
        {"ncm parcial", [](TFormSEProdTributacao& f) { f.edNCM->SetText("8471"); }, {{"NCM", "8471%"}}},
        {"ncm inteiro", [](TFormSEProdTributacao& f) { f.edNCM->SetText("84713012"); }, {{"NCM", "84713012"}}},
        {"cest", [](TFormSEProdTributacao& f) { f.edCEST->SetText("21001"); }, {{"CEST", "21001%"}}},
        {"ipi outras", [](TFormSEProdTributacao& f) { f.cbCSTIPI->SetItemIndex(7); }, {{"IPI_CST", "99"}}},
        {"ipi em branco", [](TFormSEProdTributacao& f) { f.cbCSTIPI->SetItemIndex(0); }, {{"IPI_CST", ""}}},
        {"pis e csosn",
         [](TFormSEProdTributacao& f) {
             // The index is a position in the list and not the code: position 1 of PIS gives 02,
             // and position 2 of CSOSN gives 102.
             f.cbCSTPIS->SetItemIndex(1);
             f.cbCSOSN->SetItemIndex(2);
         },
         {{"PIS_CST", "02"}, {"CSOSN", "102"}}},
        // Checking one grouping clears the others; unchecking leaves none.
        {"agrupar ncm", [](TFormSEProdTributacao& f) { f.chkAgruparNCM->SetChecked(true); },
         {{"AGRUPAR_ICMS", "0"}, {"AGRUPAR_NCM", "1"}}},
        {"sem agrupar", [](TFormSEProdTributacao& f) { f.chkAgruparICMS->SetChecked(false); },
         {{"AGRUPAR_ICMS", "0"}, {"AGRUPAR_IPI", "0"}, {"AGRUPAR_PIS", "0"}, {"AGRUPAR_COFINS", "0"},
          {"AGRUPAR_CSOSN", "0"}, {"AGRUPAR_NCM", "0"}, {"AGRUPAR_CEST", "0"}}},
        {"tributacao", [](TFormSEProdTributacao& f) { f.FrameTributacao->SetCodigo(1); }, {{"TRIB_SAIDA", "1"}}},
    };
    for (const Caso& c : casos) {
        // One form serves all the cases, so each starts from a new selection; otherwise the NCM
        // typed in one would still stand in the next.
        f->NovaSelecao();
        c.Preparar(*f);
        const TParametroArray p = f->ParametrosRelatorio();
        EXPECT_EQ(p.size(), 19u);
        EXPECT_EQ(Valor(p, "UF"), Parametros().GetUF());
        for (const auto& [nome, valor] : c.Esperados) EXPECT_EQ(Valor(p, nome), valor) << c.Nome << ": " << nome;
    }
    // The NCM typed shows its description.
    f->edNCM->SetText("84713012");
    // Setting the text is enough to run the lookup. Cutting the code back to 8471 must empty the
    // description and not leave the former one.
    EXPECT_EQ(f->edDescricaoNCM->Text(), "MAQUINAS PORTATEIS");
    f->edNCM->SetText("8471");
    EXPECT_EQ(f->edDescricaoNCM->Text(), "");
    ui::Free(f);
}

TEST_F(RelatorioTributacao, ImpressoPorTributacaoEPorNCM) {
    TFormSEProdTributacao* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    f->edNCM->SetText("8471");
    f->BtImprimir->Click();
    // The expected text has no blanks between columns. For PT-1 it reads taxation 01, IPI 50, PIS
    // 01, COFINS 01, CSOSN 102, NCM 84713012, CEST 2100100; PT-2 has no taxation or CEST and ends
    // in quantity 0 and value 0,00.
    std::string texto = ImpressoComoAmostra("relatorios/produtos", "ProdTributacao1");
    for (const char* s : {"ProdutosporTributação", "FolhaNº1", "Tributação:(nenhuma)PT-2TECLADO9949495008471605200,00",
                          "Total:1produtos", "Tributação:01-", "PT-1NOTEBOOK01500101102847130122100100",
                          "TotalGeral:2produtos"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(texto.find("CERVEJA"), std::string::npos) << texto;
    // By CEST, without quantity and value; the CST of PIS 04 only.
    f->chkAgruparCEST->SetChecked(true);
    // PT-3 has NCM 22030000, so this second print counts on the 8471 typed for the first one being
    // gone by now.
    f->chkMostrarQuantidade->SetChecked(false);
    f->chkMostrarValor->SetChecked(false);
    // Position 3 is code 04, which PT-3 alone carries among the seeded products.
    f->cbCSTPIS->SetItemIndex(3);
    f->BtImprimir->Click();
    texto = ImpressoComoAmostra("relatorios/produtos", "ProdTributacao1-CEST");
    EXPECT_NE(texto.find("CEST:0302100PT-3CERVEJA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("NOTEBOOK"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Quant."), std::string::npos) << texto;
    ui::Free(f);
}

}  // namespace
