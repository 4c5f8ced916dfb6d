/*
 * Keeps an item's unit price and its three margins in step while either side is edited, and
 * carries the change into the order's totals. The price lives in the data set's field, not in the
 * window: a typed margin is turned into a price and written there, the field's change event then
 * recomputes the margins, and FCalculando stops those from writing a price again. The caller fills
 * in costs and totals through the setters. Setting the item's cost or variable cost does not
 * refresh its margins, so CalcularMargens has to follow them.
 */
#include "business/sales/PrecoVendaDialog.h"

#include <cmath>

#include "common/Parametro.h"
#include "framework/LayoutForm.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

ui::TEdit* campo(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo, int x, int y,
                 int largura, bool editavel) {
    // Adding 2 skips the "ed" prefix, so edCodItem gets a label named lblCodItem.
    ui::Place<ui::TLabel>(pai, dono, std::string("lbl") + (nome + 2), x, y, largura, 13, rotulo);
    auto* e = ui::Place<ui::TEdit>(pai, dono, nome, x, y + 16, largura, 21);
    if (!editavel) {
        e->SetReadOnly(true);
        e->SetColor(ui::clBtnFace);
        e->TabStop = false;
    }
    return e;
}

// A margin typed: a percentage, read as every number typed in the windows;
// a price below cost has a negative one.
ui::TEditNumero* margem(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, const char* rotulo, int x,
                        int y, int largura) {
    ui::Place<ui::TLabel>(pai, dono, std::string("lbl") + (nome + 2), x, y, largura, 13, rotulo);
    auto* e = ui::Numero(ui::Place<ui::TEditNumero>(pai, dono, nome, x, y + 16, largura, 21), rotulo, "%", ",0.000");
    e->AceitaNegativo = true;
    return e;
}

}  // namespace

TdlgPrecoVenda::TdlgPrecoVenda(ui::TComponent* AOwner, const std::string& CampoPreco, db::TDataSet* Dados,
                               db::TIBDatabase* bd)
    : ui::TForm(AOwner), FCampoPreco(CampoPreco), FDados(Dados) {
    SetName("dlgPrecoVenda");
    SetCaption("Edição do preço de venda");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(446);
    SetClientHeight(278);
    KeyPreview = true;
    EnterAsTab = true;
    // A negative setting counts as no decimals. The value sets both the cost's format and the
    // rounding of a price worked out from a margin.
    FDecimais = std::max(0, TParametros(bd).GetDecimaisPrecoVenda());
    dsDados.SetDataSet(Dados);

    edCodItem = campo(this, this, "edCodItem", "Código do item:", 8, 8, 120, false);
    edDescricaoItem = campo(this, this, "edDescricaoItem", "Descrição:", 136, 8, 302, false);
    edCustoGerencial = campo(this, this, "edCustoGerencial", "Custo gerencial R$", 8, 52, 104, false);
    edCustoVariavel = campo(this, this, "edCustoVariavel", "Custo variável", 120, 52, 90, false);
    auto* lblPreco = ui::Place<ui::TLabel>(this, this, "lblPreco", 218, 52, 104, 13, "Preço R$");
    edPreco = ui::Place<ui::TDBEdit>(this, this, "edPreco", 218, 68, 104, 21);
    edPreco->SetDataSource(&dsDados);
    edPreco->SetDataField(CampoPreco);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblPreco, edPreco}) {
        ui::TFont f = c->Font();
        f.Style |= ui::fsBold;
        c->SetFont(f);
    }
    edDescontoUnitario = campo(this, this, "edDescontoUnitario", "Desconto R$", 330, 52, 108, false);
    edMLC = margem(this, this, "edMLC", "MLC", 8, 96, 90);
    edMLV = margem(this, this, "edMLV", "MLV", 106, 96, 90);
    edMLL = margem(this, this, "edMLL", "MLL", 204, 96, 90);

    gbTotais = ui::Place<ui::TGroupBox>(this, this, "gbTotais", 8, 144, 430, 126, "Totais do pedido");
    edCustoGerencialTotal = campo(gbTotais, this, "edCustoGerencialTotal", "Custo gerencial R$", 8, 20, 104, false);
    edCustoVariavelMedia = campo(gbTotais, this, "edCustoVariavelMedia", "Custo variável", 120, 20, 90, false);
    edSubtotal = campo(gbTotais, this, "edSubtotal", "Subtotal R$", 218, 20, 98, false);
    edDescontoTotal = campo(gbTotais, this, "edDescontoTotal", "Descontos R$", 324, 20, 98, false);
    edMLCTotal = campo(gbTotais, this, "edMLCTotal", "MLC", 8, 64, 90, false);
    edMLVTotal = campo(gbTotais, this, "edMLVTotal", "MLV", 106, 64, 90, false);
    edMLLTotal = campo(gbTotais, this, "edMLLTotal", "MLL", 204, 64, 90, false);

    ligarMargemDigitada(edMLC, mgMLC);
    ligarMargemDigitada(edMLV, mgMLV);
    ligarMargemDigitada(edMLL, mgMLL);
    // Attached after all the edits exist, because precoAlterado writes to them. An event without a
    // field, such as a move to another row, is ignored, as are changes to other fields.
    dsDados.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (f && rtl::SameText(f->FieldName(), FCampoPreco)) precoAlterado();
    };
    // The starting price is the one already contained in the subtotal; the first change subtracts
    // it.
    FPrecoUnitarioLembrado = PrecoUnitario();
    for (ui::TEdit* e : std::initializer_list<ui::TEdit*>{edMLC, edMLV, edMLL, edMLCTotal, edMLVTotal, edMLLTotal})
        mostrarPercentual(e, 0);
    edDescontoUnitario->SetText(rtl::FormatFloat(",0.00##", DescontoUnitario()));
    SetActiveControl(edPreco);
    RestaurarPosicaoFormIni(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoFormIni(*this); };
}

