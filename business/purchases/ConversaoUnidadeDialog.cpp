/*
 * Builds the unit conversion dialog and keeps the entry quantity, the factor and the stock
 * quantity consistent with each other. The setters store a number, show it formatted and, for
 * quantity and factor, run recalcularEstoque, which derives the stock quantity and refreshes the
 * sentence under the fields. Editing works in both directions: leaving the factor field recomputes
 * the stock quantity, and leaving the stock field recomputes the factor. The getters return the
 * stored numbers rather than parsing the rounded text on screen, while units and choices are read
 * from the controls.
 */
#include "business/purchases/ConversaoUnidadeDialog.h"

#include <cmath>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

std::string numero(const char* mascara, double v) { return rtl::FormatFloat(mascara, v); }

ui::TEdit* campo(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int largura,
                 bool somenteLeitura) {
    auto* e = ui::Place<ui::TEdit>(pai, dono, nome, x, y, largura, 21);
    e->SetReadOnly(somenteLeitura);
    return e;
}

void rotulo(ui::TComponent* dono, ui::TWinControl* pai, const char* texto, int x, int y) {
    ui::Place<ui::TLabel>(pai, dono, {}, x, y, 180, 13, texto);
}

}  // namespace

TdlgConversaoUnidade::TdlgConversaoUnidade(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : TdlgModelo(AOwner), FBancoDados(BancoDados) {
    SetName("dlgConversaoUnidade");
    SetCaption("Conversão de unidades");
    SetClientWidth(520);
    SetClientHeight(300);
    DisporPainel(504, 248);
    ui::TWinControl* p = pnlDialog;

    rotulo(this, p, "Quant.", 8, 8);
    edQuantEntrada = campo(this, p, "edQuantEntrada", 8, 24, 90, true);
    rotulo(this, p, "Unidade de entrada", 106, 8);
    edUnidadeEntrada = campo(this, p, "edUnidadeEntrada", 106, 24, 60, true);
    edDescUnidadeEntrada = campo(this, p, "edDescUnidadeEntrada", 170, 24, 150, true);
    rotulo(this, p, "Unit. R$", 328, 8);
    edUnitario = campo(this, p, "edUnitario", 328, 24, 80, true);
    rotulo(this, p, "Total R$", 414, 8);
    edTotal = campo(this, p, "edTotal", 414, 24, 80, true);

    rotulo(this, p, "Quant.", 8, 56);
    edQuantEstoque = ui::Numero(ui::Place<ui::TEditNumero>(p, this, "edQuantEstoque", 8, 72, 90, 21), "Quant.", "",
                                ",0.000");
    edQuantEstoque->OnExit = [this](ui::TObject*) { QuantEstoqueSaiu(); };
    rotulo(this, p, "Unidade de estoque", 106, 56);
    edUnidadeEstoque = campo(this, p, "edUnidadeEstoque", 106, 72, 60, true);
    edUnidadeEstoque->SetCharCase(ui::ecUpperCase);
    // The lambda runs on later text changes, so it may name edDescUnidadeEstoque, which is created
    // further down. FDMUnidades is created last in the constructor, hence the null test: a change
    // before that leaves the description empty.
    edUnidadeEstoque->OnChange = [this](ui::TObject*) {
        edDescUnidadeEstoque->SetText(FDMUnidades ? FDMUnidades->Descricao(rtl::Trim(edUnidadeEstoque->Text())) : "");
        atualizarDescricao();
    };
    edUnidadeEstoque->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
        if (Key == ui::VK_F5) {
            Key = 0;
            PesquisarUnidade();
        }
    };
    btnPesquisarUnidade = ui::Place<ui::TSpeedButton>(p, this, "btnPesquisarUnidade", 170, 72, 22, 21);
    ui::LoadStockGlyph(btnPesquisarUnidade->Glyph(), "search");
    btnPesquisarUnidade->SetEnabled(false);
    btnPesquisarUnidade->OnClick = [this](ui::TObject*) { PesquisarUnidade(); };
    edDescUnidadeEstoque = campo(this, p, "edDescUnidadeEstoque", 196, 72, 150, true);

    rotulo(this, p, "Fator (Quant. por volume)", 8, 104);
    edFator = ui::Numero(ui::Place<ui::TEditNumero>(p, this, "edFator", 8, 120, 120, 21), "Fator (Quant. por volume)",
                         "", "0.##########");
    edFator->OnExit = [this](ui::TObject*) { FatorSaiu(); };
    rgTipoConversao = ui::Place<ui::TRadioGroup>(p, this, "rgTipoConversao", 140, 100, 354, 60, "Tipo de conversão");
    rgTipoConversao->Items().Add("Multiplicar (volume para unidade)");
    rgTipoConversao->Items().Add("Dividir (unidade para volume)");
    // The first choice is set before OnClick is assigned, so it starts no recalculation while
    // lbDescricao and the unit data are still missing.
    rgTipoConversao->SetItemIndex(0);
    rgTipoConversao->OnClick = [this](ui::TObject*) { TipoAlterado(); };
    cbAlterarUnidade = ui::Place<ui::TCheckBox>(p, this, "cbAlterarUnidade", 8, 170, 400, 17,
                                                "Alterar unidade da entrada para unidade de estoque");
    cbAlterarUnidade->OnClick = [this](ui::TObject*) { AlterarUnidadeClicado(); };
    lbDescricao = ui::Place<ui::TLabel>(p, this, "lbDescricao", 8, 200, 488, 30, "");
    ui::TFont negrito = lbDescricao->Font();
    negrito.Style = ui::fsBold;
    lbDescricao->SetFont(negrito);
    lbDescricao->WordWrap = true;
    lbDescricao->AutoSize = false;

    // With no stock unit filled in yet, the focus starts on that field; otherwise the normal first
    // control keeps it.
    OnShow = [this](ui::TObject*) {
        if (rtl::Trim(edUnidadeEstoque->Text()).empty() && edUnidadeEstoque->CanFocus())
            SetActiveControl(edUnidadeEstoque);
    };

    FDMUnidades = ui::New<TDMUnidades>(this, FBancoDados, true);
    // Must stay after all the controls exist: it writes edFator and, through recalcularEstoque,
    // uses rgTipoConversao, edQuantEstoque and lbDescricao.
    SetFator(1);
}

