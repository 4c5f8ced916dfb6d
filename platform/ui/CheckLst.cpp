/*
 * Adds a check mark to each entry of a list box, and implements a spin button that only forwards
 * its clicks. The marks live in a vector parallel to the items, and the list's change event keeps
 * both the same length. User actions go through UserCheck and UserDrag, which filter bad input,
 * update the list and then notify the program.
 */
#include "platform/ui/CheckLst.h"

#include "platform/rtl/Exception.h"

namespace ui {

TCheckListBox::TCheckListBox(TComponent* AOwner) : TListBox(AOwner) {
    // The handler already installed is chained, not replaced, and runs once the marks have the new
    // length.
    auto anterior = Items().OnChange;
    Items().OnChange = [this, anterior] {
        alinhar();
        if (anterior) anterior();
    };
}

void TCheckListBox::alinhar() { checks_.resize(static_cast<size_t>(Items().Count()), false); }

bool TCheckListBox::Checked(int i) const {
    if (i < 0 || i >= Items().Count()) throw rtl::EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
    return checks_[static_cast<size_t>(i)];
}

void TCheckListBox::SetChecked(int i, bool c) {
    if (i < 0 || i >= Items().Count()) throw rtl::EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
    checks_[static_cast<size_t>(i)] = c;
    Changed(TProp::Items);
}

void TCheckListBox::AdicionarItem(const std::string& texto, bool marcado) {
    Items().Add(texto);
    // Add has fired the change event by now, so alinhar has already appended the mark written
    // here.
    checks_.back() = marcado;
    Changed(TProp::Items);
}

// para is the final position, since the removal comes first: moving 0 to 2 in A, B, C gives B, C,
// A.
void TCheckListBox::MoverItem(int de, int para) {
    const int n = Items().Count();
    if (de < 0 || de >= n || para < 0 || para >= n) return;
    const bool marca = checks_[static_cast<size_t>(de)];
    const std::string texto = Items()[de];
    checks_.erase(checks_.begin() + de);
    checks_.insert(checks_.begin() + para, marca);
    // The list's own change event would realign the marks as they stand.
    auto evento = std::move(Items().OnChange);
    Items().Delete(de);
    Items().Insert(para, texto);
    Items().OnChange = std::move(evento);
    SetItemIndex(para);
    Changed(TProp::Items);
}

void TCheckListBox::UserCheck(int i, bool c) {
    if (i < 0 || i >= Items().Count() || !Enabled()) return;
    SetItemIndex(i);
    SetChecked(i, c);
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::UserDrag(int de, int para) {
    if (!ArrastarComCtrl || de == para) return;
    const int n = Items().Count();
    if (de < 0 || de >= n) return;
    // A drop below the last entry puts it last.
    if (para < 0 || para >= n) para = n - 1;
    MoverItem(de, para);
    // Reports the position after clamping, not the raw drop position.
    if (OnMoverItem) OnMoverItem(this, de, para);
}

void TCheckListBox::DefaultKeyDown(TKey& Key, TShiftState Shift) {
    // The space bar toggles the selected entry.
    if (Key == VK_SPACE && ItemIndex() >= 0) {
        // A zeroed key tells the caller that it was consumed.
        Key = 0;
        UserCheck(ItemIndex(), !Checked(ItemIndex()));
        return;
    }
    TListBox::DefaultKeyDown(Key, Shift);
}

bool TCheckListBox::WantsKey(TKey Key, TShiftState Shift) const {
    return Key == VK_SPACE || TListBox::WantsKey(Key, Shift);
}

TSpinButton::TSpinButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 20, 25); }

void TSpinButton::UpClick() {
    if (Enabled() && OnUpClick) OnUpClick(this);
}

void TSpinButton::DownClick() {
    if (Enabled() && OnDownClick) OnDownClick(this);
}

}  // namespace ui
