/*
 * Drives the foreign-key filter frames against a real table, with a simulated clock for the typing
 * delay and scripted answers for modal windows. The fixture inserts three known rows, places a
 * basic filter on a form and records the code at each change event, so a test can check both the
 * result and how many lookups were reported. Later tests add the payment-method, combo and
 * multiple-code variants to the same form through Novo. A modal answer has to be queued before the
 * key or clock step that opens its window.
 */
#include "framework/FiltroCampoEstrangeiro.h"

#include <gtest/gtest.h>

#include "common/MenuPrincipal.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/FiltroCampoEstrangeiroCombo.h"
#include "framework/FiltroCampoEstrangeiroMultiplo.h"
#include "framework/FiltroFormaPagtoLabelTopFrame.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/UiTest.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroProduto.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using namespace quarv::teste;

namespace {

// Answers a modal window as a user who gives up would.
void Cancelar(ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); }

// Each test starts with rows 501 ALFA, 502 BETA and 12 DOZE, and with filtro already bound to them
// under the five-digit format.
class FiltroEstrangeiro : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    void SetUp() override {
        ui::UiTest::SetUp();
        // The delete comes first so that rows left by an interrupted run do not collide with the
        // inserts.
        Executar(BaseCadastro(), {"delete from CAD_TESTE where CODIGO in (12, 501, 502)",
                                  "insert into CAD_TESTE (CODIGO, NOME) values (501, 'ALFA')",
                                  "insert into CAD_TESTE (CODIGO, NOME) values (502, 'BETA')",
                                  "insert into CAD_TESTE (CODIGO, NOME) values (12, 'DOZE')"});
        dm = ui::New<teste::TDMTesteSemOrdem>(nullptr, &BaseCadastro());
        form = ui::New<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 500, 300);
        filtro = Novo<TFrameFiltroCampoEstrangeiro>();
        filtro->Inicializar("Teste", dm, "C.CODIGO", "C.NOME", "00000");
        // The event's sender is the code box, not the frame; the code is read inside the handler,
        // so buscas shows what an owner would see at that moment.
        filtro->SetOnAlterar([this](ui::TObject* s) {
            EXPECT_EQ(s, filtro->edCodigo);
            buscas.push_back(filtro->GetCodigo());
        });
    }
    void TearDown() override {
        // The form goes first, because its frames hold a pointer to the data module.
        ui::Free(form);
        ui::Free(dm);
        Executar(BaseCadastro(), {"delete from CAD_TESTE where CODIGO in (12, 501, 502)"});
        ui::UiTest::TearDown();
    }
    template <class T>
    T* Novo() {
        auto* f = new T(form);
        f->SetParent(form);
        int y = 8;   // below the frames already placed
        // The new frame is already the form's last control, hence the count minus one: it must not
        // be measured against itself. A frame at top 8 and 22 high puts the next one at 8 + 22 + 6
        // = 36.
        for (int i = 0; i < form->ControlCount() - 1; ++i) y = std::max(y, form->Controls(i)->Top() + form->Controls(i)->Height() + 6);
        f->SetTop(y);
        return f;
    }
    // Focus is set only when the box lacks it, so two calls in a row continue the same text: "1"
    // and then "2" make 12. After a visit to another box, the new text replaces the old.
    void Digitar(ui::TWinControl* caixa, const char* texto) {
        if (!caixa->Focused()) caixa->SetFocus();
        ui::TypeText(caixa, texto);
    }
    teste::TDMTesteSemOrdem* dm = nullptr;
    ui::TForm* form = nullptr;
    TFrameFiltroCampoEstrangeiro* filtro = nullptr;
    std::vector<int> buscas;   // code at each OnAlterar
};

