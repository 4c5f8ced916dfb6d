#pragma once
// The fixture of the fiscal files dialog's tests: the fixture month's
// database as the main connection, a folder of the test for the files and the
// user's data, and the dialog opened from the main menu. Include only from
// *_test.cpp files.
#include <functional>
#include <string>

#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/MesFiscalTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

namespace quarv::teste {

class TArquivosFiscaisTeste : public ui::UiTest {
protected:
    // Pictures go to the area's folder; Registrar puts the generators of
    // other libraries on the dialog before each opening.
    explicit TArquivosFiscaisTeste(std::string Area, std::function<void()> Registrar = {})
        : FArea(std::move(Area)), FRegistrar(std::move(Registrar)) {}
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, FArea);
#endif
        mes = &MesFiscal(*dialogs);
        RegistrarBancoPrincipal([] { return &BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-arquivos-fiscais-");
        ::setenv("XDG_DATA_HOME", (pasta + "/dados").c_str(), 1);
    }
    void TearDown() override {
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    // The dialog as the menu opens it; Agir works on it while it is modal.
    void PeloMenu(const std::function<void(TdlgArquivosFiscais&)>& Agir) {
        if (!menu) menu = NovoMenuPrincipal();
        RegistrarArquivosFiscais();
        if (FRegistrar) FRegistrar();
        dialogs->ExpectModal("dlgArquivosFiscais", [&](ui::TCustomForm& f) {
            Agir(dynamic_cast<TdlgArquivosFiscais&>(f));
            f.SetModalResult(ui::mrCancel);
        });
        menu->Executar("Gerararquivofiscal1");
        LimparRegistrosMenu();
    }
    // The window as it stands, its layout checked, its picture saved in the
    // area's folder of the test output (or another area's).
    void Retratar(ui::TCustomForm& f, const std::string& nome) const { RetratarEm(f, FArea, nome); }
    static void RetratarEm(ui::TCustomForm& f, const std::string& area, const std::string& nome) {
#ifdef QUARV_TESTE_QT
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        const std::string dir = rtl::amostras::PastaAmostras(area);
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, dir + "/" + nome + ".png")) << nome;
#else
        (void)f, (void)area, (void)nome;
#endif
    }
    const TMesFiscal* mes = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string pasta;

private:
    std::string FArea;
    std::function<void()> FRegistrar;
};

}  // namespace quarv::teste
