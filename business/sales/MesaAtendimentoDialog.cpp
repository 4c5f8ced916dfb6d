/*
 * Builds the window for serving one table and turns keys, scans and button clicks into calls on
 * TDMMesa. SetMesa and SetDMMesa must both be called before the window is used, SetMesa first;
 * neither object is owned here. Item changes go through the data module, which stores them, and
 * the window then copies the figures from the shared TMesa into its read-only boxes. Printing and
 * paying first put the tip on the order, and closing reads the table again before it hands over to
 * the data module.
 */
#include "business/sales/MesaAtendimentoDialog.h"

#include <cctype>

#include "business/sales/ComprovantePedido.h"
#include "business/sales/MesaDados.h"
#include "business/sales/MesaPagamentos.h"
#include "framework/SelecaoGridDialog.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// A caption with a read-only box 15 pixels below it, out of the tab order. The label is named by
// cutting the first two letters of nome, so "edMesa" gives "lblMesa"; nome must therefore start
// with a two-letter prefix.
ui::TEdit* campoLeitura(ui::TForm* dono, ui::TWinControl* pai, const char* nome, const char* rotulo, int x, int y,
                        int largura, bool direita = false) {
    ui::Place<ui::TLabel>(pai, dono, std::string("lbl") + (nome + 2), x, y, largura, 13, rotulo);
    auto* e = ui::Place<ui::TEdit>(pai, dono, nome, x, y + 15, largura, 21);
    e->SetReadOnly(true);
    e->TabStop = false;
    e->SetColor(ui::clBtnFace);
    if (direita) e->Alignment = ui::taRightJustify;
    return e;
}

std::string dinheiro(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

}  // namespace

// Splits at the first "*": "3*1234" gives 3 and "1234", while "1234" gives 1 and the text as it
// came. Both outputs are set before the quantity is checked, so they have changed even when it
// throws.
void LerEntradaMesa(const std::string& Texto, double& Quantidade, std::string& Produto) {
    const size_t p = Texto.find('*');
    Quantidade = 1;
    Produto = Texto;
    if (p == std::string::npos) return;
    Produto = rtl::Trim(Texto.substr(p + 1));
    // Written as !(x > 0) so that zero, negatives and a value that is not a number are all
    // refused.
    if (!rtl::TryKeyedToFloat(Texto.substr(0, p), Quantidade) || !(Quantidade > 0))
        throw rtl::Exception("Quantidade inválida");
}

