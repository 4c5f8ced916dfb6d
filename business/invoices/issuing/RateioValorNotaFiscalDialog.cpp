/*
 * Asks over which kinds of note rows, products or services, a typed value is spread. The
 * constructor builds both boxes already checked, and the function at the end runs the dialog
 * modally and copies the boxes into the caller's set only after OK.
 */
#include "business/invoices/issuing/RateioValorNotaFiscalDialog.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgRateioValorNotaFiscal::TdlgRateioValorNotaFiscal(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgRateioValorNotaFiscal");
    SetCaption("Rateio");
    SetBounds(0, 0, 360, 170);
    lblTexto = ui::Place<ui::TLabel>(pnlDialog, this, "", 12, 10, 320, 30);
    lblTexto->AutoSize = false;
    lblTexto->WordWrap = true;
    lblTexto->SetCaption("Selecione o tipo de itens da nota fiscal para o rateio do valor informado.");
    auto marca = [this](const char* nome, const char* texto, int y) {
        auto* c = ui::Place<ui::TCheckBox>(pnlDialog, this, nome, 24, y, 200, 19, texto);
        c->SetChecked(true);
        return c;
    };
    chkProdutos = marca("chkProdutos", "Produtos", 48);
    chkServicos = marca("chkServicos", "Serviços", 72);
}

void TdlgRateioValorNotaFiscal::SetTiposItens(TTiposItensNota& Tipos) const {
    // Both flags are cleared first, so one the caller had set does not survive an unchecked box.
    Tipos = {};
    if (chkProdutos->Checked()) Tipos.Produtos = true;
    if (chkServicos->Checked()) Tipos.Servicos = true;
}

bool SelecionarTiposItensRateio(TTiposItensNota& Tipos) {
    auto* dlg = ui::New<TdlgRateioValorNotaFiscal>(nullptr);
    dlg->btnCancelar->SetEnabled(false);
    const bool ok = dlg->ShowModal() == ui::mrOk;
    // The boxes belong to the dialog, so they are read before it is freed.
    if (ok) dlg->SetTiposItens(Tipos);
    ui::Free(dlg);
    return ok;
}

}  // namespace quarv
