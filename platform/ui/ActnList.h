#pragma once
// Actions and action lists.
#include <string>
#include <vector>

#include "platform/ui/Menus.h"

namespace ui {

class TActionList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TBasicAction() override;
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    // OnExecute (or the list's OnExecute); false when nothing handled it.
    virtual bool Execute();
    virtual void Update();
    // Linked controls and menu items (kept by SetAction of those).
    void RegisterClient(TComponent* c);
    void UnregisterClient(TComponent* c);
    const std::vector<TComponent*>& Clients() const { return clients_; }

protected:
    void changedClients();

private:
    std::vector<TComponent*> clients_;
};

class TAction : public TBasicAction {
public:
    explicit TAction(TComponent* AOwner = nullptr) : TBasicAction(AOwner) {}
    ~TAction() override;
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view c) { caption_ = c; changedClients(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; changedClients(); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; changedClients(); }
    bool Checked() const { return checked_; }
    void SetChecked(bool c) { checked_ = c; changedClients(); }
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view h) { hint_ = h; changedClients(); }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut s) { shortCut_ = s; changedClients(); }
    int ImageIndex = -1;
    std::string Category;
    bool AutoCheck = false;
    int GroupIndex = 0;

    TActionList* ActionList() const { return list_; }
    void SetActionList(TActionList* l);
    // Disabled actions do nothing.
    bool Execute() override;

private:
    std::string caption_, hint_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    TShortCut shortCut_ = 0;
    TActionList* list_ = nullptr;
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TActionList() override;
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TAction* Actions(int i) const { return actions_.at(static_cast<size_t>(i)); }
    // Creates an action owned by the list's owner and placed in the list.
    TAction* Add(std::string_view name, std::string_view caption, TNotifyEvent onExecute = {});
    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    // Runs the enabled action with the shortcut; true when one ran.
    bool IsShortCut(TShortCut sc);
    // OnUpdate of every action (the application calls it when idle).
    void UpdateActions();

private:
    friend class TAction;
    std::vector<TAction*> actions_;
};

}  // namespace ui
