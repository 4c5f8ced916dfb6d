// The sale window's "Entrega" and "Trocas" tabs and its "Gerar devolução".
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {

// The grid's titles, in its column order: the grid is built before the sale
// module gives it its data sets.
void titulosColunas(ui::TDBGrid& Grade, std::initializer_list<const char*> Titulos) {
    // One title goes to each column by position, so the list must not be longer than the columns
    // already in the grid, and a column moved in ColunasCadastro needs its title moved too.
    int i = 0;
    for (const char* t : Titulos) Grade.Columns()[i++]->Title.Caption = t;
}

// The colour of a delivery by its situation (0 under way, 1 delivered,
// 2 not delivered, 3 scheduled).
ui::TColor corEntrega(int situacao) {
    switch (situacao) {
    case 0: return ui::clOlive;
    case 1: return ui::clGreen;
    case 2: return ui::clPurple;
    case 3: return ui::clTeal;
    default: return ui::clWindowText;
    }
}

// Makes a bold heading label owned by dono and shown inside pai. The font is copied, altered and
// handed back through SetFont, so the label receives the bold style as one assignment.
ui::TLabel* titulo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, nome, x, y, 400, 16, texto);
    ui::TFont f = l->Font();
    f.Style = ui::fsBold;
    l->SetFont(f);
    return l;
}

}  // namespace

// Every tab but the items' holds its controls in a scroll box over the whole page.
ui::TScrollBox* TFormVendas::paginaAba(int Indice, const char* Nome) {
    // Indice counts the pages of tsItens from 0, and the page must exist by then. The size is left
    // at zero because alClient below stretches the box over the page.
    auto* sb = ui::Place<ui::TScrollBox>(tsItens->Pages(Indice), this, Nome, 0, 0, 0, 0);
    sb->BorderStyle = ui::bsNone;
    sb->SetAlign(ui::alClient);
    return sb;
}

