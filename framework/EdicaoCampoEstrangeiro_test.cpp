/*
 * Exercises the foreign-key link and the panels built on it against two real rows of CAD_TESTE.
 * The fixture ties a code field and a name field of a hand-built dataset through
 * TCampoEstrangeiro, so a test writes to one field and reads what the link did to the others.
 * Searches are modal, so their answer is queued with ExpectModal before the statement that opens
 * them. The panel tests bind frames to the same dataset through one data source and drive them
 * with keys, clicks and focus changes.
 */
#include "framework/EdicaoCampoEstrangeiro.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/MenuPrincipal.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoConta.h"
#include "framework/EdicaoFormaPagtoFrame.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// Counts instances of the register form by their dynamic type. Tests use it to tell a second form
// (2) from the open one being reused (still 1).
int FormsAbertos() {
    int n = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (dynamic_cast<teste::TFormCadastroTeste*>(ui::Screen().Forms(i))) ++n;
    return n;
}

// SetUp builds from the bottom up, rows, module, dataset, link, then form, because each later part
// is given an earlier one; TearDown lets go of the link first.
class CampoEstrangeiro : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    void SetUp() override {
        ui::UiTest::SetUp();
        // The delete comes first so that a run that ended before TearDown does not leave a second
        // 501 or 502 beside the new rows.
        Executar(BaseCadastro(), {"delete from CAD_TESTE where CODIGO in (501, 502)",
                                  "insert into CAD_TESTE (CODIGO, NOME) values (501, 'ALFA')",
                                  "insert into CAD_TESTE (CODIGO, NOME) values (502, 'BETA')"});
        estrangeiro = ui::New<teste::TDMTesteSemOrdem>(nullptr, &BaseCadastro());
        ds.AddField("TESTE", db::TFieldType::ftInteger)->SetDisplayLabel("Teste");
        ds.AddField("NOME_TESTE", db::TFieldType::ftString, 60);
        ds.AddField("UF", db::TFieldType::ftString, 60);
        ds.AddField("SIGLA", db::TFieldType::ftString, 5);
        ds.Open();
        fonte.SetDataSet(&ds);
        // The format takes the field's display label and the refused code, in that order: label
        // "Teste" and code 999 give "Teste '999' não cadastrado".
        ligacao = std::make_unique<TCampoEstrangeiro>(*estrangeiro, "C.CODIGO", "NOME", "%s '%s' não cadastrado");
        ligacao->Ligar(*ds.FieldByName("TESTE"), *ds.FieldByName("NOME_TESTE"));
        // UF copies the same NOME column that feeds NOME_TESTE, so both fields are expected to
        // hold the same text after a lookup.
        ligacao->CopiarCampo(*ds.FieldByName("UF"), "NOME");
        form = ui::New<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 600, 200);
    }
    void TearDown() override {
        // The link was built on the module and on fields of ds, so it is released while both still
        // exist.
        ligacao.reset();
        ui::Free(form);
        ui::Free(estrangeiro);
        Executar(BaseCadastro(), {"delete from CAD_TESTE where CODIGO in (501, 502)"});
        ui::UiTest::TearDown();
    }
    // The form is owner as well as parent, so freeing the form in TearDown also frees the panel;
    // tests must not delete it.
    template <class T>
    T* Painel() {
        auto* p = new T(form);
        p->SetParent(form);
        return p;
    }
    teste::TDMTesteSemOrdem* estrangeiro = nullptr;
    db::TDataSet ds;
    db::TDataSource fonte;
    std::unique_ptr<TCampoEstrangeiro> ligacao;
    ui::TForm* form = nullptr;
};

// Assigning the code is enough to run the lookup: 501 fills the name, the copied column and the
// remembered name without any panel being present.
TEST_F(CampoEstrangeiro, CodigoValidadoEscreveNomeOuRecusa) {
    ds.Append();
    ds.FieldByName("TESTE")->SetAsInteger(501);
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "ALFA");
    EXPECT_EQ(ds.FieldByName("UF")->AsString(), "ALFA") << "copied column";
    EXPECT_EQ(ligacao->NomeLembrado(), "ALFA");
    // The refusal comes out of the assignment itself as an exception, before the new code is
    // stored, which is why 501 and ALFA are still there afterwards.
    try {
        ds.FieldByName("TESTE")->SetAsInteger(999);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Teste '999' não cadastrado");
    }
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 501) << "the value before stays";
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "ALFA");
    // A null code is no failed lookup: nothing is thrown, and the name and the copied column are
    // emptied with it.
    ds.FieldByName("TESTE")->Clear();
    EXPECT_TRUE(ds.FieldByName("NOME_TESTE")->IsNull()) << "no reference, no name";
    EXPECT_TRUE(ds.FieldByName("UF")->IsNull());
}

