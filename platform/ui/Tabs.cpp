/*
 * Keeps the chosen tab's index valid as captions change, and sends a user's click through
 * OnChanging before it joins the program's path in SetTabIndex.
 */
#include "platform/ui/Tabs.h"

namespace ui {

TTabSet::TTabSet(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 21);
    TabStop = true;
}

void TTabSet::TabsChanged() {
    // With tab 2 chosen and one caption left, the index becomes 0; without captions it becomes -1.
    // OnChange does not run.
    if (tabIndex_ >= tabs_.Count()) tabIndex_ = tabs_.Count() - 1;
    if (tabIndex_ < 0 && tabs_.Count() > 0) tabIndex_ = 0;
    Changed(TProp::Items);
}

void TTabSet::SetTabIndex(int i) {
    if (i < -1 || i >= tabs_.Count()) return;
    if (i == tabIndex_) return;
    tabIndex_ = i;
    Changed(TProp::PageIndex);
    if (OnChange) OnChange(this);
}

bool TTabSet::UserSelect(int i) {
    if (i < 0 || i >= tabs_.Count()) return false;
    if (i == tabIndex_) return true;
    bool permitir = true;
    if (OnChanging) OnChanging(this, i, permitir);
    if (!permitir) {
        Changed(TProp::PageIndex);   // the window puts its tab back
        return false;
    }
    SetTabIndex(i);
    return true;
}

}  // namespace ui
