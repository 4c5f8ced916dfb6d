/*
 * Runs the modal dialog that splits a table's bill into cash payments on the sale the table points
 * to. SetMesa must come before the dialog is used, because the amounts and the payer handlers read
 * FMesa without a null test. Each payment is a row of FVendas->dstAVista, edited through dsAVista.
 * Confirming or removing one recounts FRecebido and FQtdPagamentos, from which the amount due, the
 * share per payer and the next suggested value are worked out. Closing the dialog applies and
 * commits the rows.
 */
#include "business/sales/MesaPagamentos.h"

#include <algorithm>
#include <cmath>

#include "business/sales/CalculosVenda.h"
#include "business/sales/MesaDados.h"
#include "business/sales/VendasDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/InterfacesFinanceiro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using rtl::Currency;

namespace {

// The label's name swaps the two-letter prefix of nome for "lbl", so "edTotalAPagar" gets
// "lblTotalAPagar"; nome must have at least two characters. A read-only field also leaves the tab
// order and takes the button face colour.
ui::TEdit* campo(ui::TForm* dono, const char* nome, const char* rotulo, int x, int y, int largura, bool leitura) {
    ui::Place<ui::TLabel>(dono, dono, std::string("lbl") + (nome + 2), x, y, largura, 13, rotulo);
    auto* e = ui::Place<ui::TEdit>(dono, dono, nome, x, y + 15, largura, 21);
    e->Alignment = ui::taRightJustify;
    if (leitura) {
        e->SetReadOnly(true);
        e->TabStop = false;
        e->SetColor(ui::clBtnFace);
    }
    return e;
}

}  // namespace

TdlgMesaPagamentos::TdlgMesaPagamentos(ui::TComponent* AOwner, db::TIBDatabase* bd) : ui::TForm(AOwner) {
    SetName("dlgMesaPagamentos");
    SetCaption("Pagamentos");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(330);
    KeyPreview = true;
    // Created without an owner, so the destructor has to free it.
    FVendas = ui::New<TDMVendas>(nullptr, bd);
    FVendas->IncluirPedidosMesa();
    dsAVista.SetDataSet(&FVendas->dstAVista);

    ui::Place<ui::TLabel>(this, this, "lblQtdPagantes", 8, 8, 130, 13, "Quantidade de pagantes");
    edQtdPagantes =
        ui::Numero(ui::Place<ui::TEditNumero>(this, this, "edQtdPagantes", 8, 23, 130, 21), "Quantidade de pagantes");
    edQtdPagantes->Alignment = ui::taRightJustify;
    edQtdPagantes->Inteiro = true;
    // The new count takes effect when the focus leaves the field, not at each key typed.
    edQtdPagantes->OnExit = [this](ui::TObject*) { PagantesAlterados(); };
    edTotalAPagar = campo(this, "edTotalAPagar", "Total a pagar", 146, 8, 120, true);
    edValorPorPagante = campo(this, "edValorPorPagante", "Valor por pagante", 274, 8, 120, true);

    frmFormaPagamento = ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(this, this, "frmFormaPagamento", 8, 52, 300);
    frmFormaPagamento->Inicializar("Forma de pagamento", &dsAVista, "FORMA_PAGAMENTO", "DESCRICAO_FORMA",
                                   [this](ui::TObject*) { FVendas->PesquisarFormaPagamentoAVista(); },
                                   ClasseFormFormaPagamento());
    frmFormaPagamento->lbCaption->SetWidth(270);
    ui::Place<ui::TLabel>(this, this, "lblValor", 316, 52, 100, 13, "Valor R$");
    edValor = ui::Place<ui::TDBEdit>(this, this, "edValor", 316, 67, 100, 21);
    edValor->SetDataSource(&dsAVista);
    edValor->SetDataField("VALOR_RECEBIDO");

    grdPagamentos = ui::Place<ui::TDBGrid>(this, this, "grdPagamentos", 8, 100, 408, 180);
    grdPagamentos->SetDataSource(&dsAVista);
    grdPagamentos->SetReadOnly(true);
    for (auto [c, t, l] : {std::tuple{"DESCRICAO_FORMA", "Forma de pagamento", 260}, {"VALOR_RECEBIDO", "Valor R$", 110}}) {
        ui::TColumn* col = grdPagamentos->Columns().Add();
        col->SetFieldName(c);
        col->Title.Caption = t;
        col->SetWidth(l);
    }
    auto botao = [this](const char* nome, const char* texto, int y, std::function<void()> acao) {
        auto* b = ui::Place<ui::TButton>(this, this, nome, 424, y, 128, 25, texto);
        b->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        return b;
    };
    btnIncluirParcela = botao("btnIncluirParcela", "Incluir parcela", 64, [this] { IncluirParcela(); });
    btnConfirmar = botao("btnConfirmar", "Confirmar", 100, [this] { ConfirmarParcela(); });
    btnCancelarAlteracoes = botao("btnCancelarAlteracoes", "Cancelar alterações", 130, [this] { CancelarAlteracoes(); });
    btnRemoverParcela = botao("btnRemoverParcela", "Remover parcela", 160, [this] { RemoverParcela(); });
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 462, 294, 90, 28, "&Fechar");
    btnFechar->ModalResult = ui::mrCancel;
    OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        // Enter walks to the next control, except in the grid, which keeps its own use of the key.
        // Zeroing Key stops the focused control from handling it again.
        if (Key == ui::VK_RETURN && ActiveControl() != grdPagamentos) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        } else if (Key == ui::VK_ESCAPE) {
            Key = 0;
            // Escape closes the dialog only while no payment row is being inserted or edited.
            if (!db::InEditModes(FVendas->dstAVista.State())) SetModalResult(ui::mrCancel);
        }
    };
    // The payments are saved whatever closed the dialog.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { salvar(); };
}

