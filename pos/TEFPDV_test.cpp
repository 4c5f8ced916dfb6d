// The TEF start of the sale screen: the receipt printer handed over and
// checked, the company greeted on the pin pad, with the stand-in client
// library in the program's folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "payments/tef/TEFD.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/Dados.h"
#include "pos/MsgAlertaForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TestePDV.h"
#include "pos/uTEFClass.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

class TEFPDV : public ui::UiTest {
protected:
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        static bool operador = [] {
            CriarOperador(751, "TEF", "OPERADOR TEF", GerarHashSenha("1"), 1);
            return true;
        }();
        (void)operador;
        registro = Ambiente().raiz + "/clisitef.txt";
        rtl::DeleteFile(registro);
        ::setenv("QUARV_CLISITEF_REGISTRO", registro.c_str(), 1);
        impressora.Iniciar();
        TConfiguracoes& c = Configuracoes();
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = impressora.PortaTcp();
        c.INF_Definida = true;   // chosen in the station's settings window
        c.Gravar();
        dm = std::make_unique<pdv::TDMDados>();
    }
    void TearDown() override {
        UiTest::TearDown();
        LiberarTEF();
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'tef.'");
        quarv::vigia::ComoAdministrador([&] { rtl::DeleteFile(Ambiente().programa + "CliSiTef32I.dll"); });
        ::unsetenv("QUARV_CLISITEF_REGISTRO");
        dm.reset();
        TConfiguracoes& c = Configuracoes();
        c.INF_Modelo = 1;
        c.INF_Tipo = pdv::tcSerial;
        c.Gravar();
        LiberarConfiguracoes();
        LiberarParametros();
        LimparUsuario(Usuario);
        impressora.Parar();
    }
    void CliSiTef() {
        ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                    "('tef.1.provedor', 0, '1', '0')");
        ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                    "('tef.1.nome_servidor', 4, '127.0.0.1', '')");
        ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                    "('tef.1.codigo_loja', 4, '42', '')");
        LiberarParametros();
    }
    void Login() {
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("TEF");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
    }
    TFTelaPrinc* Criar(bool login = true) {
        if (login) Login();
        return ui::New<TFTelaPrinc>(&ui::Application());
    }
    std::vector<std::string> Registro() const {
        std::vector<std::string> linhas;
        if (!rtl::FileExists(registro)) return linhas;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
            if (!l.empty()) linhas.push_back(rtl::ToUtf8(l, rtl::TEncoding::Windows1252));
        return linhas;
    }
    std::string registro;
    dev::teste::TImpressoraVirtual impressora{1};
    std::unique_ptr<pdv::TDMDados> dm;
};

// A printer that does not answer when the screen opens: the screen is set
// up whole (the TEF's menu, the company on the pin pad) and the alert comes
// over the shown screen, not inside its creation.
TEST_F(TEFPDV, ImpressoraSemPapelNaAberturaAvisaSobreATelaJaMontada) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    impressora.StatusPapel = 0x72;
    TFTelaPrinc* t = Criar();
    EXPECT_TRUE(t->miAdministradorTEF->Enabled());
    EXPECT_EQ(Registro().back(), "Mensagem|" + Parametros().GetNome());
    bool mostrada = false;
    dialogs->ExpectModal("FormMsgAlerta", [&](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        mostrada = t->Visible();
        EXPECT_EQ(a.MsgAlerta(), "ERRO AO INICIALIZAR A IMPRESSORA: SEM PAPEL");
        ui::TKey esc = ui::VK_ESCAPE;
        a.FormKeyDown(esc, 0);
    });
    t->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(dialogs->Pending(), 0u);
    impressora.StatusPapel = 0x12;
}

// A terminal without a receipt printer (the graphic model, 255) has no
// printer to check: its start comes up with the TEF and no alert, the port
// the settings still name answering nothing.
TEST_F(TEFPDV, SemImpressoraDeCupomANaoConfereNaAbertura) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    TConfiguracoes& c = Configuracoes();
    c.INF_Modelo = ModeloImpressoraGrafico;
    c.INF_Tipo = pdv::tcSerial;
    c.Gravar();
    TFTelaPrinc* t = Criar();
    t->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(t->miAdministradorTEF->Enabled());
    EXPECT_EQ(dialogs->Pending(), 0u);
    ui::Free(t);
}

