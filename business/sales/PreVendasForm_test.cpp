/*
 * Drives the pre-sales window from the main menu against a test database, covering the filter, the
 * sort order, the row colours and the capture that runs an outside program. The fixture swaps
 * global state (the main connection and the access number), puts it back afterwards and inserts
 * two pre-sales. Each test hands its checks to Abrir, which runs them while the window is open as
 * a modal. For the capture, a shell script takes the place of the real program and leaves notes in
 * a temporary folder that the test then reads.
 */
#include "business/sales/PreVendasForm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#ifdef QUARV_TESTE_QT
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/sales/VendasTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/filtroVendedor.h"
#include "platform/rtl/Files.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;

namespace {

class PreVendasJanela : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "vendas");
#endif
        RegistrarCadastrosPessoas();
        // The registered function captures this fixture, so TearDown clears it before the object
        // goes away.
        RegistrarBancoPrincipal([this] { return bd; });
        acessoAntes = NumeroAcesso;
        NumeroAcesso = 1234;
        // With the mobile settings deleted, the window starts from its own default path, which the
        // capture test reads back. Sale 6501 has PV_SITUACAO 0 and counts as pending; 6502 has 1
        // and does not.
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'mobile.'",
                              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PV_PEDIDO, PV_SITUACAO) "
                              "values (1, 6501, 'P', current_date, 201, 101, 77, 0)",
                              "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PV_PEDIDO, PV_SITUACAO) "
                              "values (1, 6502, 'V', current_date, 202, 101, 78, 1)"});
        menu = teste::NovoMenuPrincipal(RegistrarTelaPreVendas);
    }
    void TearDown() override {
        NumeroAcesso = acessoAntes;
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // The stand-in of the capture program: it notes its arguments and the
    // hand-off file's mode.
    std::string StandIn(const std::string& pasta, mode_t modo = 0755) {
        const std::string programa = pasta + "/Vendalink.exe";
        // The script itself reads the mode of the hand-off file, because by the time the click
        // returns the window has already removed that file.
        rtl::WriteFileBytes(programa, "#!/bin/sh\necho \"$@\" > '" + pastas.raiz + "/args.txt'\nstat -c %a '" +
                                          TInfoAcesso::ArquivoAcesso(1234) + "' > '" + pastas.raiz + "/modo.txt'\n");
        ::chmod(programa.c_str(), modo);
        return programa;
    }
    // The window from the menu, the handler run while it is shown.
    void Abrir(std::function<void(TFormPreVendas&)> f) {
        // The expectation is queued before the click, since Click returns only after the modal
        // window has closed. A window of another class makes the reference cast throw.
        dialogs->ExpectModal("FormPreVendas", [f = std::move(f)](ui::TCustomForm& janela) {
            f(dynamic_cast<TFormPreVendas&>(janela));
            janela.SetModalResult(ui::mrCancel);
        });
        menu->Item("PrVendas1")->Click();
    }
    // Leaves the cursor past the last row, so a caller that needs a current row has to locate one
    // again.
    std::string Numeros(TFormPreVendas& f) {
        std::string r;
        db::TDataSet& q = f.Vendas().QyPreVendas;
        for (q.First(); !q.Eof(); q.Next()) r += q.FieldByName("NUMERO")->AsString() + " ";
        return r;
    }
    teste::TPastasTemporarias pastas;
    TMenuPrincipal* menu = nullptr;
    int32_t acessoAntes = 0;
};

