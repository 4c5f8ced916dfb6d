#pragma once
// A list box whose entries carry a check mark, and a pair of up/down
// buttons. The list's entries can be ticked by the user (OnClickCheck) and,
// where the owner allows it, dragged to another place with Ctrl held
// (OnMoverItem, after the list has moved the entry).
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"

namespace ui {

class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* AOwner = nullptr);
    bool Checked(int i) const;
    void SetChecked(int i, bool c);
    // Appends an entry with its mark.
    void AdicionarItem(const std::string& texto, bool marcado);
    // Moves an entry with its mark; the moved entry becomes the selected one.
    void MoverItem(int de, int para);
    // Entries may be dragged with Ctrl held (the drop moves them).
    bool ArrastarComCtrl = false;

    // The user ticked or cleared an entry (it becomes the selected one).
    TNotifyEvent OnClickCheck;
    // The user dropped entry `de` on the place of entry `para` (already moved).
    std::function<void(TObject*, int de, int para)> OnMoverItem;
    void UserCheck(int i, bool c);
    void UserDrag(int de, int para);
    void DefaultKeyDown(TKey& Key, TShiftState Shift) override;
    bool WantsKey(TKey Key, TShiftState Shift) const override;

private:
    void alinhar();
    std::vector<bool> checks_;
};

// Two small arrow buttons, one over the other.
class TSpinButton : public TWinControl {
public:
    explicit TSpinButton(TComponent* AOwner = nullptr);
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    void UpClick();
    void DownClick();
};

}  // namespace ui
