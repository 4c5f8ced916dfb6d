/*
 * Builds and runs the modal window where a sale is paid and closed. The window keeps almost no
 * data of its own: its fields are bound to the sale record (cdsVenda) and the payment rows
 * (cdsPagamento) held by the TDMVenda it is given, which must outlive it. Buttons and keys lead to
 * small methods that put a row in edit mode, write a code or call TDMVenda for the rules; the data
 * source events then refresh panels and buttons. The sale is accepted only through OK(), which
 * sets mrOk last; closing with another result cancels the pending payment.
 */
#include "pos/FecharVenda.h"

#include <optional>

#include "pos/uTEFClass.h"

#include <cmath>

#include "common/Funcoes.h"
#include "framework/DialogosEdicao.h"
#include "platform/db/IBQuery.h"
#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"
#include "pos/DMVenda.h"
#include "pos/DadosClienteCupom.h"

namespace quarv::pdv {

namespace {

// Binds a 21-pixel-high edit to one dataset field. The parent (pai) places it and the owner (dono)
// is the form. A read-only field also loses its tab stop, so neither Tab nor the Enter key's walk
// through the window halts on a total.
ui::TDBEdit* CampoVenda(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, db::TDataSource* ds,
                        const char* campo, int x, int y, int w, bool somenteLeitura = false) {
    auto* e = CriarControle<ui::TDBEdit>(pai, dono, nome, x, y, w, 21);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    if (somenteLeitura) {
        e->SetReadOnly(true);
        e->TabStop = false;
    }
    return e;
}

void Rotulo(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* texto, int x, int y, int w = 140) {
    CriarControle<ui::TLabel>(pai, dono, nome, x, y, w, 13, texto);
}

// True in the insert and edit states alike. The methods below ask this before writing a field,
// because a dataset that is merely browsing refuses the write.
bool Editando(db::TDataSet& d) { return db::InEditModes(d.State()); }

}  // namespace

// Text colour for a payment row by its PIX_SITUACAO. Situation 1 is the one the popup menu lets
// the operator cancel and 2 the one it can refund; 3 and 4 share a colour, and an unlisted value
// keeps the normal text colour.
ui::TColor CorSituacaoPIX(int situacao) {
    switch (situacao) {
    case 1: return ui::clOlive;
    case 2: return ui::clGreen;
    case 3:
    case 4: return ui::clPurple;
    case 5: return ui::clRed;
    default: return ui::clWindowText;
    }
}

// Creation order matters: data sources first, since the fields are bound to them, then the
// controls, and the event handlers last, because the refresh methods they call use panels, buttons
// and menu items that must already exist.
TFFecharVenda::TFFecharVenda(ui::TComponent* owner, TDMVenda& venda) : ui::TForm(owner), venda_(venda) {
    SetName("FFecharVenda");
    SetCaption("Fechar venda");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientWidth(632);
    SetClientHeight(530);
    KeyPreview = true;
    dsVenda = std::make_unique<db::TDataSource>();
    dsVenda->SetDataSet(&venda_.cdsVenda);
    dsPagamento = std::make_unique<db::TDataSource>();
    dsPagamento->SetDataSet(&venda_.cdsPagamento);
    // The card payments start from the sale as it stands.
    if (TTEF* tef = TEFExistente(); tef && tef->Habilitado()) {
        tef->SetStatusVenda(stsIniciada);
        // Hands over SUBTOTAL, the amount before the discount, and not TOTALGERAL.
        tef->SubTotal = venda_.cdsVenda.FieldByName("SUBTOTAL")->AsCurrency();
    }

    Rotulo(this, this, "lblCliente", "C&liente:", 8, 8);
    edCliente = CampoVenda(this, this, "edCliente", dsVenda.get(), "CLIENTE", 8, 24, 70);
    edNomeCliente = CampoVenda(this, this, "edNomeCliente", dsVenda.get(), "NOME_CLIENTE", 82, 24, 300);
    btnPesquisarCliente = CriarControle<ui::TButton>(this, this, "btnPesquisarCliente", 386, 23, 24, 23, "...");
    btnDetalharConsumidor =
        CriarControle<ui::TButton>(this, this, "btnDetalharConsumidor", 416, 23, 208, 23, "Detalhar dados do consumidor");
    Rotulo(this, this, "lblPrazo", "Pra&zo:", 8, 52);
    edPrazo = CampoVenda(this, this, "edPrazo", dsVenda.get(), "PRAZO", 8, 68, 70);
    edDescricaoPrazo = CampoVenda(this, this, "edDescricaoPrazo", dsVenda.get(), "DESCRICAO_PRAZO", 82, 68, 300);
    btnPesquisarPrazo = CriarControle<ui::TButton>(this, this, "btnPesquisarPrazo", 386, 67, 24, 23, "...");

    gbPagamento = CriarControle<ui::TGroupBox>(this, this, "gbPagamento", 8, 96, 616, 166, "Pagamento");
    Rotulo(gbPagamento, this, "lblFormaPagamento", "&Forma de pagamento:", 8, 16);
    // Coordinates are relative to the parent: (8, 32) inside the group box, itself at (8, 96),
    // lands at (16, 128) in the window.
    edFormaPagamento = CampoVenda(gbPagamento, this, "edFormaPagamento", dsPagamento.get(), "FORMA_PAGAMENTO", 8, 32, 60);
    edDescricaoFP = CampoVenda(gbPagamento, this, "edDescricaoFP", dsPagamento.get(), "DESCRICAO_FP", 72, 32, 250);
    btnPesquisarFP = CriarControle<ui::TButton>(gbPagamento, this, "btnPesquisarFP", 326, 31, 24, 23, "...");
    Rotulo(gbPagamento, this, "lblValor", "Valor:", 358, 16);
    edValor = CampoVenda(gbPagamento, this, "edValor", dsPagamento.get(), "VALOR", 358, 32, 110);
    pnCodAut = CriarControle<ui::TPanel>(gbPagamento, this, "pnCodAut", 476, 12, 132, 46);
    Rotulo(pnCodAut, this, "lblCodAut", "Cód. aut.:", 4, 4);
    edCodAut = CampoVenda(pnCodAut, this, "edCodAut", dsPagamento.get(), "COD_AUTORIZACAO", 4, 20, 120);
    // Stays hidden until AtualizarPaineis finds a payment form that needs it; the account and
    // associate panels below start the same way.
    pnCodAut->SetVisible(false);
    pnParcelas = CriarControle<ui::TPanel>(gbPagamento, this, "pnParcelas", 8, 60, 100, 46);
    Rotulo(pnParcelas, this, "lblParcelas", "Parcelas:", 4, 4);
    edParcelas = CriarControle<ui::TDBSpinEdit>(pnParcelas, this, "edParcelas", 4, 20, 80, 21);
    edParcelas->SetMinValue(1);
    edParcelas->SetMaxValue(420);
    edParcelas->SetDataSource(dsPagamento.get());
    edParcelas->SetDataField("NUM_PARCELAS");
    pnConta = CriarControle<ui::TPanel>(gbPagamento, this, "pnConta", 112, 60, 200, 46);
    Rotulo(pnConta, this, "lblConta", "Con&ta:", 4, 4);
    edConta = CampoVenda(pnConta, this, "edConta", dsPagamento.get(), "NUMERO_CONTA", 4, 20, 162);
    btnPesquisarConta = CriarControle<ui::TButton>(pnConta, this, "btnPesquisarConta", 170, 19, 24, 23, "...");
    pnConta->SetVisible(false);
    pnConveniado = CriarControle<ui::TPanel>(gbPagamento, this, "pnConveniado", 316, 60, 292, 46);
    Rotulo(pnConveniado, this, "lblConveniado", "Con&veniado:", 4, 4);
    edPessoa = CampoVenda(pnConveniado, this, "edPessoa", dsPagamento.get(), "PESSOA", 4, 20, 60);
    edNomePessoa = CampoVenda(pnConveniado, this, "edNomePessoa", dsPagamento.get(), "NOME_PESSOA", 68, 20, 190);
    btnPesquisarConveniado =
        CriarControle<ui::TButton>(pnConveniado, this, "btnPesquisarConveniado", 262, 19, 24, 23, "...");
    pnConveniado->SetVisible(false);
    // The four buttons differ in name, text and x only. They are 110 wide and placed 116 apart (8,
    // 124, 240, 356), which leaves gaps of 6. The caption doubles as the hint.
    auto botao = [this](const char* nome, const char* dica, int x) {
        auto* b = CriarControle<ui::TButton>(gbPagamento, this, nome, x, 114, 110, 26, dica);
        b->SetHint(dica);
        b->ShowHint = true;
        return b;
    };
    btnConfirmar = botao("btnConfirmar", "Confirmar", 8);
    btnCancelarAlteracoes = botao("btnCancelarAlteracoes", "Cancelar alterações", 124);
    btnIncluir = botao("btnIncluir", "Incluir parcela", 240);
    btnRemover = botao("btnRemover", "Remover parcela", 356);

    Rotulo(this, this, "lblSubtotal", "SUB-TOTAL R$", 8, 266);
    edSubtotal = CampoVenda(this, this, "edSubtotal", dsVenda.get(), "SUBTOTAL", 8, 282, 150, true);
    Rotulo(this, this, "lblDesconto", "&DESCONTO R$", 166, 266);
    edDesconto = CampoVenda(this, this, "edDesconto", dsVenda.get(), "VDESCONTO", 166, 282, 150);
    lblF3 = CriarControle<ui::TLabel>(this, this, "lblF3", 320, 286, 90, 13, "F3 Calcular");
    lblF3->SetVisible(false);
    Rotulo(this, this, "lblTotal", "TOTAL A PAGAR R$", 416, 266);
    edTotal = CampoVenda(this, this, "edTotal", dsVenda.get(), "TOTALGERAL", 416, 282, 208, true);

    grdPagamentos = CriarControle<ui::TDBGrid>(this, this, "grdPagamentos", 8, 310, 616, 140);
    grdPagamentos->SetReadOnly(true);
    // Adds row selection to the options already set instead of replacing them.
    grdPagamentos->SetOptions(grdPagamentos->Options() | ui::dgRowSelect);
    grdPagamentos->SetDataSource(dsPagamento.get());
    struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"DESCRICAO_FP", "Forma de pagamento", 360}, {"VALOR", "Valor R$", 120}, {"PIX_SITUACAO", "Situação", 120}};
    // The three widths add up to 600 of the grid's 616 pixels, so a wider column has to take its
    // room from another.
    for (const auto& c : colunas) {
        ui::TColumn* col = grdPagamentos->Columns().Add();
        col->SetFieldName(c.campo);
        col->Title.Caption = c.titulo;
        col->SetWidth(c.largura);
    }
    // Colours the whole row, whatever the column, from PIX_SITUACAO of the dataset's current
    // record, so it relies on that record being the row painted. Situation 2 gives green text on
    // the window colour; when the row is selected and the grid has focus the pair is inverted,
    // window-coloured text on green.
    grdPagamentos->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState st, ui::TColor& fundo,
                                            ui::TFont& fonte) {
        const ui::TColor cor = CorSituacaoPIX(venda_.cdsPagamento.FieldByName("PIX_SITUACAO")->AsInteger());
        if ((st & ui::gdSelected) && grdPagamentos->Focused()) {
            fundo = cor;
            fonte.Color = ui::clWindow;
        } else {
            fundo = ui::clWindow;
            fonte.Color = cor;
        }
    };
    grdPagamentos->OnDblClick = [this](ui::TObject*) {
        if (edFormaPagamento->CanFocus()) edFormaPagamento->SetFocus();
    };
    pmPIX = new ui::TPopupMenu(this);
    miCancelarPIX = new ui::TMenuItem(this);
    miCancelarPIX->SetCaption("Cancelar cobrança PIX...");
    miEstornarPIX = new ui::TMenuItem(this);
    miEstornarPIX->SetCaption("Estornar cobrança PIX...");
    pmPIX->Items().Add(miCancelarPIX);
    pmPIX->Items().Add(miEstornarPIX);
    grdPagamentos->SetPopupMenu(pmPIX);
    miCancelarPIX->OnClick = [this](ui::TObject*) {
        venda_.CancelarPagamentoPIX();
        // Refreshes at once, so that the menu items follow the situation the row has after the
        // call.
        AtualizarPaineis();
    };
    miEstornarPIX->OnClick = [this](ui::TObject*) {
        venda_.EstornarPagamentoPIX();
        AtualizarPaineis();
    };

    Rotulo(this, this, "lblPago", "TOTAL PAGO R$", 8, 458);
    edPago = CampoVenda(this, this, "edPago", dsVenda.get(), "VALOR_PAGO", 8, 474, 150, true);
    Rotulo(this, this, "lblRestante", "RESTANTE R$", 166, 458);
    edRestante = CampoVenda(this, this, "edRestante", dsVenda.get(), "VALOR_RESTANTE", 166, 474, 150, true);
    Rotulo(this, this, "lblTroco", "TROCO R$", 324, 458);
    edTroco = CampoVenda(this, this, "edTroco", dsVenda.get(), "VALOR_TROCO", 324, 474, 150, true);
    btnOK = CriarControle<ui::TButton>(this, this, "btnOK", 482, 472, 68, 26, "&OK");
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 556, 472, 68, 26, "&Cancelar");
    // Cancel carries its own modal result and closes the window directly. btnOK has none on
    // purpose of order: OK() must validate before it sets mrOk.
    btnCancelar->ModalResult = ui::mrCancel;

    btnConfirmar->OnClick = [this](ui::TObject*) { Confirmar(); };
    btnCancelarAlteracoes->OnClick = [this](ui::TObject*) { CancelarAlteracoes(); };
    btnIncluir->OnClick = [this](ui::TObject*) { Incluir(); };
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnOK->OnClick = [this](ui::TObject*) { OK(); };
    btnPesquisarPrazo->OnClick = [this](ui::TObject*) { PesquisarPrazo(); };
    btnPesquisarFP->OnClick = [this](ui::TObject*) { PesquisarFormaPagamento(); };
    btnPesquisarCliente->OnClick = [this](ui::TObject*) { PesquisarCliente(); };
    btnPesquisarConta->OnClick = [this](ui::TObject*) { PesquisarConta(); };
    btnPesquisarConveniado->OnClick = [this](ui::TObject*) { PesquisarConvenio(); };
    btnDetalharConsumidor->OnClick = [this](ui::TObject*) { DetalharConsumidor(); };
    // ActiveControl() is passed as the control that is receiving the focus; SaidaValor needs it to
    // let the operator leave for a cancel button. The authorisation code shares the handler, so
    // leaving it checks the amount too.
    for (ui::TDBEdit* e : {edValor, edCodAut})
        e->OnExit = [this](ui::TObject*) { SaidaValor(ActiveControl()); };
    edDesconto->OnEnter = [this](ui::TObject*) { lblF3->SetVisible(true); };
    edDesconto->OnExit = [this](ui::TObject*) { lblF3->SetVisible(false); };
    edDesconto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // Only a plain F3 counts, with no Shift, Ctrl or Alt. Setting k to 0 marks the key as
        // consumed.
        if (k == ui::VK_F3 && s == 0) {
            k = 0;
            CalcularDescontoPercentual();
        }
    };
    // F5 searches, Esc cancels the row being edited.
    for (ui::TDBEdit* e : {edFormaPagamento, edDescricaoFP, edValor, edCodAut})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                k = 0;
                PesquisarFormaPagamento();
            } else if (k == ui::VK_ESCAPE) {
                k = 0;
                CancelarAlteracoes();
            }
        };
    for (ui::TDBEdit* e : {edPessoa, edNomePessoa})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                k = 0;
                PesquisarConvenio();
            } else if (k == ui::VK_ESCAPE) {
                k = 0;
                CancelarAlteracoes();
            }
        };
    edConta->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            k = 0;
            PesquisarConta();
        }
    };
    for (ui::TDBEdit* e : {edPrazo, edDescricaoPrazo})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                k = 0;
                PesquisarPrazo();
            }
        };
    for (ui::TDBEdit* e : {edCliente, edNomeCliente})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                k = 0;
                PesquisarCliente();
            }
        };
    // KeyPreview lets the form see keys typed in its controls. They are passed on to
    // TeclaTelaVenda, which may be unset, and a key already consumed (0) is not forwarded.
    OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        if (TeclaTelaVenda && k != 0) TeclaTelaVenda(k, s);
    };
    // Makes Enter walk through the fields like Tab. On btnOK and btnConfirmar it runs the action
    // instead, called directly because the key is consumed here.
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        k = 0;
        if (ActiveControl() == btnOK) OK();
        else if (ActiveControl() == btnConfirmar) Confirmar();
        else SelectNext(ActiveControl(), true, true);
    };
    // A change of row or field can change which panels apply, while entering or leaving edit mode
    // changes which buttons apply; hence one refresh for each event.
    dsPagamento->OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarPaineis(); };
    dsPagamento->OnStateChange = [this](db::TDataSource&) { AtualizarBotoes(); };
    // Changes made before the handlers were attached reached neither refresh, so both run once
    // here. They come before the focus call, which depends on what is visible and enabled.
    OnShow = [this](ui::TObject*) {
        RestaurarPosicaoForm(*this);
        AtualizarPaineis();
        AtualizarBotoes();
        if (edFormaPagamento->CanFocus()) edFormaPagamento->SetFocus();
    };
    // Covers the Cancel button and the other ways of closing alike: unless OK() has set mrOk, the
    // payment being edited is cancelled.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) {
        SalvarPosicaoForm(*this);
        if (ModalResult() != ui::mrOk) venda_.CancelarPagamento();
    };
}