// A typed code is looked up once, either when typing pauses for 1000 ms or when the box is left,
// whichever comes first.
TEST_F(FiltroEstrangeiro, UmaBuscaPorPausaOuAoSair) {
    form->Show();
    Digitar(filtro->edCodigo, "12");
    filtro->edDescricao->SetFocus();
    EXPECT_EQ(buscas, std::vector<int>{12}) << "leaving at once: one lookup";
    EXPECT_EQ(filtro->Descricao(), "DOZE");
    EXPECT_EQ(filtro->edCodigo->Text(), "00012") << "display format off the box";

    buscas.clear();
    filtro->Limpar();
    Digitar(filtro->edCodigo, "1");
    // The full delay passes, so code 1 is looked up. It has no row, but the event still reports
    // it.
    clock->Advance(1000);
    Digitar(filtro->edCodigo, "2");
    EXPECT_EQ(filtro->Descricao(), "") << "typing clears the description";
    // The second key starts a new delay: 999 ms later only the lookup of 1 has happened, and one
    // more millisecond brings the lookup of 12.
    clock->Advance(999);
    EXPECT_EQ(buscas, std::vector<int>{1});
    clock->Advance(1);
    EXPECT_EQ(buscas, (std::vector<int>{1, 12}));
    filtro->edDescricao->SetFocus();
    EXPECT_EQ(buscas.size(), 2u) << "leaving with the timer stopped looks up nothing";

    // Code 9 is not among the inserted rows, so the code stays while the description is empty.
    Digitar(filtro->edCodigo, "9");
    filtro->edDescricao->SetFocus();
    EXPECT_EQ(buscas.back(), 9) << "a code without a row is still reported";
    EXPECT_EQ(filtro->GetCodigo(), 9);
    EXPECT_EQ(filtro->Descricao(), "");
}

// SetCodigo looks up at once and raises one event, while Limpar raises none. Both must leave the
// search timer stopped, or a later tick would repeat the lookup.
TEST_F(FiltroEstrangeiro, EscritasDoProgramaNaoBuscam) {
    filtro->SetCodigo(502);
    EXPECT_EQ(buscas, std::vector<int>{502});
    EXPECT_EQ(filtro->Descricao(), "BETA");
    EXPECT_FALSE(filtro->tmrPesquisa->Enabled());
    filtro->Limpar();
    EXPECT_EQ(filtro->GetCodigo(), 0);
    EXPECT_EQ(filtro->Descricao(), "");
    EXPECT_FALSE(filtro->tmrPesquisa->Enabled());
    EXPECT_EQ(buscas.size(), 1u) << "no event when cleared";
    // The filter was given "C.CODIGO" and "C.NOME"; the getters return the field names without the
    // table alias.
    EXPECT_EQ(filtro->GetCampoCodigo(), "CODIGO");
    EXPECT_EQ(filtro->GetCampoDescricao(), "NOME");
}

// Cancelling the search opened by a typed description keeps the text, leaves the code at 0 and
// raises no event.
TEST_F(FiltroEstrangeiro, DescricaoDigitadaECancelada) {
    form->Show();
    filtro->SetCodigo(501);
    buscas.clear();
    Digitar(filtro->edDescricao, "GA");
    EXPECT_EQ(filtro->GetCodigo(), 0) << "typing a description clears the code";
    // Queued beforehand because the window opens, and is answered, inside the clock step that
    // follows.
    dialogs->ExpectModal("", Cancelar);
    clock->Advance(1000);
    EXPECT_EQ(filtro->GetCodigo(), 0);
    EXPECT_EQ(filtro->Descricao(), "GA");
    EXPECT_TRUE(buscas.empty());
    filtro->edCodigo->SetFocus();   // the timer is stopped: nothing more

    // Two answers, one for each F5 below: the key opens the search from the code box and from the
    // description box alike.
    dialogs->ExpectModal("", Cancelar).ExpectModal("", Cancelar);
    ui::SendKey(filtro->edCodigo, ui::VK_F5);   // the search, cancelled: nothing chosen
    ui::SendKey(filtro->edDescricao, ui::VK_F5);
    EXPECT_TRUE(buscas.empty());
}

