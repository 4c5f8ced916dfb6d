#pragma once
// Main and pop-up menus, menu items and shortcuts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

// A key with its modifiers: key | scShift | scCtrl | scAlt.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(TKey key, TShiftState shift);
void ShortCutToKey(TShortCut sc, TKey& key, TShiftState& shift);
// "Ctrl+S", "Shift+F5", "Del", "F12".
std::string ShortCutToText(TShortCut sc);
// 0 when the text is not a shortcut.
TShortCut TextToShortCut(std::string_view text);
// "&Gravar" -> "Gravar" ("&&" stays one "&").
std::string StripHotkey(std::string_view caption);
// The character after a single "&", upper case; 0 when none.
char32_t GetHotkey(std::string_view caption);

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view c);
    bool IsLine() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut s);
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    std::string Hint;
    int ImageIndex = -1;
    bool RadioItem = false;
    int GroupIndex = 0;
    bool AutoCheck = false;

    TBasicAction* Action() const { return action_; }
    void SetAction(TBasicAction* a);
    void ActionChanged();

    // Sub-items (not owned through this list; the owner frees them).
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);
    void Clear();   // frees the sub-items
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    // The sub-item whose caption (hotkey stripped) matches, case-insensitive.
    TMenuItem* Find(std::string_view caption) const;
    TMenu* GetParentMenu() const;

    // Runs the click: AutoCheck toggles, then the action or OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    // Depth-first search of an enabled, visible item with the shortcut.
    TMenuItem* FindShortCut(TShortCut sc);

private:
    friend class TMenu;
    void changed(TProp p);
    std::string caption_;
    TShortCut shortCut_ = 0;
    bool checked_ = false, enabled_ = true, visible_ = true;
    TBasicAction* action_ = nullptr;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;   // for the root item
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner = nullptr);
    ~TMenu() override;
    TMenuItem& Items() { return *root_; }
    const TMenuItem& Items() const { return *root_; }
    // Runs the enabled item with the shortcut; true when one ran.
    bool IsShortCut(TShortCut sc);
    // Tells the peer the items changed (after building a menu in code).
    void Rebuild() { Changed(TProp::Items); }
    void ItemChanged(TMenuItem* item, TProp p);
    // Backend hook for item changes.
    std::function<void(TMenuItem*, TProp)> OnItemChanged;

private:
    TMenuItem* root_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    TNotifyEvent OnPopup;
    TComponent* PopupComponent = nullptr;
    // Fires OnPopup and asks the backend to show the menu at the screen point.
    void Popup(int x, int y);
};

}  // namespace ui
