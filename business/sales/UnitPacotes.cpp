/*
 * Builds the screen for product bundles, a header with a grid of items, on top of the base
 * master-detail form. The pricing type steers the rest: it is written to the record when chosen,
 * and AtualizarPrecificacao() then decides whether the price columns and the edit permission are
 * open. The same method runs when the record changes, so the controls follow the data whichever
 * side the change came from. Function keys in the grid search for a product or open the product
 * register.
 */
#include "business/sales/UnitPacotes.h"

#include "business/products/UnitProdutos.h"
#include "business/sales/PacotesDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ItensPacote.h"

namespace quarv {

TFormPacotes::TFormPacotes(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormPacotes::TFormPacotes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when there is no data module or when it is of another class; the methods below treat that
// as having no bundle.
TDMPacotes* TFormPacotes::DMPacotes() const { return dynamic_cast<TDMPacotes*>(FDM); }

TDMCadastro* TFormPacotes::CriarDM() { return ui::New<TDMPacotes>(this); }

void TFormPacotes::montar() {
    SetName("FormPacotes");
    SetCaption("Pacotes de Produtos");
    SetClientWidth(880);
    SetClientHeight(470);
    edCodigo = CampoCadastro(*this, SBEdicao, "edCodigo", "Pacote", "CODIGO", 8, 4, 70);
    edCodigo->SetReadOnly(true);
    edDescricao = CampoCadastro(*this, SBEdicao, "edDescricao", "Descrição:", "DESCRICAO", 86, 4, 300);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA", 394, 4, 96);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor Total R$:", "VALORTOTAL", 498, 4, 110);
    edValorTotal->SetReadOnly(true);
    RotuloCadastro(*this, SBEdicao, "lbTipoPrecificacao", "Tipo de precificação:", 8, 48);
    cbTipoPrecificacao = ui::Place<ui::TComboBox>(SBEdicao, this, "cbTipoPrecificacao", 8, 64, 150, 21);
    cbTipoPrecificacao->SetStyle(ui::csDropDownList);
    // The position in this list is the value stored in TIPO_PRECIFICACAO: choosing "Preço
    // original" writes 1. Reordering the entries would change the meaning of saved bundles, and
    // the first must keep matching PrecificacaoFixa.
    cbTipoPrecificacao->Items().Add("Preço fixo");
    cbTipoPrecificacao->Items().Add("Preço original");
    // Written to the bundle as soon as it is chosen.
    cbTipoPrecificacao->OnChange = [this](ui::TObject*) {
        TDMPacotes* dm = DMPacotes();
        // Nothing is written unless the header is being edited and an entry is really selected, as
        // the index is -1 without one.
        if (!dm || !dm->CabecalhoEmEdicao() || cbTipoPrecificacao->ItemIndex() < 0) return;
        try {
            dm->TabelaPrincipal.FieldByName("TIPO_PRECIFICACAO")->SetAsInteger(cbTipoPrecificacao->ItemIndex());
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
        // Runs after a failed write too, and so sets the list back to the type the record still
        // holds.
        AtualizarPrecificacao();
    };
    ckPermitirEdicao = MarcaCadastro(*this, SBEdicao, "ckPermitirEdicao", "Permitir edição na venda", "PERMITIR_EDICAO",
                                     "1", "0", 170, 66);
    ckPermitirEdicao->SetHint("Marque esta opção para permitir remoção e alteração de quantidade de itens do pacote "
                              "individualmente, na tela de vendas");
    ckPermitirEdicao->ShowHint = true;

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // Without this the grid's alignment would override the bounds that follow.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 96, 740, 300);
    ColunasCadastro(*GrdDetalhe, {{"ITEM", 40},
                                  {"PRODUTO", 90},
                                  {"DESCRICAO", 260},
                                  {"QUANTIDADE", 80},
                                  {"UNIDADE", 50},
                                  {"VALORUNIT", 90},
                                  {"VALORTOTAL", 90}});
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) { GrdDetalheKeyDown(k, s); };
}

void TFormPacotes::AoEntrarEdicao() {
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

// The list is not bound to the data source, so it has to be switched on and off here by hand.
void TFormPacotes::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMPacotes* dm = DMPacotes();
    cbTipoPrecificacao->SetEnabled(dm && dm->CabecalhoEmEdicao());
}

void TFormPacotes::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // A null field means that the record as a whole may have changed, for example after moving to
    // another bundle, so it refreshes as well. Changes to other fields don't affect pricing and
    // are passed over.
    if (!Field || Field->FieldName() == "TIPO_PRECIFICACAO") AtualizarPrecificacao();
}

// Reads the type from the data module and never writes it, so it can be called at any time after
// montar(). With no bundle the list shows no choice (-1).
void TFormPacotes::AtualizarPrecificacao() {
    TDMPacotes* dm = DMPacotes();
    const bool temPacote = dm && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty();
    const int tipo = dm ? dm->TipoPrecificacao() : PrecificacaoFixa;
    cbTipoPrecificacao->SetItemIndex(temPacote ? tipo : -1);
    // With a fixed price the permission box and both price columns are open. With the original
    // price the box is disabled and the columns turn read-only and grey; the other columns are
    // left alone.
    const bool fixo = tipo == PrecificacaoFixa;
    ckPermitirEdicao->SetEnabled(fixo);
    for (int i = 0; i < GrdDetalhe->Columns().Count(); ++i) {
        ui::TColumn* c = GrdDetalhe->Columns()[i];
        if (c->FieldName() != "VALORUNIT" && c->FieldName() != "VALORTOTAL") continue;
        c->ReadOnly = !fixo;
        c->Color = fixo ? ui::clWindow : ui::clBtnFace;
    }
}

void TFormPacotes::GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState) {
    TDMPacotes* dm = DMPacotes();
    // SelectedIndex() can be negative, and indexing the columns with it would be invalid, so that
    // case becomes a null column and ends the method.
    ui::TColumn* c = GrdDetalhe->SelectedIndex() >= 0 ? GrdDetalhe->Columns()[GrdDetalhe->SelectedIndex()] : nullptr;
    if (!dm || !c) return;
    if (c->FieldName() != "PRODUTO" && c->FieldName() != "DESCRICAO") return;
    try {
        if (Key == ui::VK_F5) {
            // A zeroed key tells the grid that it has been handled. F5 is taken even when the
            // header is not being edited; only the search is skipped then.
            Key = 0;
            if (dm->CabecalhoEmEdicao()) dm->PesquisarProduto();
        } else if (Key == ui::VK_F6) {
            Key = 0;
            // The register opens only if the menu lookup finds a window under that name.
            if (ClasseFormDoMenu("ProdutosServios1")) MostrarFormCadastro<TFormProdutos>(true);
        }
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// Looks up the same name that RegistrarTelaPacotes() registers, so the two strings must stay
// equal.
const TTela* ClasseFormPacotes() { return ClasseFormDoMenu("PacotesdeProdutos1"); }

void RegistrarTelaPacotes() { RegistrarTela<TFormPacotes>("PacotesdeProdutos1"); }

}  // namespace quarv