TdlgMesaAtendimento::TdlgMesaAtendimento(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgMesaAtendimento");
    SetCaption("Atendimento");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(720);
    SetClientHeight(470);
    // Lets the form's key handlers below see a key before the focused control does; the
    // redirection to the entry box depends on it.
    KeyPreview = true;
    pnlAtendimento = ui::Place<ui::TPanel>(this, this, "pnlAtendimento", 8, 8, 704, 92);
    pnlAtendimento->SetCaption("");
    edComanda = campoLeitura(this, pnlAtendimento, "edComanda", "Comanda", 8, 6, 120);
    edMesa = campoLeitura(this, pnlAtendimento, "edMesa", "Mesa", 136, 6, 50);
    edHoraChegada = campoLeitura(this, pnlAtendimento, "edHoraChegada", "Hora de chegada", 194, 6, 100);
    edPedido = campoLeitura(this, pnlAtendimento, "edPedido", "Pedido nº", 302, 6, 80);
    edAtendente = campoLeitura(this, pnlAtendimento, "edAtendente", "Atendente", 390, 6, 306);
    edSubtotal = campoLeitura(this, pnlAtendimento, "edSubtotal", "Sub-total", 8, 48, 120, true);
    edGorjeta = campoLeitura(this, pnlAtendimento, "edGorjeta", "Gorjeta", 136, 48, 120, true);
    edValorAPagar = campoLeitura(this, pnlAtendimento, "edValorAPagar", "Valor a pagar", 264, 48, 130, true);
    ui::TFont negrito = edValorAPagar->Font();
    negrito.Style = ui::fsBold;
    edValorAPagar->SetFont(negrito);

    grdItens = ui::Place<ui::TDBGrid>(this, this, "grdItens", 8, 108, 704, 250);
    // The source is still empty here; SetDMMesa connects it to the items.
    grdItens->SetDataSource(&dsItens);
    grdItens->SetReadOnly(true);
    grdItens->SetOptions((grdItens->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    struct {
        const char* campo;
        const char* titulo;
        int largura;
    } const colunas[] = {{"ITEM", "Nº", 36},          {"PRODUTO", "CÓDIGO", 90},       {"DESCRICAO", "DESCRIÇÃO", 200},
                         {"QUANT", "QUANTIDADE", 80}, {"UNIDADE", "UN.", 36},          {"VALORUNIT", "PREÇO", 76},
                         {"VALORTOTAL", "TOTAL DO ITEM", 90}, {"VDESCONTO", "DESCONTO", 70}};
    for (const auto& c : colunas) {
        ui::TColumn* col = grdItens->Columns().Add();
        col->SetFieldName(c.campo);
        col->Title.Caption = c.titulo;
        col->SetWidth(c.largura);
    }
    grdItens->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key == ui::VK_F4) {
            // A key set to 0 counts as handled, so the grid does nothing more with it.
            Key = 0;
            DescontoItem();
        }
    };

    lblItem = ui::Place<ui::TLabel>(this, this, "lblItem", 8, 366, 500, 13,
                                    "Informe o item a adicionar ou leia o código de barras");
    edItem = ui::Place<ui::TEdit>(this, this, "edItem", 8, 382, 500, 24);
    chkRemoverItem = ui::Place<ui::TCheckBox>(this, this, "chkRemoverItem", 520, 386, 150, 17, "&Remover item");
    chkRemoverItem->OnClick = [this](ui::TObject*) { modoRemover(); };
    // Enter with text enters the item, and Enter on an empty box moves to the next control.
    // Ctrl+Enter is swallowed without doing either.
    edItem->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState Shift) {
        if (Key != ui::VK_RETURN) return;
        Key = 0;
        if (Shift & ui::ssCtrl) return;
        if (rtl::Trim(edItem->Text()).empty()) {
            SelectNext(edItem, true, true);
            return;
        }
        LancarEntrada();
    };

    btnImprimirComanda = ui::Place<ui::TButton>(this, this, "btnImprimirComanda", 8, 428, 130, 28, "Imprimir comanda");
    btnImprimirComanda->OnClick = [this](ui::TObject*) { ImprimirComanda(); };
    btnPagamentos = ui::Place<ui::TButton>(this, this, "btnPagamentos", 146, 428, 110, 28, "Pagamentos");
    btnPagamentos->OnClick = [this](ui::TObject*) { Pagamentos(); };
    btnFinalizar = ui::Place<ui::TButton>(this, this, "btnFinalizar", 264, 428, 150, 28, "Finalizar atendimento");
    btnFinalizar->OnClick = [this](ui::TObject*) { FinalizarAtendimento(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 622, 428, 90, 28, "&Fechar");
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->Cancel = true;

    // A "*", a digit or a letter typed elsewhere goes into the entry box.
    OnKeyPress = [this](ui::TObject*, char32_t& Key) {
        if (ActiveControl() == edItem) return;
        // ASCII characters go through isalnum; above that, everything from U+00C0 on counts as a
        // letter, so "ç" (U+00E7) passes and the signs from U+0080 to U+00BF do not.
        const bool letra = Key < 128 ? std::isalnum(static_cast<int>(Key)) != 0 : Key >= 0xC0;
        if (Key != U'*' && !letra) return;
        std::string c;
        rtl::utf8::Append(c, Key);
        edItem->SetText(edItem->Text() + c);
        edItem->SetFocus();
        // Puts the caret after the character just added, so that the next one typed follows it.
        edItem->SetSelStart(rtl::Length(edItem->Text()));
        // Without this the character would also reach the control that had the focus.
        Key = 0;
    };
    // Enter acts as Tab outside the entry box and the grid, which are left to deal with it
    // themselves.
    OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && ActiveControl() != edItem && ActiveControl() != grdItens) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    SetActiveControl(edItem);
}

