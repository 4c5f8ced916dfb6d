/*
 * Shows the commercial and taxable units of a note item side by side and writes the taxable one
 * back to the note's datasets. The commercial column is read-only; typing in the taxable column
 * looks up the unit's description and recalculates the unit value from the total held in FTotal.
 * EditarUnidadeTributavel drives it all: it fills the dialog from the current item, or from its
 * taxable row when there is one, shows it, and on OK writes, replaces or deletes that row. Values
 * travel through the text of the edits, so the getters return what is displayed, at the displayed
 * precision.
 */
#include "business/invoices/windows/UnidadeTributavelNotaFiscalDialogo.h"

#include <cmath>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/windows/ControlesNotas.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// A number as the screens show them ("1.234,5"; "2.50" too); 0 when nothing
// is typed, and text that is no number refused naming the field.
double numero(const ui::TEdit* e, const char* campo) {
    // The text is trimmed first, so an edit holding only spaces also counts as 0 instead of going
    // to the parser.
    return rtl::Trim(e->Text()).empty() ? 0 : rtl::TypedToFloat(e->Text(), campo);
}

}  // namespace

// Without a database given, the unit descriptions are looked up through GetBancoDados().
TdlgUnidadeTributavelNotaFiscal::TdlgUnidadeTributavelNotaFiscal(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : TdlgModelo(AOwner), FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    SetName("dlgUnidadeTributavelNotaFiscal");
    SetCaption("Unidades");
    SetClientWidth(600);
    SetClientHeight(230);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 584, 180);
    btnOk->SetBounds(436, 196, 75, 25);
    btnCancelar->SetBounds(517, 196, 75, 25);
    // Builds one column and stores the new edits in the members passed by reference; the suffix
    // keeps names apart, as in edQtdComercial and edQtdTributavel. A column is 274 wide, so the
    // two starting at 8 and 296 end at 282 and 570, inside the 584 of the panel.
    auto lado = [&](int x, const char* titulo, bool editavel, ui::TEdit*& unidade, ui::TEdit*& descricao,
                    ui::TEdit*& qtd, ui::TEdit*& unit, ui::TEdit*& gtin, ui::TEdit*& barras, const char* sufixo) {
        const std::string s = sufixo;
        unidade = TextoNota(*this, pnlDialog, "edUnidade" + s, titulo, x, 4, 60);
        descricao = TextoNota(*this, pnlDialog, "edDescricao" + s, "", x + 64, 20, 210);
        descricao->SetReadOnly(true);
        // Number edits: a "," or "." typed is the decimal separator.
        RotuloNota(*this, pnlDialog, "Quant.", x, 48, 90);
        qtd = ui::Numero(ui::Place<ui::TEditNumero>(pnlDialog, this, "edQtd" + s, x, 64, 90, 21), "Quant.");
        unit = MoedaNota(*this, pnlDialog, "edUnit" + s, "Unit. R$", x + 94, 48, 110);
        gtin = TextoNota(*this, pnlDialog, "edGTIN" + s, "GTIN", x, 92, 130);
        barras = TextoNota(*this, pnlDialog, "edCodBarras" + s, "Cód. de barras interno", x + 134, 92, 140);
        // The description is left out of the loop because it stays read-only in both columns: it
        // comes from the lookup, never from typing.
        for (ui::TEdit* e : {unidade, qtd, unit, gtin, barras}) e->SetReadOnly(!editavel);
    };
    lado(8, "Unidade de comercialização", false, edUnidadeComercial, edDescricaoComercial, edQtdComercial,
         edUnitComercial, edGTINComercial, edCodBarrasComercial, "Comercial");
    edTotal = TextoNota(*this, pnlDialog, "edTotal", "Total R$", 8, 136, 110);
    edTotal->SetReadOnly(true);
    lado(296, "Unidade tributável", true, edUnidadeTributavel, edDescricaoTributavel, edQtdTributavel,
         edUnitTributavel, edGTINTributavel, edCodBarrasTributavel, "Tributavel");
    // Set before the handlers below are attached; it stands until a quantity is typed or the
    // caller sets a value.
    SetValorUnitTributavel(1);
    // The handlers use the edits of the taxable column, so they are attached only after lado has
    // created them.
    edUnidadeTributavel->OnChange = [this](ui::TObject*) {
        edDescricaoTributavel->SetText(descricaoUnidade(rtl::Trim(edUnidadeTributavel->Text())));
    };
    edQtdTributavel->OnChange = [this](ui::TObject*) { quantidadeTributavelAlterada(); };
    SetActiveControl(edUnidadeTributavel);
}