TFFecharVenda::~TFFecharVenda() = default;

// When typing is turned off, the discount field also leaves the tab order and takes the
// button-face colour, so that it looks like the part of the window it has become.
void TFFecharVenda::SetHabilitarDesconto(bool h) {
    habilitarDesconto_ = h;
    edDesconto->SetReadOnly(!h);
    edDesconto->TabStop = h;
    edDesconto->SetColor(h ? ui::clWindow : ui::clBtnFace);
}

// Shows the panels that the current row's payment form calls for. LocalizarFormaPagamento
// positions qryFormaPagto on that form, so each call may move this shared query. With TIPO 1,
// TIPO_CONVENIO 2 and TIPO_NFCE "03", the instalments, associate and authorisation panels appear
// and the account panel does not. With no form chosen, or one not found, all four are hidden.
void TFFecharVenda::AtualizarPaineis() {
    db::TDataSet& p = venda_.cdsPagamento;
    if (!p.Active()) return;
    const int forma = p.FieldByName("FORMA_PAGAMENTO")->AsInteger();
    bool conta = false, conveniado = false, parcelas = false, codAut = false;
    if (forma > 0 && venda_.LocalizarFormaPagamento(forma, "", "", false)) {
        db::TDataSet& f = venda_.qryFormaPagto();
        const int tipo = f.FieldByName("TIPO")->AsInteger();
        const int tipoConvenio = f.FieldByName("TIPO_CONVENIO")->AsInteger();
        conta = tipo == 0;
        // The account can be chosen only when the payment form does not fix one itself; null and 0
        // both mean that none is fixed.
        pnConta->SetEnabled(f.FieldByName("CONTA")->IsNull() || f.FieldByName("CONTA")->AsInteger() == 0);
        conveniado = tipo == 1 && tipoConvenio != 0;
        // Visibility asks for a TIPO_CONVENIO other than 0, but enabling asks for 1 or more, so a
        // negative value shows the panel disabled. A person fixed by the payment form disables it
        // as well.
        pnConveniado->SetEnabled(tipoConvenio >= 1 &&
                                 (f.FieldByName("PESSOA")->IsNull() || f.FieldByName("PESSOA")->AsInteger() == 0));
        parcelas = tipo == 1;
        // Compared as text, so the leading zero counts, and trimmed because padding blanks would
        // defeat the match.
        const std::string nfce = rtl::Trim(f.FieldByName("TIPO_NFCE")->AsString());
        codAut = nfce == "03" || nfce == "04";
    }
    pnConta->SetVisible(conta);
    pnConveniado->SetVisible(conveniado);
    pnParcelas->SetVisible(parcelas);
    pnCodAut->SetVisible(codAut);
    // Read from the payment row itself, outside the lookup above, so the menu is right even when
    // the payment form is not found.
    const int pix = p.FieldByName("PIX_SITUACAO")->AsInteger();
    miCancelarPIX->SetEnabled(pix == 1);
    miEstornarPIX->SetEnabled(pix == 2);
}

