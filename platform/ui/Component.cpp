/*
 * Implements the ownership tree: an owner lists its components, keeps their names unique and
 * destroys them with itself. Free and destroyOwned both go through DestroyComponent, which runs
 * BeforeDestruction and drops the peer before deleting. Components linked by FreeNotification are
 * told when the other one dies.
 */
#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/rtl/Strings.h"

namespace ui {

TComponent::TComponent(TComponent* AOwner) : alive_(std::make_shared<TComponent*>(this)) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set first, so that RemoveComponent sends no notifications from a component being destroyed.
    destroying_ = true;
    *alive_ = nullptr;
    peer_.reset();
    // Tell the components that asked to know.
    auto notifies = std::move(notifies_);
    // Each listener drops its link back before being told, so it will not later reach this dead
    // object. Derived parts are already gone, so a listener may only compare or clear its pointer.
    for (TComponent* c : notifies) {
        auto& back = c->notifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        c->Notification(this, true);
    }
    destroyOwned();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::destroyOwned() {
    // Last created first, as a form's controls refer to earlier ones.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Unlinked before destruction, so the child's destructor does not call RemoveComponent
        // here. The list is read afresh each turn, as a child may take others with it.
        c->owner_ = nullptr;
        components_.pop_back();
        DestroyComponent(c);
    }
}

void DestroyComponent(TComponent* c) {
    // Runs once, while the object is still whole.
    if (!c->beforeDone_) {
        c->beforeDone_ = true;
        c->destroying_ = true;
        c->BeforeDestruction();
    }
    // The window side goes first, before any destructor of the object runs.
    c->peer_.reset();
    delete c;
}

void TComponent::Free() { DestroyComponent(this); }

void TComponent::SetName(std::string_view name) {
    // A change of case only skips the duplicate check, which would find this component itself.
    if (rtl::SameTextAscii(name, name_)) {
        name_ = std::string(name);
        return;
    }
    if (owner_ && !name.empty() && owner_->FindComponent(name))
        throw EComponentError("Já existe um componente com o nome " + std::string(name));
    name_ = std::string(name);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (rtl::SameTextAscii(c->name_, name)) return c;
    return nullptr;
}

// A component has one owner at a time, so it leaves the old one first. Unnamed components may
// repeat.
void TComponent::InsertComponent(TComponent* c) {
    if (c->owner_) c->owner_->RemoveComponent(c);
    if (!c->name_.empty() && FindComponent(c->name_))
        throw EComponentError("Já existe um componente com o nome " + c->name_);
    components_.push_back(c);
    c->owner_ = this;
    Notification(c, false);
}

// Gives up ownership without destroying c; does nothing if c is not owned here.
void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    components_.erase(it);
    c->owner_ = nullptr;
    if (!destroying_) Notification(c, true);
}

// The link is entered on both sides, so whichever dies first tells the other; checking one list is
// enough to avoid duplicates.
void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    if (std::find(notifies_.begin(), notifies_.end(), other) == notifies_.end()) {
        notifies_.push_back(other);
        other->notifies_.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    notifies_.erase(std::remove(notifies_.begin(), notifies_.end(), other), notifies_.end());
    other->notifies_.erase(std::remove(other->notifies_.begin(), other->notifies_.end(), this),
                           other->notifies_.end());
}

void TComponent::SetPeer(std::unique_ptr<IPeer> peer) { peer_ = std::move(peer); }

}  // namespace ui