// Choosing a row in the search fills code and description and raises one event, whether the search
// came from typing a description or from F5.
TEST_F(FiltroEstrangeiro, DescricaoOuPesquisaEscolhidas) {
    form->Show();
    Digitar(filtro->edDescricao, "AL");
    // Without a search text the helper uses the rows the window already lists, and searches only
    // when its query is not open.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "501"));
    clock->Advance(1000);
    EXPECT_EQ(filtro->GetCodigo(), 501);
    EXPECT_EQ(filtro->Descricao(), "ALFA");
    EXPECT_EQ(buscas, std::vector<int>{501});
    // This time the helper searches for "BE" in the field labelled "Nome" and then picks the row
    // whose CODIGO is 502.
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "502", "BE", "Nome"));
    ui::SendKey(filtro->edCodigo, ui::VK_F5);
    EXPECT_EQ(filtro->GetCodigo(), 502);
    EXPECT_EQ(filtro->Descricao(), "BETA");
    EXPECT_EQ(buscas, (std::vector<int>{501, 502}));
}

// The label adds a colon only where one is missing, so "Cliente:" is not doubled and an empty
// caption shows ":". Caption still returns the text as it was given.
TEST_F(FiltroEstrangeiro, LegendaComDoisPontos) {
    for (auto [dado, mostrado] : std::vector<std::pair<const char*, const char*>>{
             {"Cliente", "Cliente:"}, {"Cliente:", "Cliente:"}, {"", ":"}}) {
        filtro->SetCaption(dado);
        EXPECT_EQ(filtro->lbCaption->Caption(), mostrado);
        EXPECT_EQ(filtro->Caption(), dado);
    }
}

// F6 does nothing until a form class is set; then it opens that register modally, set to close
// after a save.
TEST_F(FiltroEstrangeiro, F6AbreCadastroModalNovo) {
    form->Show();
    ui::SendKey(filtro->edCodigo, ui::VK_F6);   // no class: nothing
    filtro->SetClasseForm(ClasseFormCadastro<teste::TFormCadastroTeste>());
    dialogs->ExpectModal("", [](ui::TCustomForm& f) {
        auto& c = dynamic_cast<teste::TFormCadastroTeste&>(f);
        EXPECT_TRUE(c.FModoModal);
        EXPECT_TRUE(c.FFecharAoGravar);
        // The window must be closed here, or the modal call behind F6 would not return.
        c.Close();
    });
    ui::SendKey(filtro->edDescricao, ui::VK_F6);
    // Disabling the frame has to reach its label, both boxes and the search button.
    filtro->SetEnabled(false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{filtro->lbCaption, filtro->edCodigo,
                                                                filtro->edDescricao, filtro->btnPesquisar})
        EXPECT_FALSE(c->Enabled()) << c->Name();
}

