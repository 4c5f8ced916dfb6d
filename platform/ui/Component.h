#pragma once
// TComponent: the root of the component model. A component has an owner that
// frees it, a name unique among its owner's components, a tag, and the list of
// the components it owns. Events are std::function members named as in the
// original platform (OnClick, OnChange...), assigned by the owning form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace ui {

class TComponent;
class IPeer;

using TObject = TComponent;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Property a setter changed; the peer of a component re-reads it.
enum class TProp {
    Caption, Text, Bounds, Visible, Enabled, Hint, Color, Font, Cursor,
    ReadOnly, MaxLength, PasswordChar, CharCase, Selection,
    Items, ItemIndex, Checked, Down, Lines, Position, Range, Value, Picture,
    Panels, PageIndex, TabVisible, Style, Shortcut, Default, Layout, WindowState,
    BorderStyle, Menu, Focus, Columns, Alignment, Date, Other
};

// What a backend attaches to a model object while its form is shown. The
// headless model runs with no peer at all.
class IPeer {
public:
    virtual ~IPeer() = default;
    virtual void Changed(TProp prop) = 0;
};

class EComponentError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TComponent {
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // Frees the component the way the original's Free did: BeforeDestruction
    // (the OnDestroy of forms) while the whole object still lives, then delete.
    // Safe on nullptr through ui::Free(p).
    void Free();

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // EComponentError when another component of the same owner has the name.
    void SetName(std::string_view name);
    intptr_t Tag = 0;

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
    // Case-insensitive, among the components this one owns.
    TComponent* FindComponent(std::string_view name) const;
    template <class T> T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    // The other component is told (Notification) when this one is freed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

    bool Destroying() const { return destroying_; }
    // Runs after the most derived constructor (ui::New, CreateForm).
    virtual void AfterConstruction() {}

    // Backend attachment.
    IPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<IPeer> peer);
    // Tells the peer (if any) that a property changed.
    void Changed(TProp prop) { if (peer_) peer_->Changed(prop); }

    // A token that reads null once the component is gone (ui::TWeak).
    std::shared_ptr<TComponent*> AliveToken() const { return alive_; }

protected:
    // Called once, by Free (or by the owner freeing it), before any destructor.
    virtual void BeforeDestruction() {}
    virtual void Notification(TComponent* c, bool removed) { (void)c; (void)removed; }
    friend void DestroyComponent(TComponent* c);

private:
    void destroyOwned();
    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> notifies_;
    std::unique_ptr<IPeer> peer_;
    std::shared_ptr<TComponent*> alive_;
    bool destroying_ = false;
    bool beforeDone_ = false;
};

// Runs BeforeDestruction (once) and deletes.
void DestroyComponent(TComponent* c);
inline void Free(TComponent* c) { if (c) DestroyComponent(c); }
template <class T> void FreeAndNil(T*& c) { T* p = c; c = nullptr; Free(p); }

// Creates a component and runs its AfterConstruction step (the OnCreate of
// forms): ui::New<TFormX>(owner, args...). When that step throws, the
// component is destroyed before the error goes on: nobody else has it.
template <class T, class... A> T* New(TComponent* owner, A&&... args) {
    T* p = new T(owner, std::forward<A>(args)...);
    try {
        p->AfterConstruction();
    } catch (...) {
        DestroyComponent(p);
        throw;
    }
    return p;
}

// A reference that reads null once its component is freed.
template <class T> class TWeak {
public:
    TWeak() = default;
    TWeak(T* p) : ptr_(p), token_(p ? p->AliveToken() : nullptr) {}
    T* get() const { auto t = token_.lock(); return (t && *t) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
private:
    T* ptr_ = nullptr;
    std::weak_ptr<TComponent*> token_;
};

}  // namespace ui