TdlgMesaPagamentos::~TdlgMesaPagamentos() { ui::Free(FVendas); }

void TdlgMesaPagamentos::SetMesa(TMesa* Mesa) {
    FMesa = Mesa;
    SetCaption(rtl::Format("Pagamentos - Mesa %d", {Mesa->Numero()}));
    // These start from the table's stored figures; from the first confirm or removal on, recontar
    // replaces them with what the rows hold.
    FRecebido = Mesa->ValorRecebido;
    FQtdPagamentos = Mesa->QtdPagamentos;
    // The sale is found by the table's order number. If it is missing the exception leaves before
    // Alterar, so no other sale is put in edit by mistake.
    if (!FVendas->Localizar("NUMERO", std::to_string(Mesa->PedidoID)))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado",
                                         {FVendas->Cab("NUMERO").DisplayLabel(), std::to_string(Mesa->PedidoID)}));
    FVendas->Alterar();
    AtualizarValores();
}

void TdlgMesaPagamentos::SetDMMesa(TDMMesa* DM) { FDM = DM; }

Currency TdlgMesaPagamentos::Restante() const {
    // Uses the dialog's own FRecebido, not the table's ValorRecebido, so payments taken here count
    // at once. Items 100.00, tip 10.00, discount 5.00 and 35.00 received leave 70.00.
    return FMesa->ValorGorjeta() + FMesa->ValorItens - FMesa->ValorDesconto - FRecebido;
}

Currency TdlgMesaPagamentos::ValorPorPagante() const {
    // Cut to cents: the last payer takes what the cuts left.
    const int pagantes = std::max(1, FMesa->QtdPagantes - FQtdPagamentos);
    // Only payers who have not paid yet share the rest: with 4 payers and 1 payment it is divided
    // by 3. The floor of 1 avoids a division by zero once the payments reach the payer count, or
    // when that count is 0.
    return CortarCentavos(Restante().ToDouble() / pagantes);
}

