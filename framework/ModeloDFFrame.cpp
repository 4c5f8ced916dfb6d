/*
 * Fills a drop-down list from TIPO_DF and keeps it in step with one field through a data link. A
 * change in the record selects the entry of its code; a user's choice puts the record in edit and
 * marks the link modified, and the code is written when the link asks for it, on a post or when
 * the focus leaves the list. With no field bound, the owner reads the code itself and hears of
 * choices through FOnAlterar.
 */
#include "framework/ModeloDFFrame.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"

namespace quarv {

TFrameModeloDF::TFrameModeloDF(ui::TComponent* AOwner)
    : ui::TFrame(AOwner), FLink(std::make_unique<ui::TFieldDataLink>()) {
    SetBounds(0, 0, 402, 22);
    lblModelo = ui::Place<ui::TLabel>(this, "lblModelo", 0, 4, 100, 13, "Modelo:");
    cbModelo = ui::Place<ui::TComboBox>(this, "cbModelo", 112, 0, 290, 21);
    cbModelo->SetStyle(ui::csDropDownList);
    cbModelo->SetAnchors(ui::akTop | ui::akRight);
    lblModelo->FocusControl = cbModelo;
    // Trimmed so that a field holding only blanks selects the empty entry, as a missing field
    // does.
    FLink->OnDataChange = [this] {
        db::TField* f = FLink->Field();
        SetModelo(f ? rtl::Trim(f->AsString()) : std::string());
    };
    FLink->OnUpdateData = [this] {
        if (db::TField* f = FLink->Field()) f->SetAsString(GetModelo());
    };
    cbModelo->OnChange = [this](ui::TObject*) { ModeloEscolhido(); };
    // Leaving the list writes the value at once; when the record refuses it
    // the list keeps the focus.
    cbModelo->OnExit = [this](ui::TObject*) {
        try {
            FLink->UpdateRecord();
        } catch (...) {
            SetFocus();
            throw;
        }
    };
    carregarModelos();
}

TFrameModeloDF::~TFrameModeloDF() = default;

void TFrameModeloDF::carregarModelos() {
    cbModelo->Items().Clear();
    // Added even without a connection: SetModelo counts on the empty entry being at index 0.
    cbModelo->Items().Add("");
    db::TIBDatabase* bd = GetBancoDados();
    if (!bd || !bd->Connected()) return;
    ConsultarLinhas(
        "select CODIGO, DESCRICAO, MODELO from TIPO_DF", [](db::TIBSQL&) {},
        [this](db::TIBSQL& q) {
            // The code must come first, since GetModelo and SetModelo know an entry by its first
            // two characters.
            cbModelo->Items().Add(q.Fields(0)->AsString() + " - " + q.Fields(1)->AsString());
        },
        bd);
}

void TFrameModeloDF::Posicionar(int larguraFrame, int alturaFrame, ui::TRect rotulo, ui::TRect combo) {
    // Placed where the caller asks: the frame serves windows of different layouts.
    SetBounds(Left(), Top(), larguraFrame, alturaFrame);
    lblModelo->SetBounds(rotulo.Left, rotulo.Top, rotulo.Right - rotulo.Left, rotulo.Bottom - rotulo.Top);
    cbModelo->SetBounds(combo.Left, combo.Top, combo.Right - combo.Left, combo.Bottom - combo.Top);
}

void TFrameModeloDF::SetDataSource(db::TDataSource* DataSource) { FLink->SetDataSource(DataSource); }

void TFrameModeloDF::SetCampo(const std::string& Campo) { FLink->SetFieldName(Campo); }

std::string TFrameModeloDF::GetModelo() const { return rtl::Copy(cbModelo->Text(), 1, 2); }

void TFrameModeloDF::SetModelo(const std::string& Modelo) {
    if (Modelo.empty()) {
        cbModelo->SetItemIndex(0);
        return;
    }
    for (int i = 0; i < cbModelo->Items().Count(); ++i)
        if (rtl::Copy(cbModelo->Items()[i], 1, 2) == Modelo) cbModelo->SetItemIndex(i);
}

void TFrameModeloDF::ModeloEscolhido() {
    // Only marks the change; OnUpdateData writes the field later, so the owner's handler can still
    // find the old code there.
    if (FLink->Field()) {
        FLink->Edit();
        FLink->Modified();
    }
    if (FOnAlterar) FOnAlterar(this);
}

void TFrameModeloDF::SetFocus() {
    if (CanFocus()) TWinControl::SetFocus();
    if (cbModelo->CanFocus()) cbModelo->SetFocus();
}

TFrameModeloDFLabelTop::TFrameModeloDFLabelTop(ui::TComponent* AOwner) : TFrameModeloDF(AOwner) {
    // The base constructor has already made the controls, so only their places, caption and
    // anchors change here.
    Posicionar(290, 37, {0, 0, 100, 13}, {0, 15, 290, 36});
    lblModelo->SetCaption("Modelo");
    cbModelo->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
}

}  // namespace quarv
