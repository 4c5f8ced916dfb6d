// The EFD-Contribuições file of the fixture month from the fiscal files
// dialog, its options page and the branch list.
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"

#include <gtest/gtest.h>

#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/pis-cofins/ListaDBdlg.h"
#include "business/declarations/pis-cofins/SPEDPISCofins0000Frame.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

std::vector<std::string> LinhasEFD(const std::string& texto, const char* registro) {
    std::vector<std::string> r;
    for (const std::string& l : rtl::SplitString(texto, "\r\n"))
        if (l.rfind(std::string("|") + registro + "|", 0) == 0) r.push_back(l);
    return r;
}

void Retratar(ui::TCustomForm& f, const std::string& nome) {
#ifdef QUARV_TESTE_QT
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
    const std::string dir = ui::qt::TestOutputDir() + "/efd-contribuicoes";
    rtl::ForceDirectories(dir);
    EXPECT_TRUE(ui::qt::SaveScreenshot(f, dir + "/" + nome + ".png")) << nome;
#else
    (void)f, (void)nome;
#endif
}

class EFDContribuicoes : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "efd-contribuicoes");
#endif
        mes = &teste::MesFiscal(*dialogs);
        RegistrarBancoPrincipal([] { return &teste::BaseEmpresaSPED(); });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-efd-contribuicoes-");
        ::setenv("QUARV_USER_DATA_DIR", (pasta + "/dados").c_str(), 1);
    }
    void TearDown() override {
        LiberarParametros();
        RegistrarBancoPrincipal({});
        rtl::DeleteTree(pasta);
        ::unsetenv("QUARV_USER_DATA_DIR");
        ui::UiTest::TearDown();
    }
    void PeloMenu(const std::function<void(TdlgArquivosFiscais&)>& Agir) {
        if (!menu) menu = teste::NovoMenuPrincipal();
        RegistrarArquivosFiscais();
        RegistrarEFDContribuicoes();
        dialogs->ExpectModal("dlgArquivosFiscais", [&](ui::TCustomForm& f) {
            Agir(dynamic_cast<TdlgArquivosFiscais&>(f));
            f.SetModalResult(ui::mrCancel);
        });
        menu->Executar("Gerararquivofiscal1");
        LimparRegistrosMenu();
    }
    static void Escolher(TdlgArquivosFiscais& d, const std::string& destino) {
        d.cbArquivoFiscal->SetItemIndex(2);
        d.cbArquivoFiscalChange();
        d.cbMes->SetItemIndex(0);
        d.seAno->SetValue(2025);
        d.edDestino->SetText(destino);
    }
    // Generates January into the folder; the error's text when it fails.
    std::string Gerar(const std::string& destino, bool sucesso,
                      const std::vector<std::pair<std::string, ui::TModalResult>>& extra = {}) {
        std::string erro;
        PeloMenu([&](TdlgArquivosFiscais& d) {
            Escolher(d, destino);
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            for (const auto& [texto, resposta] : extra) dialogs->ExpectMessage(texto, resposta);
            if (sucesso) dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
            try {
                d.btnGerarClick();
            } catch (const rtl::Exception& e) {
                erro = e.Message();
            }
            EXPECT_TRUE(d.btnGerar->Enabled());
        });
        return erro;
    }
    std::string Arquivo() const { return pasta + "/EFDCONTRIBUICOES_12345678000195_202501.txt"; }
    std::vector<std::string> Log() const {
        if (!rtl::FileExists(TDMSPEDPISCofins::ArquivoLog())) return {};
        return rtl::SplitString(rtl::ReadFileBytes(TDMSPEDPISCofins::ArquivoLog()), "\r\n");
    }
    const teste::TMesFiscal* mes = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string pasta;
};

TEST_F(EFDContribuicoes, JanuaryFromTheMenuGivesTheFileOfTheMonth) {
    PeloMenu([&](TdlgArquivosFiscais& d) {
        Escolher(d, pasta);
        EXPECT_EQ(d.ClientHeight(), 359);
        Retratar(d, "dlgArquivosFiscais-EFDContribuicoes");
    });
    ASSERT_EQ(Gerar(pasta, true), "");
    ASSERT_TRUE(rtl::FileExists(Arquivo()));
    const std::string bytes = rtl::ReadFileBytes(Arquivo());
    rtl::teste::GuardarAmostra("efd-contribuicoes", rtl::ExtractFileName(Arquivo()), bytes);
    int codigo = 0;
    const std::string saida = teste::ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR
                                                     "/tools/verificar_efd_contribuicoes.py '" + Arquivo() + "'",
                                                     codigo);
    EXPECT_EQ(codigo, 0) << saida;
    EXPECT_EQ(LinhasEFD(bytes, "C010").size(), 1u);
    EXPECT_EQ(LinhasEFD(bytes, "C100").size(), 5u) << bytes;
    EXPECT_EQ(LinhasEFD(bytes, "C175").size(), 1u) << bytes;
    EXPECT_EQ(LinhasEFD(bytes, "0140").size(), 1u);
    const auto log = Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_NE(log[0].find("----- Geração iniciada ------"), std::string::npos);
}

}  // namespace