// Remembers the margin on entry and acts on exit only if it changed, because the edit shows three
// decimals while the margin held may have more. With cost 30 and price 40 the MLC is 33.3333...,
// shown as 33.333; applying that on a mere pass through the edit would give 39.9999 where four
// decimals are kept.
void TdlgPrecoVenda::ligarMargemDigitada(ui::TEditNumero* e, TMargem m) {
    e->OnEnter = [this, e, m](ui::TObject*) {
        FEntrada[m] = 0;
        e->Ler(FEntrada[m]);
    };
    // Leaving the edit refuses what it cannot read before this runs.
    e->OnExit = [this, e, m](ui::TObject*) {
        const double v = e->Valor();
        if (rtl::SameValue(v, FEntrada[m])) return;
        try {
            definirMargem(m, v);
        } catch (const std::exception& ex) {
            // An impossible percentage is reported here, so the exception does not leave the exit
            // event.
            ui::MessageDlg(ex.what(), ui::mtError, ui::mbOK);
        }
    };
}

void TdlgPrecoVenda::mostrarPercentual(ui::TEdit* e, double v) {
    e->SetText(rtl::FormatFloat(",0.000", v) + "%");
    ui::TFont f = e->Font();
    f.Color = v < 0 ? ui::clRed : ui::clWindowText;
    e->SetFont(f);
}

// Gives 0 when there is no data set, it is closed or the field is missing, so the calculations
// treat "no price" and a zero price alike.
double TdlgPrecoVenda::PrecoUnitario() const {
    if (!FDados || !FDados->Active()) return 0;
    db::TField* f = FDados->FindField(FCampoPreco);
    return f ? f->AsFloat() : 0;
}

void TdlgPrecoVenda::SetPrecoUnitario(double v) {
    // Returning on an equal price avoids putting the row into edit mode for nothing. Otherwise the
    // row is opened for editing if needed and the assignment raises the change event that ends in
    // precoAlterado.
    if (!FDados || rtl::SameValue(v, PrecoUnitario())) return;
    db::TField* f = FDados->FindField(FCampoPreco);
    if (!f) return;
    if (!db::InEditModes(FDados->State())) FDados->Edit();
    f->SetAsCurrency(rtl::Currency::FromDouble(v));
}

// The discount is a percentage of the current price: a price of 200 with PDESCONTO 5 gives 10.
// Without that field there is no discount.
double TdlgPrecoVenda::DescontoUnitario() const {
    const double p = PrecoUnitario();
    if (!FDados || FCampoPreco.empty() || p == 0) return 0;
    db::TField* pd = FDados->FindField("PDESCONTO");
    return pd ? p * pd->AsFloat() / 100 : 0;
}

void TdlgPrecoVenda::SetCodItem(const std::string& v) { edCodItem->SetText(v); }
void TdlgPrecoVenda::SetDescricaoItem(const std::string& v) { edDescricaoItem->SetText(v); }

void TdlgPrecoVenda::SetCustoGerencial(rtl::Currency v) {
    FCusto = v;
    edCustoGerencial->SetText(
        rtl::FormatFloat(FDecimais > 0 ? ",0." + std::string(FDecimais, '0') : ",0", v.ToDouble()));
}

void TdlgPrecoVenda::SetCustoVariavel(double v) {
    FCustoVariavel = v;
    mostrarPercentual(edCustoVariavel, v);
}

void TdlgPrecoVenda::SetCustoGerencialTotal(rtl::Currency v) {
    FCustoTotal = v;
    edCustoGerencialTotal->SetText(rtl::FormatFloat(",0.00", v.ToDouble()));
    Recalcular();
}

// Unlike the total cost and the subtotal, this setter and SetDescontoTotal do not recalculate.
// Call them before one of those two, or call Recalcular afterwards.
void TdlgPrecoVenda::SetCustoVariavelMedia(double v) {
    FCustoVariavelMedia = v;
    mostrarPercentual(edCustoVariavelMedia, v);
}