void TdlgConversaoUnidade::SetUnidadeEntrada(const std::string& v) {
    edUnidadeEntrada->SetText(v);
    edDescUnidadeEntrada->SetText(FDMUnidades->Descricao(rtl::Trim(v)));
    atualizarDescricao();
}

// Recalculates from the current factor, as SetFator does from the current quantity, so the caller
// may set the two in either order. A stock quantity typed by the user is overwritten by either
// call.
void TdlgConversaoUnidade::SetQuantidade(double v) {
    FQuantEntrada = v;
    edQuantEntrada->SetText(numero(",0.000", v));
    recalcularEstoque();
}

void TdlgConversaoUnidade::SetValorUnitario(double v) {
    FUnitario = v;
    edUnitario->SetText(numero(",0.0000", v));
}

void TdlgConversaoUnidade::SetTotal(rtl::Currency v) {
    FTotal = v;
    edTotal->SetText(numero(",0.00", v.ToDouble()));
}

// Sets only the text; the description lookup and the sentence are refreshed by the field's
// OnChange handler.
void TdlgConversaoUnidade::SetUnidadeEstoque(const std::string& v) { edUnidadeEstoque->SetText(v); }

void TdlgConversaoUnidade::SetFator(double v) {
    FFator = v;
    edFator->SetText(numero("0.##########", v));
    recalcularEstoque();
}

void TdlgConversaoUnidade::SetTipoConversao(TTipoConversao v) {
    rgTipoConversao->SetItemIndex(v == TTipoConversao::Dividir ? 1 : 0);
}

double TdlgConversaoUnidade::GetFator() const { return FFator; }
double TdlgConversaoUnidade::GetQuantidadeEntrada() const { return FQuantEntrada; }

double TdlgConversaoUnidade::GetQuantidadeEstoque() const {
    // The test is written as a negation so that a NaN factor is refused along with zero and
    // negative ones. A factor of 0 arises when QuantEstoqueSaiu has nothing to divide by.
    if (!(FFator > 0)) throw rtl::Exception("Fator deve ser maior que 0");
    return FQuantEstoque;
}

TTipoConversao TdlgConversaoUnidade::GetTipoConversao() const {
    // An index other than 1, including no selection, counts as multiplying.
    return rgTipoConversao->ItemIndex() == 1 ? TTipoConversao::Dividir : TTipoConversao::Multiplicar;
}

std::string TdlgConversaoUnidade::GetUnidadeEntrada() const { return rtl::Trim(edUnidadeEntrada->Text()); }
std::string TdlgConversaoUnidade::GetUnidadeEstoque() const { return rtl::Trim(edUnidadeEstoque->Text()); }
rtl::Currency TdlgConversaoUnidade::GetTotal() const { return FTotal; }
bool TdlgConversaoUnidade::GetAlterarUnidade() const { return cbAlterarUnidade->Checked(); }

