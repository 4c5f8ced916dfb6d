/*
 * Exercises the product filter over a small table created once for the suite, with two active
 * products and an inactive one. Every test gets a fresh form with two frames, inicio linked to fim
 * as the end of its range, and inicio bound to the string produto. Search dialogs are answered by
 * handlers queued before the click that opens them.
 */
#include "framework/filtroProduto.h"

#include <gtest/gtest.h>

#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/InterfacesProdutos.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// Products as the filter sees them: CODIGO, DESCRICAO, inactive ones hidden on demand.
class TDMProdutosTeste : public TDMCadastro {
public:
    TDMProdutosTeste(ui::TComponent* dono, db::TIBDatabase* bd) : TDMCadastro(dono, bd, true) {
        db::TField* f = TabelaPrincipal.AddField("CODIGO", db::TFieldType::ftString, 20);
        f->Tag = 1;
        f->Origin = "P.CODIGO";
        TabelaPrincipal.AddField("DESCRICAO", db::TFieldType::ftString, 60)->Origin = "P.DESCRICAO";
    }
    std::string GetSQLPrincipal() override {
        return std::string("select P.CODIGO, P.DESCRICAO from TESTE_PRODUTOS P") +
               (MostrarInativos ? "" : " where P.SITUACAO <> 'I'");
    }
    // Starts true, so inactive products are hidden in these tests only because the frame's
    // constructor asks for it.
    bool MostrarInativos = true;
};

class TProdutosTeste : public IServicosProdutos {
public:
    TDMCadastro* CriarDMProdutos(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        // Checks that each frame asks for internal mode, since the test module sets that mode
        // itself and would hide a wrong argument.
        EXPECT_TRUE(modoInterno);
        auto* dm = ui::New<TDMProdutosTeste>(dono, bd ? bd : &BaseCadastro());
        return dm;
    }
    void SetMostrarInativos(TDMCadastro& dm, bool mostrar) override {
        static_cast<TDMProdutosTeste&>(dm).MostrarInativos = mostrar;
    }
    // The filter calls none of the members from here down; they only complete the interface.
    void AplicarMascarasCusto() override {}
    ui::TFrame* CriarFrameFiltroSecao(ui::TComponent*, int*) override { return nullptr; }
    void LimparFiltroSecao(ui::TFrame&) override {}
    int PesquisarTributacao(TDMCadastro&) override { return 0; }
};

class FiltroProduto : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    static void SetUpTestSuite() {
        // The word recreate replaces a table left by an earlier run, so the rows below are the
        // only ones. CODIGO is text, even for '150'.
        Executar(BaseCadastro(), {"recreate table TESTE_PRODUTOS (CODIGO varchar(20), DESCRICAO varchar(60), "
                                  "SITUACAO char(1))"});
        Executar(BaseCadastro(), {"insert into TESTE_PRODUTOS values ('P1', 'PRODUTO UM', 'A')",
                                  "insert into TESTE_PRODUTOS values ('X9', 'VELHO', 'I')",
                                  "insert into TESTE_PRODUTOS values ('150', 'CENTO E CINQUENTA', 'A')"});
    }
    void SetUp() override {
        ui::UiTest::SetUp();
        // Registered before the frames are made, because they ask for their module in the
        // constructor.
        RegistrarServicosProdutos(&servicos);
        form = ui::New<ui::TForm>(nullptr);
        inicio = new TframeFiltroProduto(form);
        inicio->SetParent(form);
        fim = new TframeFiltroProduto(form);
        fim->SetParent(form);
        inicio->SetFrameFinal(fim);
        // Only the start is bound; fim runs with a null Produto and must cope with it.
        inicio->Produto = &produto;
    }
    void TearDown() override {
        ui::Free(form);
        RegistrarServicosProdutos(nullptr);
        ui::UiTest::TearDown();
    }
    TProdutosTeste servicos;
    ui::TForm* form = nullptr;
    TframeFiltroProduto* inicio = nullptr;
    TframeFiltroProduto* fim = nullptr;
    // A value no test types, so a code that was never copied here shows up as a failure.
    std::string produto = "?";
};