// Confirm and cancel are enabled only while a row is being edited, include and remove only while
// none is. A closed dataset counts as not editing; Active() is tested before the state.
void TFFecharVenda::AtualizarBotoes() {
    const bool editando = venda_.cdsPagamento.Active() && Editando(venda_.cdsPagamento);
    btnConfirmar->SetEnabled(editando);
    btnCancelarAlteracoes->SetEnabled(editando);
    btnIncluir->SetEnabled(!editando);
    btnRemover->SetEnabled(!editando);
}

// Refuses to let the focus leave a payment whose amount is zero or negative: 0.00 is rejected,
// 0.01 passes. The two cancel buttons are exempt, otherwise a wrong amount would trap the
// operator, and a row that is not being edited is not checked.
void TFFecharVenda::SaidaValor(ui::TWinControl* destino) {
    if (destino == btnCancelar || destino == btnCancelarAlteracoes) return;
    db::TDataSet& p = venda_.cdsPagamento;
    if (!Editando(p)) return;
    // Moves the typed text into the field first; without this the test below could read the amount
    // from before the typing.
    edValor->DataLink().UpdateRecord();
    if (p.FieldByName("VALOR")->AsCurrency() <= rtl::Currency()) {
        // The focus must go back before the throw, which ends the method.
        if (edValor->CanFocus()) edValor->SetFocus();
        throw rtl::Exception("Valor deve ser maior que zero");
    }
}