// Builds both tabs once, along with the return button, and wires their events. Nothing here
// decides what is visible or enabled for the current sale; AtualizarAbaEntrega does that, using
// the controls stored in members here.
void TFormVendas::montarAbasEntregaTrocas() {
    // Turns a module method without arguments into an event handler. The handler keeps this and
    // the method pointer by value, so it outlives this function, and it asks for the module at
    // each click, doing nothing when there is none.
    auto acao = [this](void (TDMVendas::*a)()) {
        return [this, a](ui::TObject*) {
            TDMVendas* d = DMVendas();
            if (!d) return;
            try {
                (d->*a)();
            } catch (const std::exception& e) {
                // The error ends here as a message box, so AtualizaBotoes below runs after a
                // failed action as well as after a successful one.
                ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            }
            AtualizaBotoes();
        };
    };
    auto pagina = [this](int indice, const char* nome) { return paginaAba(indice, nome); };

    // ---- Entrega ----
    ui::TScrollBox* sbEntrega = pagina(1, "SBEntrega");
    RotuloCadastro(*this, sbEntrega, "lbTipoEntrega", "Tipo de entrega", 8, 4);
    cbTipoEntrega = ui::Place<ui::TDBValueComboBox>(sbEntrega, this, "cbTipoEntrega", 8, 20, 140, 21);
    cbTipoEntrega->SetStyle(ui::csDropDownList);
    // The values are added in the order 0, 1, 2, so an entry's index equals its stored value.
    // AtualizarAbaEntrega relies on that when it reads ItemIndex in place of the field; a new
    // entry must keep the two equal.
    for (const auto& [texto, valor] : {std::pair{"Entregue", "0"}, std::pair{"A entregar", "1"},
                                       std::pair{"Aguardar retirada", "2"}}) {
        cbTipoEntrega->Items().Add(texto);
        cbTipoEntrega->Values().Add(valor);
    }
    cbTipoEntrega->SetDataSource(&DSLocal);
    cbTipoEntrega->SetDataField("TIPO_ENTREGA");
    CampoCadastro(*this, sbEntrega, "edTransportador", "Transportador", "TRANSPORTADOR", 156, 4, 80);
    CampoCadastro(*this, sbEntrega, "edNomeTransportador", "Nome do transportador", "NOMETRANSP", 242, 4, 220)
        ->SetReadOnly(true);
    edPrevisaoEntrega = CampoCadastro(*this, sbEntrega, "edPrevisaoEntrega", "Data prevista", "PREVISAO_ENTREGA", 470,
                                      4, 96);
    ui::TDBEdit* frete = CampoCadastro(*this, sbEntrega, "edValorFrete", "Valor do frete R$", "VALOR_DESPESAS", 574, 4, 100);
    frete->SetHint("Valor do frete pago ou a pagar não incluído no total do pedido");
    frete->ShowHint = true;

    // Holds both grids, their headings and their buttons, so that hiding this one panel hides
    // everything about deliveries while the fields above it stay.
    pnEntregas = ui::Place<ui::TPanel>(sbEntrega, this, "pnEntregas", 0, 48, 848, 196);
    pnEntregas->SetBevelOuter(ui::bvNone);
    titulo(this, pnEntregas, "lbEntregas", "E N T R E G A S", 8, 0);
    grdEntregas = ui::Place<ui::TDBGrid>(pnEntregas, this, "grdEntregas", 8, 18, 520, 170);
    grdEntregas->SetDataSource(&dsEntregas);
    grdEntregas->SetReadOnly(true);
    // The titles set below follow this order: the third column, SITUACAO, receives the third
    // title, "Situação".
    ColunasCadastro(*grdEntregas, {{"TIPO", 70},
                                   {"DATAHORA_EMISSAO", 110},
                                   {"SITUACAO", 80},
                                   {"DESTINATARIO", 84},
                                   {"NOME_DESTINATARIO", 160},
                                   {"DATAHORA_ENTREGA", 110},
                                   {"MOTIVO_NAO_ENTREGA", 110},
                                   {"MOTIVO_OUTROS", 120}});
    titulosColunas(*grdEntregas, {"Tipo", "Emissão", "Situação", "Destinatário", "Nome do destinatário", "Entrega",
                                  "Motivo", "Outros"});
    // The colour comes from the row QyEntregas stands on when the handler runs, not from the
    // cell's own text, so every column of a delivery gets the same colour.
    grdEntregas->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                          ui::TFont& fonte) {
        TDMVendas* d = DMVendas();
        // SITUACAO can be read only from an open query with a row, so otherwise the grid keeps its
        // default colours.
        if (!d || !d->QyEntregas.Active() || d->QyEntregas.IsEmpty()) return;
        const ui::TColor cor = corEntrega(d->QyEntregas.FieldByName("SITUACAO")->AsInteger());
        // A selected row turns the colours round to stay readable: situation 1 is green text on
        // the usual background, but white text on green once selected.
        if (estado & ui::gdSelected) {
            fundo = cor;
            fonte.Color = ui::clWhite;
        } else {
            fonte.Color = cor;
        }
    };
    grdEntregas->OnDblClick = acao(&TDMVendas::AbrirEntrega);
    titulo(this, pnEntregas, "lbItensAEntregar", "I T E N S   A   E N T R E G A R", 536, 0);
    grdItensAEntregar = ui::Place<ui::TDBGrid>(pnEntregas, this, "grdItensAEntregar", 536, 18, 304, 136);
    grdItensAEntregar->SetDataSource(&dsItensAEntregar);
    grdItensAEntregar->SetReadOnly(true);
    ColunasCadastro(*grdItensAEntregar, {{"PRODUTO", 70}, {"DESCRICAO", 150}, {"QTD_ENTREGAR", 60}});
    titulosColunas(*grdItensAEntregar, {"Produto", "Descrição", "A entregar"});
    btnNovaEntrega = ui::Place<ui::TButton>(pnEntregas, this, "btnNovaEntrega", 536, 160, 110, 25, "Nova en&trega");
    btnNovaEntrega->OnClick = acao(&TDMVendas::NovaEntrega);
    btnAtualizarEntregas = ui::Place<ui::TButton>(pnEntregas, this, "btnAtualizarEntregas", 652, 160, 90, 25, "Atualizar");
    btnAtualizarEntregas->OnClick = acao(&TDMVendas::AbrirEntregas);
    // Picking another type shows or hides the deliveries panel at once, while the sale is still
    // being edited.
    cbTipoEntrega->OnChange = [this](ui::TObject*) { AtualizarAbaEntrega(); };

    // ---- Trocas ----
    ui::TScrollBox* sbTrocas = pagina(2, "SBTrocas");
    titulo(this, sbTrocas, "lbTrocas", "T R O C A S   E F E T I V A D A S   N E S T A   V E N D A", 8, 4);
    grdTrocas = ui::Place<ui::TDBGrid>(sbTrocas, this, "grdTrocas", 8, 24, 560, 190);
    grdTrocas->SetDataSource(&dsTrocasVenda);
    ColunasCadastro(*grdTrocas, {{"NUMERO", 70}, {"DATA", 80}, {"NOMERESP", 150}, {"NOMECLIENTE", 160}, {"VALORTOTAL", 80}});
    titulosColunas(*grdTrocas, {"Nº troca", "Data", "Responsável", "Cliente", "Valor R$"});
    // AtualizarAbaEntrega lifts the grid's own read-only state during an edit; the columns stay
    // read-only so that no cell of an exchange can be typed over even then.
    for (int i = 0; i < grdTrocas->Columns().Count(); ++i) grdTrocas->Columns()[i]->ReadOnly = true;
    grdTrocas->OnDblClick = acao(&TDMVendas::AbrirTroca);
    btnAdicionarTroca = ui::Place<ui::TButton>(sbTrocas, this, "btnAdicionarTroca", 576, 24, 100, 25, "&Adicionar");
    // AdicionarTroca takes an argument, which acao cannot pass, so this handler repeats the module
    // check and the error box itself.
    btnAdicionarTroca->OnClick = [this](ui::TObject*) {
        TDMVendas* d = DMVendas();
        if (!d) return;
        try {
            d->AdicionarTroca(0);
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    };
    btnNovaTroca = ui::Place<ui::TButton>(sbTrocas, this, "btnNovaTroca", 576, 56, 100, 25, "Nova &troca");
    btnNovaTroca->OnClick = acao(&TDMVendas::NovaTroca);

    // Its parent is PnBotoes and not a tab's scroll box, yet its enabled state is set in
    // AtualizarAbaEntrega with the rest.
    btnGerarDevolucao = ui::Place<ui::TSpeedButton>(PnBotoes, this, "btnGerarDevolucao", 9, 327, 28, 25);
    btnGerarDevolucao->SetHint("Gerar devolução");
    btnGerarDevolucao->ShowHint = true;
    btnGerarDevolucao->Flat = true;
    ui::LoadStockGlyph(btnGerarDevolucao->Glyph(), "export");
    btnGerarDevolucao->OnClick = acao(&TDMVendas::GerarDevolucao);
}