// A typed name that differs from the confirmed one opens a search; cancelling it puts the name
// back and leaves the code alone.
TEST_F(CampoEstrangeiro, NomeDigitadoProcuraECanceladoVolta) {
    ds.Append();
    ds.FieldByName("TESTE")->SetAsInteger(502);
    ds.FieldByName("NOME_TESTE")->SetAsString("beta");   // same name, other case: no search
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 502);
    // The search opens and closes inside the SetAsString below, so the cancelling answer has to be
    // queued before it.
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    ds.FieldByName("NOME_TESTE")->SetAsString("GAMA");
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "BETA") << "the last confirmed name is back";
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 502);
    ds.FieldByName("NOME_TESTE")->SetAsString("");
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "BETA") << "an emptied name searches nothing";

    // Another record: the name remembered from the first one does not count.
    ds.Post();
    // This second record makes ALFA the latest name looked up, while the first record still holds
    // code 502.
    ds.Append();
    ds.FieldByName("TESTE")->SetAsInteger(501);
    ds.Post();
    ds.First();
    ds.Edit();
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 502);
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    // ALFA matches what was looked up for the other record but not this record's 502, so the
    // search must open; after the cancel the name is BETA, found from the code.
    ds.FieldByName("NOME_TESTE")->SetAsString("ALFA");
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "BETA") << "the name of this record's code";

    // With this flag set, the same cancel leaves the typed text in place instead of restoring
    // BETA.
    ligacao->ManterNomeDigitado = true;
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    ds.FieldByName("NOME_TESTE")->SetAsString("DELTA");
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "DELTA");
}

// Covers both ways into a successful search: a partly typed name, and a direct call to Pesquisar.
TEST_F(CampoEstrangeiro, NomeOuPesquisaEscolhidos) {
    ds.Append();
    ds.FieldByName("TESTE")->SetAsInteger(501);
    // The answer picks the row whose CODIGO is 502. The link then writes the code, and the name
    // and copied column follow from that row, replacing the typed "BET".
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "502"));
    ds.FieldByName("NOME_TESTE")->SetAsString("BET");
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 502);
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "BETA") << "the register's name, not the typed one";
    EXPECT_EQ(ds.FieldByName("UF")->AsString(), "BETA");
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "501", "AL", "Nome"));
    ligacao->Pesquisar();
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 501);
    EXPECT_EQ(ds.FieldByName("NOME_TESTE")->AsString(), "ALFA");
}

// The first Pesquisar runs after Post, with no dialog answer queued for it; the answer is queued
// only once Edit has put the dataset back in an editing state.
TEST_F(CampoEstrangeiro, PesquisaSoEmEdicao) {
    ds.Append();
    ds.FieldByName("TESTE")->SetAsInteger(501);
    ds.Post();
    ligacao->Pesquisar();   // browsing: nothing opens
    ds.Edit();
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    ligacao->Pesquisar();
    EXPECT_EQ(ds.FieldByName("TESTE")->AsInteger(), 501) << "cancelled: the reference stays";
}

TEST_F(CampoEstrangeiro, TeclasDoPainelEBotoes) {
    auto* p = Painel<TframeEdicaoCampoEstrangeiro>();
    std::vector<ui::TObject*> pesquisas;
    // The handler keeps each sender, so the test can tell F5 in the name box from a click on the
    // search button.
    p->Inicializar("Teste", &fonte, "TESTE", "NOME_TESTE", [&](ui::TObject* s) { pesquisas.push_back(s); });
    EXPECT_EQ(p->lbCaption->Caption(), "Teste");
    EXPECT_EQ(p->edCodigo->DataField(), "TESTE");
    EXPECT_EQ(p->edNome->DataSource(), &fonte);
    form->Show();
    ui::SendKey(p->edNome, ui::VK_F5);
    p->btnPesquisar->Click();
    // ASSERT rather than EXPECT, because the next lines index the vector and must not run on a
    // shorter one.
    ASSERT_EQ(pesquisas.size(), 2u);
    EXPECT_EQ(pesquisas[0], p->edNome);
    EXPECT_EQ(pesquisas[1], p->btnPesquisar);

    ui::SendKey(p->edCodigo, ui::VK_F6);   // no form class: nothing
    p->btnAbrirFormRelacionado->Click();
    EXPECT_TRUE(p->btnAbrirFormRelacionado->Visible());
    EXPECT_EQ(FormsAbertos(), 0);

    // The entry pairs the form's type with a factory. F6 opens the first instance and the button
    // then meets it already open, so the count stays at 1.
    TTela tela{&typeid(teste::TFormCadastroTeste),
               [](ui::TComponent* dono) -> ui::TCustomForm* { return new teste::TFormCadastroTeste(dono); }, {}};
    p->SetClasseForm(&tela);
    ui::SendKey(p->edCodigo, ui::VK_F6);
    EXPECT_EQ(FormsAbertos(), 1);
    p->btnAbrirFormRelacionado->Click();
    EXPECT_EQ(FormsAbertos(), 1) << "the open one comes forward";
    // The cast selects the pointer overload. A null entry clears the form class, just as the empty
    // optional below does.
    p->SetClasseForm(static_cast<const TTela*>(nullptr));
    EXPECT_FALSE(p->TemClasseForm());
    p->SetClasseForm(std::optional<TClasseFormCadastro>());
    EXPECT_FALSE(p->TemClasseForm()) << "the accessor said no";
    p->SetClasseForm(std::optional(ClasseFormCadastro<teste::TFormCadastroTeste>()));
    EXPECT_TRUE(p->TemClasseForm());
}