TEST_F(FiltroProduto, CadaTeclaProcuraEGuardaOCodigo) {
    int mudancas = 0;
    inicio->SetOnChange([&](ui::TObject*) { ++mudancas; });
    form->Show();
    inicio->SetFocus();
    // The lookup wants the whole code: "P" begins "P1" but finds nothing, though it is stored and
    // counted as a change.
    ui::TypeText(inicio->edProduto, "P");
    EXPECT_EQ(inicio->edDescProduto->Text(), "");
    EXPECT_EQ(produto, "P");
    ui::TypeText(inicio->edProduto, "1");
    EXPECT_EQ(inicio->edDescProduto->Text(), "PRODUTO UM");
    EXPECT_EQ(produto, "P1");
    EXPECT_EQ(mudancas, 2);
    inicio->SetProduto("X9");
    EXPECT_EQ(inicio->edDescProduto->Text(), "") << "inactive products are not found";
    inicio->SetProduto("O'BRIEN");
    EXPECT_EQ(inicio->edDescProduto->Text(), "") << "a quote in the code is only text";
    inicio->Limpar();
    EXPECT_EQ(produto, "");
    EXPECT_EQ(inicio->edDescProduto->Text(), "");
}

TEST_F(FiltroProduto, FaixaNuncaTerminaAntesDoInicio) {
    fim->SetProduto("150");
    // "150" is not below "100", so the end stays; the later start of "200" is above it and pulls
    // it up.
    inicio->Escolher("100");
    EXPECT_EQ(fim->GetProduto(), "150");
    inicio->Escolher("200");
    EXPECT_EQ(inicio->GetProduto(), "200");
    EXPECT_EQ(fim->GetProduto(), "200");
    fim->Limpar();
    inicio->Escolher("1");
    EXPECT_EQ(fim->GetProduto(), "1") << "an empty end is the lowest";

    // The modal dialog would block the click, so its answer is queued first.
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    inicio->btnPesqProduto->Click();
    EXPECT_EQ(inicio->GetProduto(), "1") << "a cancelled search changes nothing";
    // The pick passes through Escolher, which also raises fim: its "1" is a prefix of "150" and so
    // sorts below it.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "150", "15", "CODIGO"));
    inicio->btnPesqProduto->Click();
    EXPECT_EQ(inicio->GetProduto(), "150");
    EXPECT_EQ(inicio->edDescProduto->Text(), "CENTO E CINQUENTA");
    EXPECT_EQ(fim->GetProduto(), "150");
}

TEST_F(FiltroProduto, LegendaEHabilitacao) {
    inicio->SetCaption("Produto final");
    EXPECT_EQ(inicio->lblProduto->Caption(), "Produto final:");
    inicio->SetCaption("Até:");
    EXPECT_EQ(inicio->lblProduto->Caption(), "Até:");
    inicio->SetEnabled(false);
    EXPECT_FALSE(inicio->edProduto->Enabled());
    EXPECT_FALSE(inicio->btnPesqProduto->Enabled());
    // The constructor keeps the read-only description out of the tab order, and disabling the
    // frame does not change that.
    EXPECT_FALSE(inicio->edDescProduto->TabStop);
}

TEST_F(FiltroProduto, SemProdutosNadaEncontra) {
    // Affects only the frame made next; inicio and fim already have their modules.
    RegistrarServicosProdutos(nullptr);
    auto* sem = new TframeFiltroProduto(form);
    EXPECT_EQ(sem->DataModule(), nullptr);
    sem->SetProduto("P1");
    EXPECT_EQ(sem->edDescProduto->Text(), "");
    sem->Pesquisar();   // nothing to search
}

}  // namespace
