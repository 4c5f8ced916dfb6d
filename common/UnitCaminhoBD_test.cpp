/*
 * Checks how the database location is put together, stored and chosen: the connection string for a
 * server kind and protocol, the settings kept in the ini file, and the dialogs that edit them or
 * pick a base from a list. The string test is a plain table, while the others share a fixture with
 * temporary folders, since they write real files. The dialog tests drive the controls as a user
 * would, then read the result back through the settings or the saved list, so they cover what was
 * stored as well as what was shown.
 */
#include "common/UnitCaminhoBD.h"

#include <gtest/gtest.h>

#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/PastasTeste.h"
#include "common/UnitFormBaseDados.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// The port is compared as text: "3050" is left out of the string, "3051" gives "localhost/3051:",
// and " 3050" with its leading blank counts as another port and is kept. A local kind under
// pbLocal or pbSPX yields the bare path, but a remote one under the same protocols yields an empty
// string, as does a kind outside the known ones, such as 7.
TEST(StringConexao, TabelaDeTiposEProtocolos) {
    struct Caso {
        int tipo, protocolo;
        const char *servidor, *porta, *caminho, *esperado;
    };
    const Caso casos[] = {
        {tsLocal, pbTCPIP, "", "3051", "C:\\Dados\\EMPRESA.FDB", "localhost/3051:C:\\Dados\\EMPRESA.FDB"},
        {tsLocal, pbTCPIP, "", "3050", "C:\\Dados\\EMPRESA.FDB", "localhost:C:\\Dados\\EMPRESA.FDB"},
        {tsLocal, pbTCPIP, "", " 3050", "/d/e.fdb", "localhost/ 3050:/d/e.fdb"},
        {tsLocal, pbLocal, "", "3050", "/d/e.fdb", "/d/e.fdb"},
        {tsLocal, pbSPX, "", "3050", "/d/e.fdb", "/d/e.fdb"},
        {tsRemoto, pbTCPIP, "SRV", "3050", "/dados/empresa.fdb", "SRV:/dados/empresa.fdb"},
        {tsRemoto, pbNetBEUI, "SRV", "3050", "C:\\Dados\\EMPRESA.FDB", "\\\\SRV\\C:\\Dados\\EMPRESA.FDB"},
        {tsRemoto, pbSPX, "SRV", "3050", "/x.fdb", ""},
        {tsRemoto, pbLocal, "SRV", "3050", "/x.fdb", ""},
        {tsMultiplo, pbTCPIP, "SRV", "3050", "/x.fdb", ""},
        {7, pbTCPIP, "SRV", "3050", "/x.fdb", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MontarStringConexao(c.tipo, c.protocolo, c.servidor, c.porta, c.caminho), c.esperado)
            << c.tipo << "/" << c.protocolo;
}

// GoogleTest builds a new fixture object for each test, so settings saved by one test don't reach
// the next through this member.
class CaminhoBD : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

TEST_F(CaminhoBD, ConfiguracoesNoIniComSenhaEmbaralhada) {
    // The user's settings over the station's (a change is the user's); the key
    // removed below is the station's, as its administrator may.
    quarv::vigia::TesteDoAdministrador();
    // The same reference serves the whole test, even after the ini file is rewritten behind it
    // below, so the getters must follow the file and not a remembered value.
    TConfiguracaoCaminhoBDIni& c = TFormCaminhoBD::Configuracao();
    EXPECT_FALSE(c.Configurado());
    EXPECT_EQ(c.GetTipoServidor(), tsLocal);
    EXPECT_EQ(c.GetProtocolo(), pbTCPIP);
    EXPECT_EQ(c.GetNomeServidor(), "localhost");
    EXPECT_EQ(c.GetPorta(), "3050");
    EXPECT_EQ(c.GetUsername(), TConfiguracaoCaminhoBD::UsuarioPadrao());
    EXPECT_EQ(c.GetPassword(), TConfiguracaoCaminhoBD::SenhaPadrao()) << "an absent key gives the default";
    EXPECT_EQ(c.GetCaminhoBD(), PastaAplicacao() + "DADOS/QUARV.FDB");

    c.SetTipoServidor(tsRemoto);
    c.SetNomeServidor("SRV");
    c.SetPassword("s3gr3d0=;x");
    EXPECT_TRUE(c.Configurado());
    EXPECT_EQ(c.GetNomeServidor(), "SRV");
    EXPECT_EQ(c.GetPassword(), "s3gr3d0=;x");
    // Read with a separate TIniFile to see the stored text itself, which GetPassword would hand
    // back already decoded.
    const std::string guardada = rtl::TIniFile(ArquivoIniComumUsuario()).ReadString("Configurações", "db_Password", "");
    EXPECT_TRUE(SegredoSelado(guardada)) << "sealed with the installation's key: " << guardada;
    EXPECT_EQ(guardada.find("s3gr3d0"), std::string::npos);
    // Older values, the scrambled text and its bare bytes, still read.
    rtl::TIniFile(ArquivoIniComumUsuario()).WriteString("Configurações", "db_Password", CodificarTexto("Zé"));
    EXPECT_EQ(c.GetPassword(), "Zé");
    // Replaces the whole file with single-byte text, where E7 and F5 are "ç" and "õ". The literal
    // is split before "es" because "e" is a hex digit and would be taken into the escape.
    rtl::WriteFileBytes(ArquivoIniComumUsuario(), "[Configura\xE7\xF5" "es]\r\nTipoServidor=1\r\ndb_Password=" +
                                              EmbaralharXOR("Abc") + "\r\n");
    EXPECT_EQ(c.GetPassword(), "Abc");
    // Without the key the file alone tells nothing.
    c.SetPassword("s3gr3d0=;x");
    // The password was set again just above so that the file holds a sealed value when the key
    // goes; reading it must then throw, not fall back to the default.
    rtl::DeleteFile(ArquivoChaveCredenciaisMaquina());
    EXPECT_THROW(c.GetPassword(), rtl::Exception);
}

TEST_F(CaminhoBD, DialogoMostraCamposEGravaNaOrdem) {
    auto* f = ui::New<TFormCaminhoBD>(nullptr);
    EXPECT_EQ(f->Caption(), "Banco de dados");
    EXPECT_EQ(f->cbTipoServidor->ItemIndex(), tsLocal);
    EXPECT_EQ(f->edServidor->Text(), "") << "empty for the local kind";
    EXPECT_TRUE(f->edPorta->Visible());
    EXPECT_FALSE(f->edServidor->Visible());
    EXPECT_TRUE(f->btProcurar->Enabled());

    f->cbTipoServidor->UserSelect(tsRemoto);
    EXPECT_TRUE(f->edServidor->Visible());
    EXPECT_FALSE(f->btProcurar->Enabled());
    f->cbProtocolo->UserSelect(pbNetBEUI);
    EXPECT_FALSE(f->edPorta->Visible());
    f->cbTipoServidor->UserSelect(tsMultiplo);
    EXPECT_FALSE(f->edCaminho->Visible());
    EXPECT_FALSE(f->cbProtocolo->Visible());
    // The protocol box is hidden at this point, yet selecting in it still runs the rule that
    // changes the kind.
    f->cbProtocolo->UserSelect(pbLocal);
    EXPECT_EQ(f->cbTipoServidor->ItemIndex(), tsLocal) << "protocol Local makes the kind Local";

    // The step above left both boxes on Local, so kind and protocol are chosen again; a remote
    // kind with pbLocal would give an empty connection string.
    f->cbTipoServidor->UserSelect(tsRemoto);
    f->cbProtocolo->UserSelect(pbTCPIP);
    f->edServidor->SetText("SRV");
    f->edPorta->SetText("3051");
    f->edCaminho->SetText("/dados/e.fdb");
    f->edUsuario->SetText("QUARV");
    f->edSenha->SetText("segredo");
    f->btOK->Click();
    // Read before the form is freed; the checks after Free can then only come from the saved
    // settings.
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(TFormCaminhoBD::GetStringConnection(), "SRV/3051:/dados/e.fdb");
    EXPECT_EQ(TFormCaminhoBD::GetUsername(), "QUARV");
    EXPECT_EQ(TFormCaminhoBD::GetPassword(), "segredo");
}

TEST_F(CaminhoBD, CancelarNaoGrava) {
    auto* f = ui::New<TFormCaminhoBD>(nullptr);
    f->edCaminho->SetText("/outro.fdb");
    f->btCancelar->Click();
    EXPECT_EQ(f->ModalResult(), ui::mrCancel);
    ui::Free(f);
    EXPECT_FALSE(TFormCaminhoBD::Configuracao().Configurado());
}

TEST_F(CaminhoBD, ListaDeBasesEscolhidaSalvaNoOK) {
    // The list an administrator left beside the program is read until the
    // user saves one, which goes to the user's own folder.
    quarv::vigia::ComoAdministrador([] {
        TBaseDados estacao(PastaAplicacao() + "BASE.DAT");
        estacao.Adicionar({0, "/dados/matriz.fdb", "Matriz", 1});
        estacao.Salvar();
    });
    EXPECT_EQ(ArquivoBaseDados(), PastaUsuario() + "BASE.DAT");
    // The user's file doesn't exist yet, so the one entry found through its path is the station's.
    EXPECT_EQ(TBaseDados(ArquivoBaseDados()).Quantidade(), 1);

    // Without a choice OK refuses; "+" adds an entry; OK saves and returns it.
    dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormBaseDados&>(form);
        EXPECT_EQ(f.lvBases->Count(), 1);
        EXPECT_THROW(f.Confirmar(), rtl::Exception);
        // The click opens the second dialog, whose handler is registered below, and returns once
        // that closes, so the new entry is already counted on the next line.
        f.btAdicionar->Click();
        EXPECT_EQ(f.lvBases->Count(), 2);
        f.lvBases->UserSelect(1);
        f.btOK->Click();
    });
    dialogs->ExpectModal("FormNovaBaseDados", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormNovaBaseDados&>(form);
        f.edCaminho->SetText("/dados/filial.fdb");
        f.edDescricao->SetText("Filial");
        f.seIcone->SetValue(5);
        f.btOK->Click();
    });
    // Filled beforehand so that the checks prove both were overwritten; the cancelled call further
    // down must likewise clear "Filial" and its path.
    std::string descricao = "x", caminho = "y";
    EXPECT_TRUE(SelecionarBaseDados(descricao, caminho));
    EXPECT_EQ(descricao, "Filial");
    EXPECT_EQ(caminho, "/dados/filial.fdb");
    TBaseDados salva(ArquivoBaseDados());
    // ASSERT stops the test here on a wrong count, before Registros()[1] is indexed.
    ASSERT_EQ(salva.Quantidade(), 2);
    EXPECT_EQ(salva.Registros()[1].Icone, 5);

    // Cancel keeps the file as it was and returns nothing.
    dialogs->ExpectModal("FormBaseDados", [](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormBaseDados&>(form);
        f.lvBases->UserSelect(0);
        f.btRemover->Click();
        // The removal shows in the form's list at once, but the file still has two entries after
        // Cancel.
        EXPECT_EQ(f.lvBases->Count(), 1);
        f.btCancelar->Click();
    });
    EXPECT_FALSE(SelecionarBaseDados(descricao, caminho));
    EXPECT_EQ(descricao, "");
    EXPECT_EQ(caminho, "");
    EXPECT_EQ(TBaseDados(ArquivoBaseDados()).Quantidade(), 2);
}

}  // namespace