// A new station, whose settings name no receipt printer yet: nothing is
// checked at the opening (its default port has no printer to answer), until
// a printer is chosen in its settings.
TEST_F(TEFPDV, UmaEstacaoNovaSemImpressoraNaoAConfereNaAbertura) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    GetIniFile2().EraseSection("INF");
    LiberarConfiguracoes();
    EXPECT_FALSE(Configuracoes().INF_Definida);
    Configuracoes().SetDocFiscal_NumCaixa(1);   // another setting saved names no printer
    LiberarConfiguracoes();
    EXPECT_FALSE(Configuracoes().INF_Definida);
    TFTelaPrinc* t = Criar();
    t->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(t->miAdministradorTEF->Enabled());
    EXPECT_EQ(dialogs->Pending(), 0u);
    ui::Free(t);
}

TEST_F(TEFPDV, ATelaEntregaAImpressoraEMostraAEmpresaNoPinPad) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    TFTelaPrinc* t = Criar();
    t->Show();
    TTEF& tef = ObterTEF();
    EXPECT_TRUE(tef.Habilitado());
    EXPECT_TRUE(tef.REZoTEFD().Inicializado());
    EXPECT_EQ(tef.PosPrinter(), t->PosPrinter.get());
    EXPECT_EQ(tef.REZoTEFD().Identificacao.NomeAplicacao(), "PDVQUARV");
    ASSERT_EQ(Registro().size(), 2u);
    EXPECT_EQ(Registro()[0], "Configura|127.0.0.1|00000042|CS000001|0|");
    EXPECT_EQ(Registro()[1], "Mensagem|" + Parametros().GetNome());
    EXPECT_TRUE(rtl::DirectoryExists(Ambiente().dados + "TEF"));
    // The log of the terminal has the provider's lines.
    EXPECT_NE(rtl::ReadFileBytes(dm->CaminhoArquivoLog()).find("Inicializado CliSiTEF"), std::string::npos);

    // A printer out of paper is named in the alert window.
    impressora.StatusPapel = 0x72;
    dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        EXPECT_EQ(a.MsgAlerta(), "ERRO AO INICIALIZAR A IMPRESSORA: SEM PAPEL");
        ui::TKey esc = ui::VK_ESCAPE;
        a.FormKeyDown(esc, 0);
    });
    t->ConfigurarTEF();
    // A printer whose status cannot be read is named apart from one with no
    // serial link (a text printer), which passes.
    impressora.StatusPapel = 0x12;
    impressora.ResponderStatus = false;
    dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFormMsgAlerta&>(f);
        EXPECT_EQ(a.MsgAlerta(), "ERRO AO INICIALIZAR A IMPRESSORA: COM ERRO NA LEITURA");
        ui::TKey esc = ui::VK_ESCAPE;
        a.FormKeyDown(esc, 0);
    });
    t->ConfigurarTEF();
    t->PosPrinter->SetModelo(dev::ppTexto);
    t->ConfigurarTEF();
    EXPECT_EQ(dialogs->Pending(), 0u);
    impressora.ResponderStatus = true;
    // With the terminal's TEF switched off it is not enabled.
    Configuracoes().DesativarTEF = true;
    EXPECT_FALSE(tef.Habilitado());
    Configuracoes().DesativarTEF = false;
}

TEST_F(TEFPDV, SemProvedorNadaChegaABibliotecaESemElaOErroEMostrado) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    TFTelaPrinc* primeira = Criar();
    EXPECT_FALSE(ObterTEF().Habilitado());
    EXPECT_FALSE(primeira->miAdministradorTEF->Enabled());
    EXPECT_TRUE(Registro().empty());
    LiberarTEF();

    // The provider set, the library missing: the error is shown and the
    // screen goes on without TEF.
    quarv::vigia::ComoAdministrador([&] { rtl::DeleteFile(Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    ui::Free(primeira);
    Login();
    dialogs->ExpectMessage("Erro ao carregar a função:ConfiguraIntSiTefInterativoEx de: CliSiTef32I.dll", ui::mrOk,
                           ui::mtError);
    TFTelaPrinc* t = Criar(false);
    EXPECT_TRUE(t->tmrTarefas->Enabled());
    EXPECT_FALSE(ObterTEF().REZoTEFD().Inicializado());
    EXPECT_TRUE(Registro().empty());
}

TEST_F(TEFPDV, CodigoDaLojaQueNaoENumeroNomeiaAChaveEDeixaOTEFDesligado) {
    quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
    CliSiTef();
    ExecutarSQL("update CONFIGURACAO set VALOR = '12A' where NOME = 'tef.1.codigo_loja'");
    LiberarParametros();
    Login();
    dialogs->ExpectMessage("\"tef.1.codigo_loja\") não é um número: 12A", ui::mrOk, ui::mtError);
    TFTelaPrinc* t = Criar(false);
    EXPECT_FALSE(ObterTEF().REZoTEFD().Inicializado());
    EXPECT_FALSE(t->miAdministradorTEF->Enabled());
    EXPECT_TRUE(Registro().empty());
}

}  // namespace