// Posts the current payment, then either finishes the sale or opens the next payment row. The
// button is disabled during the call so that a second click cannot confirm again.
void TFFecharVenda::Confirmar() {
    btnConfirmar->SetEnabled(false);
    try {
        venda_.ConfirmarPagamento();
    } catch (...) {
        // After a failure the buttons are set from the dataset's actual state, so a row still in
        // edit can be corrected and confirmed again; the error then goes on to the caller.
        AtualizarBotoes();
        throw;
    }
    AtualizarBotoes();
    bool gravar = false;
    if (venda_.ConcluiuPagamento(gravar)) {
        if (btnOK->CanFocus()) btnOK->SetFocus();
        // Closes without waiting for the operator when ConcluiuPagamento sets gravar or the last
        // TEF transaction was approved; otherwise the focus just rests on OK. The callback may be
        // unset, so it is tested before the call.
        if (gravar || (venda_.UltimaTransacaoTEFAprovada && venda_.UltimaTransacaoTEFAprovada())) OK();
    } else if (venda_.NovoPagamento()) {
        if (edFormaPagamento->CanFocus()) edFormaPagamento->SetFocus();
    }
}

void TFFecharVenda::CancelarAlteracoes() {
    btnCancelarAlteracoes->SetEnabled(false);
    venda_.CancelarPagamento();
    AtualizarBotoes();
}