TEST_F(PreVendasJanela, ListsSortsAndColoursThePreSales) {
    Abrir([this](TFormPreVendas& f) {
        EXPECT_EQ(f.Caption(), "Pré-vendas");
        f.Vendas().SetBancoDados(bd);
        EXPECT_FALSE(f.btnNovaConsulta->Enabled());
        f.btnFiltrar->Click();
        EXPECT_FALSE(f.btnFiltrar->Enabled());
        EXPECT_EQ(Numeros(f), "6501 6502 ");
        f.Ordenar("NUMERO");
        EXPECT_EQ(f.Vendas().OrdemPreVendas, "order by NUMERO");
        f.Ordenar("NUMERO");
        EXPECT_EQ(f.Vendas().OrdemPreVendas, "order by NUMERO desc") << "the second click descends";
        EXPECT_EQ(Numeros(f), "6502 6501 ");
        // The name goes into an order by text, so one that is not a column of the list leaves the
        // previous order in place.
        f.Ordenar("NUMERO; delete from VENDAS");
        EXPECT_EQ(f.Vendas().OrdemPreVendas, "order by NUMERO desc") << "only the list's columns";
        // Puts the cursor on the pending sale, because the colour handler is called directly and
        // gets no row of its own.
        f.Vendas().QyPreVendas.Locate("NUMERO", rtl::Variant(6501));
        ui::TColor fundo = ui::clWindow;
        ui::TFont fonte;
        f.grdPreVendas->OnGetCellColors(f.grdPreVendas, nullptr, 0, fundo, fonte);
        EXPECT_EQ(fonte.Color, ui::clOlive) << "pending";
        f.grdPreVendas->OnGetCellColors(f.grdPreVendas, nullptr, ui::gdSelected, fundo, fonte);
        EXPECT_EQ(fundo, ui::clOlive);
        EXPECT_EQ(fonte.Color, ui::clWhite);
        f.btnNovaConsulta->Click();
        EXPECT_TRUE(f.btnFiltrar->Enabled());
    });
}

// The capture: the program of the system's folder with "/capturar /s" and the
// access number, the owner-only hand-off file gone afterwards, then only
// the pending pre-sales; without the program, the message and nothing started.
TEST_F(PreVendasJanela, CaptureStartsTheCompanionProgram) {
    Abrir([this](TFormPreVendas& f) {
        f.Vendas().SetBancoDados(bd);
        try {
            f.btnCapturar->Click();
            ADD_FAILURE() << "no program";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Aplicação \"QUARV Mobile\" não encontrada neste terminal"),
                      std::string::npos);
        }
        // The refused click has already stored the default path, as SetUp left no setting there.
        EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'mobile.caminho'"), "{app}\\Vendalink.exe");
        EXPECT_TRUE(f.btnCapturar->Enabled());
        quarv::vigia::ComoAdministrador([&] { StandIn(pastas.programa); });
        f.btnCapturar->Click();
        EXPECT_EQ(rtl::ReadFileBytes(pastas.raiz + "/args.txt"), "/capturar /s 1234\n");
        EXPECT_EQ(rtl::ReadFileBytes(pastas.raiz + "/modo.txt"), "600\n") << "owner-only";
        EXPECT_FALSE(rtl::FileExists(TInfoAcesso::ArquivoAcesso(1234))) << "removed after the wait";
        EXPECT_EQ(Numeros(f), "6501 ") << "only the pending ones";
        // A program that cannot start is reported; one elsewhere is refused.
        quarv::vigia::ComoAdministrador([&] { StandIn(pastas.programa, 0644); });
        // With mode 0644 the file exists but cannot be executed, so this failure comes from
        // starting it and not from looking for it.
        try {
            f.btnCapturar->Click();
            ADD_FAILURE() << "not executable";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Não foi possível executar"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(rtl::FileExists(TInfoAcesso::ArquivoAcesso(1234)));
        // This copy is present and executable, which leaves its folder as the reason for the
        // refusal.
        StandIn(pastas.raiz);
        GravarConfiguracao("mobile.caminho", TipoConfigTexto, rtl::Variant(pastas.raiz + "/Vendalink.exe"), bd);
        try {
            f.btnCapturar->Click();
            ADD_FAILURE() << "outside the system's folder";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("deve estar na pasta do sistema"), std::string::npos) << e.what();
        }
    });
}

}  // namespace