void TdlgPrecoVenda::SetSubtotal(rtl::Currency v) {
    FSubtotal = v;
    edSubtotal->SetText(rtl::FormatFloat(",0.00", v.ToDouble()));
    Recalcular();
}

void TdlgPrecoVenda::SetDescontoTotal(rtl::Currency v) {
    FDescontoTotal = v;
    edDescontoTotal->SetText(rtl::FormatFloat(",0.00", v.ToDouble()));
}

void TdlgPrecoVenda::SetMLC(double v) { definirMargem(mgMLC, v); }
void TdlgPrecoVenda::SetMLV(double v) { definirMargem(mgMLV, v); }
void TdlgPrecoVenda::SetMLL(double v) { definirMargem(mgMLL, v); }

// Common path for margins typed by the user, set by a caller or worked out from the price. Only
// the first two go on to write a price, which in turn refreshes the other margins.
void TdlgPrecoVenda::definirMargem(TMargem m, double v) {
    double& atual = m == mgMLC ? FMLC : m == mgMLV ? FMLV : FMLL;
    if (rtl::SameValue(v, atual)) return;
    atual = v;
    mostrarPercentual(m == mgMLC ? edMLC : m == mgMLV ? edMLV : edMLL, v);
    if (!FCalculando) SetPrecoUnitario(precoUnitarioDaMargem(m, v));
}

// With cost 80, an MLC of 25 gives 80 * 1.25 = 100 and an MLV of 20 gives 80 / 0.8 = 100. An MLL
// of 15 with a variable cost of 5 is first raised to 20 and gives the same price.
double TdlgPrecoVenda::precoUnitarioDaMargem(TMargem m, double x) const {
    double p = 0;
    if (m == mgMLC) p = FCusto.ToDouble() * (1 + x / 100);
    else {
        if (m == mgMLL) x += FCustoVariavel;
        if (x > 100) throw rtl::Exception("Percentual inválido");
        // At exactly 100 the divisor below would be zero, so the current price is kept.
        if (x == 100) return PrecoUnitario();
        p = FCusto.ToDouble() / (1 - x / 100);
    }
    return rtl::RoundCurrHalfUp(rtl::Currency::FromDoubleHalfUp(p), FDecimais).ToDouble();
}

void TdlgPrecoVenda::CalcularMargens() {
    // The destructor clears the flag even if a setter throws. If it stayed set, typed margins
    // would no longer change the price.
    struct TFlag {
        bool& f;
        explicit TFlag(bool& b) : f(b) { f = true; }
        ~TFlag() { f = false; }
    } flag(FCalculando);
    const double p = PrecoUnitario(), d = DescontoUnitario(), k = FCusto.ToDouble();
    // A zero cost gives no base for a percentage, so the MLC becomes 0; a zero price does the same
    // for the other two.
    SetMLC(k != 0 ? (p - d - k) / k * 100 : 0);
    if (p != 0) {
        SetMLV((p - d - k) / p * 100);
        // Reads the MLV back from its edit, so it has to come after SetMLV.
        SetMLL(edMLV->Valor() - FCustoVariavel);
    } else {
        SetMLV(0);
        SetMLL(0);
    }
}

// With a subtotal of 1000, discounts of 50 and a cost of 760, 190 remain: 25% over cost and 19%
// over the subtotal. An average variable cost of 4 leaves an MLL of 15.
void TdlgPrecoVenda::Recalcular() {
    const double s = FSubtotal.ToDouble(), dt = FDescontoTotal.ToDouble(), kt = FCustoTotal.ToDouble();
    FMLCTotal = kt != 0 ? (s - dt - kt) / kt * 100 : 0;
    if (s != 0) {
        FMLVTotal = (s - dt - kt) / s * 100;
        FMLLTotal = FMLVTotal - FCustoVariavelMedia;
    } else {
        FMLVTotal = 0;
        FMLLTotal = 0;
    }
    mostrarPercentual(edMLCTotal, FMLCTotal);
    mostrarPercentual(edMLVTotal, FMLVTotal);
    mostrarPercentual(edMLLTotal, FMLLTotal);
}

void TdlgPrecoVenda::precoAlterado() {
    CalcularMargens();
    edDescontoUnitario->SetText(rtl::FormatFloat(",0.00##", DescontoUnitario()));
    const double novo = PrecoUnitario();
    db::TField* q = FDados ? FDados->FindField("QUANT") : nullptr;
    const double quant = q ? q->AsFloat() : 0;
    // Swaps the item's old share of the subtotal for the new one: with 100 in total and 3 units
    // going from 10 to 12, it becomes 100 - 30 + 36 = 106. The remembered price must be updated
    // afterwards, or the next change would subtract the wrong share.
    SetSubtotal(rtl::Currency::FromDouble(FSubtotal.ToDouble() - FPrecoUnitarioLembrado * quant + novo * quant));
    FPrecoUnitarioLembrado = novo;
}

}  // namespace quarv