// The focus moves only when NovoPagamento reports that a row was started; the buttons are
// refreshed either way.
void TFFecharVenda::Incluir() {
    if (venda_.NovoPagamento() && edFormaPagamento->CanFocus()) edFormaPagamento->SetFocus();
    AtualizarBotoes();
}

void TFFecharVenda::Remover() {
    venda_.ExcluirPagamento();
    AtualizarBotoes();
}

// A payment still being edited is confirmed first, so that the validation sees it. Confirmar may
// itself call OK(), and the test after it stops the outer call from validating a second time.
void TFFecharVenda::OK() {
    if (Editando(venda_.cdsPagamento)) Confirmar();
    if (ModalResult() == ui::mrOk) return;   // a TEF approval closed it already
    // Returns nothing that is looked at, so only an exception from it keeps the window open.
    venda_.ValidarFechamento();
    // The panel's visibility stands for "this payment form needs an associate", so the check
    // applies to the current payment row.
    if (pnConveniado->Visible() && venda_.cdsPagamento.FieldByName("PESSOA")->IsNull()) {
        if (edPessoa->CanFocus()) edPessoa->SetFocus();
        throw rtl::Exception("Informe o conveniado");
    }
    SetModalResult(ui::mrOk);
}

// Turns a percentage into an amount of money and replaces any earlier discount. It is taken on
// SUBTOTAL, so repeating it does not compound: 10% of 33.33 is 3.333, stored as 3.33. Dismissing
// the percentage window leaves the sale untouched.
void TFFecharVenda::CalcularDescontoPercentual() {
    double percentual = 0;
    if (!CalcularPercentual(percentual, 2)) return;
    db::TDataSet& v = venda_.cdsVenda;
    const double subtotal = v.FieldByName("SUBTOTAL")->AsFloat();
    if (!Editando(v)) v.Edit();
    v.FieldByName("VDESCONTO")->SetAsCurrency(
        ArredondarCentavos(rtl::Currency::FromDouble(subtotal * percentual / 100.0)));
}

