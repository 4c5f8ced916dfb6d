// The product turnover window opened from the menu: the six month ranges,
// the stored choices, the product list's rule and bad input, and both
// templates printed over the products that moved by every kind.
#include "business/reports/UnitSEGiroProdutos.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "business/reports/MovimentosTeste.h"
#include "business/reports/UnitSEEstoque.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "framework/Relatorios.h"
#include "framework/SelecaoTeste.h"
#include "framework/filtroDataIniFinH.h"
#include "framework/filtroProduto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;

namespace {

// Each test starts from the variants database with the reference products and movements loaded,
// the window's settings removed and the templates imported. The menu, the parameters and the
// printed text are then checked through the helpers below.
class RelatorioGiro : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        teste::ReferenciasProdutos(Banco());
        teste::MovimentosDoTeste(Banco());
        // The callback holds this fixture, so TearDown must replace it with an empty one before
        // the fixture is destroyed; otherwise a later lookup of the main database would call into
        // a dead object.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarRelatoriosPadrao();
        // Choices stored by an earlier test would change what the window opens with, so the keys
        // are removed here. The old key ending in "tipo" goes too, as the first test writes it
        // itself to see it taken over.
        for (const char* chave : {"relatorios.giro_produtos.tipo_filtro", "relatorios.giro_produtos.tipo_giro",
                                  "relatorios.giro_produtos.tipo", "relatorios.giro_produtos.mostrar_inativos",
                                  "relatorios.giro_produtos.mostrar_servicos"})
            ExcluirConfiguracao(chave, &Banco());
        CopiarModelos("framework/Relatorios", {"RelatorioBase"});
        CopiarModelos("business/reports/Relatorios", {"GiroProdutos1", "GiroProdutos2"});
        // The import reads the folder filled by the two copies above, so it has to come after
        // them.
        ImportarRelatoriosPasta(&Banco());
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    TFormSEGiroProdutos* PeloMenu() {
        auto* menu = teste::NovoMenuPrincipal([] { RegistrarRelatoriosProdutos(); });
        EXPECT_EQ(menu->Item("GirodeProdutos1")->Caption(), "&Giro de produtos...");
        menu->Item("GirodeProdutos1")->Click();
        // The menu click returns no form, so the window is looked up among the open ones. A failed
        // EXPECT does not stop the helper, which is why callers assert the pointer before using
        // it, and they free the form at the end.
        auto* f = ui::Screen().FindForm<TFormSEGiroProdutos>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // The value stored under the key, as written.
    std::string Guardado(const std::string& chave) {
        return teste::Valor(Banco(), "select VALOR from CONFIGURACAO where NOME = '" + chave + "'");
    }
    // The pointer refers to an element of the array passed in, so it is valid while that array
    // lives unchanged. A name that is not there gives nullptr, which the period test uses to prove
    // that the month ranges are left out.
    static const TParametro* Achar(const TParametroArray& p, const std::string& nome) {
        for (const TParametro& x : p)
            if (x.Nome == nome) return &x;
        return nullptr;
    }
    static std::string Data(const TParametroArray& p, const std::string& nome) {
        const TParametro* x = Achar(p, nome);
        // A missing parameter gives "?", so the comparison fails with a readable text instead of
        // dereferencing null.
        return x ? rtl::DateToStr(x->Valor.AsDateTime()) : "?";
    }
    std::string Imprimir(TFormSEGiroProdutos& f, const std::string& amostra) {
        // The count is taken before the click, so the check holds for several prints in one test:
        // exactly one new job for each call.
        const size_t antes = spooler.trabalhos.size();
        f.BtImprimir->Click();
        EXPECT_EQ(spooler.trabalhos.size(), antes + 1) << amostra;
        return ImpressoComoAmostra("relatorios/produtos", amostra);
    }
};

TEST_F(RelatorioGiro, JanelaDeMesesEEscolhasGuardadas) {
    // An older database: the basis is read from the old key and kept at once.
    GravarConfiguracao("relatorios.giro_produtos.tipo", TipoConfigTexto, rtl::Variant(std::string("1")), &Banco());
    TFormSEGiroProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Giro de Produtos - Seleção");
    EXPECT_EQ(f->cbTipoGiro->ItemIndex(), 1);
    EXPECT_EQ(Guardado("relatorios.giro_produtos.tipo_giro"), "1");
    EXPECT_EQ(f->rgTipoRelatorio->ItemIndex(), 0);
    // The default range starts six months back: opened in March 2026, it would show 09/2025.
    EXPECT_EQ(f->edMesInicial->Text(), rtl::FormatDateTime("mm/yyyy", rtl::IncMonth(rtl::Date(), -6)));
    EXPECT_FALSE(f->FramePeriodo->Visible());

    struct Caso {
        const char* Mes;
        const char* Final;
        std::vector<std::pair<const char*, const char*>> Datas;
    };
    // The first case crosses the year, so 11/2024 plus five months gives 04/2025, the third range
    // starts in January 2025 and the fourth ends on 28/02. The second starts in a leap year's
    // February, which must end on the 29th.
    for (const Caso& c : std::vector<Caso>{
             {"11/2024", "04/2025",
              {{"DATAINICIAL1", "01/11/2024"}, {"DATAINICIAL3", "01/01/2025"}, {"DATAFINAL4", "28/02/2025"},
               {"DATAFINAL6", "30/04/2025"}}},
             {"02/2024", "07/2024", {{"DATAINICIAL1", "01/02/2024"}, {"DATAFINAL1", "29/02/2024"}}}}) {
        f->edMesInicial->SetText(c.Mes);
        EXPECT_EQ(f->edMesFinal->Text(), c.Final);
        f->FramePeriodo->Validar(true, true);
        const TParametroArray p = f->ParametrosRelatorio();
        // The six ranges add a start and an end each, twelve parameters over the 17 that the
        // period type sends.
        EXPECT_EQ(p.size(), 29u);
        for (const auto& [nome, data] : c.Datas) EXPECT_EQ(Data(p, nome), data) << c.Mes << " " << nome;
        // The position matters here as well as the name: the first range must come third and
        // fourth in the array.
        EXPECT_EQ(p[2].Nome, "DATAINICIAL1");
        EXPECT_EQ(p[3].Nome, "DATAFINAL1");
    }
    // An incomplete month empties the final one; a month 13 is refused.
    f->edMesInicial->SetText("0");
    // The empty text of the mask is two blanks, the slash and four blanks, not an empty string.
    EXPECT_EQ(f->edMesFinal->Text(), "  /    ");
    EXPECT_THROW(f->edMesInicial->SetText("13/2025"), rtl::Exception);
    EXPECT_EQ(f->edMesFinal->Text(), "  /    ");

    // The period: none of the month ranges.
    f->rgTipoRelatorio->SetItemIndex(1);
    // The handler is called directly after the index is set, so the controls follow the new type
    // whether or not the setter fires it.
    f->rgTipoRelatorioClick();
    EXPECT_TRUE(f->FramePeriodo->Visible());
    EXPECT_FALSE(f->edMesInicial->Visible());
    f->FramePeriodo->Validar(true, true);
    TParametroArray p = f->ParametrosRelatorio();
    EXPECT_EQ(Achar(p, "DATAINICIAL1"), nullptr);
    EXPECT_EQ(p.size(), 17u);
    // No date was typed in this test, and the start still arrives as a real date, 01/01/0100,
    // early enough to leave the period open at that end.
    EXPECT_EQ(Data(p, "DATA_INICIAL"), "01/01/0100");

    // Listed products: "without movement" forced on.
    f->FrameProdutos->Produto = "MP-1";
    f->FrameProdutos->frameProduto->SetProduto("MP-1");
    f->FrameProdutos->btAddProdutoClick();
    EXPECT_FALSE(f->chkMostrarItensSemMovimento->Enabled());
    p = f->ParametrosRelatorio();
    // The value sent must be 1 even though the user can no longer reach the box.
    EXPECT_EQ(Achar(p, "MOSTRAR_SEM_MOVIMENTO")->Valor.AsInteger(), 1);
    EXPECT_EQ(Achar(p, "LISTA_PRODUTOS")->Valor.AsString(), "MP-1");
    // The groupings exclude one another.
    f->chkAgruparSecao->SetChecked(true);
    f->chkAgruparLocacao->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparSecao->Checked());