// Gives an empty text for an empty unit, without querying, and also when UNIDADES has no such
// unit, so an unknown unit just shows no description.
std::string TdlgUnidadeTributavelNotaFiscal::descricaoUnidade(const std::string& Unidade) {
    std::string d;
    if (Unidade.empty()) return d;
    ConsultarLinhas(
        "select DESCRICAO from UNIDADES where UNIDADE = :UNIDADE",
        [&](db::TIBSQL& q) { q.ParamByName("UNIDADE")->SetAsString(Unidade); },
        [&](db::TIBSQL& q) { d = q.Fields(0)->AsString(); }, FBancoDados);
    return d;
}

// With a total of 120.00, typing 48 passes through "4", giving 30, and ends at 2.5. Text that is
// not yet a number, and a quantity of 0 or less, leave the unit value as it was, which also keeps
// the division away from zero.
void TdlgUnidadeTributavelNotaFiscal::quantidadeTributavelAlterada() {
    // Taken as it is typed, once it reads as a number.
    double q = 0;
    if (rtl::TryTypedToFloat(edQtdTributavel->Text(), q) && q > 0) SetValorUnitTributavel(FTotal.ToDouble() / q);
}

std::string TdlgUnidadeTributavelNotaFiscal::GetCodBarrasTributavel() const { return edCodBarrasTributavel->Text(); }
std::string TdlgUnidadeTributavelNotaFiscal::GetGTINTributavel() const { return edGTINTributavel->Text(); }
double TdlgUnidadeTributavelNotaFiscal::GetQtdComercial() const { return numero(edQtdComercial, "Quant."); }
double TdlgUnidadeTributavelNotaFiscal::GetQtdTributavel() const { return numero(edQtdTributavel, "Quant."); }
std::string TdlgUnidadeTributavelNotaFiscal::GetUnidadeComercial() const { return edUnidadeComercial->Text(); }
std::string TdlgUnidadeTributavelNotaFiscal::GetUnidadeTributavel() const { return edUnidadeTributavel->Text(); }
double TdlgUnidadeTributavelNotaFiscal::GetValorUnitComercial() const { return numero(edUnitComercial, "Unit. R$"); }
double TdlgUnidadeTributavelNotaFiscal::GetValorUnitTributavel() const { return numero(edUnitTributavel, "Unit. R$"); }
void TdlgUnidadeTributavelNotaFiscal::SetCodBarrasComercial(const std::string& v) { edCodBarrasComercial->SetText(v); }
void TdlgUnidadeTributavelNotaFiscal::SetCodBarrasTributavel(const std::string& v) {
    edCodBarrasTributavel->SetText(v);
}
void TdlgUnidadeTributavelNotaFiscal::SetGTINComercial(const std::string& v) { edGTINComercial->SetText(v); }
void TdlgUnidadeTributavelNotaFiscal::SetGTINTributavel(const std::string& v) { edGTINTributavel->SetText(v); }
// Three decimals are shown and the getter reads them back, so 1.2346 is returned as 1.235.
void TdlgUnidadeTributavelNotaFiscal::SetQtdComercial(double v) {
    edQtdComercial->SetText(rtl::FormatFloat("0.000", v));
}
void TdlgUnidadeTributavelNotaFiscal::SetQtdTributavel(double v) {
    edQtdTributavel->SetText(rtl::FormatFloat("0.000", v));
}
// The description is filled here directly because the commercial edit has no OnChange handler; the
// taxable one gets its description through its handler.
void TdlgUnidadeTributavelNotaFiscal::SetUnidadeComercial(const std::string& v) {
    edUnidadeComercial->SetText(v);
    edDescricaoComercial->SetText(descricaoUnidade(rtl::Trim(v)));
}
void TdlgUnidadeTributavelNotaFiscal::SetUnidadeTributavel(const std::string& v) { edUnidadeTributavel->SetText(v); }
// FTotal keeps the amount itself, so the division by the quantity does not depend on the text
// shown in edTotal.
void TdlgUnidadeTributavelNotaFiscal::SetValorTotal(rtl::Currency v) {
    FTotal = v;
    edTotal->SetText(rtl::FormatCurr("0.00", v));
}
void TdlgUnidadeTributavelNotaFiscal::SetValorUnitComercial(double v) {
    edUnitComercial->SetText(rtl::FormatFloat("0.0000000000", v));
}
// Ten decimals keep a divided value close to the total: 10.00 over 3 is shown with 3333333333
// after the separator.
void TdlgUnidadeTributavelNotaFiscal::SetValorUnitTributavel(double v) {
    edUnitTributavel->SetText(rtl::FormatFloat("0.0000000000", v));
}