// An accepted search over an empty result counts as no choice, since the callers go on to read
// CODIGO from the current row.
bool TFFecharVenda::pesquisar(const std::string& titulo, db::TDataSet& q) {
    return venda_.Pesquisa(titulo, q) && !q.IsEmpty();
}

// The code is copied out before the query is closed, because a closed query has no row to read. No
// choice is returned as nullopt, which keeps it distinct from a code of 0.
std::optional<int> TFFecharVenda::escolher(const std::string& titulo, db::TDataSet& q) {
    const bool ok = pesquisar(titulo, q);
    const std::optional<int> codigo = ok ? std::optional<int>(q.FieldByName("CODIGO")->AsInteger()) : std::nullopt;
    q.Close();
    return codigo;
}

void TFFecharVenda::PesquisarCliente() {
    const std::optional<int> cliente = escolher("Pesquisar Cliente", venda_.AbrirPesquisaClientes());
    if (!cliente) return;
    db::TDataSet& v = venda_.cdsVenda;
    if (!Editando(v)) v.Edit();
    // Only the customer's code is written here, not NOME_CLIENTE.
    v.FieldByName("CLIENTE")->SetAsInteger(*cliente);
}

void TFFecharVenda::PesquisarPrazo() {
    // Called for its effect on qryPrazos, the query searched next; its result is not used. Unlike
    // the searches made through escolher, this one leaves its query open.
    venda_.LocalizarPrazo(0, "", false);
    db::TDataSet& q = venda_.qryPrazos();
    if (pesquisar("Pesquisar Prazo", q)) {
        db::TDataSet& v = venda_.cdsVenda;
        if (!Editando(v)) v.Edit();
        v.FieldByName("PRAZO")->SetAsInteger(q.FieldByName("CODIGO")->AsInteger());
    }
}

