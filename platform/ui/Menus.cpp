/*
 * Packs key combinations into one number, converts them to and from text, and keeps menus as a
 * tree of items under a hidden root. A change to an item climbs the parent links to the root,
 * whose menu_ leads to the TMenu that passes it on. A shortcut goes the other way: IsShortCut
 * searches down from the root and clicks the item found. Items do not free their children on
 * destruction; they only unlink them.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/ActnList.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/rtl/CharCase.h"
#include "platform/rtl/Strings.h"

namespace ui {

// --------------------------------------------------------------- shortcuts

TShortCut ShortCut(TKey key, TShiftState shift) {
    // The key fills the low byte and the modifier bits are added to it, so a larger key code
    // cannot be packed. 0 stands for no shortcut.
    if (key & 0xFF00) return 0;
    TShortCut sc = key;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    return sc;
}

void ShortCutToKey(TShortCut sc, TKey& key, TShiftState& shift) {
    key = sc & 0xFF;
    shift = 0;
    if (sc & scShift) shift |= ssShift;
    if (sc & scCtrl) shift |= ssCtrl;
    if (sc & scAlt) shift |= ssAlt;
}

namespace {

struct KeyName {
    TKey key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}, {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"}, {VK_SUBTRACT, "Num -"}, {VK_DIVIDE, "Num /"},
};

// TextToShortCut compares against these names too, so changing one also changes which texts can be
// read. A key without a name gives an empty string.
std::string keyName(TKey k) {
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    if (k >= VK_F1 && k <= VK_F1 + 23) return "F" + std::to_string(k - VK_F1 + 1);
    if (k >= VK_NUMPAD0 && k <= VK_NUMPAD9) return "Num " + std::to_string(k - VK_NUMPAD0);
    for (const auto& n : kKeyNames)
        if (n.key == k) return n.name;
    return {};
}

}  // namespace

std::string ShortCutToText(TShortCut sc) {
    std::string name = keyName(sc & 0xFF);
    // Without a key name the modifiers are dropped as well, so no bare "Ctrl+" appears.
    if (name.empty()) return {};
    std::string out;
    if (sc & scShift) out += "Shift+";
    if (sc & scCtrl) out += "Ctrl+";
    if (sc & scAlt) out += "Alt+";
    return out + name;
}

// Prefixes may come in any order and ASCII case: "ctrl+shift+s" leaves "s", which matches the name
// of key 'S', and both modifier bits are added.
TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    std::string_view rest = text;
    for (;;) {
        auto take = [&](std::string_view prefix) {
            // The text must be longer than the prefix, so a lone "Ctrl+" is not consumed; it then
            // matches no key name and gives 0.
            if (rest.size() > prefix.size() && rtl::SameTextAscii(rest.substr(0, prefix.size()), prefix)) {
                rest.remove_prefix(prefix.size());
                return true;
            }
            return false;
        };
        if (take("Shift+")) mods |= scShift;
        else if (take("Ctrl+")) mods |= scCtrl;
        else if (take("Alt+")) mods |= scAlt;
        else break;
    }
    for (int k = 1; k < 256; ++k) {
        std::string n = keyName(static_cast<TKey>(k));
        if (!n.empty() && rtl::SameTextAscii(n, rest)) return static_cast<TShortCut>(k | mods);
    }
    return 0;
}

// "&File && Edit" gives "File & Edit". A single "&" at the end is dropped.
std::string StripHotkey(std::string_view caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

char32_t GetHotkey(std::string_view caption) {
    // Works on whole characters, so an accented letter after "&" is not split into bytes.
    std::u32string s = rtl::ToUtf32(caption);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&') continue;
        if (s[i + 1] == U'&') {
            // Steps over the second "&" of a pair, so "A && &B" yields 'B'.
            ++i;
            continue;
        }
        return rtl::UpperChar(s[i + 1]);
    }
    return 0;
}

// --------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Unlinks in both directions, so that neither the parent, the children nor the action keeps a
// pointer to this item.
TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    for (TMenuItem* i : items_) i->parent_ = nullptr;
    if (action_) action_->UnregisterClient(this);
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->parent_) i = i->parent_;
    // Null for an item whose topmost parent is not the root of a menu.
    return i->menu_;
}

void TMenuItem::changed(TProp p) {
    if (Destroying()) return;
    Changed(p);
    if (TMenu* m = GetParentMenu()) m->ItemChanged(this, p);
}

void TMenuItem::SetCaption(std::string_view c) {
    caption_ = std::string(c);
    changed(TProp::Caption);
}

void TMenuItem::SetShortCut(TShortCut s) {
    shortCut_ = s;
    changed(TProp::Shortcut);
}

void TMenuItem::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    // Checking a radio item clears its checked siblings of the same group, each with its own
    // notification, before this item's own. Unchecking one may leave the group with none checked.
    if (c && RadioItem && parent_)
        for (TMenuItem* o : parent_->items_)
            if (o != this && o->RadioItem && o->GroupIndex == GroupIndex && o->checked_) {
                o->checked_ = false;
                o->changed(TProp::Checked);
            }
    changed(TProp::Checked);
}

void TMenuItem::SetEnabled(bool e) {
    enabled_ = e;
    changed(TProp::Enabled);
}

void TMenuItem::SetVisible(bool v) {
    visible_ = v;
    changed(TProp::Visible);
}

// Passing null unregisters the old action but keeps the caption, state and shortcut copied from
// it.
void TMenuItem::SetAction(TBasicAction* a) {
    if (a == action_) return;
    if (action_) action_->UnregisterClient(this);
    action_ = a;
    if (a) {
        a->RegisterClient(this);
        ActionChanged();
    }
}

void TMenuItem::ActionChanged() {
    auto* a = dynamic_cast<TAction*>(action_);
    if (!a) return;
    // The fields are written directly, not through the setters, so one Caption notification stands
    // for all of them.
    caption_ = a->Caption();
    enabled_ = a->Enabled();
    visible_ = a->Visible();
    checked_ = a->Checked();
    shortCut_ = a->ShortCut();
    Hint = a->Hint();
    changed(TProp::Caption);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->parent_) item->parent_->Remove(item);
    // Clamped after the removal above, which may have shortened this same list: moving the first
    // of three items to index 3 leaves two, so it lands at 2, the end.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    changed(TProp::Items);
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    changed(TProp::Items);
}

// Only detaches the item, while Clear frees the items it removes.
void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) throw rtl::EListError("Índice do menu fora dos limites");
    Remove(items_[static_cast<size_t>(index)]);
}

// The loop ends because a freed item's destructor removes it from items_.
void TMenuItem::Clear() {
    while (!items_.empty()) ui::Free(items_.back());
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

// Looks at direct children only, and ignores "&" marks and ASCII case on both sides.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
    std::string want = StripHotkey(caption);
    for (TMenuItem* i : items_)
        if (rtl::SameTextAscii(StripHotkey(i->caption_), want)) return i;
    return nullptr;
}

void TMenuItem::Click() {
    if (!enabled_) return;
    // The check mark changes before the handler runs, so the handler sees the new state. The
    // action runs only when there is no OnClick.
    if (AutoCheck) SetChecked(!checked_);
    if (OnClick) OnClick(this);
    else if (action_) action_->Execute();
}

TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
    for (TMenuItem* i : items_) {
        // A hidden or disabled item also hides its whole submenu from the search.
        if (!i->visible_ || !i->enabled_) continue;
        if (i->shortCut_ == sc && sc != 0) return i;
        if (TMenuItem* f = i->FindShortCut(sc)) return f;
    }
    return nullptr;
}

// ------------------------------------------------------------------- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), root_(new TMenuItem(nullptr)) {
    root_->menu_ = this;
}

TMenu::~TMenu() {
    // Cleared first, so that changes raised while the root is freed do not reach this menu.
    root_->menu_ = nullptr;
    // Items owned by the form outlive the menu; unhook them.
    ui::Free(root_);
}

bool TMenu::IsShortCut(TShortCut sc) {
    TMenuItem* i = root_->FindShortCut(sc);
    if (!i) return false;
    i->Click();
    return true;
}

void TMenu::ItemChanged(TMenuItem* item, TProp p) {
    if (OnItemChanged) OnItemChanged(item, p);
    Changed(TProp::Items);
}

void TPopupMenu::Popup(int x, int y) {
    // Runs before the menu is shown, so the handler can still adjust its items.
    if (OnPopup) OnPopup(this);
    Application().Backend().Popup(*this, x, y);
}

}  // namespace ui
