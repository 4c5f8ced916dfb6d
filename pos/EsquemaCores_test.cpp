// Colour schemes: the scheme files, the "Configurar Cores" window and the
// sale screen recoloured by the scheme in use.
#include "pos/EsquemaCores.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/UiTest.h"
#include "pos/Acesso.h"
#include "platform/ui/ColorDialog.h"
#include "pos/ConfigurarCoresForm.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/TelaPrinc.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

class EsquemasCores : public ui::UiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        rtl::DeleteTree(PastaAplicacao() + "EsquemasCores");
        GetIniFile().EraseSection("EsquemaCores");
    }
    void TearDown() override {
        rtl::DeleteTree(PastaAplicacao() + "EsquemasCores");
        GetIniFile().EraseSection("EsquemaCores");
        GetIniFile().UpdateFile();
        UiTest::TearDown();
    }
    static std::string Pasta() { return PastaAplicacao() + "EsquemasCores"; }
};

TEST_F(EsquemasCores, PadraoNaoTocaArquivoEChaveAusenteTomaOPadrao) {
    TEsquemaCores e;
    e.CorFundo = ui::clLime;
    CarregarEsquemaCores("Padrão", e);
    EXPECT_EQ(e, TEsquemaCores{});
    EXPECT_EQ(e.CorFundo, ui::clGray);
    EXPECT_EQ(e.CorFonteCampoValorTotal, ui::clRed);
    EXPECT_FALSE(rtl::DirectoryExists(Pasta()));
    EXPECT_EQ(CaminhoEsquemaCores("Padrão"), "");
    EXPECT_EQ(CaminhoEsquemaCores(""), "");

    // A file holding only the background; the rest are the defaults (a value
    // that is no colour too).
    rtl::ForceDirectories(Pasta());
    rtl::WriteFileBytes(Pasta() + "/Azul.eco", "[EsquemaCores]\r\nCorFundo=clBlue\r\nCorGrid=azulado\r\n");
    CarregarEsquemaCores("Azul", e);
    TEsquemaCores esperado;
    esperado.CorFundo = ui::clBlue;
    EXPECT_EQ(e, esperado);
    // A name without a file gives the defaults.
    CarregarEsquemaCores("Inexistente", e);
    EXPECT_EQ(e, TEsquemaCores{});
}

TEST_F(EsquemasCores, GravaNomesOuHexadecimalECriaAPasta) {
    TEsquemaCores e;
    e.CorFundo = static_cast<ui::TColor>(250 | (251 << 8) | (252 << 16));
    e.CorGrid = ui::clYellow;
    SalvarEsquemaCores(e, "Loja");   // the first save makes the folder
    const rtl::TIniFile ini(Pasta() + "/Loja.eco");
    EXPECT_EQ(ini.ReadString("EsquemaCores", "CorFundo", ""), "$00FCFBFA");
    EXPECT_EQ(ini.ReadString("EsquemaCores", "CorGrid", ""), "clYellow");
    EXPECT_EQ(ini.ReadString("EsquemaCores", "CorFonte", ""), "clWindowText");
    TEsquemaCores lido;
    CarregarEsquemaCores("Loja", lido);
    EXPECT_EQ(lido, e);
    // Plain integers are read too; a name never leaves the folder.
    rtl::WriteFileBytes(Pasta() + "/Numeros.eco", "[EsquemaCores]\r\nCorFundo=255\r\n");
    CarregarEsquemaCores("Numeros", lido);
    EXPECT_EQ(lido.CorFundo, ui::clRed);
    EXPECT_EQ(rtl::ExtractFilePath(CaminhoEsquemaCores("../fora")), rtl::ExtractFilePath(Pasta() + "/x"));
    // Nothing for an empty name.
    SalvarEsquemaCores(e, "  ");
    EXPECT_EQ(rtl::FindFiles(Pasta(), "*.eco").size(), 2u);
}

