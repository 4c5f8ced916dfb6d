/*
 * Runs the instalment dialog and the account frame against a test database, driving the controls
 * as a user would and checking what they show. Each test writes the rows it needs with Executar,
 * creates the dialog or frame through ui::New and releases it with ui::Free. Search windows are
 * answered by handlers given to dialogs->ExpectModal before the action that opens them. The
 * fixture supplies cost centres, groups and expenses linked in two separate chains, so a choice in
 * one box can be seen to narrow the others.
 */
#include "business/finance/ParcelarDialog.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/filtroConta.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The setting that decides between typed and list-only boxes is written by PermitirTexto, which
// both tests of the boxes call before creating the dialog.
class DialogoParcelar : public teste::TesteFinanceiro {
protected:
    // Two chains are built: ADM, PESSOAL, SALARIOS and LOJA, VITRINE, DECORACAO. Matching on the
    // key lets the statements run again over rows an earlier test left.
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRATIVO') "
                       "matching (CODIGO)",
                       "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('LOJA', 'LOJA') matching (CODIGO)",
                       "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('PESSOAL', 'ADM') matching (GRUPO)",
                       "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('VITRINE', 'LOJA') matching (GRUPO)",
                       "update or insert into DESPESA (DESPESA, GRUPO) values ('SALARIOS', 'PESSOAL') matching (DESPESA)",
                       "update or insert into DESPESA (DESPESA, GRUPO) values ('DECORACAO', 'VITRINE') matching "
                       "(DESPESA)"});
    }
    void TearDown() override {
        // The setting goes while bd is still usable, before the base class tears down.
        Executar(*bd, {"delete from CONFIGURACAO where NOME = 'contabil.permitir_edicao_despesa_grupo'"});
        TesteFinanceiro::TearDown();
    }
    void PermitirTexto(bool sim) {
        Executar(*bd, {sim ? "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                             "('contabil.permitir_edicao_despesa_grupo', 1, '1') matching (NOME)"
                           : "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                             "('contabil.permitir_edicao_despesa_grupo', 1, '0') matching (NOME)"});
    }
    // Joins the items with commas, so the tests look for a name with find; a name that is part of
    // a longer item would be found too.
    static std::string Itens(const ui::TComboBox& c) {
        std::string r;
        for (int i = 0; i < c.Items().Count(); ++i) r += (r.empty() ? "" : ",") + c.Items()[i];
        return r;
    }
};

// List-only boxes: the lists follow the cost centre and the group, a value
// not in the list is no value.
TEST_F(DialogoParcelar, TheExpenseAndGroupListsFollowTheCostCentreAndTheGroup) {
    PermitirTexto(false);
    auto* dlg = ui::New<TdlgParcelar>(nullptr, bd);
    EXPECT_EQ(dlg->cbDespesa->Style(), ui::csDropDownList);
    EXPECT_EQ(dlg->cbGrupo->Style(), ui::csDropDownList);
    EXPECT_NE(Itens(*dlg->cbDespesa).find("SALARIOS"), std::string::npos);
    EXPECT_NE(Itens(*dlg->cbDespesa).find("DECORACAO"), std::string::npos);
    EXPECT_NE(Itens(*dlg->cbGrupo).find("VITRINE"), std::string::npos);

    // With list-only boxes a value outside the list leaves the box empty instead of being kept as
    // text.
    dlg->SetDespesa("NAO EXISTE");
    EXPECT_EQ(dlg->GetDespesa(), "");
    // Choosing PESSOAL sets its cost centre ADM, and that in turn narrows the groups: VITRINE
    // belongs to LOJA and disappears, as does its expense DECORACAO.
    dlg->cbGrupo->UserSelect(dlg->cbGrupo->Items().IndexOf("PESSOAL"));
    EXPECT_EQ(dlg->GetCentroCusto(), "ADM") << "the group's cost centre";
    EXPECT_EQ(dlg->edDescricaoCCusto->Text(), "ADMINISTRATIVO");
    EXPECT_EQ(Itens(*dlg->cbDespesa).find("DECORACAO"), std::string::npos) << "only the group's expenses";
    EXPECT_NE(Itens(*dlg->cbGrupo).find("PESSOAL"), std::string::npos);
    EXPECT_EQ(Itens(*dlg->cbGrupo).find("VITRINE"), std::string::npos) << "only the cost centre's groups";

    // A centre with no row clears the description and leaves no group of the former centre in the
    // list.
    dlg->SetCentroCusto("XYZ");
    EXPECT_EQ(dlg->edDescricaoCCusto->Text(), "");
    EXPECT_EQ(Itens(*dlg->cbGrupo).find("PESSOAL"), std::string::npos);
    ui::Free(dlg);
}

TEST_F(DialogoParcelar, TypedBoxesAndTheExpenseChoosingItsGroup) {
    PermitirTexto(true);
    auto* dlg = ui::New<TdlgParcelar>(nullptr, bd);
    EXPECT_EQ(dlg->cbDespesa->Style(), ui::csDropDown);
    // The chain runs upwards here: the expense DECORACAO gives VITRINE, and VITRINE gives LOJA.
    dlg->cbDespesa->SetText("DECORACAO");
    EXPECT_EQ(dlg->GetGrupo(), "VITRINE");
    EXPECT_EQ(dlg->GetCentroCusto(), "LOJA");
    dlg->SetDespesa("NOVA DESPESA");
    EXPECT_EQ(dlg->GetDespesa(), "NOVA DESPESA");

    // The answer is registered first because the F5 handler opens the search window and returns
    // after it closes.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.edPesquisa->SetText("");
        p.Pesquisar();
        // Cancelling when the row is missing ends the window, so the test fails on its
        // expectations.
        if (p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("ADM")))) p.BtnOKClick();
        else form.SetModalResult(ui::mrCancel);
    });
    ui::TKey f5 = ui::VK_F5;
    dlg->edCCusto->OnKeyDown(dlg->edCCusto, f5, {});
    EXPECT_EQ(dlg->GetCentroCusto(), "ADM");
    EXPECT_EQ(dlg->edDescricaoCCusto->Text(), "ADMINISTRATIVO");
    ui::Free(dlg);
}

