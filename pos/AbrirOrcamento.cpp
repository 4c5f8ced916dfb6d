/*
 * Builds the dialog that asks for an order, card or package and its number. The marked radio
 * button is the chosen kind: Marcado stores it in Configuracoes and adapts the label and the field
 * name, and FormShow marks the stored kind again at the next showing. OK closes the dialog only
 * once the text reads as a number, after which the caller gets the answer from ChaveConjunto and
 * Numero.
 */
#include "pos/AbrirOrcamento.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

const char* RotuloChaveConjunto(TChaveConjunto chave) {
    switch (chave) {
    case ccPedido: return "Informe o número do pedido:";
    case ccFicha: return "Informe o número da ficha:";
    case ccPacote: return "Informe o código do pacote:";
    }
    // Reached only by a value outside the three cases; a new kind needs a case here and in
    // FormShow, and a branch in Marcado, ChaveConjunto and SetChaveConjunto.
    return "";
}

TdlgInserirConjunto::TdlgInserirConjunto(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("dlgInserirConjunto");
    SetCaption("Inserir");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientWidth(300);
    SetClientHeight(150);
    KeyPreview = true;
    rbPedido = CriarControle<ui::TRadioButton>(this, this, "rbPedido", 12, 12, 80, 17, "Pedido");
    rbFicha = CriarControle<ui::TRadioButton>(this, this, "rbFicha", 104, 12, 80, 17, "Ficha");
    rbPacote = CriarControle<ui::TRadioButton>(this, this, "rbPacote", 196, 12, 80, 17, "Pacote");
    lblNumero = CriarControle<ui::TLabel>(this, this, "lblNumero", 12, 44, 276, 13, RotuloChaveConjunto(ccPedido));
    // "Pedido" is just the starting field name; Marcado replaces it with that of the chosen kind.
    edNumero = ui::Numero(CriarControle<ui::TEditNumero>(this, this, "edNumero", 12, 62, 120, 21), "Pedido", {},
                          "0000000");
    edNumero->Inteiro = true;
    btnOK = CriarControle<ui::TButton>(this, this, "btnOK", 132, 112, 75, 25, "OK");
    // OK closes only on a number read: a text that is none is refused and
    // the number asked again.
    btnOK->OnClick = [this](ui::TObject*) {
        // Called for its exception alone; the value is dropped here and read again by the caller.
        try {
            (void)Numero();
        } catch (const rtl::EConvertError& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            if (edNumero->CanFocus()) edNumero->SetFocus();
            return;
        }
        SetModalResult(ui::mrOk);
    };
    btnOK->SetDefault(true);
    btnCancelar = CriarControle<ui::TButton>(this, this, "btnCancelar", 213, 112, 75, 25, "Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    rbPedido->OnClick = [this](ui::TObject*) { Marcado(ccPedido); };
    rbFicha->OnClick = [this](ui::TObject*) { Marcado(ccFicha); };
    rbPacote->OnClick = [this](ui::TObject*) { Marcado(ccPacote); };
    // Enter moves to the next control (OK answers it when it has the focus).
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        if (k == U'\r' && ActiveControl() != btnOK && ActiveControl() != btnCancelar) {
            // `k` is a reference: zeroing it uses up the Enter, so the key does not act a second
            // time after the focus moves. The two buttons are left out so that Enter can still
            // press them.
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnShow = [this](ui::TObject*) { FormShow(); };
}

void TdlgInserirConjunto::FormShow() {
    switch (Configuracoes().ChaveConjunto) {
    case ccPedido: rbPedido->SetChecked(true); break;
    case ccFicha: rbFicha->SetChecked(true); break;
    case ccPacote: rbPacote->SetChecked(true); break;
    }
}

// Settings, label and field name change together, so that what is stored and what is shown name
// the same kind.
void TdlgInserirConjunto::Marcado(TChaveConjunto chave) {
    Configuracoes().SetChaveConjunto(chave);
    lblNumero->SetCaption(RotuloChaveConjunto(chave));
    edNumero->Campo = chave == ccPedido ? "Pedido" : chave == ccFicha ? "Ficha" : "Pacote";
}

// The constructor marks no button, so asking before the dialog is shown or SetChaveConjunto is
// called raises.
TChaveConjunto TdlgInserirConjunto::ChaveConjunto() const {
    if (rbPedido->Checked()) return ccPedido;
    if (rbFicha->Checked()) return ccFicha;
    if (rbPacote->Checked()) return ccPacote;
    throw rtl::Exception("Não foi possível determinar a chave do conjunto");
}

// A value that is neither ccPedido nor ccFicha marks the package button.
void TdlgInserirConjunto::SetChaveConjunto(TChaveConjunto chave) {
    (chave == ccPedido ? rbPedido : chave == ccFicha ? rbFicha : rbPacote)->SetChecked(true);
}

// Raises rtl::EConvertError when the text is not a number, which the OK handler relies on.
int TdlgInserirConjunto::Numero() const { return ui::ValorInteiro(*edNumero); }

// Pads with zeros to seven digits, like the field's "0000000" format: 123 is shown as 0000123, and
// a longer number keeps all its digits.
void TdlgInserirConjunto::SetNumero(int numero) { edNumero->SetText(rtl::Format("%.7d", {numero})); }

}  // namespace quarv::pdv
