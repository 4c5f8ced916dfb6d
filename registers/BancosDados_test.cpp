/*
 * Exercises the banks register at two levels: the data module called directly, and its window
 * driven by clicks and typed text. The fixture gives each test the same two banks, an emptied
 * change log and a module with user 3, and the results are read back by SQL rather than from the
 * module alone. Dialogs are answered from a queue filled before the action that opens them. The
 * last test stands apart: it creates a new database and compares its banks with the collection
 * list.
 */
#include "registers/BancosDados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "framework/HistoricoAlteracoes.h"
#include "framework/UnitPesquisar.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/rtl/Format.h"
#include "registers/BancosCobranca.h"
#include "registers/UnitBancos.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// The banks table with two banks, the change log of banks emptied.
void PrepararBancos(db::TIBDatabase& bd, bool justificar) {
    // The log must start empty because Log selects by table and type alone, so entries left by
    // another test would mix with the expected one.
    Executar(bd, {"delete from BANCOS", "delete from LOG_TABELAS where TABELA = 'BANCOS'",
                  "insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO UM')",
                  "insert into BANCOS (NUMBANCO, NOME) values ('002', 'BANCO DOIS')"});
    GravarConfiguracao("parametros.justificar_exclusao", TipoConfigBooleano, justificar ? 1 : 0, &bd);
    // With a minimum of 5 characters, "abc" (3) is refused and "número errado" accepted.
    GravarConfiguracao("parametros.qtd_minima_caracteres_justificativa_exclusao", TipoConfigInteiro, 5, &bd);
}

// Gives the message of the rtl::Exception that f throws, or an empty string when it throws
// nothing, so comparing with "" asserts that the action was accepted. An exception of another type
// passes through and fails the test.
std::string MensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return {};
}

// The form stays null in the tests that work on the module alone. Both form and dm are raw
// pointers that TearDown frees.
class Bancos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        PrepararBancos(*bd, true);
        dm = ui::New<TDMBancos>(nullptr, bd);
        dm->FUsuario = 3;
    }
    void TearDown() override {
        // The form goes before dm, since it was built on that module and still refers to it.
        if (form) ui::Free(form);
        ui::Free(dm);
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    // Reads one column of the banks' log entry of a type: "I" for an inclusion, "A" for a change,
    // "E" for a deletion. It expects a single entry of the type, which holds while a test performs
    // each operation once.
    std::string Log(const char* tipo, const char* coluna = "CHAVE") {
        return Texto(std::string("select ") + coluna + " from LOG_TABELAS where TABELA = 'BANCOS' and TIPO = '" +
                     tipo + "'");
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TDMBancos* dm = nullptr;
    TFormBancos* form = nullptr;
};

TEST_F(Bancos, ANumberInUseIsRefused) {
    dm->Novo();
    db::TField* numero = dm->TabelaPrincipal.FieldByName("NUMBANCO");
    EXPECT_EQ(MensagemDe([&] { numero->SetAsString("001"); }), "Nº Banco '001' já está cadastrado");
    EXPECT_TRUE(numero->IsNull());
    dm->Desistir();

    ASSERT_TRUE(dm->Localizar("NUMBANCO", "002"));
    dm->Alterar();
    EXPECT_EQ(MensagemDe([&] { numero->SetAsString("001"); }), "Nº Banco '001' já está cadastrado");
    EXPECT_EQ(MensagemDe([&] { numero->SetAsString("003"); }), "");
    // The field holds 003 by now, while the stored row is still 002. Going back to 002 finds that
    // row in the table, and only the comparison with OldValue keeps the bank from being refused as
    // a duplicate of itself.
    EXPECT_EQ(MensagemDe([&] { numero->SetAsString("002"); }), "") << "its own number back";
    dm->Desistir();

    dm->NovoComNumero("104");
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(numero->AsString(), "104");
}

TEST_F(Bancos, RegisterRoundTripThroughTheModule) {
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NUMBANCO")->SetAsString("104");
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("BANCO TRÊS");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select NOME from BANCOS where NUMBANCO = '104'"), "BANCO TRÊS");
    EXPECT_EQ(Log("I"), "104");
    EXPECT_EQ(Log("I", "USUARIO"), "3");

    dm->Alterar();
    dm->TabelaPrincipal.FieldByName("NOME")->SetAsString("BANCO QUATRO");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Log("A"), "104");

    // Filter: the rows whose name starts with "BANCO D".
    dm->FFiltro.Add("NOME like 'BANCO D%'");
    dm->AplicarFiltro();
    EXPECT_TRUE(dm->Filtrado());
    EXPECT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMBANCO")->AsString(), "002");

    // The filter on "BANCO D%" is still applied and BANCO QUATRO does not match it, so Localizar
    // has to find a row the filter leaves out, given only the start of its name.
    ASSERT_TRUE(dm->Localizar("NOME", "BANCO Q", 2));
    // Queued before Excluir because the question is asked and answered inside that call.
    dialogs->ExpectInput("Informe o motivo da exclusão", "fechou a agência");
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from BANCOS where NUMBANCO = '104'"), "0");
    EXPECT_EQ(Log("E", "JUSTIFICATIVA"), "fechou a agência");
    // The record's change history: inclusion, change, deletion.
    TDMHistoricoAlteracoes historico(nullptr, "BANCOS", "104", bd);
    ASSERT_TRUE(historico.QyHistoAlt.Active());
    historico.QyHistoAlt.FetchAll();
    EXPECT_EQ(historico.QyHistoAlt.RecordCount(), 3);
}