// The payment method and the recipient are look-ups showing their names.
TEST_F(DialogoParcelar, ThePaymentMethodAndTheRecipientShowTheirNames) {
    // Method 4 is tied to person 502 for this test and put back at its end.
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 1, TIPO_CONVENIO = 1, PESSOA = 502 where CODIGO = 4"});
    // not a client: any user finds the default recipient
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA) values "
                   "(9502, 'DESTINO PADRAO', 'J') matching (CODIGO)"});
    auto* dlg = ui::New<TdlgParcelar>(nullptr, bd);
    dlg->SetDestinatarioPadrao(9502);
    dlg->SetFormaPagamento(4);
    EXPECT_EQ(dlg->GetDestinatario(), 502);
    EXPECT_EQ(dlg->FrameConvenio->Descricao(), "FORNECEDOR DOIS");
    EXPECT_NE(dlg->FrameFormaPagamento->Descricao(), "");
    dlg->SetFormaPagamento(1);   // cash: the default recipient
    EXPECT_EQ(dlg->GetDestinatario(), 9502);
    EXPECT_EQ(dlg->FrameConvenio->Descricao(), "DESTINO PADRAO");
    ui::Free(dlg);
    Executar(*bd, {"update FORMA_PAGAMENTO set TIPO = 0, TIPO_CONVENIO = 0, PESSOA = null where CODIGO = 4"});
}

// The account frame's search: its caption names the frame, the situation
// column only while inactive accounts are offered.
TEST_F(DialogoParcelar, TheAccountFramesSearchWindow) {
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                   "(9301, 1, 'B', '9301-0', '001') matching (CODIGO)"});
    auto* frame = ui::New<TframeFiltroConta>(nullptr);
    frame->BancoDados = bd;
    frame->SetCaption("Recebimentos");
    // Both passes expect the same caption; what changes is whether SITUACAO is visible.
    for (bool situacao : {true, false}) {
        frame->SetMostrarSituacao(situacao);
        dialogs->ExpectModal("FormPesquisar", [situacao](ui::TCustomForm& form) {
            auto& p = static_cast<TFormPesquisar&>(form);
            EXPECT_EQ(form.Caption(), "Contas em Recebimentos");
            p.edPesquisa->SetText("");
            p.Pesquisar();
            EXPECT_EQ(p.QyPesquisa().FieldByName("SITUACAO")->Visible, situacao);
            if (p.QyPesquisa().Locate("CODIGO", rtl::Variant(9301))) p.BtnOKClick();
            else form.SetModalResult(ui::mrCancel);
        });
        frame->btnPesqContaClick();
        EXPECT_EQ(frame->CodigoConta, 9301);
        EXPECT_EQ(frame->edNomeBanco->Text(), "BANCO DO BRASIL");
        // Emptied so that the second pass proves its own search filled the account, not the first
        // one.
        frame->Limpar();
    }
    ui::Free(frame);
    Executar(*bd, {"delete from CONTAS where CODIGO = 9301"});
}

}  // namespace