// F6 on a filter whose register is the main menu's screen (made with a
// plain new, its module and state made only at its first show): the
// register opens modal, closing after a save, as set before it shows.
TEST_F(FiltroEstrangeiro, F6AbreCadastroDaTelaDoMenuModalNovo) {
    form->Show();
    const TTela tela{&typeid(teste::TFormCadastroTeste),
                     [](ui::TComponent* dono) -> ui::TCustomForm* { return new teste::TFormCadastroTeste(dono); }, {}};
    filtro->SetClasseForm(ClasseFormCadastroDeTela(&tela));
    dialogs->ExpectModal("", [](ui::TCustomForm& f) {
        auto& c = dynamic_cast<teste::TFormCadastroTeste&>(f);
        EXPECT_TRUE(c.FModoModal);
        EXPECT_TRUE(c.FFecharAoGravar) << "closing after a save, set before the register showed, was undone";
        c.Close();
    });
    ui::SendKey(filtro->edCodigo, ui::VK_F6);
    // The checks above sit inside the answer, so they run only if the window opened; an empty
    // queue proves that it did.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// In the payment-method filter the user types an abbreviation and the hidden code box follows.
// NOME plays the abbreviation here as well as the description.
TEST_F(FiltroEstrangeiro, FormaDePagamentoPelaSigla) {
    auto* forma = Novo<TFrameFiltroFormaPagtoLabelTop>();
    forma->Inicializar("Tipo:", dm, "CODIGO", "C.NOME", "NOME", "00000");
    int alteracoes = 0;
    forma->SetOnAlterar([&](ui::TObject*) { ++alteracoes; });
    EXPECT_FALSE(forma->edCodigo->Visible());
    form->Show();
    forma->SetFocus();
    EXPECT_TRUE(forma->edSigla->Focused());
    forma->edDescricao->SetFocus();   // empty abbreviation: nothing
    EXPECT_EQ(alteracoes, 0);
    // Leaving the box confirms the abbreviation: BETA is located, its code 502 is stored, and two
    // events follow, one from the lookup and one from SiglaConfirmada.
    Digitar(forma->edSigla, "BETA");
    forma->edDescricao->SetFocus();
    EXPECT_EQ(forma->GetCodigo(), 502);
    EXPECT_EQ(forma->Descricao(), "BETA");
    EXPECT_EQ(alteracoes, 2) << "the lookup's event and one more";

    Digitar(forma->edSigla, "X");
    EXPECT_EQ(forma->Descricao(), "") << "typing clears the description";
    // The lookup runs in the box's exit handler, so its exception comes out of the SetFocus call
    // that moves the focus away. "Nome" in the message is the field's display label.
    try {
        forma->edDescricao->SetFocus();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nome 'X' não encontrado");
    }
    forma->SetCodigo(501);
    EXPECT_EQ(forma->Sigla(), "ALFA") << "the abbreviation follows the code";
    forma->Limpar();
    EXPECT_EQ(forma->Sigla(), "");
    forma->SetEnabled(false);
    EXPECT_FALSE(forma->edSigla->Enabled());
}

// The owner's handler supplies the texts after each lookup, and the combo puts the description it
// found ahead of them.
TEST_F(FiltroEstrangeiro, ComboRecarregaComADescricaoPrimeiro) {
    auto* combo = Novo<TFrameFiltroCampoEstrangeiroCombo>();
    combo->Inicializar("Natureza", dm, "CODIGO", "NOME", "00000");
    // The handler runs when the code is already set, so it can build its texts from it: for 501 it
    // offers "VENDA 501" and "OUTRA", and the combo lists ALFA, VENDA 501, OUTRA.
    combo->SetOnCarregarItens([&](ui::TObject* s) {
        EXPECT_EQ(s, combo->edCodigo);
        rtl::TStringList l;
        l.Add("VENDA " + std::to_string(combo->GetCodigo()));
        l.Add("OUTRA");
        combo->Items().Clear();
        combo->Items().AddStrings(l);
    });
    EXPECT_FALSE(combo->edDescricao->Visible());
    combo->SetCodigo(501);
    EXPECT_EQ(combo->cbDescricao->Items().Text(), "ALFA\r\nVENDA 501\r\nOUTRA\r\n");
    EXPECT_EQ(combo->Descricao(), "ALFA");
    // Picking another text changes the description alone and leaves code 501 in place.
    combo->cbDescricao->SetText("OUTRA");
    EXPECT_EQ(combo->Descricao(), "OUTRA") << "another description for the same code";
    EXPECT_EQ(combo->GetCodigo(), 501);
    combo->Limpar();
    EXPECT_EQ(combo->Descricao(), "");
}

// Follows list, codes and event count together. Two additions give 2, a removal 3, LimparLista 4
// and a further addition 5; refused additions, a removal with nothing selected, and Limpar add
// nothing.
TEST_F(FiltroEstrangeiro, ListaDeVariosCodigos) {
    auto* multi = Novo<TFrameFiltroCampoEstrangeiroMultiplo>();
    multi->Inicializar("Teste", dm, "CODIGO", "NOME", "00000");
    int alteracoes = 0;
    multi->SetOnAlterar([&](ui::TObject*) { ++alteracoes; });
    form->Show();
    // Turns the exception's message into a value that can be compared; an empty result means that
    // nothing was thrown.
    auto texto = [](auto&& acao) {
        try {
            acao();
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(texto([&] { multi->Adicionar(); }), "Teste não informado");
    multi->FrameCampoEstrangeiro->SetCodigo(501);
    multi->Adicionar();
    EXPECT_EQ(multi->FrameCampoEstrangeiro->GetCodigo(), 0) << "cleared for the next";
    multi->FrameCampoEstrangeiro->SetCodigo(12);
    multi->btnAdicionar->Click();
    // 501 is already listed, so this addition must fail and leave the codes at 501 and 12, in the
    // order added.
    multi->FrameCampoEstrangeiro->SetCodigo(501);
    EXPECT_EQ(texto([&] { multi->Adicionar(); }), "Teste 00501 - ALFA já está na lista");
    EXPECT_EQ(multi->Codigos(), (std::vector<int>{501, 12}));
    EXPECT_EQ(multi->ListaItens->Items().Text(), "00501 - ALFA\r\n00012 - DOZE\r\n");
    EXPECT_EQ(alteracoes, 2);

    multi->ExcluirItem();   // nothing selected
    multi->ListaItens->SetItemIndex(0);
    multi->ExcluirItem();
    EXPECT_EQ(multi->Codigos(), std::vector<int>{12});
    EXPECT_EQ(alteracoes, 3);
    multi->LimparLista();
    EXPECT_TRUE(multi->Codigos().empty());
    EXPECT_EQ(alteracoes, 4);
    multi->FrameCampoEstrangeiro->SetCodigo(502);
    multi->Adicionar();
    multi->Limpar();
    EXPECT_EQ(multi->ListaItens->Count(), 0);
    EXPECT_EQ(alteracoes, 5) << "Limpar raises nothing";
}

#ifdef QUARV_TESTE_QT
// The lookup and filter frames on one real window (screenshot kept for the reviewer).
TEST_F(FiltroEstrangeiro, FramesEmJanelaQt) {
    // Static because Qt keeps referring to argc and argv for as long as its application object
    // lives, which is longer than this test.
    static int argc = 1;
    static char nome[] = "quarv_framework_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogs);
    form->SetCaption("Filtros");
    form->SetBounds(0, 0, 460, 280);
    filtro->SetCodigo(501);
    auto* datas = Novo<TframeFiltroDataIniFin>();
    datas->SetDataInicial(rtl::EncodeDate(2026, 1, 1));
    auto* campo = Novo<TframeFiltroCampo>();
    campo->SetBancoDados(&BaseCadastro());
    campo->Inicializar("Nome", "CAD_TESTE", "NOME", 0);
    campo->SetHabilitarListaExclusao(true);
    auto* produto = Novo<TframeFiltroProduto>();
    produto->SetProduto("P1");
    // An in-memory dataset with one row feeds the edit panel, which works on a data source instead
    // of looking up through dm.
    db::TDataSet ds;
    ds.AddField("CODIGO", db::TFieldType::ftInteger);
    ds.AddField("NOME", db::TFieldType::ftString, 60);
    ds.Open();
    ds.Append();
    ds.FieldByName("CODIGO")->SetAsInteger(502);
    ds.FieldByName("NOME")->SetAsString("BETA");
    ds.Post();
    db::TDataSource fonte;
    fonte.SetDataSet(&ds);
    auto* painel = Novo<TframeEdicaoCampoEstrangeiro>();
    painel->Inicializar("Teste:", &fonte, "CODIGO", "NOME");
    form->Show();
    const std::string saida = rtl::amostras::PastaAmostras("telas");
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, saida + "/FramesFiltro.png"));
    // The panel refers to fonte and ds, which are locals. The form is freed only in TearDown,
    // after they are gone, so the panel has to be freed here.
    ui::Free(painel);
}
#endif

}  // namespace
