/*
 * Exercises the issuer register against a test database, from the data module up to its window.
 * The first tests drive the module through Localizar, Novo, Gravar and Excluir, then read the
 * tables with SQL to see what was really stored. The third checks when the window's class can be
 * had from the menu, and the last, built only with QUARV_TESTE_QT, shows the window itself. The
 * dialogs a step raises must be announced before that step runs.
 */
#include "business/finance/EmitentesDados.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/UnitEmitentes.h"
#include "common/MenuPrincipal.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "common/PastasTeste.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Two issuers, one with a CPF and two accounts, one with a CNPJ and a single account, so a detail
// left on the wrong issuer shows up at once.
class Emitentes : public teste::TesteFinanceiro {
protected:
    // Accounts are deleted before issuers and inserted after them, so no account row is ever
    // without its issuer.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from CONTASEMIT", "delete from EMITENTES",
                       "insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('111.444.777-35', 'JOSE')",
                       "insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('11.222.333/0001-81', 'MERCADO')",
                       "insert into CONTASEMIT values ('111.444.777-35', '001', '1234', '55555-5')",
                       "insert into CONTASEMIT values ('111.444.777-35', '756', '3001', '77')",
                       "insert into CONTASEMIT values ('11.222.333/0001-81', '104', '0001', '9')"});
    }
    // Turns the account rows into one text, in query order, such as
    // "[001/1234/55555-5][756/3001/77]". It moves the cursor and leaves the dataset at its end.
    static std::string Contas(db::TDataSet& d) {
        std::string r;
        for (d.First(); !d.Eof(); d.Next())
            r += "[" + d.FieldByName("NUMBANCO")->AsString() + "/" + d.FieldByName("AGENCIA")->AsString() + "/" +
                 d.FieldByName("CONTA")->AsString() + "]";
        return r;
    }
};

// Each issuer shows its own accounts; a new account row takes the issuer's
// document without it being typed; the issuer and its accounts are stored
// together and the same account twice is refused.
TEST_F(Emitentes, AccountsFollowTheIssuer) {
    auto dm = teste::NovoModulo<TDMEmitentes>(*bd);
    ASSERT_TRUE(dm->Localizar("CPFCNPJ", "111.444.777-35"));
    EXPECT_EQ(Contas(dm->TabelaDetalhe), "[001/1234/55555-5][756/3001/77]");
    ASSERT_TRUE(dm->Localizar("CPFCNPJ", "11.222.333/0001-81"));
    EXPECT_EQ(Contas(dm->TabelaDetalhe), "[104/0001/9]");
    EXPECT_FALSE(dm->TabelaDetalhe.FieldByName("CPFCNPJ")->Visible);

    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty()) << "a new issuer starts without accounts";
    t.FieldByName("CPFCNPJ")->SetAsString("529.982.247-25");
    t.FieldByName("NOMERAZAO")->SetAsString("MARIA");
    t.FieldByName("OBSERVACOES")->SetAsString("cliente antiga");
    auto& d = dm->TabelaDetalhe;
    // Two accounts at the same bank and branch differ in CONTA alone, which shows that a partial
    // match is not taken for a duplicate.
    for (const char* conta : {"1", "2"}) {
        d.Append();
        EXPECT_EQ(d.FieldByName("CPFCNPJ")->AsString(), "529.982.247-25");
        d.FieldByName("NUMBANCO")->SetAsString("237");
        d.FieldByName("AGENCIA")->SetAsString("0400");
        d.FieldByName("CONTA")->SetAsString(conta);
        d.Post();
    }
    // Bank 237 and branch 0400 are accepted here, as they were for the second account; the refusal
    // comes when CONTA = 1 completes the repeated trio.
    d.Append();
    d.FieldByName("NUMBANCO")->SetAsString("237");
    d.FieldByName("AGENCIA")->SetAsString("0400");
    EXPECT_THROW(d.FieldByName("CONTA")->SetAsString("1"), rtl::Exception) << "the same account twice";
    // The refused row is still being inserted; dropping it leaves just the two posted accounts for
    // the save.
    d.Cancel();
    ASSERT_TRUE(dm->Gravar());
    // The stored accounts are trimmed because CONTA is a fixed-width column, which pads "1" with
    // blanks; the ordering makes the list predictable.
    EXPECT_EQ(Texto("select list(CONTA, ',') from (select trim(CONTA) CONTA from CONTASEMIT "
                    "where CPFCNPJ = '529.982.247-25' order by 1)"),
              "1,2");
    EXPECT_EQ(Texto("select OBSERVACOES from EMITENTES where CPFCNPJ = '529.982.247-25'"), "cliente antiga");
    EXPECT_EQ(Contas(d), "[237/0400/1][237/0400/2]") << "the rows stay after saving";
}