TdlgMesaAtendimento::~TdlgMesaAtendimento() {
    // The module's callback holds a pointer to this window. The module may live on after it, so
    // the callback is taken back here, which needs FDM to be still alive.
    if (FDM) FDM->SetOnProdutoLocalizado(nullptr);
}

// Keeps the pointer, which must not be null and must outlive the window.
void TdlgMesaAtendimento::SetMesa(TMesa* Mesa) {
    FMesa = Mesa;
    SetCaption(rtl::Format("Atendimento - Mesa %d", {Mesa->Numero()}));
}

// Expects SetMesa to have run, since AtualizarValores leaves the boxes empty while there is no
// table.
void TdlgMesaAtendimento::SetDMMesa(TDMMesa* DM) {
    FDM = DM;
    dsItens.SetDataSet(&DM->qryItem);
    DM->SetOnProdutoLocalizado(
        [this](db::TIBQuery& Produtos, const std::string&, bool& Cancelar) { escolherProduto(Produtos, Cancelar); });
    AtualizarValores();
}

// Called by the data module with the products found. A single one is taken without asking;
// otherwise the grid moves the cursor of this same data set, and the module goes on with the row
// left current. Closing the grid without OK cancels the entry.
void TdlgMesaAtendimento::escolherProduto(db::TDataSet& Produtos, bool& Cancelar) {
    // RecordCount covers only the rows fetched so far, so all of them are fetched before counting.
    Produtos.FetchAll();
    if (Produtos.RecordCount() == 1) return;
    auto* dlg = new TdlgSelecaoGrid(this);
    ui::TModalResult r = ui::mrNone;
    try {
        dlg->SetCaption("Selecione o item desejado");
        dlg->SetDataSet(&Produtos);
        r = dlg->ShowModal();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    Cancelar = r != ui::mrOk;
}

// Shows what FMesa holds without reading the database; table 7 appears as "07" and order 42 as
// "0000042".
void TdlgMesaAtendimento::AtualizarValores() {
    if (!FMesa) return;
    edComanda->SetText(FMesa->Identificacao);
    edMesa->SetText(rtl::Format("%.2d", {FMesa->Numero()}));
    edHoraChegada->SetText(rtl::FormatDateTime("hh:nn", FMesa->DataHoraChegada));
    edPedido->SetText(rtl::Format("%.7d", {FMesa->PedidoID}));
    edAtendente->SetText(FMesa->NomeAtendente);
    edSubtotal->SetText(dinheiro(FMesa->ValorItens));
    edGorjeta->SetText(dinheiro(FMesa->ValorGorjeta()));
    edValorAPagar->SetText(dinheiro(FMesa->ValorAPagar()));
}

void TdlgMesaAtendimento::modoRemover() {
    ui::TFont f = lblItem->Font();
    if (chkRemoverItem->Checked()) {
        lblItem->SetCaption(rtl::Format("Informe o item a %s ou leia o código de barras", {std::string("REMOVER")}));
        f.Style = ui::fsBold;
        edItem->SetColor(ui::clRed);
        ui::TFont fe = edItem->Font();
        fe.Color = ui::clWhite;
        edItem->SetFont(fe);
    } else {
        lblItem->SetCaption(rtl::Format("Informe o item a %s ou leia o código de barras", {std::string("adicionar")}));
        f.Style = 0;
        edItem->SetColor(ui::clWindow);
        ui::TFont fe = edItem->Font();
        fe.Color = ui::clWindowText;
        edItem->SetFont(fe);
    }
    lblItem->SetFont(f);
    focarEntrada();
}

void TdlgMesaAtendimento::focarEntrada() {
    // Focusing a control that is hidden or disabled would raise an error. The text is selected
    // afterwards so that the next scan replaces it.
    if (edItem->CanFocus()) edItem->SetFocus();
    edItem->SelectAll();
}

// Enters what is in the box. After an error the text stays, selected for correction. If the
// product choice or the price question is cancelled, LancarItem returns normally, so the box is
// cleared as after a success.
void TdlgMesaAtendimento::LancarEntrada() {
    const std::string texto = rtl::Trim(edItem->Text());
    try {
        double quantidade = 1;
        std::string produto;
        LerEntradaMesa(texto, quantidade, produto);
        FDM->LancarItem(*FMesa, produto, chkRemoverItem->Checked(), quantidade);
        FMesa->ValorDesconto = FDM->TotalDesconto();
        edItem->SetText("");
        if (chkRemoverItem->Checked()) {
            // Remove mode lasts for one entry. modoRemover is called directly so that colours and
            // caption follow the box; running it twice does no harm.
            chkRemoverItem->SetChecked(false);
            modoRemover();
        }
    } catch (...) {
        // Refreshed after a failure too, because part of the work may already have been committed.
        AtualizarValores();
        focarEntrada();
        throw;
    }
    AtualizarValores();
    focarEntrada();
}

void TdlgMesaAtendimento::DescontoItem() {
    FDM->DescontoItem(*FMesa);
    FMesa->ValorDesconto = FDM->TotalDesconto();
    AtualizarValores();
}

void TdlgMesaAtendimento::ImprimirComanda() {
    // The tip has to be a row of the order before the printout reads it.
    FDM->LancarGorjeta(*FMesa);
    ImprimirPedido(FMesa->PedidoID, 3, false, 1, FDM->BancoDados());
}

// The tip is entered first so that it is part of the amount to pay. The payments window is freed
// before the order is closed, which is why its result is copied to pago.
void TdlgMesaAtendimento::Pagamentos() {
    FDM->LancarGorjeta(*FMesa);
    auto* dlg = new TdlgMesaPagamentos(this, FDM->BancoDados());
    bool pago = false;
    try {
        dlg->SetMesa(FMesa);
        dlg->SetDMMesa(FDM);
        dlg->ShowModal();
        pago = dlg->Pago();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    // Payments changed the order in the database, so the table is read again before its figures
    // are shown.
    FDM->LerMesa(*FMesa);
    AtualizarValores();
    if (pago) FinalizarAtendimento();
}

void TdlgMesaAtendimento::FinalizarAtendimento() {
    // Off while the closing runs, so a second click cannot start it again; each way out turns it
    // back on.
    btnFinalizar->SetEnabled(false);
    try {
        // Another station may have freed the table meanwhile. Its keys then give order 0, and the
        // closing stops here.
        FDM->LerMesa(*FMesa);
        if (FMesa->PedidoID == 0)
            throw rtl::Exception(rtl::Format("Mesa %2.2d não tem atendimento aberto", {FMesa->Numero()}));
        const bool liberou = FDM->FinalizarAtendimento(*FMesa);
        btnFinalizar->SetEnabled(true);
        if (liberou) {
            // The closed table was emptied in memory only; this stores it as free for the other
            // stations.
            FDM->GravarMesa(*FMesa);
            SetModalResult(ui::mrOk);
        } else {
            // The order stays open: the items shown again.
            if (FMesa->PedidoID > 0) FDM->AbrirAtendimento(*FMesa);
            // Stored also when the order was not closed, because the user may have declined the
            // tip, which changes the table's flag.
            FDM->GravarMesa(*FMesa);
            AtualizarValores();
        }
    } catch (...) {
        btnFinalizar->SetEnabled(true);
        throw;
    }
}

}  // namespace quarv
