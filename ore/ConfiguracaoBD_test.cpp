/*
 * Checks the settings classes against a real INI file, from the defaults of an empty file to
 * connection strings, suffixed keys and password storage. Other tests drive the station's database
 * list through its dialog and the renaming of the settings path. Dialog answers are queued on
 * dialogs before the call that opens them. Connection strings come from the inherited
 * GetStringConnection, so they also exercise the getters.
 */
#include "ore/ConfiguracaoBD.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/UnitFormBaseDados.h"
#include "ore/Programa.h"
#include "platform/ui/StdCtrls.h"
#include "ore/TesteVovozez.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::vovozez;

namespace {

// Gives each test a settings file named after it, so that tests do not see one another's keys.
class ConfiguracaoBD : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        arquivo = vovozez::teste::Ambiente().raiz + "/config-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                  ".ini";
        // A file left by an earlier run is removed before the INI object opens it; otherwise the
        // tests of defaults would find old keys.
        rtl::DeleteFile(arquivo);
        ini = std::make_unique<rtl::TIniFile>(arquivo);
    }
    std::string arquivo;
    std::unique_ptr<rtl::TIniFile> ini;
};

TEST_F(ConfiguracaoBD, PadroesDeUmaMaquinaNova) {
    TConfiguracaoBDVovozez proprio(*ini);
    // The empty base name means key names without a suffix.
    TConfiguracaoBDQuarv quarv(*ini, "");
    EXPECT_EQ(proprio.GetStringConnection(), "localhost:" + PastaDados() + "DADOS/VOVOZEZ.FDB");
    EXPECT_EQ(quarv.GetStringConnection(), "localhost:" + PastaAplicacao() + "DADOS/QUARV.FDB");
    EXPECT_EQ(proprio.GetUsername(), "sysdba");
    EXPECT_EQ(quarv.GetUsername(), "SYSDBA");
    EXPECT_EQ(proprio.GetPassword(), TConfiguracaoCaminhoBD::SenhaPadrao());
    EXPECT_TRUE(quarv.UsarConfiguracoesQuarv());
}

// Type 0 uses localhost although the server name is set to SERVIDOR, and a port shows up only when
// it differs from 3050: type 0, protocol 1, port 3051 gives "localhost/3051:/d/V.FDB". Protocol 0
// gives the bare path for type 0 but nothing for type 1. Type 2 gives an empty string and, in this
// class, no message.
TEST_F(ConfiguracaoBD, RegraDaStringDeConexao) {
    TConfiguracaoBDVovozez c(*ini);
    struct {
        int tipo, protocolo;
        const char* porta;
        const char* esperado;
    } casos[] = {
        {0, 1, "3050", "localhost:/d/V.FDB"},       // 3050 never written
        {0, 1, "3051", "localhost/3051:/d/V.FDB"},
        {0, 0, "3050", "/d/V.FDB"},
        {1, 1, "3050", "SERVIDOR:/d/V.FDB"},
        {1, 2, "3050", "\\\\SERVIDOR\\/d/V.FDB"},   // NetBEUI
        {1, 0, "3050", ""},
        {1, 3, "3050", ""},
        {2, 1, "3050", ""},
    };
    c.SetCaminhoBD("/d/V.FDB");
    c.SetNomeServidor("SERVIDOR");
    // The same object and file serve all the cases, so each round sets type, protocol and port
    // again.
    for (const auto& k : casos) {
        c.SetTipoServidor(k.tipo);
        c.SetProtocolo(k.protocolo);
        c.SetPorta(k.porta);
        EXPECT_EQ(c.GetStringConnection(), k.esperado) << k.tipo << "/" << k.protocolo << "/" << k.porta;
    }
}

