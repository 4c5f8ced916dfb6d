/*
 * Lets the user split one payable into several payments, working on datasets and a mode that live
 * in the settlement's data module. The new and change buttons put the module in a mode and fill
 * the edits, confirming hands the edits back to it, and mode 0 means nothing is being typed.
 * Amounts are never written to the grid's dataset here: they go through ConfirmarPagamento, after
 * which the totals are read again.
 */
#include "business/banking/DesdobramentoPagamentos.h"

#include "business/banking/QuitacaoPagarDados.h"
#include "business/banking/ValoresBanco.h"
#include "business/finance/FormaPagamentoDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using rtl::Currency;

TFormDesdobramentoPagamentos::TFormDesdobramentoPagamentos(ui::TComponent* AOwner, TDMQuitacaoPagar& DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormDesdobramentoPagamentos");
    SetCaption("Desdobramento de pagamentos");
    SetClientWidth(560);
    SetClientHeight(380);
    KeyPreview = true;
    montar();
    // Runs once the default size and the controls are in place; OnClose saves the position this
    // reads.
    RestaurarPosicaoForm(*this);
    // Opens on the first payment, ready to change; when AlterarPagamento returns false,
    // btnAlterarClick starts a new payment instead.
    OnShow = [this](ui::TObject*) {
        FDM.cdsPagamentos.First();
        btnAlterarClick();
    };
    // The mode belongs to the module, not to this window, so it is put back to 0 here or it would
    // outlast the window.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        SalvarPosicaoForm(*this);
        FDM.SetModoDesdobramento(0);
    };
    // Enter walks to the next control. KeyPreview lets the form see the key first, and zeroing k
    // keeps the focused edit from handling it too.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == '\r') {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
}

// The dataset belongs to the module and the source to this form, so the link is cut before the
// source is destroyed.
TFormDesdobramentoPagamentos::~TFormDesdobramentoPagamentos() { FDSPagamentos.SetDataSet(nullptr); }

// Called once by the constructor. The labels must exist before mostrarTotais, which is why that
// call comes last.
void TFormDesdobramentoPagamentos::montar() {
    lbDocumento = ui::Place<ui::TLabel>(this, this, "lbDocumento", 8, 8, 250, 13, "");
    lbTotalPago = ui::Place<ui::TLabel>(this, this, "lbTotalPago", 266, 8, 140, 13, "");
    lbRestante = ui::Place<ui::TLabel>(this, this, "lbRestante", 412, 8, 140, 13, "");
    FDSPagamentos.SetDataSet(&FDM.cdsPagamentos);
    GrdPagamentos = ui::Place<ui::TDBGrid>(this, this, "GrdPagamentos", 8, 28, 544, 180);
    GrdPagamentos->SetDataSource(&FDSPagamentos);
    GrdPagamentos->SetReadOnly(true);
    ColunasCadastro(*GrdPagamentos, {{"SIGLA_FP", 80}, {"JUROS", 110}, {"DESCONTO", 110}, {"VALOR_PAGO", 120}});
    GrdPagamentos->Columns()[0]->Title.Caption = "Forma";
    GrdPagamentos->OnDblClick = [this](ui::TObject*) { btnAlterarClick(); };
    // A click only shows the payment and leaves mode 0; a double click starts changing it.
    GrdPagamentos->OnCellClick = [this](ui::TObject*, ui::TColumn*) { GrdPagamentosMouseDown(); };
    FrameFormaPagamento = new TFrameFiltroCampoEstrangeiro(this);
    FrameFormaPagamento->Dispor(this, "FrameFormaPagamento", 8, 216, 340);
    FrameFormaPagamento->Inicializar("Forma de Pagamento", FDM.FDMFormaPagamento, "CODIGO", "DESCRICAO", "00000",
                                     ClasseFormDoMenu("FormasdePagamento1"));
    // Places a label with its edit below it, both at x; the label's text also becomes the edit's
    // Campo.
    auto valor = [&](const char* nome, const char* texto, int x) {
        ui::Place<ui::TLabel>(this, this, {}, x, 262, 100, 13, texto);
        auto* e = ui::Place<ui::TEditMoeda>(this, this, nome, x, 278, 100, 21);
        e->Campo = texto;
        return e;
    };
    edValorPago = valor("edValorPago", "Valor pago", 8);
    edJuros = valor("edJuros", "Juros", 116);
    edDesconto = valor("edDesconto", "Desconto", 224);
    // The action is moved into the button's own handler, so it stays valid after this local helper
    // is gone.
    auto botao = [&](const char* nome, const char* texto, int x, std::function<void()> f) {
        auto* b = ui::Place<ui::TButton>(this, this, nome, x, 320, 84, 27, texto);
        b->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        return b;
    };
    btnConfirmar = botao("btnConfirmar", "Confirmar", 8, [this] { btnConfirmarClick(); });
    // Cancelling drops what was typed by starting a blank payment, the same as Novo; it does not
    // close the window.
    btnCancelar = botao("btnCancelar", "Cancelar", 98, [this] { btnNovoClick(); });
    btnNovo = botao("btnNovo", "Novo", 188, [this] { btnNovoClick(); });
    btnRemover = botao("btnRemover", "Remover", 278, [this] { btnRemoverClick(); });
    btnAlterar = botao("btnAlterar", "Alterar", 368, [this] { btnAlterarClick(); });
    btnFechar = botao("btnFechar", "&Fechar", 468, [this] { Close(); });
    MenuPagamentos = new ui::TPopupMenu(this);
    MenuPagamentos->SetName("MenuPagamentos");
    PagarcomPIX1 = new ui::TMenuItem(this);
    PagarcomPIX1->SetName("PagarcomPIX1");
    PagarcomPIX1->SetCaption("Pagar com PI&X...");
    PagarcomPIX1->OnClick = [this](ui::TObject*) { FDM.PagarComPIXPagamento(); };
    MenuPagamentos->Items().Add(PagarcomPIX1);
    GrdPagamentos->SetPopupMenu(MenuPagamentos);
    mostrarTotais();
}

