#pragma once
// TTabSet: a row of tabs that switches the panels beside it. It holds no
// pages of its own: the owner shows what the chosen tab stands for in
// OnChange. OnChanging may refuse a change the user asks for.
#include <functional>
#include <string>

#include "platform/rtl/StringList.h"
#include "platform/ui/Controls.h"

namespace ui {

using TTabChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

class TTabSet : public TWinControl {
public:
    explicit TTabSet(TComponent* AOwner = nullptr);

    // The tab captions; call TabsChanged after changing them.
    rtl::TStringList& Tabs() { return tabs_; }
    const rtl::TStringList& Tabs() const { return tabs_; }
    void TabsChanged();
    int TabIndex() const { return tabIndex_; }
    // The program's choice: OnChange runs, OnChanging does not.
    void SetTabIndex(int i);
    // The user clicked a tab: OnChanging may refuse, then OnChange; false
    // when refused or out of range.
    bool UserSelect(int i);
    TTabChangeEvent OnChanging;
    TNotifyEvent OnChange;

private:
    rtl::TStringList tabs_;
    int tabIndex_ = -1;
};

}  // namespace ui
