/*
 * Works out the ICMS DIFAL of one entry item in a dialog that recalculates as the user types. The
 * five inputs are item value, freight, two interstate rates and the internal rate; a setter or
 * keystroke on one starts a chain of private methods that ends in difal(). The figures on the form
 * are the sole state: each step reads its operands from them and writes its result back, already
 * rounded to cents where a rate is applied. No step writes to an input, so the setters may be
 * called in any order. Confirmar decides whether the dialog can be accepted.
 */
#include "business/purchases/ICMSDIFALEntradaDialog.h"

#include "business/purchases/ComprasInterno.h"
#include "business/purchases/FigurasDialogo.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using compras::round2;
using compras::TFigura;
using rtl::Currency;

TdlgICMSDIFALEntrada::TdlgICMSDIFALEntrada(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgICMSDIFALEntrada");
    SetCaption("ICMS DIFAL");
    SetClientWidth(420);
    SetClientHeight(326);
    DisporPainel(404, 276);
    // The button carries no modal result of its own, so acceptance goes through Confirmar, which
    // can refuse and keep the dialog open.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { Confirmar(); };
    ui::TWinControl* p = pnlDialog;
    int y = 8;
    // Adds one row and moves y, captured by reference, to the next. taxa is null for rows without
    // a rate column. Ten rows of 26 starting at 8 end at 268, so another one needs more than the
    // 276 given to DisporPainel.
    auto linha = [&](const char* rotulo, std::unique_ptr<TFigura>* taxa, const char* nomeTaxa,
                     std::unique_ptr<TFigura>& valor, const char* nomeValor, bool valorDigitavel) {
        RotuloFigura(this, p, "", rotulo, 8, y + 4, 200);
        if (taxa) *taxa = std::make_unique<TFigura>(this, p, nomeTaxa, 212, y, 64, true, true, rotulo);
        valor = std::make_unique<TFigura>(this, p, nomeValor, 284, y, 110, valorDigitavel, false, rotulo);
        y += 26;
    };
    linha("Valor do item sem frete", nullptr, nullptr, edValor, "edValor", true);
    linha("Valor do frete", nullptr, nullptr, edValorFrete, "edValorFrete", true);
    linha("Valor total", nullptr, nullptr, edValorTotal, "edValorTotal", false);
    linha("ICMS interestadual do item", &edAliqICMSItem, "edAliqICMSItem", edValorICMSItem, "edValorICMSItem", false);
    linha("ICMS interestadual do frete", &edAliqICMSFrete, "edAliqICMSFrete", edValorICMSFrete, "edValorICMSFrete",
          false);
    linha("ICMS interno", &edAliqICMSInterno, "edAliqICMSInterno", edValorICMSInterno, "edValorICMSInterno", false);
    linha("Base de cálculo do ICMS interno", nullptr, nullptr, edBaseCalcICMSInterno, "edBaseCalcICMSInterno", false);
    linha("Débito de ICMS", nullptr, nullptr, edDebitoICMS, "edDebitoICMS", false);
    linha("Crédito de ICMS", nullptr, nullptr, edCreditoICMS, "edCreditoICMS", false);
    linha("ICMS DIFAL", nullptr, nullptr, edValorICMSDIFAL, "edValorICMSDIFAL", false);
    edValor->AoDigitar = [this] { totais(); };
    edValorFrete->AoDigitar = [this] { totais(); };
    edAliqICMSItem->AoDigitar = [this] { icmsItem(); };
    edAliqICMSFrete->AoDigitar = [this] { icmsFrete(); };
    edAliqICMSInterno->AoDigitar = [this] { baseInterna(); };
}

// Defined here because the header only forward-declares TFigura, and the unique_ptr members need
// the complete type to destroy it.
TdlgICMSDIFALEntrada::~TdlgICMSDIFALEntrada() = default;