// Returns false, with no dataset changed, when there is no current item or the dialog is not
// confirmed.
bool EditarUnidadeTributavel(TDMNotasFiscais& DM) {
    db::TDataSet& item = DM.TabelaDetalhe;
    if (!item.Active() || item.IsEmpty()) return false;
    db::TDataSet& trib = DM.dstItensTributavel;
    // Remembered for the whole call: it picks the source of the taxable column and later decides
    // between editing, appending and deleting the row.
    const bool tem = DM.LocalizarItemTributavel();
    auto* d = ui::New<TdlgUnidadeTributavelNotaFiscal>(nullptr, DM.FBancoDados);
    // Frees the dialog on every way out, including an exception from a getter that refuses a text
    // that is no number.
    struct Liberar {
        TdlgUnidadeTributavelNotaFiscal* d;
        ~Liberar() { ui::Free(d); }
    } liberar{d};
    auto txt = [](db::TDataSet& ds, const char* c) { return ds.FieldByName(c)->AsString(); };
    auto num = [](db::TDataSet& ds, const char* c) { return ds.FieldByName(c)->AsFloat(); };
    d->SetUnidadeComercial(txt(item, "UNIDADE"));
    d->SetQtdComercial(num(item, "QUANTIDADE"));
    d->SetValorUnitComercial(num(item, "VALOR_UNITARIO"));
    // The total goes in before the taxable quantity, whose handler divides by it.
    d->SetValorTotal(item.FieldByName("VALOR_TOTAL")->AsCurrency());
    d->SetGTINComercial(txt(item, "GTIN"));
    d->SetCodBarrasComercial(txt(item, "CODIGO_BARRAS"));
    // With no taxable row yet, the column starts as a copy of the commercial values, so confirming
    // it untouched compares as equal and creates no row.
    db::TDataSet& fonte = tem ? trib : item;
    d->SetUnidadeTributavel(txt(fonte, "UNIDADE"));
    d->SetQtdTributavel(num(fonte, "QUANTIDADE"));
    // Set after the quantity, so the stored unit value is the one that stays, whatever the
    // quantity's handler calculated.
    d->SetValorUnitTributavel(num(fonte, "VALOR_UNITARIO"));
    d->SetGTINTributavel(txt(fonte, "GTIN"));
    d->SetCodBarrasTributavel(txt(fonte, "CODIGO_BARRAS"));
    if (d->ShowModal() != ui::mrOk) return false;
    // Only a browsing item is put into edit; one already being inserted or edited keeps its state.
    // The item is not posted here, so that remains with the caller.
    if (item.State() == db::TDataSetState::dsBrowse) item.Edit();
    // Unit, quantity and unit value decide; "un " and "UN" count as the same unit. Both sides are
    // read back from texts of the same format, and the tolerance absorbs floating-point noise.
    const bool iguais = rtl::SameText(rtl::Trim(d->GetUnidadeTributavel()), rtl::Trim(d->GetUnidadeComercial())) &&
                        std::abs(d->GetQtdTributavel() - d->GetQtdComercial()) < 1e-9 &&
                        std::abs(d->GetValorUnitTributavel() - d->GetValorUnitComercial()) < 1e-9;
    if (iguais) {
        if (tem) trib.Delete();
        item.FieldByName("TEM_TRIBUTAVEL")->SetAsInteger(0);
        return true;
    }
    if (tem) {
        trib.Edit();
    } else {
        trib.Append();
        // The note and item numbers tie a new row to its item; an existing row already carries
        // them and is only edited.
        trib.FieldByName("ID_NOTAFISCAL")->SetAsInteger(item.FieldByName("ID_NOTAFISCAL")->AsInteger());
        trib.FieldByName("ITEM")->SetAsInteger(item.FieldByName("ITEM")->AsInteger());
    }
    trib.FieldByName("GTIN")->SetAsString(d->GetGTINTributavel());
    trib.FieldByName("CODIGO_BARRAS")->SetAsString(d->GetCodBarrasTributavel());
    trib.FieldByName("UNIDADE")->SetAsString(rtl::Trim(d->GetUnidadeTributavel()));
    trib.FieldByName("QUANTIDADE")->SetAsFloat(d->GetQtdTributavel());
    trib.FieldByName("VALOR_UNITARIO")->SetAsFloat(d->GetValorUnitTributavel());
    trib.Post();
    // The flag is raised only after the row has been posted, so a failed Post does not leave the
    // item marked.
    item.FieldByName("TEM_TRIBUTAVEL")->SetAsInteger(1);
    return true;
}

}  // namespace quarv
