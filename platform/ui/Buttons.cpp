/*
 * Gives bitmap buttons their predefined kinds and speed buttons their group behaviour. Choosing a
 * kind fills in the caption and modal result at once; the kept kind matters again at the click,
 * where a close kind also closes the form. Speed buttons have no group object: pressing one walks
 * the parent's controls for siblings with the same GroupIndex and raises them.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Forms.h"

namespace ui {

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetKind(TBitBtnKind k) {
    kind_ = k;
    struct KindInfo {
        const char* caption;
        TModalResult result;
    };
    // Indexed by the kind's value, so the rows must keep the order of TBitBtnKind: bkYes is 4 and
    // picks "&Sim" with mrYes.
    static const KindInfo info[] = {
        {"", mrNone},         {"OK", mrOk},      {"Cancelar", mrCancel}, {"Aj&uda", mrNone},
        {"&Sim", mrYes},      {"&Não", mrNo},    {"&Fechar", mrNone},    {"Abortar", mrAbort},
        {"&Repetir", mrRetry}, {"&Ignorar", mrIgnore}, {"&Todos", mrAll},
    };
    if (k == bkCustom) return;
    const KindInfo& i = info[k];
    SetCaption(i.caption);
    ModalResult = i.result;
    if (k == bkOK || k == bkYes) SetDefault(true);
    if (k == bkCancel || k == bkNo) Cancel = true;
    Changed(TProp::Style);
}

void TBitBtn::Click() {
    // A Close kind closes its form.
    if (kind_ == bkClose) {
        if (TCustomForm* f = ParentForm()) {
            TButton::Click();
            f->Close();
            return;
        }
    }
    TButton::Click();
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDown(bool d) {
    // Without a group there is no down state, so SetDown(true) is taken as false here.
    if (GroupIndex == 0) d = false;
    if (d == down_) return;
    if (!d && !AllowAllUp) {
        // The last one down of a group stays down.
        bool other = false;
        if (TWinControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i) {
                auto* s = dynamic_cast<TSpeedButton*>(p->Controls(i));
                if (s && s != this && s->GroupIndex == GroupIndex && s->down_) other = true;
            }
        if (!other) return;
    }
    down_ = d;
    Changed(TProp::Down);
    if (d) {
        if (TWinControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i) {
                auto* s = dynamic_cast<TSpeedButton*>(p->Controls(i));
                // Siblings are raised by writing down_ directly, without SetDown's search for
                // another pressed button; this button is already down by now.
                if (s && s != this && s->GroupIndex == GroupIndex && s->down_) {
                    s->down_ = false;
                    s->Changed(TProp::Down);
                }
            }
    }
}

void TSpeedButton::Click() {
    if (GroupIndex != 0) {
        if (!down_) SetDown(true);
        else if (AllowAllUp) {
            down_ = false;
            Changed(TProp::Down);
        }
    }
    TGraphicControl::Click();
}

}  // namespace ui