void TdlgICMSDIFALEntrada::SetValor(Currency v) {
    edValor->Definir(v);
    totais();
}
void TdlgICMSDIFALEntrada::SetValorFrete(Currency v) {
    edValorFrete->Definir(v);
    totais();
}
void TdlgICMSDIFALEntrada::SetAliqICMSItem(double v) {
    edAliqICMSItem->Definir(v);
    icmsItem();
}
void TdlgICMSDIFALEntrada::SetAliqICMSFrete(double v) {
    edAliqICMSFrete->Definir(v);
    icmsFrete();
}
void TdlgICMSDIFALEntrada::SetAliqICMSInterno(double v) {
    edAliqICMSInterno->Definir(v);
    baseInterna();
}

void TdlgICMSDIFALEntrada::totais() {
    edValorTotal->Definir(edValor->Moeda() + edValorFrete->Moeda());
    icmsItem();
    icmsFrete();
    baseInterna();
}

void TdlgICMSDIFALEntrada::icmsItem() {
    edValorICMSItem->Definir(round2(edValor->Moeda() * (edAliqICMSItem->Numero() / 100.0)));
    // Both calls end in difal(), but the first still subtracts the old credit; credito() must
    // follow so that the final difference uses the new one.
    baseInterna();
    credito();
}

void TdlgICMSDIFALEntrada::icmsFrete() {
    edValorICMSFrete->Definir(round2(edValorFrete->Moeda() * (edAliqICMSFrete->Numero() / 100.0)));
    baseInterna();
    credito();
}

void TdlgICMSDIFALEntrada::credito() {
    edCreditoICMS->Definir(edValorICMSItem->Moeda() + edValorICMSFrete->Moeda());
    difal();
}

// The internal ICMS is part of its own base, so the net value is divided by what the rate leaves.
// With value 1000, freight 100, both interstate rates 12 and internal 18: net 880 + 88 = 968, and
// 968 / 0.82 = 1180.49.
void TdlgICMSDIFALEntrada::baseInterna() {
    const double aliquota = edAliqICMSInterno->Numero();
    Currency base;
    // At 100 the divisor would be zero and above it negative, so the division is skipped.
    if (aliquota < 100) {
        const Currency liquido =
            (edValor->Moeda() - edValorICMSItem->Moeda()) + (edValorFrete->Moeda() - edValorICMSFrete->Moeda());
        base = round2(rtl::RoundCurrHalfUp(Currency::FromDouble(liquido.ToDouble() / (1 - aliquota / 100.0)), 4));
    }
    edBaseCalcICMSInterno->Definir(base);
    icmsInterno();
}

void TdlgICMSDIFALEntrada::icmsInterno() {
    // Continuing that example, 1180.49 at 18% gives 212.49, which is also the debit.
    const Currency v = round2(edBaseCalcICMSInterno->Moeda() * (edAliqICMSInterno->Numero() / 100.0));
    edValorICMSInterno->Definir(v);
    edDebitoICMS->Definir(v);
    difal();
}

void TdlgICMSDIFALEntrada::difal() {
    const Currency d = edDebitoICMS->Moeda() - edCreditoICMS->Moeda();
    // A credit larger than the debit gives 0, not a negative DIFAL. In the example, 212.49 -
    // 132.00 = 80.49.
    edValorICMSDIFAL->Definir(d > Currency() ? d : Currency());
}

void TdlgICMSDIFALEntrada::Confirmar() {
    if (edAliqICMSInterno->Numero() >= 100) {
        ui::MessageDlg("A alíquota do ICMS interno deve ser menor que 100%", ui::mtError, ui::mbOK);
        edAliqICMSInterno->Edit->SetFocus();
        return;
    }
    SetModalResult(ui::mrOk);
}

Currency TdlgICMSDIFALEntrada::GetValor() const { return edValor->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorFrete() const { return edValorFrete->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorTotal() const { return edValorTotal->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorICMSItem() const { return edValorICMSItem->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorICMSFrete() const { return edValorICMSFrete->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetBaseCalcICMSInterno() const { return edBaseCalcICMSInterno->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorICMSInterno() const { return edValorICMSInterno->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetDebitoICMS() const { return edDebitoICMS->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetCreditoICMS() const { return edCreditoICMS->Moeda(); }
Currency TdlgICMSDIFALEntrada::GetValorICMSDIFAL() const { return edValorICMSDIFAL->Moeda(); }

}  // namespace quarv
