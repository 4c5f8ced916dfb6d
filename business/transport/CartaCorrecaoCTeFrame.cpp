/*
 * Shows one correction letter and its corrections, and in edit mode lets corrections be added and
 * removed. The constructor builds the controls and sets edit mode; the owner then hands in the
 * letter and item sources and may call SetEdicao again. A pick in the group list refills the field
 * list from the catalogue, and the add button turns the picks into a posted row of the item data
 * set, which the grid shows through the same source. The frame keeps plain pointers to both
 * sources, so they must outlive its use.
 */
#include "business/transport/CartaCorrecaoCTeFrame.h"

#include <algorithm>
#include <tuple>

#include "business/transport/CartaCorrecaoCTeDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/db/DB.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Clears before filling, so a second call replaces the list instead of adding to it; an empty
// vector leaves the combo with nothing to pick.
void preencher(ui::TComboBox& cb, const std::vector<std::string>& itens) {
    cb.Items().Clear();
    for (const std::string& i : itens) cb.Items().Add(i);
}

}  // namespace

TFrameCartaCorrecaoCTe::TFrameCartaCorrecaoCTe(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameCartaCorrecaoCTe");
    SetBounds(0, 0, 620, 360);
    auto rotulo = [this](const char* texto, int x, int y, int largura) {
        return ui::Place<ui::TLabel>(this, "", x, y, largura, 15, texto);
    };
    auto campo = [&](const char* nome, const char* texto, int x, int largura, bool leitura) {
        rotulo(texto, x, 4, largura);
        auto* e = ui::Place<ui::TDBEdit>(this, nome, x, 20, largura, 21);
        e->SetReadOnly(leitura);
        return e;
    };
    edCCNumero = campo("edCCNumero", "Número", 8, 60, true);
    edCCData = campo("edCCData", "Data", 76, 90, false);
    edCCProtocoloAutorizacao = campo("edCCProtocoloAutorizacao", "Protocolo de Autorização", 174, 170, true);
    edCCDataHoraAutorizacao = campo("edCCDataHoraAutorizacao", "Data/Hora Autorização", 352, 150, true);

    // The group and the field, each on a line as wide as its longest text.
    cbGrupoAlterado = ui::Place<ui::TComboBox>(this, "cbGrupoAlterado", 8, 64, 280, 21);
    cbGrupoAlterado->SetStyle(ui::csDropDownList);
    preencher(*cbGrupoAlterado, ListaGruposCartaCorrecaoCTe());
    cbGrupoAlterado->SetWidth(LarguraParaItens(*cbGrupoAlterado));
    cbGrupoAlterado->OnChange = [this](ui::TObject*) { cbGrupoAlteradoChange(); };
    cbCampoAlterado = ui::Place<ui::TComboBox>(this, "cbCampoAlterado", 8, 108, 240, 21);
    cbCampoAlterado->SetStyle(ui::csDropDownList);
    // The field list stays empty until a group is picked, so its width is measured here from the
    // fields of the catalogue's groups, not from its own items. It has to be settled before the
    // item edit is placed to its right.
    for (const std::string& g : ListaGruposCartaCorrecaoCTe())
        cbCampoAlterado->SetWidth(
            LarguraParaTextos(*cbCampoAlterado, ListaCamposCartaCorrecaoCTe(TagItemCartaCorrecao(g))));
    const int item = cbCampoAlterado->Left() + cbCampoAlterado->Width() + 8;
    edItemAlterado = ui::Place<ui::TSpinEdit>(this, "edItemAlterado", item, 108, 68, 21);
    edItemAlterado->SetMinValue(0);
    edItemAlterado->SetMaxValue(999);
    rotulosEdicao_ = {rotulo("Grupo", 8, 48, 280), rotulo("Campo", 8, 92, 240), rotulo("Item", item, 92, 68),
                      rotulo("Valor alterado", 8, 136, 200)};
    mmValorAlterado = ui::Place<ui::TMemo>(this, "mmValorAlterado", 8, 152, 520, 50);
    mmValorAlterado->SetMaxLength(256);
    btnAdicionarItem = ui::Place<ui::TButton>(this, "btnAdicionarItem", 536, 177, 76, 25, "&Adicionar");
    // The frame grows when the lists need more than 620 pixels, and the button and memo then
    // follow its right edge. At 620 the button lands at 620 - 8 - 76 = 536 and the memo is 536 - 8
    // - 8 = 520 wide.
    SetWidth(std::max({Width(), cbGrupoAlterado->Left() + cbGrupoAlterado->Width() + 8, item + 68 + 8}));
    btnAdicionarItem->SetLeft(Width() - 8 - btnAdicionarItem->Width());
    mmValorAlterado->SetWidth(btnAdicionarItem->Left() - 8 - mmValorAlterado->Left());
    btnAdicionarItem->OnClick = [this](ui::TObject*) { btnAdicionarItemClick(); };
    // The controls SetEdicao shows or hides together with their labels; a new input for writing
    // corrections belongs in this list too, or it stays visible over the grid when read-only.
    edicao_ = {cbGrupoAlterado, cbCampoAlterado, edItemAlterado, mmValorAlterado, btnAdicionarItem};

    grdItens = ui::Place<ui::TDBGrid>(this, "grdItens", 8, 164, 604, 188);
    grdItens->SetReadOnly(true);
    for (const auto& [coluna, titulo, largura] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"ITEM", "#", 30}, {"GRUPO_ALTERADO", "Grupo", 110}, {"CAMPO_ALTERADO", "Campo", 110},
             {"ITEM_ALTERADO", "Item", 40}, {"VALOR_ALTERADO", "Valor alterado", 290}}) {
        ui::TColumn* c = grdItens->Columns().Add();
        c->SetFieldName(coluna);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    }
    grdItens->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    pmItens = new ui::TPopupMenu(this);
    pmItens->SetName("pmItens");
    Removeritem1 = new ui::TMenuItem(this);
    Removeritem1->SetName("Removeritem1");
    Removeritem1->SetCaption("&Remover item");
    Removeritem1->SetShortCut(ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    Removeritem1->OnClick = [this](ui::TObject*) { Removeritem1Click(); };
    pmItens->Items().Add(Removeritem1);
    grdItens->SetPopupMenu(pmItens);
    SetEdicao(true);
}

