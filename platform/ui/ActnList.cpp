/*
 * Links actions to the controls and menu items that show them and to the list that holds them. A
 * property change reaches the clients through changedClients, and running a TAction offers it to
 * the list's handler before its own. The links are raw pointers in both directions, so destructors
 * undo them.
 */
#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/ui/Controls.h"

namespace ui {

TBasicAction::~TBasicAction() {
    // SetAction(nullptr) unregisters the client, which would change clients_ during the loop,
    // hence the copy.
    auto clients = clients_;
    for (TComponent* c : clients) {
        if (auto* ctl = dynamic_cast<TControl*>(c)) ctl->SetAction(nullptr);
        else if (auto* mi = dynamic_cast<TMenuItem*>(c)) mi->SetAction(nullptr);
    }
}

bool TBasicAction::Execute() {
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return false;
}

void TBasicAction::Update() {
    if (OnUpdate) OnUpdate(this);
}

void TBasicAction::RegisterClient(TComponent* c) {
    if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) clients_.push_back(c);
}

void TBasicAction::UnregisterClient(TComponent* c) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), c), clients_.end());
}

void TBasicAction::changedClients() {
    auto clients = clients_;
    for (TComponent* c : clients) {
        if (auto* ctl = dynamic_cast<TControl*>(c)) ctl->ActionChanged();
        else if (auto* mi = dynamic_cast<TMenuItem*>(c)) mi->ActionChanged();
    }
}

TAction::~TAction() { SetActionList(nullptr); }

void TAction::SetActionList(TActionList* l) {
    if (l == list_) return;
    if (list_) {
        auto& v = list_->actions_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    list_ = l;
    if (l) l->actions_.push_back(this);
}

bool TAction::Execute() {
    if (!enabled_) return false;
    // The toggle precedes the handlers, so they see the new state.
    if (AutoCheck) SetChecked(!checked_);
    if (list_ && list_->OnExecute) {
        bool handled = false;
        list_->OnExecute(this, handled);
        if (handled) return true;
    }
    return TBasicAction::Execute();
}

TActionList::~TActionList() {
    // Each SetActionList(nullptr) erases from actions_, so the loop needs a copy.
    auto actions = actions_;
    for (TAction* a : actions) a->SetActionList(nullptr);
}

TAction* TActionList::Add(std::string_view name, std::string_view caption, TNotifyEvent onExecute) {
    auto* a = new TAction(Owner() ? Owner() : this);
    a->SetName(name);
    a->SetCaption(caption);
    a->OnExecute = std::move(onExecute);
    a->SetActionList(this);
    return a;
}

bool TActionList::IsShortCut(TShortCut sc) {
    // Zero is the default of an action without a shortcut and must not match one.
    if (sc == 0) return false;
    for (TAction* a : actions_)
        if (a->ShortCut() == sc && a->Enabled() && a->Visible()) {
            a->Execute();
            // The key counts as used even when Execute found no handler.
            return true;
        }
    return false;
}

void TActionList::UpdateActions() {
    auto actions = actions_;
    for (TAction* a : actions) {
        if (OnUpdate) {
            bool handled = false;
            OnUpdate(a, handled);
            // A list handler that sets handled suppresses the action's own OnUpdate.
            if (handled) continue;
        }
        a->Update();
    }
}

}  // namespace ui