    // The month window without a month: its message, nothing stored.
    f->rgTipoRelatorio->SetItemIndex(0);
    f->rgTipoRelatorioClick();
    f->edMesInicial->SetText("");
    f->chkMostrarInativos->SetChecked(true);
    // The message itself is checked, so the exception is caught by hand; FAIL is reached if the
    // run goes ahead without a month.
    try {
        f->VisualizaImprime(f->BtImprimir);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Informe o mês inicial");
    }
    // The box was ticked just before the refused run. A stored "1" would mean that the choices are
    // saved before the month is checked.
    EXPECT_EQ(Guardado("relatorios.giro_produtos.mostrar_inativos"), "0");
    EXPECT_TRUE(spooler.trabalhos.empty());
    ui::Free(f);
}

// March 2026 of section 58: the bolt's entries 17 (purchases 10, returned
// return 2, exchange 2, sale return 1, transfers 2) against outputs 19
// (sales 5, service order 1, supplier return 8, production 4, adjustment 1);
// on the sales, entries 3 against sales 5. Over the months the counts of
// 01/03 join in.
TEST_F(RelatorioGiro, ModelosPorPeriodoEPorMeses) {
    TFormSEGiroProdutos* f = PeloMenu();
    ASSERT_NE(f, nullptr);
    f->rgTipoRelatorio->SetItemIndex(1);
    f->rgTipoRelatorioClick();
    struct Caso {
        int Base;
        bool SemMovimento;
        std::vector<std::string> Presentes, Ausentes;
    };
    // On all outputs the bolt gives 19 / 17 = 111,76%, and the totals are 17 + 5 = 22 entries and
    // 19 + 0 = 19 outputs. On the sales it gives 5 / 3 = 166,67%. The nut has no movement, so it
    // is absent from the first case and printed with zeros in the second, where the box is ticked.
    for (const Caso& c : std::vector<Caso>{
             {0, false, {"GirodeProdutos-Período", "MP-2ARRUELAUN2250", "MP-1PARAFUSOUN931719111,76%",
                         "TotalGeral:2itens2219"}, {"PORCA"}},
             {1, true, {"MP-1PARAFUSOUN9335166,67%", "MP-3PORCAUN0000%", "TotalGeral:3itens85"}, {}}}) {
        // Every case fills the selection again, so it does not depend on what the previous print
        // left in the window.
        f->rgTipoRelatorio->SetItemIndex(1);
        f->rgTipoRelatorioClick();
        f->FramePeriodo->edDataINI->SetText("05/03/2026");
        f->FramePeriodo->edDataFIN->SetText("31/03/2026");
        f->frameFiltroSecao->SetCodigo(58);
        f->cbTipoGiro->SetItemIndex(c.Base);
        f->chkMostrarItensSemMovimento->SetChecked(c.SemMovimento);
        const std::string texto = Imprimir(*f, "GiroProdutos2-" + std::to_string(c.Base));
        for (const std::string& s : c.Presentes) EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
        for (const std::string& s : c.Ausentes) EXPECT_EQ(texto.find(s), std::string::npos) << s << "\n" << texto;
        EXPECT_EQ(Guardado("relatorios.giro_produtos.tipo_giro"), std::to_string(c.Base));
    }
    // The stored type returns; six months from January, by supplier.
    EXPECT_EQ(f->rgTipoRelatorio->ItemIndex(), 1);
    f->rgTipoRelatorio->SetItemIndex(0);
    f->rgTipoRelatorioClick();
    f->edMesInicial->SetText("01/2026");
    f->frameFiltroSecao->SetCodigo(58);
    f->cbTipoGiro->SetItemIndex(0);
    f->chkAgruparFornecedor->SetChecked(true);
    const std::string texto = Imprimir(*f, "GiroProdutos1");
    // The last three figures of a line are entries, outputs and turnover over the six months: 23 /
    // 116 = 19,83% for the bolt and 3 / 25 = 12% for the washer. The total is worked out from the
    // sums, 26 / 141 = 18,44%, and is not an average of the two percentages.
    for (const char* s : {"GirodeProdutos-Intervalodemeses", "01/202602/202603/202604/202605/202606/2026",
                          "Fornecedor:07001-FORNECEDORUMMP-1PARAFUSO0%0%19,83%0%0%0%1162319,83%",
                          "Fornecedor:07002-FORNECEDORDOISMP-2ARRUELA0%0%0%0%0%0%25312%", "TotalGeral:2itens1412618,44%"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    ui::Free(f);
}

}  // namespace