TEST_F(EsquemasCores, JanelaEditaCarregaESalvaPorNome) {
    rtl::ForceDirectories(Pasta());
    rtl::WriteFileBytes(Pasta() + "/Azul.eco", "[EsquemaCores]\r\nCorFundo=clBlue\r\n");
    auto* f = ui::New<TFConfigurarCores>(&ui::Application());
    EXPECT_EQ(f->Caption(), "Configurar Cores");
    EXPECT_EQ(f->Botoes[12]->Tag, 12);

    // A colour button opens the chooser over its colour; OK keeps the choice.
    dialogs->ExpectModal("dlgCor", [](ui::TCustomForm& c) {
        auto& s = static_cast<ui::TColorDialogForm&>(c);
        EXPECT_EQ(s.edVermelho->Value(), 255);   // clRed, the total's font
        s.edVermelho->SetValue(250);
        s.edVerde->SetValue(251);
        s.edAzul->SetValue(252);
        s.btnOk->Click();
    });
    f->Botoes[12]->Click();
    EXPECT_EQ(f->FEsquemaCores.CorFonteCampoValorTotal, static_cast<ui::TColor>(0x00FCFBFA));
    EXPECT_EQ(f->Amostras[12]->Color(), static_cast<ui::TColor>(0x00FCFBFA));
    // Cancelled: the colour stays.
    dialogs->ExpectModal("dlgCor", [](ui::TCustomForm& c) {
        static_cast<ui::TColorDialogForm&>(c).edAzul->SetValue(0);
        static_cast<ui::TColorDialogForm&>(c).btnCancelar->Click();
    });
    f->Botoes[12]->Click();
    EXPECT_EQ(f->FEsquemaCores.CorFonteCampoValorTotal, static_cast<ui::TColor>(0x00FCFBFA));

    // Saving without a name asks one; an empty answer writes nothing.
    dialogs->ExpectInput("Nome do Esquema: ", std::string());
    f->SalvarClick();
    EXPECT_EQ(rtl::FindFiles(Pasta(), "*.eco").size(), 1u);

    // Loading names the scheme; saving then uses that name without asking.
    dialogs->ExpectInput("Nome do Esquema: ", std::string("Azul"));
    f->CarregarClick();
    EXPECT_EQ(f->FEsquemaCores.CorFundo, ui::clBlue);
    EXPECT_EQ(f->FEsquemaCores.CorFonteCampoValorTotal, ui::clRed);
    EXPECT_EQ(f->lblNomeEsquema->Caption(), "Azul");
    f->FEsquemaCores.CorGrid = ui::clAqua;
    f->SalvarClick();
    TEsquemaCores lido;
    CarregarEsquemaCores("Azul", lido);
    EXPECT_EQ(lido.CorGrid, ui::clAqua);
    // Saving under a name leaves the scheme in use alone.
    EXPECT_EQ(GetIniFile().ReadString("EsquemaCores", "CorGrid", ""), "");
    ui::Free(f);
}

class TelaCores : public EsquemasCores {
protected:
    void SetUp() override {
        EsquemasCores::SetUp();
        static bool operador = [] {
            CriarOperador(741, "CORES", "OPERADOR CORES", GerarHashSenha("1"), 1);
            return true;
        }();
        (void)operador;
        dm = std::make_unique<pdv::TDMDados>();
    }
    void TearDown() override {
        EsquemasCores::TearDown();
        dm.reset();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    TFTelaPrinc* Criar() {
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("CORES");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
        return ui::New<TFTelaPrinc>(&ui::Application());
    }
    std::unique_ptr<pdv::TDMDados> dm;
};

TEST_F(TelaCores, TelaNasceComOEsquemaAtualEOKNaJanelaOTornaAtual) {
    TEsquemaCores atual;
    atual.CorFundo = ui::clNavy;
    atual.CorFonteBotoes = ui::clYellow;
    atual.CorCampoValorTotal = ui::clBlack;
    SalvarEsquemaCores(atual, EsquemaAtual);
    TFTelaPrinc* t = Criar();
    EXPECT_EQ(t->EsquemaCores(), atual);
    EXPECT_EQ(t->Color(), ui::clNavy);
    EXPECT_EQ(t->btnMenu->Font().Color, ui::clYellow);
    EXPECT_EQ(t->lblTotalPagar->Color(), ui::clBlack);
    EXPECT_EQ(t->EDProduto->Color(), ui::clWindow);
    // The receipt mode keeps colouring the total's figures.
    EXPECT_EQ(t->lblTotalPagar->Font().Color, ui::clRed);
    EXPECT_EQ(t->lblTituloTotal->Font().Color, ui::clRed);

    // "&Esquema de cores...": the window starts from the screen's scheme;
    // OK makes the edited one current.
    dialogs->ExpectModal("FConfigurarCores", [](ui::TCustomForm& f) {
        auto& c = static_cast<TFConfigurarCores&>(f);
        EXPECT_EQ(c.FEsquemaCores.CorFundo, ui::clNavy);
        c.FEsquemaCores.CorGrid = ui::clTeal;
        c.FEsquemaCores.CorCamposEntrada = ui::clCream;
        c.btnOk->Click();
    });
    t->EsquemadeCores1Click();
    EXPECT_EQ(t->grdDetalhes->Color(), ui::clTeal);
    EXPECT_EQ(t->EDProduto->Color(), ui::clCream);
    TEsquemaCores gravado;
    CarregarEsquemaCores(EsquemaAtual, gravado);
    EXPECT_EQ(gravado.CorGrid, ui::clTeal);
    EXPECT_EQ(gravado.CorFundo, ui::clNavy);

    // Cancel changes nothing.
    dialogs->ExpectModal("FConfigurarCores", [](ui::TCustomForm& f) {
        auto& c = static_cast<TFConfigurarCores&>(f);
        c.FEsquemaCores.CorGrid = ui::clRed;
        c.btnCancelar->Click();
    });
    t->EsquemadeCores1Click();
    EXPECT_EQ(t->grdDetalhes->Color(), ui::clTeal);
}

}  // namespace
