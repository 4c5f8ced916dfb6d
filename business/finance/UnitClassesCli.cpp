/*
 * Builds the customer class window, where the late fine and the interest are each given either as
 * one percentage or as a grid of tiers by document value. montar creates both boxes, and
 * FormCreate moves the inherited detail grid into the fine box. Reorganizar then reads TIPO_MULTA
 * and TIPO_JUROS, shows the edit or the grid in each box and works out positions from top to
 * bottom. It runs at creation, on a change of record and when either type is edited.
 */
#include "business/finance/UnitClassesCli.h"

#include <algorithm>

#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ClassesClienteDados.h"

namespace quarv {

namespace {

// Space kept between the last control of a box and the box's lower edge; rodape adds it and
// Reorganizar subtracts it, so both must use the same value.
constexpr int MargemCaixa = 15;
constexpr int AlturaMinimaMulta = 151;

// "Tipo": "Percentual" (0) or "Valor fixo" (1) of a field.
ui::TDBValueComboBox* comboTipo(TFormMCadastro& f, ui::TWinControl* pai, const char* nome, const char* campo) {
    // nome + 6 skips the prefix "cbTipo", so "cbTipoMulta" gives the label "lbTipoMulta". A name
    // passed here must begin with those six characters.
    RotuloCadastro(f, pai, std::string("lbTipo") + (nome + 6), "Tipo", 10, 18);
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &f, nome, 10, 34, 120, 21);
    // A pure list accepts no typed text, so the field can only receive one of the two codes below.
    c->SetStyle(ui::csDropDownList);
    c->Items().Add("Percentual");
    c->Items().Add("Valor fixo");
    c->Values().Add("0");
    c->Values().Add("1");
    c->SetDataSource(&f.DSLocal);
    c->SetDataField(campo);
    return c;
}

// Height a box needs to hold c as its lowest control. For the type combos, at 34 and 21 high, that
// is 34 + 21 + 15 = 70.
int rodape(const ui::TControl& c) { return c.Top() + c.Height() + MargemCaixa; }

}  // namespace

TFormClassesCli::TFormClassesCli(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormClassesCli::TFormClassesCli(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

void TFormClassesCli::montar() {
    SetName("FormClassesCli");
    SetCaption("Classes de Clientes");
    SetClientWidth(640);
    SetClientHeight(520);
    auto* sb = SBEdicao;
    edCodigo = CampoCadastro(*this, sb, "edCodigo", "Código:", "CODIGO", 8, 8, 70);
    edCodigo->SetReadOnly(true);
    edDescricao = CampoCadastro(*this, sb, "edDescricao", "Descrição:", "DESCRICAO", 86, 8, 400);
    edDescricao->SetWidth(380);

    gbMulta = ui::Place<ui::TGroupBox>(sb, this, "gbMulta", 8, 52, 500, AlturaMinimaMulta, "&Multa por atraso");
    cbTipoMulta = comboTipo(*this, gbMulta, "cbTipoMulta", "TIPO_MULTA");
    edMulta = CampoCadastro(*this, gbMulta, "edMulta", "Multa %", "MULTA_ATRASO", 140, 18, 80);
    // CampoCadastro returns only the edit, so its label is found by name to be hidden along with
    // it. A null result is tolerated by Reorganizar.
    lbMulta = dynamic_cast<ui::TLabel*>(FindComponent("lbMulta"));
    pnMulta = ui::Place<ui::TPanel>(gbMulta, this, "pnMulta", 10, 62, 480, 80, "");
    pnMulta->SetBevelOuter(ui::bvNone);
    Splitter1 = ui::Place<ui::TSplitter>(sb, this, "Splitter1", ui::alNone);

    gbJuros = ui::Place<ui::TGroupBox>(sb, this, "gbJuros", 8, 210, 500, 72, "&Juros");
    cbTipoJuros = comboTipo(*this, gbJuros, "cbTipoJuros", "TIPO_JUROS");
    edJuros = CampoCadastro(*this, gbJuros, "edJuros", "Juros % (a.m.)", "TAXAJUROS", 140, 18, 80);
    lbJuros = dynamic_cast<ui::TLabel*>(FindComponent("lbJuros"));
    edCarencia = CampoCadastro(*this, gbJuros, "edCarencia", "Carência (dias)", "CARENCIA", 230, 18, 80);
    grdJuros = ui::Place<ui::TDBGrid>(gbJuros, this, "grdJuros", 10, 62, 480, 100);
    // dsJuros receives its dataset later, in FormCreate.
    grdJuros->SetDataSource(&dsJuros);
    ColunasCadastro(*grdJuros, {{"VALOR_DOCUMENTO", 120}, {"VALOR_JUROS", 120}, {"MORA_DIARIA", 120}});
    LigarEventosGrade(*grdJuros);
    ColunasCadastro(*GrdDetalhe, {{"VALOR_DOCUMENTO", 120}, {"VALOR_MULTA", 120}});
}

TDMClassesCliente* TFormClassesCli::DMClasses() const { return dynamic_cast<TDMClassesCliente*>(FDM); }

TDMCadastro* TFormClassesCli::CriarDM() {
    auto* dm = ui::New<TDMClassesCliente>(this);
    return dm;
}

void TFormClassesCli::AoEntrarEdicao() {
    if (edDescricao->CanFocus()) edDescricao->SetFocus();
}

void TFormClassesCli::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    if (TDMClassesCliente* dm = DMClasses()) dsJuros.SetDataSet(&dm->dstJuros);
    // The fine tiers' grid fills the fine box's panel.
    GrdDetalhe->SetParent(pnMulta);
    GrdDetalhe->SetAlign(ui::alClient);
    // Comes last, once the detail grid is inside the panel that is about to be shown or hidden.
    Reorganizar();
}

void TFormClassesCli::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xN::DSLocalDataChange(Sender, Field);
    // Reorganizar uses the boxes without testing them, so a data change that comes before montar
    // has created this one is ignored.
    if (!gbJuros) return;
    if (!Field || Field->FieldName() == "TIPO_JUROS" || Field->FieldName() == "TIPO_MULTA") Reorganizar();
}