void TdlgConversaoUnidade::recalcularEstoque() {
    // With factor 12, an entry of 10 multiplies to 120 stock units, and an entry of 120 divides to
    // 10. A zero factor gives 0 instead of a division by zero.
    if (GetTipoConversao() == TTipoConversao::Multiplicar) FQuantEstoque = FQuantEntrada * FFator;
    else FQuantEstoque = FFator != 0 ? FQuantEntrada / FFator : 0;
    // The text is remembered as shown so that QuantEstoqueSaiu can tell a value written here from
    // one typed by the user.
    FTextoEstoque = numero(",0.000", FQuantEstoque);
    edQuantEstoque->SetText(FTextoEstoque);
    atualizarDescricao();
}

void TdlgConversaoUnidade::FatorSaiu() {
    FFator = edFator->Valor();
    recalcularEstoque();
}

void TdlgConversaoUnidade::TipoAlterado() { recalcularEstoque(); }

void TdlgConversaoUnidade::QuantEstoqueSaiu() {
    // The quantity the factor gave, rounded as shown, moves no factor: only
    // one the user typed does.
    if (edQuantEstoque->Text() == FTextoEstoque) return;
    const double estoque = edQuantEstoque->Valor();
    // Leaving the field again with the same typed number ends here, since FTextoEstoque still
    // holds the text last written by recalcularEstoque.
    if (estoque == FQuantEstoque) return;
    FQuantEstoque = estoque;
    double fator = 0;
    // Solves the formula of recalcularEstoque for the factor. Entry 10 with 120 typed gives 120 /
    // 10 = 12 when multiplying; entry 120 with 10 typed gives 120 / 10 = 12 when dividing. A zero
    // divisor yields factor 0.
    if (GetTipoConversao() == TTipoConversao::Multiplicar) fator = FQuantEntrada != 0 ? estoque / FQuantEntrada : 0;
    else fator = estoque != 0 ? FQuantEntrada / estoque : 0;
    FFator = fator;
    // Only the factor's text is rewritten. Calling recalcularEstoque here would replace the
    // quantity just typed with a recomputed one.
    edFator->SetText(numero("0.##########", fator));
    atualizarDescricao();
}

void TdlgConversaoUnidade::AlterarUnidadeClicado() {
    const bool alterar = cbAlterarUnidade->Checked();
    edUnidadeEstoque->SetReadOnly(!alterar);
    btnPesquisarUnidade->SetEnabled(alterar);
}

void TdlgConversaoUnidade::PesquisarUnidade() {
    // F5 in the unit field arrives here even while the search button is disabled, so the check box
    // is tested again.
    if (!cbAlterarUnidade->Checked()) return;
    if (FDMUnidades->Pesquisar(false) && !FDMUnidades->TabelaPrincipal.IsEmpty())
        edUnidadeEstoque->SetText(FDMUnidades->TabelaPrincipal.FieldByName("UNIDADE")->AsString());
}

std::string TdlgConversaoUnidade::TextoDescricao() const {
    const std::string entrada = GetUnidadeEntrada(), estoque = GetUnidadeEstoque();
    // The same unit, compared without regard to case, at factor 1 needs no conversion, so the
    // label stays empty. The same unit with another factor is still described.
    if (rtl::SameText(entrada, estoque) && FFator == 1) return {};
    const std::string descEntrada = edDescUnidadeEntrada->Text(), descEstoque = edDescUnidadeEstoque->Text();
    // The factor counts the smaller units in one larger one, so the sentence swaps sides with the
    // type: at 12, multiplying says one entry unit equals 12 stock units, dividing says one stock
    // unit equals 12 entry units.
    if (GetTipoConversao() == TTipoConversao::Multiplicar)
        return rtl::Format("Cada %s (%s) de entrada equivale a %f %s (%s) de estoque",
                           {entrada, descEntrada, FFator, estoque, descEstoque});
    return rtl::Format("Cada %s (%s) de estoque equivale a %f %s (%s) de entrada",
                       {estoque, descEstoque, FFator, entrada, descEntrada});
}

void TdlgConversaoUnidade::atualizarDescricao() {
    // The label is created near the end of the constructor, and handlers of earlier controls can
    // lead here before it exists.
    if (lbDescricao) lbDescricao->SetCaption(TextoDescricao());
}

}  // namespace quarv