void TdlgMesaPagamentos::AtualizarValores() {
    edTotalAPagar->SetText(rtl::FormatCurr(",0.00", Restante()));
    edValorPorPagante->SetText(rtl::FormatCurr(",0.00", ValorPorPagante()));
    edQtdPagantes->SetText(std::to_string(FMesa->QtdPagantes));
}

void TdlgMesaPagamentos::SugerirValor() {
    // Does nothing when nothing is due or no row is open for editing, so callers need not check
    // either first.
    if (Restante() <= Currency() || !db::InEditModes(FVendas->dstAVista.State())) return;
    // The last payer takes the rounding.
    const Currency v = FMesa->QtdPagantes == FQtdPagamentos + 1 ? Restante() : ValorPorPagante();
    FVendas->AVista("VALOR_RECEBIDO").SetAsCurrency(v);
}

void TdlgMesaPagamentos::PagantesAlterados() {
    // Leaving the edit refused what it cannot read; nothing typed is one.
    const int n = edQtdPagantes->Vazio() ? 1 : static_cast<int>(edQtdPagantes->Valor());
    // An empty field counts as one payer. The count is stored with the table right away when a
    // data module was given; the dialog also works without one.
    FMesa->QtdPagantes = n;
    if (FDM) FDM->GravarMesa(*FMesa);
    AtualizarValores();
    SugerirValor();
}

void TdlgMesaPagamentos::IncluirParcela() {
    // The row has to be opened first, since SugerirValor writes only into a row in insert or edit
    // state.
    FVendas->NovoPagamentoAVista();
    SugerirValor();
}

// Rebuilds both totals from the rows instead of adding or subtracting, so they cannot drift from
// the dataset. The bookmark puts the cursor back on the row where the user was.
void TdlgMesaPagamentos::recontar() {
    FRecebido = Currency();
    FQtdPagamentos = 0;
    db::TDataSet& d = FVendas->dstAVista;
    const auto marca = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        if (db::InEditModes(d.State())) break;
        FRecebido = FRecebido + FVendas->AVista("VALOR_RECEBIDO").AsCurrency();
        ++FQtdPagamentos;
    }
    if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
}

void TdlgMesaPagamentos::ConfirmarParcela() {
    FVendas->GravarPagamentoAVista();
    // A row the module opened after this one is not a payment yet.
    const bool novaLinha = FVendas->dstAVista.State() == db::TDataSetState::dsInsert;
    // The blank row is dropped for the count and appended again afterwards, so it is neither
    // summed nor counted as a payer.
    if (novaLinha) FVendas->dstAVista.Cancel();
    recontar();
    if (novaLinha) FVendas->dstAVista.Append();
    // Runs after recontar and the new Append: it needs the updated rest and an open row to write
    // into.
    SugerirValor();
    AtualizarValores();
    if (frmFormaPagamento->edCodigo->CanFocus() &&
        FVendas->Cab("TOTAL_AVISTA").AsCurrency() < FVendas->Cab("VALORTOTAL").AsCurrency()) {
        frmFormaPagamento->edCodigo->SetFocus();
        return;
    }
    FPago = true;
    SetModalResult(ui::mrOk);
}

void TdlgMesaPagamentos::CancelarAlteracoes() { FVendas->CancelarPagamentoAVista(); }

void TdlgMesaPagamentos::RemoverParcela() {
    FVendas->ExcluirPagamentoAVista();
    recontar();
    AtualizarValores();
}

void TdlgMesaPagamentos::salvar() {
    // A row still being typed was never confirmed, so it is discarded before the rest is applied.
    // The updates must be applied before the transaction is committed, or the commit would not
    // include them.
    if (db::InEditModes(FVendas->dstAVista.State())) FVendas->dstAVista.Cancel();
    FVendas->AplicarAtualizacoes();
    FVendas->ConfirmarTransacao();
}

}  // namespace quarv