// The event is judged when the code box is left, by comparing texts without regard to case: "AB"
// and "ab" over AB raise nothing, "CD" raises it once.
TEST_F(CampoEstrangeiro, CodigoAlteradoSoComOutroTexto) {
    auto* p = Painel<TframeEdicaoCampoEstrangeiro>();
    p->Inicializar("Sigla", &fonte, "SIGLA", "NOME_TESTE");
    int alteracoes = 0;
    p->SetOnCodigoAlterado([&](ui::TObject* s) {
        EXPECT_EQ(s, p->edCodigo);
        ++alteracoes;
    });
    ds.Append();
    ds.FieldByName("SIGLA")->SetAsString("AB");
    form->Show();
    // Selecting everything makes the typed text replace the old one, and moving the focus to the
    // name box is the exit that stores the field and may raise the event.
    auto digitarESair = [&](const char* texto) {
        p->edCodigo->SetFocus();
        p->edCodigo->SelectAll();
        ui::TypeText(p->edCodigo, texto);
        p->edNome->SetFocus();
    };
    digitarESair("AB");
    digitarESair("ab");
    EXPECT_EQ(alteracoes, 0);
    digitarESair("CD");
    EXPECT_EQ(alteracoes, 1);
    EXPECT_EQ(ds.FieldByName("SIGLA")->AsString(), "CD");
}

// Disabling a frame must reach its controls one by one, since each is asked for its own Enabled;
// the list includes the boxes that the account and payment frames add.
TEST_F(CampoEstrangeiro, HabilitacaoDeTodosOsControles) {
    auto* p = Painel<TframeEdicaoCampoEstrangeiro>();
    auto* conta = Painel<TFrameEdicaoConta>();
    auto* forma = Painel<TFrameEdicaoFormaPagto>();
    p->SetEnabled(false);
    conta->SetEnabled(false);
    forma->SetEnabled(false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{p->lbCaption, p->edCodigo, p->edNome, p->btnPesquisar,
                                                                p->btnAbrirFormRelacionado, conta->edNumeroConta,
                                                                forma->edSigla, forma->btnPesquisar})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    p->SetEnabled(true);
    conta->SetEnabled(true);
    forma->SetEnabled(true);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{p->edCodigo, p->btnAbrirFormRelacionado,
                                                                conta->edNumeroConta, forma->edSigla})
        EXPECT_TRUE(c->Enabled()) << c->Name();
}

TEST_F(CampoEstrangeiro, ContaEFormaDePagamentoSemCaixaDeCodigo) {
    auto* conta = Painel<TFrameEdicaoConta>();
    auto* forma = Painel<TFrameEdicaoFormaPagto>();
    int pesquisas = 0;
    // TESTE still receives the code although its box is hidden; the visible box is bound to SIGLA,
    // the text the user types.
    conta->Inicializar("Conta", &fonte, "TESTE", "SIGLA", "NOME_TESTE", [&](ui::TObject*) { ++pesquisas; });
    forma->Inicializar("Forma", &fonte, "TESTE", "SIGLA", "NOME_TESTE", [&](ui::TObject*) { ++pesquisas; });
    EXPECT_EQ(forma->lbCaption->Caption(), "Forma");
    EXPECT_FALSE(conta->edCodigo->Visible());
    EXPECT_FALSE(forma->edCodigo->Visible());
    EXPECT_TRUE(conta->edNome->ReadOnly());
    EXPECT_FALSE(conta->edNome->TabStop);
    EXPECT_EQ(conta->edNumeroConta->DataField(), "SIGLA");
    EXPECT_EQ(forma->edSigla->DataField(), "SIGLA");
    form->Show();
    // Focus given to the frame as a whole lands on the box that can be typed in, not on the hidden
    // code box.
    forma->SetFocus();
    EXPECT_TRUE(forma->edSigla->Focused());
    conta->SetFocus();
    EXPECT_TRUE(conta->edNumeroConta->Focused());
    ui::SendKey(conta->edNumeroConta, ui::VK_F5);
    ui::SendKey(forma->edSigla, ui::VK_F5);
    EXPECT_EQ(pesquisas, 2);

    std::vector<std::string> numeros;
    // Reading the number inside the handler shows that the box already holds the new text when the
    // event is raised: "1", then "12".
    conta->SetOnNumeroContaAlterado([&](ui::TObject*) { numeros.push_back(conta->GetNumeroConta()); });
    ds.Append();
    conta->SetFocus();
    ui::TypeText(conta->edNumeroConta, "12");
    EXPECT_EQ(numeros, (std::vector<std::string>{"1", "12"})) << "on every change of the text";

    auto* topo = Painel<TframeEdicaoCampoEstrangeiroLabelTop>();
    EXPECT_EQ(topo->Height(), 38);
    EXPECT_EQ(topo->edNome->Left(), 56);
    EXPECT_GT(topo->btnAbrirFormRelacionado->Left(), topo->Width()) << "only F6 reaches it";
}

}  // namespace
