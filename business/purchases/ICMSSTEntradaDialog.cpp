/*
 * Calculates the ICMS-ST of an entry item in a dialog, as a one-way chain: total, margin value,
 * base, tax, amount to collect. Each private method computes one link from the figures on the
 * form, writes it there and calls the next, so a change at one point refreshes what lies after it
 * and nothing before. The setters of computed figures replace a link and resume the chain just
 * after it, which lets a stored worksheet be restored if the setters are called in chain order.
 * The form's figures and the freight combo hold all the state.
 */
#include "business/purchases/ICMSSTEntradaDialog.h"

#include "business/purchases/ComprasInterno.h"
#include "business/purchases/FigurasDialogo.h"
#include "platform/rtl/Math.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

using compras::round2;
using compras::TFigura;
using rtl::Currency;

TdlgICMSSTEntrada::TdlgICMSSTEntrada(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgICMSSTEntrada");
    SetCaption("ICMS-ST");
    SetClientWidth(420);
    SetClientHeight(300);
    DisporPainel(404, 250);
    ui::TWinControl* p = pnlDialog;
    int y = 8;
    auto linha = [&](const char* rotulo, std::unique_ptr<TFigura>* taxa, const char* nomeTaxa,
                     std::unique_ptr<TFigura>& valor, const char* nomeValor, bool valorDigitavel) {
        RotuloFigura(this, p, "", rotulo, 8, y + 4, 200);
        if (taxa) *taxa = std::make_unique<TFigura>(this, p, nomeTaxa, 212, y, 64, true, true, rotulo);
        valor = std::make_unique<TFigura>(this, p, nomeValor, 284, y, 110, valorDigitavel, false, rotulo);
        y += 26;
    };
    linha("Valor do item", nullptr, nullptr, edValor, "edValor", true);
    // The freight row is built by hand because a combo takes the place of the rate figure.
    RotuloFigura(this, p, "lbTipoFrete", "Frete", 8, y + 4, 200);
    cbTipoFrete = ui::Place<ui::TComboBox>(p, this, "cbTipoFrete", 212, y, 64, 21);
    cbTipoFrete->SetStyle(ui::csDropDownList);
    // The position in the list is used as the freight type, so this order must match tfCIF = 0 and
    // tfFOB = 1.
    cbTipoFrete->Items().Add("CIF");
    cbTipoFrete->Items().Add("FOB");
    cbTipoFrete->SetItemIndex(tfCIF);
    cbTipoFrete->OnChange = [this](ui::TObject*) { total(); };
    edValorFrete = std::make_unique<TFigura>(this, p, "edValorFrete", 284, y, 110, true, false, "Frete");
    y += 26;
    linha("Valor total", nullptr, nullptr, edValorTotal, "edValorTotal", false);
    linha("Margem ICMS-ST", &edMargemICMSST, "edMargemICMSST", edValorMargemICMSST, "edValorMargemICMSST", false);
    linha("Base de cálculo do ICMS-ST", nullptr, nullptr, edBaseCalcICMSST, "edBaseCalcICMSST", false);
    linha("ICMS-ST", &edAliqICMSST, "edAliqICMSST", edValorICMSST, "edValorICMSST", false);
    linha("Crédito de ICMS", nullptr, nullptr, edCreditoICMS, "edCreditoICMS", true);
    linha("ICMS a recolher", nullptr, nullptr, edValorICMSRecolher, "edValorICMSRecolher", false);
    // Hooked up once every figure exists, since total() runs through the whole chain down to
    // edValorICMSRecolher.
    edValor->AoDigitar = [this] { total(); };
    edValorFrete->AoDigitar = [this] { total(); };
    edMargemICMSST->AoDigitar = [this] { margem(); };
    edAliqICMSST->AoDigitar = [this] { st(); };
    edCreditoICMS->AoDigitar = [this] { recolher(); };
}

TdlgICMSSTEntrada::~TdlgICMSSTEntrada() = default;