// An issuer deleted takes its accounts with it; an issuer whose document
// is already stored is refused.
TEST_F(Emitentes, DeletingAndDuplicates) {
    auto dm = teste::NovoModulo<TDMEmitentes>(*bd);
    ASSERT_TRUE(dm->Localizar("CPFCNPJ", "111.444.777-35"));
    EXPECT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from CONTASEMIT where CPFCNPJ = '111.444.777-35'"), "0");
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("CPFCNPJ")->SetAsString("11.222.333/0001-81");
    // The expectation is queued before Gravar, since the message is raised and answered inside
    // that call. The later check on Pending proves that it was shown.
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    // The refused insert left the stored issuer with its own name.
    EXPECT_EQ(Texto("select NOMERAZAO from EMITENTES where CPFCNPJ = '11.222.333/0001-81'"), "MERCADO");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    // Gravar returned false with the new record still open, so the edit is abandoned before the
    // module is destroyed.
    dm->Desistir();
}

// The issuers' window opens from a field only while its menu item is
// visible to the user.
TEST_F(Emitentes, TheWindowFollowsTheMenuRight) {
    EXPECT_EQ(ClasseFormEmitentes(), nullptr) << "no main window";
    // Usuario is global, so the test keeps a copy and puts it back at the end; otherwise later
    // tests would run as user 7.
    const TUsuario antes = Usuario;
    Usuario.Codigo = 7;
    Usuario.Master = 1;
    // Registrations left by another test could supply a window class here, so the registry is
    // emptied before the test and again after it.
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    // Ties the window to the menu item by the item's name; the visibility of that same item then
    // decides whether the class is handed out.
    RegistrarTela<TFormEmitentes>("EmitentesdeCheques1");
    const TTela* tela = ClasseFormEmitentes();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(*tela->Classe, typeid(TFormEmitentes));
    menu->Item("EmitentesdeCheques1")->SetVisible(false);
    EXPECT_EQ(ClasseFormEmitentes(), nullptr) << "the item hidden from the user";
    ui::Free(principal);
    LimparRegistrosMenu();
    Usuario = antes;
}

#ifdef QUARV_TESTE_QT
class EmitentesJanela : public ui::qt::QtUiTest {};

// The window as a real one, on an issuer with accounts: its layout holds
// and a screenshot is kept.
TEST_F(EmitentesJanela, LayoutAndScreenshot) {
    teste::TPastasTemporarias pastas;
    // This fixture does not derive from TesteFinanceiro, so the test fetches the database and
    // fills in its own rows.
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    Executar(bd, {"delete from CONTASEMIT", "delete from EMITENTES",
                  "insert into EMITENTES (CPFCNPJ, NOMERAZAO, TELEFONE) values ('111.444.777-35', 'JOSE', '3333-4444')",
                  "insert into CONTASEMIT values ('111.444.777-35', '001', '1234', '55555-5')"});
    auto dm = teste::NovoModulo<TDMEmitentes>(bd);
    auto* f = ui::New<TFormEmitentes>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(dm->Localizar("CPFCNPJ", "111.444.777-35"));
    // The window is put into edit mode, and pending messages are processed, so the layout is
    // checked and captured in its editing state.
    f->BtAlterar->Click();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    const std::string arquivo = OutputDir() + "/FormEmitentes.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    // Ends the edit begun by BtAlterar before the window is freed; the module outlives it, being
    // released at the end of the test.
    f->BtDesistir->Click();
    ui::Free(f);
}
#endif

}  // namespace