void TFrameCartaCorrecaoCTe::SetDataSourceCarta(db::TDataSource* Fonte) {
    FCarta = Fonte;
    for (auto [e, coluna] : {std::pair{edCCNumero, "NUMERO"}, std::pair{edCCData, "DATA"},
                             std::pair{edCCProtocoloAutorizacao, "PROTOCOLO_AUTORIZACAO"},
                             std::pair{edCCDataHoraAutorizacao, "DATAHORA_AUTORIZACAO"}}) {
        e->SetDataSource(Fonte);
        e->SetDataField(coluna);
    }
}

void TFrameCartaCorrecaoCTe::SetDataSourceItens(db::TDataSource* Fonte) {
    FItens = Fonte;
    grdItens->SetDataSource(Fonte);
}

void TFrameCartaCorrecaoCTe::SetEdicao(bool Edicao) {
    for (ui::TControl* c : edicao_) c->SetVisible(Edicao);
    for (ui::TLabel* l : rotulosEdicao_) l->SetVisible(Edicao);
    // The grid starts under the button when editing, at 177 + 25 + 6 = 208, and directly under the
    // letter's fields when read-only, at 20 + 21 + 6 = 47. In a frame 360 high that leaves it 144
    // or 305 pixels.
    const int topo = Edicao ? btnAdicionarItem->Top() + btnAdicionarItem->Height() + 6
                            : edCCNumero->Top() + edCCNumero->Height() + 6;
    // Laid out on resize: the grid takes the height left under the fields.
    grdItens->SetBounds(8, topo, Width() - 16, Height() - topo - 8);
}

void TFrameCartaCorrecaoCTe::cbGrupoAlteradoChange() {
    // The previous field pick goes with the old list, so a field can't stay chosen under a group
    // it doesn't belong to. A grouping entry has no fields and leaves the list empty.
    preencher(*cbCampoAlterado, ListaCamposCartaCorrecaoCTe(TagItemCartaCorrecao(cbGrupoAlterado->Text())));
}

void TFrameCartaCorrecaoCTe::btnAdicionarItemClick() {
    if (!FItens || !FItens->DataSet()) return;
    db::TDataSet& itens = *FItens->DataSet();
    // Appending first puts the item data set in insert state, which the assignments below rely on.
    // Group and field are stored as their tags alone, the part of the picked text before " - ",
    // and Post writes the row.
    itens.Append();
    itens.FieldByName("GRUPO_ALTERADO")->SetAsString(TagItemCartaCorrecao(cbGrupoAlterado->Text()));
    itens.FieldByName("CAMPO_ALTERADO")->SetAsString(TagItemCartaCorrecao(cbCampoAlterado->Text()));
    // Zero, the lowest value the spin edit takes, means no item was given and is stored as null; 1
    // to 999 are stored as typed.
    if (edItemAlterado->Value() > 0)
        itens.FieldByName("ITEM_ALTERADO")->SetAsInteger(edItemAlterado->Value());
    else
        itens.FieldByName("ITEM_ALTERADO")->Clear();
    itens.FieldByName("VALOR_ALTERADO")->SetAsString(mmValorAlterado->Text());
    itens.Post();
}

void TFrameCartaCorrecaoCTe::Removeritem1Click() {
    // Needs an open letter as well as a correction to remove: with the letter's data set closed or
    // the item set empty, Ctrl+Del does nothing.
    if (!FCarta || !FCarta->DataSet() || !FCarta->DataSet()->Active()) return;
    if (!FItens || !FItens->DataSet() || FItens->DataSet()->IsEmpty()) return;
    FItens->DataSet()->Delete();
}

}  // namespace quarv