void TFFecharVenda::PesquisarFormaPagamento() {
    const db::TField& prazo = *venda_.cdsVenda.FieldByName("PRAZO");
    // A sale without a payment term searches with 0.
    venda_.AbrirPesquisaFormasPagamento(prazo.IsNull() ? 0 : prazo.AsInteger());
    db::TDataSet& q = venda_.qryFormaPagto();
    if (!pesquisar("Pesquisar Forma de Pagamento", q)) return;
    // Copied before the payment row is touched: a new row or a changed field can fire
    // OnDataChange, and AtualizarPaineis then repositions this same query.
    const int forma = q.FieldByName("CODIGO")->AsInteger();
    db::TDataSet& p = venda_.cdsPagamento;
    if (!Editando(p)) venda_.NovoPagamento();
    p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
}

void TFFecharVenda::PesquisarConta() {
    const std::optional<int> conta = escolher("Pesquisar contas", venda_.AbrirPesquisaContas());
    if (!conta) return;
    db::TDataSet& p = venda_.cdsPagamento;
    // Edits the current payment, where the searches for payment form and associate start a new one
    // when no row is being edited.
    if (!Editando(p)) p.Edit();
    // Writes the account's code to CONTA, although the edit on the window shows NUMERO_CONTA.
    p.FieldByName("CONTA")->SetAsInteger(*conta);
}

void TFFecharVenda::PesquisarConvenio() {
    // Prepares qryConvenios for the search; escolher closes it afterwards.
    venda_.LocalizarConvenio(0, "", false);
    const std::optional<int> pessoa = escolher("Pesquisar Convênio", venda_.qryConvenios());
    if (!pessoa) return;
    db::TDataSet& p = venda_.cdsPagamento;
    if (!Editando(p)) venda_.NovoPagamento();
    p.FieldByName("PESSOA")->SetAsInteger(*pessoa);
}

void TFFecharVenda::DetalharConsumidor() {
    ModalELiberar(new TFDadosClienteCupom(this, venda_.DadosClienteCupom, venda_));
    // Runs after the consumer window returns, however it was closed, because the delivery type may
    // depend on the data edited there.
    venda_.AtualizarTipoEntrega();
}

}  // namespace quarv::pdv