// Reads the current row of cdsSelecao, so the cursor there must stay on the payable being split.
void TFormDesdobramentoPagamentos::mostrarTotais() {
    db::TDataSet& s = FDM.cdsSelecao;
    lbDocumento->SetCaption("Nº Documento: " + s.FieldByName("NUMERO_DOCUMENTO")->AsString());
    lbTotalPago->SetCaption("Total pago: " + MoedaTexto(s.FieldByName("VALOR_PAGO")->AsCurrency()));
    lbRestante->SetCaption("Restante: " + MoedaTexto(s.FieldByName("VALOR_RESTANTE")->AsCurrency()));
}

void TFormDesdobramentoPagamentos::btnNovoClick() {
    FDM.NovoPagamento();
    FrameFormaPagamento->SetCodigo(TParametros(FDM.BancoDados()).GetFormaPagamentoPagarPadrao());
    for (ui::TEditMoeda* e : {edValorPago, edJuros, edDesconto}) e->SetValor(Currency());
    if (FrameFormaPagamento->CanFocus()) FrameFormaPagamento->SetFocus();
}

void TFormDesdobramentoPagamentos::btnAlterarClick() {
    // The module is asked first, since a refusal means there is no payment to load and the form
    // turns to a new one.
    if (!FDM.AlterarPagamento()) {
        btnNovoClick();
        return;
    }
    FrameFormaPagamento->SetCodigo(FDM.FormaPagamentoAtual());
    edJuros->SetValor(FDM.JurosAtual());
    edDesconto->SetValor(FDM.DescontoAtual());
    edValorPago->SetValor(FDM.ValorAtual());
    if (FrameFormaPagamento->CanFocus()) FrameFormaPagamento->SetFocus();
}

// Confirming after a click on the grid (neither mode) does nothing.
void TFormDesdobramentoPagamentos::btnConfirmarClick() {
    if (FDM.ModoDesdobramento() == 0) return;
    // The order is discount, interest, value, not the order on screen. The three come from edits
    // of the same type, so a swap would still compile.
    FDM.ConfirmarPagamento(FrameFormaPagamento->GetCodigo(), edDesconto->Valor(), edJuros->Valor(),
                           edValorPago->Valor());
    mostrarTotais();
    // Moves on to the next payment to change. With two payments, confirming the first loads the
    // second; confirming the second reaches Eof and opens a blank one.
    FDM.cdsPagamentos.Next();
    if (FDM.cdsPagamentos.Eof()) btnNovoClick();
    else btnAlterarClick();
}

void TFormDesdobramentoPagamentos::btnRemoverClick() {
    FDM.RemoverPagamento();
    mostrarTotais();
}

void TFormDesdobramentoPagamentos::GrdPagamentosMouseDown() {
    // The mode is cleared before the empty check, so a click on an empty grid also leaves typing
    // mode.
    FDM.SetModoDesdobramento(0);
    if (FDM.cdsPagamentos.IsEmpty()) return;
    FrameFormaPagamento->SetCodigo(FDM.FormaPagamentoAtual());
    edJuros->SetValor(FDM.JurosAtual());
    edDesconto->SetValor(FDM.DescontoAtual());
    edValorPago->SetValor(FDM.ValorAtual());
}

}  // namespace quarv