TEST_F(ConfiguracaoBD, BaseEscolhidaDaNomeAsChavesProprias) {
    ini->WriteBool(SecaoVovozez, "UsarConfiguracoesQUARV", false);
    ini->WriteString(SecaoVovozez, "CaminhoBDQUARV.FILIAL2", "/dados/FILIAL2.FDB");
    // Protocol 0 with no server type stored, which reads as local, makes the expected connection
    // string just the path.
    ini->WriteInteger(SecaoVovozez, "db_Protocolo.FILIAL2", 0);
    // A decoy in the other section: it would show up in the connection string if the flag were
    // ignored.
    ini->WriteString(SecaoConfiguracoesQuarv, "CaminhoBD", "/dados/OUTRA.FDB");
    TConfiguracaoBDQuarv c(*ini, "FILIAL2");
    EXPECT_EQ(c.Chave("CaminhoBDQUARV"), "CaminhoBDQUARV.FILIAL2");
    EXPECT_EQ(c.GetStringConnection(), "/dados/FILIAL2.FDB");
    EXPECT_EQ(c.GetUsername(), "sysdba");
    c.SetCaminhoBD("/dados/NOVA.FDB");
    EXPECT_EQ(ini->ReadString(SecaoVovozez, "CaminhoBDQUARV.FILIAL2", ""), "/dados/NOVA.FDB");
    // While the business program's settings are used nothing is written.
    ini->WriteBool(SecaoVovozez, "UsarConfiguracoesQUARV", true);
    c.SetCaminhoBD("/dados/IGNORADA.FDB");
    EXPECT_EQ(ini->ReadString(SecaoConfiguracoesQuarv, "CaminhoBD", ""), "/dados/OUTRA.FDB");
    // Server type 2: the message each time it is read, and no database.
    ini->WriteInteger(SecaoConfiguracoesQuarv, "TipoServidor", 2);
    // Queued first, because GetStringConnection reads the server type and so brings up the
    // message.
    dialogs->ExpectMessage(MsgAcessoMultiplo, ui::mrOk, ui::mtError);
    EXPECT_EQ(c.GetStringConnection(), "");
}

TEST_F(ConfiguracaoBD, SenhaPadraoNaoFicaNoArquivo) {
    TConfiguracaoBDVovozez c(*ini);
    c.SetPassword("outra-senha");
    EXPECT_FALSE(ini->ReadString(SecaoVovozez, "db_Password", "").empty());
    EXPECT_NE(ini->ReadString(SecaoVovozez, "db_Password", ""), "outra-senha");   // scrambled
    // Reading undoes what writing did to the text, so the caller gets back exactly what it set.
    EXPECT_EQ(c.GetPassword(), "outra-senha");
    c.SetPassword(TConfiguracaoCaminhoBD::SenhaPadrao());
    // The key is gone, not merely empty, because LerSenha takes the default only for a missing
    // key.
    EXPECT_FALSE(ini->ValueExists(SecaoVovozez, "db_Password"));
}

TEST_F(ConfiguracaoBD, SemBaseDefinidaEscolheNaListaDaEstacao) {
    // The own settings name no database (server type 2): the station's list
    // dialog is asked, its entry's description becomes the chosen name.
    {
        // The list is saved inside its own block, so the entry is in the file and this object is
        // gone before the dialog opens.
        TBaseDados lista(ArquivoBaseDados());
        TRegistroBaseDados r;
        r.Caminho = "/dados/MATRIZ.FDB";
        r.Descricao = "MATRIZ";
        lista.Adicionar(r);
        lista.Salvar();
    }
    dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormBaseDados&>(form);
        // Picks the last row, where the entry just added is expected, so that the test does not
        // depend on a fixed index.
        f.lvBases->UserSelect(f.lvBases->Count() - 1);
        f.btOK->Click();
    });
    // Installs the chooser that TDMDados::EscolherBaseDados() returns; the second pair of
    // parentheses below calls it.
    InstalarEscolhaBaseDados();
    std::string nome, caminho;
    ASSERT_TRUE(TDMDados::EscolherBaseDados()(nome, caminho));
    EXPECT_EQ(nome, "MATRIZ");
    EXPECT_EQ(caminho, "/dados/MATRIZ.FDB");
    dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) {
        dynamic_cast<TFormBaseDados&>(form).btCancelar->Click();
    });
    // Cancelling returns false and also clears caminho, which still held the path from the first
    // choice.
    EXPECT_FALSE(TDMDados::EscolherBaseDados()(nome, caminho));
    EXPECT_EQ(caminho, "");
}

TEST(ArquivoConfiguracao, NomeDoProgramaTrocadoSoNaPastaDoFabricante) {
    // The search ignores case but the replacement is written as given, so upper-case VOVOZEZ
    // becomes QUARV in both folder and file name.
    EXPECT_EQ(SubstituirNomePrograma("/etc/xdg/Teralim Rudaziza/VOVOZEZ/VOVOZEZ.ini"),
              "/etc/xdg/Teralim Rudaziza/QUARV/QUARV.ini");
    EXPECT_EQ(SubstituirNomePrograma("/etc/xdg/Teralim Rudaziza/Vovozez2/Vovozez2.ini"),
              "/etc/xdg/Teralim Rudaziza/QUARV2/QUARV2.ini");
    // A home folder named after the program stays as it is.
    EXPECT_EQ(SubstituirNomePrograma("/home/vovozez/.config/Teralim Rudaziza/VOVOZEZ/VOVOZEZ-maquina.ini"),
              "/home/vovozez/.config/Teralim Rudaziza/QUARV/QUARV-maquina.ini");
}

}  // namespace