void TFormClassesCli::Reorganizar() {
    db::TDataSet* d = DSLocal.DataSet();
    // Falls back to 0, the percentage, when there is no open dataset, no record, no such field or
    // a null value; an empty window therefore shows the percentage layout.
    auto tipo = [&](const char* campo) {
        if (!d || !d->Active() || d->IsEmpty()) return 0;
        db::TField* f = d->FindField(campo);
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    // Fine: the percentage or the tiers' panel.
    const bool faixasMulta = tipo("TIPO_MULTA") == 1;
    edMulta->SetVisible(!faixasMulta);
    if (lbMulta) lbMulta->SetVisible(!faixasMulta);
    pnMulta->SetVisible(faixasMulta);
    if (faixasMulta) {
        // The box grows to fit the panel and the panel then fills the box. With the panel at 62
        // and 80 high, the box becomes 62 + 80 + 15 = 157 and the panel 157 - 62 - 15 = 80 again,
        // so repeated calls do not make it creep.
        gbMulta->SetHeight(std::max(rodape(*pnMulta), AlturaMinimaMulta));
        pnMulta->SetHeight(gbMulta->Height() - pnMulta->Top() - MargemCaixa);
    } else {
        gbMulta->SetHeight(rodape(*cbTipoMulta));
    }
    // The splitter follows the fine box, whose height depends on the kind of fine.
    Splitter1->SetBounds(gbMulta->Left(), gbMulta->Top() + gbMulta->Height(), gbMulta->Width(), 4);
    // Interest: the percentage or the tiers, which take the height left.
    const bool faixasJuros = tipo("TIPO_JUROS") == 1;
    edJuros->SetVisible(!faixasJuros);
    if (lbJuros) lbJuros->SetVisible(!faixasJuros);
    grdJuros->SetVisible(faixasJuros);
    // Depends on the splitter already placed under the fine box. With a percentage fine the box
    // ends at 52 + 70 = 122, the splitter takes 4 and the interest box starts at 126.
    gbJuros->SetTop(Splitter1->Top() + Splitter1->Height());
    if (faixasJuros) {
        // Takes the height left in the edit area less 8, but at least 70 + 40 = 110, so a small
        // window still shows part of the grid. With 400 available and the top at 126, the box gets
        // 266 and the grid 266 - 62 - 15 = 189.
        gbJuros->SetHeight(std::max(SBEdicao->ClientHeight() - gbJuros->Top() - 8, rodape(*cbTipoJuros) + 40));
        grdJuros->SetHeight(std::max(gbJuros->Height() - grdJuros->Top() - MargemCaixa, 20));
    } else {
        gbJuros->SetHeight(rodape(*cbTipoJuros));
    }
}

void RegistrarClassesCli() { RegistrarTela<TFormClassesCli>("ClassesdeClientes1"); }

}  // namespace quarv