void TdlgICMSSTEntrada::SetValor(Currency v) {
    edValor->Definir(v);
    total();
}
void TdlgICMSSTEntrada::SetTipoFrete(int v) {
    // Any value other than tfFOB selects CIF, so the combo is never left without a selection.
    cbTipoFrete->SetItemIndex(v == tfFOB ? tfFOB : tfCIF);
    total();
}
void TdlgICMSSTEntrada::SetValorFrete(Currency v) {
    edValorFrete->Definir(v);
    total();
}
// Overrides the computed total until total() runs again, for instance when the value, the freight
// or its type changes.
void TdlgICMSSTEntrada::SetValorTotal(Currency v) {
    edValorTotal->Definir(v);
    margem();
}
void TdlgICMSSTEntrada::SetMargemICMSST(double v) {
    edMargemICMSST->Definir(v);
    margem();
}
void TdlgICMSSTEntrada::SetValorMargemICMSST(Currency v) {
    edValorMargemICMSST->Definir(v);
    // Resumes at base(), since margem() would overwrite the value just given.
    base();
}
void TdlgICMSSTEntrada::SetBaseCalcICMSST(Currency v) {
    edBaseCalcICMSST->Definir(v);
    st();
}
void TdlgICMSSTEntrada::SetAliqICMSST(double v) {
    edAliqICMSST->Definir(v);
    st();
}
void TdlgICMSSTEntrada::SetValorICMSST(Currency v) {
    edValorICMSST->Definir(v);
    recolher();
}
void TdlgICMSSTEntrada::SetCreditoICMS(Currency v) {
    edCreditoICMS->Definir(v);
    recolher();
}
void TdlgICMSSTEntrada::SetValorICMSRecolher(Currency v) { edValorICMSRecolher->Definir(v); }

// With value 1000 and freight 100 the total is 1100 as FOB and 1000 as CIF.
void TdlgICMSSTEntrada::total() {
    Currency t = edValor->Moeda();
    if (GetTipoFrete() == tfFOB) t += edValorFrete->Moeda();
    edValorTotal->Definir(t);
    margem();
}

// Rounds to four places and then to cents before the base uses it: 1100 at a margin of 40 gives
// 440.00, and base() then makes 1540.00.
void TdlgICMSSTEntrada::margem() {
    edValorMargemICMSST->Definir(
        round2(rtl::RoundCurrHalfUp(edValorTotal->Moeda() * (edMargemICMSST->Numero() / 100.0), 4)));
    base();
}

void TdlgICMSSTEntrada::base() {
    edBaseCalcICMSST->Definir(edValorTotal->Moeda() + edValorMargemICMSST->Moeda());
    st();
}

void TdlgICMSSTEntrada::st() {
    // 1540.00 at 18 gives 277.20.
    edValorICMSST->Definir(round2(edBaseCalcICMSST->Moeda() * (edAliqICMSST->Numero() / 100.0)));
    recolher();
}

// The difference keeps its sign: 277.20 less a credit of 120 gives 157.20, while a credit above
// the tax gives a negative amount.
void TdlgICMSSTEntrada::recolher() { edValorICMSRecolher->Definir(edValorICMSST->Moeda() - edCreditoICMS->Moeda()); }

Currency TdlgICMSSTEntrada::GetValor() const { return edValor->Moeda(); }
int TdlgICMSSTEntrada::GetTipoFrete() const { return cbTipoFrete->ItemIndex() == tfFOB ? tfFOB : tfCIF; }
Currency TdlgICMSSTEntrada::GetValorFrete() const { return edValorFrete->Moeda(); }
Currency TdlgICMSSTEntrada::GetValorTotal() const { return edValorTotal->Moeda(); }
double TdlgICMSSTEntrada::GetMargemICMSST() const { return edMargemICMSST->Numero(); }
Currency TdlgICMSSTEntrada::GetValorMargemICMSST() const { return edValorMargemICMSST->Moeda(); }
Currency TdlgICMSSTEntrada::GetBaseCalcICMSST() const { return edBaseCalcICMSST->Moeda(); }
double TdlgICMSSTEntrada::GetAliqICMSST() const { return edAliqICMSST->Numero(); }
Currency TdlgICMSSTEntrada::GetValorICMSST() const { return edValorICMSST->Moeda(); }
Currency TdlgICMSSTEntrada::GetCreditoICMS() const { return edCreditoICMS->Moeda(); }
Currency TdlgICMSSTEntrada::GetValorICMSRecolher() const { return edValorICMSRecolher->Moeda(); }

}  // namespace quarv