// Brings the controls of both tabs and the return button into line with the sale's type, its
// delivery type and whether the header is in edit. It only reads the module, so it can be repeated
// at any time.
void TFormVendas::AtualizarAbaEntrega() {
    TDMVendas* d = DMVendas();
    if (!d || !pnEntregas) return;
    // With the table closed or empty, aberto is false and the type and delivery type below fall
    // back to an empty string and 0, without touching a field.
    const bool aberto = d->TabelaPrincipal.Active() && !d->TabelaPrincipal.IsEmpty();
    const bool editando = d->CabecalhoEmEdicao();
    const bool venda = aberto && d->GetTipo() == "V";
    // During an edit the combo's index wins over the field, so the panel follows the user's pick.
    // With nothing picked the index is negative and the field decides.
    const int tipoEntrega = editando && cbTipoEntrega->ItemIndex() >= 0
                                ? cbTipoEntrega->ItemIndex()
                                : (aberto ? d->TabelaPrincipal.FieldByName("TIPO_ENTREGA")->AsInteger() : 0);
    // Only a sale of type "V" that is not "Entregue" shows deliveries: picking "A entregar" gives
    // index 1 and shows the panel, "Entregue" gives 0 and hides it.
    pnEntregas->SetVisible(venda && tipoEntrega != 0);
    // A delivery is started from a sale out of edit, while the exchange buttons below need the
    // opposite, a header in edit.
    btnNovaEntrega->SetEnabled(!editando && aberto);
    const std::string tipo = aberto ? d->GetTipo() : std::string();
    edPrevisaoEntrega->SetVisible(tipo == "O" || tipo == "P");
    // The label is looked up by name because only the edit is kept in a member; it must go with
    // the edit, or its caption would stand over an empty space.
    if (ui::TLabel* l = Find<ui::TLabel>("lbPrevisaoEntrega")) l->SetVisible(tipo == "O" || tipo == "P");
    btnAdicionarTroca->SetEnabled(editando);
    btnNovaTroca->SetEnabled(editando);
    grdTrocas->SetReadOnly(!editando);
    btnGerarDevolucao->SetEnabled(venda && !editando);
}

}  // namespace quarv