TEST_F(Bancos, TheWindowDrivesTheRegister) {
    form = ui::New<TFormBancos>(nullptr, dm, false);
    form->Show();
    EXPECT_EQ(form->Caption(), "Bancos");
    form->BtNovo->Click();
    EXPECT_TRUE(form->edNumBanco->Focused());
    ui::TypeText(form->edNumBanco, "341");
    form->edNome->SetFocus();
    ui::TypeText(form->edNome, "BANCO DE TESTE");
    form->BtGravar->SetFocus();   // as the mouse does: the edit hands its text over
    form->BtGravar->Click();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Texto("select NOME from BANCOS where NUMBANCO = '341'"), "BANCO DE TESTE");
    EXPECT_EQ(Log("I"), "341");
    EXPECT_TRUE(form->BtHistoAlt->Enabled()) << "banks keep a change log";

    form->BtAlterar->Click();
    form->edNome->SetFocus();
    // The caret goes to the end first, so that " S.A." is added to the stored name.
    ui::SendKey(form->edNome, ui::VK_END);
    ui::TypeText(form->edNome, " S.A.");
    form->BtGravar->SetFocus();
    form->BtGravar->Click();
    EXPECT_EQ(Texto("select NOME from BANCOS where NUMBANCO = '341'"), "BANCO DE TESTE S.A.");
    EXPECT_EQ(Log("A"), "341");

    // A number in use typed in the window is refused as the edit is left (the
    // loop shows the error), and the new record stays without it.
    form->BtNovo->Click();
    ui::TypeText(form->edNumBanco, "001");
    EXPECT_EQ(MensagemDe([&] { form->edNome->SetFocus(); }), "Nº Banco '001' já está cadastrado");
    EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("NUMBANCO")->IsNull());
    form->BtDesistir->Click();

    // A number typed elsewhere opens a new bank with it, the name to be typed.
    dm->NovoComNumero("237");
    EXPECT_TRUE(form->edNome->Focused());
    form->BtDesistir->Click();

    ASSERT_TRUE(dm->Localizar("NUMBANCO", "341"));
    // The four dialogs come in this order within the one click: confirmation, a reason of 3
    // characters, its refusal, and the question again. The deletion goes on only with the second
    // reason.
    dialogs->ExpectMessage("Confirma a exclusão do registro?", ui::mrYes)
        .ExpectInput("Informe o motivo da exclusão", "abc")
        .ExpectMessage("Justificativa deve ter no mínimo 5 caracteres", ui::mrOk, ui::mtError)
        .ExpectInput("Informe o motivo da exclusão", "número errado");
    form->BtExcluir->Click();
    EXPECT_EQ(Texto("select count(*) from BANCOS where NUMBANCO = '341'"), "0");
    EXPECT_EQ(Log("E", "JUSTIFICATIVA"), "número errado");
}

TEST_F(Bancos, SearchingFromTheWindow) {
    form = ui::New<TFormBancos>(nullptr, dm, false);
    form->Show();
    // The search window is modal and runs inside the click on BtPesquisar, so the steps to take in
    // it are handed over beforehand.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) {
        auto& p = static_cast<TFormPesquisar&>(f);
        const int campo = p.CBCampoPesq->Items().IndexOf("Nome");
        // IndexOf gives -1 when the field is not offered, and selecting that would search by no
        // field.
        ASSERT_GE(campo, 0);
        p.CBCampoPesq->SetItemIndex(campo);
        p.edPesquisa->SetText("BANCO D");
        p.BtPesquisar->Click();
        p.btnOK->Click();
    });
    form->BtPesquisar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.RecordCount(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMBANCO")->AsString(), "002");
    EXPECT_EQ(form->edNome->Text(), "BANCO DOIS");
}

#ifdef QUARV_TESTE_QT
class BancosJanela : public ui::qt::QtUiTest {};

// The banks window as a real window (screenshot kept).
TEST_F(BancosJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    // No justification is asked for, as nothing is deleted here.
    PrepararBancos(bd, false);
    auto* dm = ui::New<TDMBancos>(nullptr, &bd);
    auto* form = ui::New<TFormBancos>(nullptr, dm, false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("NUMBANCO", "001"));
    form->BtAlterar->Click();
    // Lets the window handle its pending events before it is captured.
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormBancos.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    form->BtDesistir->Click();
    ui::Free(form);
    ui::Free(dm);
}
#endif

// A new database's bank register holds every bank of the collection list,
// under the name the list gives it, and no other: a shop's first bank
// account finds its bank.
TEST(BancosDaBaseNova, SaoOsBancosDaListaDeCobrancaComOsSeusNomes) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase bd;
    teste::CriarBaseTeste(bd, "bancos-base-nova.fdb");
    std::string esperado;
    // Covers the numbers that fit the three characters of NUMBANCO. Padding with zeros (1 gives
    // "001=Banco do Brasil") makes the numeric order of the loop agree with the text order of the
    // query below.
    for (int banco = 1; banco <= 999; ++banco) {
        if (!BancoComCarteira(banco)) continue;
        const std::string nome = NomeBancoCobranca(banco);
        EXPECT_FALSE(nome.empty()) << banco;
        esperado += (esperado.empty() ? "" : "|") + rtl::Format("%.3d", {banco}) + "=" + nome;
    }
    // Without this, an empty list and an empty table would compare as equal.
    ASSERT_FALSE(esperado.empty());
    // The inner select sorts the rows before list joins them, as list sets no order of its own.
    // Comparing one string shows a missing, an extra and a misnamed bank alike.
    EXPECT_EQ(Valor(bd, "select list(NUMBANCO || '=' || NOME, '|') from (select NUMBANCO, NOME from BANCOS order by "
                        "NUMBANCO)"),
              esperado);
    bd.Close();
}

}  // namespace
