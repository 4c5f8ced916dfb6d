/*
 * Runs the message loop of a program and the services around it: clocks, timers, posted calls,
 * modal forms, error reports and an orderly end on request. Run and modalLoop both turn on
 * HandleMessage, which makes one pass over pending work and sleeps in the backend only when that
 * pass found none. Other threads enter through Post, whose queue is guarded by a mutex and whose
 * wake-up ends the sleep. Backend, interaction and clock are replaceable, so the same loop can run
 * without a display and in virtual time.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/ui/ActnList.h"
#include "platform/ui/Backend.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Signals.h"

namespace ui {

// ------------------------------------------------------------------ clocks

int64_t TRealClock::NowMs() const {
    using namespace std::chrono;
    // The steady clock ignores changes to the system time, so its readings are good for
    // differences and not as dates.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Time moves from one due timer to the next, so each handler reads the moment it was due. From 0,
// Advance(250) with a 100 ms timer fires at 100 and 200, finds the next due time of 300 past the
// target and leaves the clock at 250. A negative ms counts as 0.
void TVirtualClock::Advance(int64_t ms) {
    int64_t target = now_ + std::max<int64_t>(0, ms);
    for (;;) {
        int64_t due = Application().NextTimerDue();
        if (due > target) break;
        if (due > now_) now_ = due;
        Application().FireDueTimers();
    }
    now_ = target;
}

bool TVirtualClock::AdvanceToNextTimer() {
    int64_t due = Application().NextTimerDue();
    // NextTimerDue returns INT64_MAX when no timer waits, and then the clock stays where it is.
    if (due == INT64_MAX) return false;
    // An overdue timer fires at the present time; the clock is not turned back to it.
    if (due > now_) now_ = due;
    Application().FireDueTimers();
    return true;
}

// ---------------------------------------------------------------- headless

namespace {

class HeadlessBackend : public IBackend {
public:
    void AttachForm(TCustomForm&) override {}
    void AttachComponent(TComponent&) override {}
    bool ProcessEvents() override { return false; }
    void WaitForEvents(int timeoutMs) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // Testing woken_ keeps a WakeUp that came before the wait from being lost. A negative
        // timeout waits without limit.
        if (timeoutMs < 0) cv_.wait(lock, [&] { return woken_; });
        else cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return woken_; });
        // One return uses up every wake-up gathered so far, so the caller must look at all its
        // pending work.
        woken_ = false;
    }
    void WakeUp() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Setting the flag under the mutex keeps it from slipping in between the waiter's test
            // and its sleep.
            woken_ = true;
        }
        cv_.notify_all();
    }
    void CursorChanged() override {}
    void Popup(TPopupMenu&, int, int) override {}
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    int ColorDepth() const override { return 32; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

}  // namespace

// An estimate without font metrics: two thirds of the font size per character, rounded up. Ten
// characters at size 8 give (160 + 2) / 3 = 54.
int IBackend::TextWidth(const TFont& font, std::string_view text) const {
    const int tamanho = font.Size > 0 ? font.Size : 8;
    const int caracteres = rtl::Length(text);
    return (caracteres * tamanho * 2 + 2) / 3;
}

int IBackend::TextHeight(const TFont& font) const {
    const int tamanho = font.Size > 0 ? font.Size : 8;
    // Five thirds of the size, rounded to the nearest whole: size 8 gives 41 / 3 = 13.
    return (tamanho * 5 + 1) / 3;
}

// Takes a growing number of characters out of the middle until the rest fits, so as few as
// possible are lost. Eight characters "abcdefgh" with drop 3 have start 2 and become "ab…fgh". A
// width of zero or less returns the text uncut, and the lone ellipsis is returned even if it is
// too wide itself.
std::string FitMiddle(const IBackend& backend, const TFont& font, const std::string& text, int width) {
    if (width <= 0 || backend.TextWidth(font, text) <= width) return text;
    const int n = rtl::Length(text);
    for (int drop = 1; drop < n; ++drop) {
        const int start = (n - drop) / 2;
        const std::string cut = rtl::Copy(text, 1, start) + "…" + rtl::Copy(text, start + drop + 1);
        if (backend.TextWidth(font, cut) <= width) return cut;
    }
    return "…";
}

std::shared_ptr<IBackend> MakeHeadlessBackend() { return std::make_shared<HeadlessBackend>(); }

// ------------------------------------------------------- end by request

namespace {
// The end asked from outside: the signal (any thread writes it) and, once
// the loop of an application took it, that application.
struct TPedidoFim {
    // 0 means no request, and -1 a request without a signal number.
    std::atomic<int> sinal{0};
    TApplication* tomadoPor = nullptr;
    std::function<void(int)> aoPedir;
};
TPedidoFim& pedidoFim() {
    static TPedidoFim p;
    return p;
}
}  // namespace

void RequestEnd(int Signal) {
    int nada = 0;
    // The exchange succeeds only while the value is 0, so the first request is kept and later ones
    // leave it unchanged.
    pedidoFim().sinal.compare_exchange_strong(nada, Signal > 0 ? Signal : -1);
    // A posted call wakes whatever loop waits (Post is thread-safe).
    Application().Post([] {});
}

int EndSignal() { return std::max(0, pedidoFim().sinal.load()); }

bool EndRequested() {
    const TPedidoFim& p = pedidoFim();
    // True only after a loop of the current application has taken the request, not as soon as
    // RequestEnd is called.
    return p.tomadoPor && p.tomadoPor == &Application();
}

void SetOnEndRequest(std::function<void(int Signal)> Handler) { pedidoFim().aoPedir = std::move(Handler); }

void CloseFormsForEnd() {
    // Closing one form may destroy others, so the list is gathered beforehand and held through
    // weak references that are tested again before use.
    std::vector<TWeak<TCustomForm>> shown;
    for (int i = 0; i < Screen().FormCount(); ++i)
        if (Screen().Forms(i)->Visible()) shown.emplace_back(Screen().Forms(i));
    TCustomForm* main = Application().MainForm();
    for (const TWeak<TCustomForm>& w : shown) {
        TCustomForm* f = w.get();
        if (!f || f == main || !f->Visible()) continue;
        try {
            f->Close();
        } catch (...) {
            Application().HandleException(std::current_exception());
        }
    }
    if (!main || !main->Visible() || !main->OnClose) return;
    // The main form's close without its close query: no question is asked.
    try {
        TCloseAction a = caHide;
        // Only the handler's work is wanted here; the action it chooses is not applied.
        main->OnClose(main, a);
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}

namespace {
// At each turn of a loop: the first request seen runs the program's
// handler (it logs why) and terminates.
void tomarPedidoFim(TApplication& app) {
    TPedidoFim& p = pedidoFim();
    if (p.tomadoPor || p.sinal.load() == 0) return;
    // Marked as taken before the handler runs, so a message loop opened by that handler does not
    // run it a second time.
    p.tomadoPor = &app;
    try {
        if (p.aoPedir) p.aoPedir(EndSignal());
    } catch (...) {
        app.HandleException(std::current_exception());
    }
    app.Terminate();
}
}  // namespace

// ------------------------------------------------------------ TApplication

namespace {
TApplication* g_current = nullptr;
std::unique_ptr<TApplication>& appSlot() {
    static std::unique_ptr<TApplication> app;
    return app;
}
}  // namespace

struct TApplication::Impl {
    std::shared_ptr<IBackend> backend = MakeHeadlessBackend();
    std::shared_ptr<IInteraction> interaction = std::make_shared<TScriptedInteraction>();
    std::shared_ptr<IClock> clock = std::make_shared<TRealClock>();
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    // Holds only active timers, and does not own them; timerChanged and timerRemoved keep it
    // current.
    std::vector<TTimer*> timers;
    // The thread that constructs the application is taken as its loop thread, which is what
    // InLoopThread compares with.
    std::thread::id loopThread = std::this_thread::get_id();
    int modalDepth = 0;
};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {
    // Only the first of several living applications becomes the current one.
    if (!g_current) g_current = this;
}

TApplication::~TApplication() {
    // Forms and components first, while the services still exist.
    DestroyComponents();
    if (g_current == this) g_current = nullptr;
    // A request this application took ends with it (tests make many).
    if (pedidoFim().tomadoPor == this) {
        pedidoFim().tomadoPor = nullptr;
        pedidoFim().sinal = 0;
    }
}

// Frees from the last component and reads the count again each time, because freeing one may
// remove others.
void TApplication::DestroyComponents() {
    while (ComponentCount() > 0) ui::Free(Components(ComponentCount() - 1));
    mainForm_ = nullptr;
}

void TApplication::SetTitle(std::string_view t) { title_ = std::string(t); }

void TApplication::registerCreated(TCustomForm* f) {
    // The first form registered becomes the main form, and later ones do not displace it.
    if (!mainForm_) mainForm_ = f;
}

void TApplication::formGone(TCustomForm* f) {
    if (mainForm_ == f) mainForm_ = nullptr;
}

IBackend& TApplication::Backend() { return *impl_->backend; }
// A null argument restores the headless backend, so Backend() has an object to return.
void TApplication::SetBackend(std::shared_ptr<IBackend> b) { impl_->backend = b ? std::move(b) : MakeHeadlessBackend(); }
IInteraction& TApplication::Interaction() { return *impl_->interaction; }
void TApplication::SetInteraction(std::shared_ptr<IInteraction> i) {
    impl_->interaction = i ? std::move(i) : std::make_shared<TScriptedInteraction>();
}
IClock& TApplication::Clock() { return *impl_->clock; }
void TApplication::SetClock(std::shared_ptr<IClock> c) {
    impl_->clock = c ? std::move(c) : std::make_shared<TRealClock>();
    // Due times were reckoned on the old clock, and its readings cannot be compared with the new
    // one's.
    for (TTimer* t : impl_->timers) t->restart();
}

bool TApplication::InLoopThread() const { return std::this_thread::get_id() == impl_->loopThread; }

void TApplication::Post(std::function<void()> f) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->posted.push_back(std::move(f));
    }
    // The wake-up follows the push, so the woken loop finds the call in the queue.
    impl_->backend->WakeUp();
}

void TApplication::Send(std::function<void()> f) {
    // Queueing here would block the very thread that has to run the call.
    if (InLoopThread()) {
        f();
        return;
    }
    // Shared because std::function needs a callable that can be copied, and a promise can only be
    // moved.
    auto done = std::make_shared<std::promise<void>>();
    auto result = done->get_future();
    Post([f = std::move(f), done] {
        try {
            f();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    // Blocks until the loop has run the call, and rethrows here whatever it threw.
    result.get();
}

void TApplication::Terminate() {
    terminated_ = true;
    impl_->backend->WakeUp();
}

// ------------------------------------------------------------------ timers

void TApplication::timerChanged(TTimer* t) {
    auto& v = impl_->timers;
    auto it = std::find(v.begin(), v.end(), t);
    if (t->Active()) {
        // Any change to an active timer starts its full interval over.
        t->due_ = Clock().NowMs() + t->Interval();
        if (it == v.end()) v.push_back(t);
    } else if (it != v.end()) {
        v.erase(it);
    }
}

void TApplication::timerRemoved(TTimer* t) {
    auto& v = impl_->timers;
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

// Passes over timers with running_ set, as FireDueTimers does, so both agree on what is due.
int64_t TApplication::NextTimerDue() const {
    int64_t best = INT64_MAX;
    for (TTimer* t : impl_->timers)
        if (!t->running_ && t->due_ < best) best = t->due_;
    return best;
}

void TApplication::FireDueTimers() {
    // Clock and timer list are read afresh for each firing, since a handler may start, stop or
    // destroy timers. The earliest due goes first.
    for (;;) {
        int64_t now = Clock().NowMs();
        TTimer* next = nullptr;
        for (TTimer* t : impl_->timers)
            if (!t->running_ && t->due_ <= now && (!next || t->due_ < next->due_)) next = t;
        if (!next) return;
        // Reckoned from now and not from the missed time, so a late timer fires once without
        // catching up: due at 100 with interval 50 and served at 270, it is next due at 320. Being
        // set before Fire, it can still be changed by the handler.
        next->due_ = now + next->Interval();
        try {
            next->Fire();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

// -------------------------------------------------------------------- loop

bool TApplication::processPending() {
    tomarPedidoFim(*this);
    bool any = false;
    try {
        any = impl_->backend->ProcessEvents();
    } catch (...) {
        HandleException(std::current_exception());
        // A failed event still counts as work, so the caller makes another pass before idling.
        any = true;
    }
    size_t count;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Only calls queued by now run in this pass. Those they post wait for the next one, so a
        // call that keeps posting itself cannot hold up the timers.
        count = impl_->posted.size();
    }
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> f;
        {
            // The lock is released before the call runs, so the call can itself use Post without a
            // deadlock.
            std::lock_guard<std::mutex> lock(impl_->mutex);
            // A call that opened a loop of its own may already have emptied the queue.
            if (impl_->posted.empty()) break;
            f = std::move(impl_->posted.front());
            impl_->posted.pop_front();
        }
        any = true;
        try {
            bool handled = false;
            if (OnMessage) OnMessage(handled);
            // A call that OnMessage marks as handled is dropped, not postponed.
            if (!handled) f();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    int64_t before = NextTimerDue();
    if (before <= Clock().NowMs()) {
        FireDueTimers();
        any = true;
    }
    return any;
}

void TApplication::ProcessMessages() {
    while (processPending()) {
    }
}

void TApplication::HandleMessage() {
    // Idle work and sleeping are reached only after a pass that found nothing to do.
    if (processPending()) return;
    bool done = true;
    try {
        if (OnIdle) OnIdle(this, done);
        for (int i = 0; i < Screen().FormCount(); ++i) {
            TCustomForm* f = Screen().Forms(i);
            if (!f->Visible()) continue;
            for (int k = 0; k < f->ComponentCount(); ++k)
                if (auto* al = dynamic_cast<TActionList*>(f->Components(k))) al->UpdateActions();
        }
    } catch (...) {
        HandleException(std::current_exception());
    }
    // An OnIdle that sets done to false is called again without a sleep in between.
    if (terminated_ || !done) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // The idle handlers above may have posted calls, which go before any waiting.
        if (!impl_->posted.empty()) return;
    }
    int64_t next = NextTimerDue();
    if (Clock().Virtual()) {
        // Virtual time only moves when a test advances it: waiting for it
        // here would hang, so a loop with nothing to do is a test error.
        auto start = std::chrono::steady_clock::now();
        impl_->backend->WaitForEvents(StallTimeoutMs);
        bool posted;
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            posted = !impl_->posted.empty();
        }
        // The error needs the full timeout in real time with nothing posted, no end asked and no
        // event processed; an early wake-up just returns to the loop.
        if (!posted && !terminated_ && !impl_->backend->ProcessEvents() &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(StallTimeoutMs)) {
            TCustomForm* f = Screen().ActiveForm();
            throw ELoopStalled("o laço de mensagens ficou sem nada a fazer" +
                               std::string(f ? " (janela ativa: " + f->Name() + ")" : ""));
        }
        return;
    }
    int timeout = -1;
    if (next != INT64_MAX) {
        int64_t d = next - Clock().NowMs();
        // An overdue timer gives 0 and a very distant one is held to the int range. Without timers
        // the -1 above waits until something wakes the backend.
        timeout = static_cast<int>(std::clamp<int64_t>(d, 0, INT_MAX));
    }
    impl_->backend->WaitForEvents(timeout);
}

void TApplication::modalLoop(TCustomForm& f) {
    // A handler run by the loop may destroy the form, so this is tested at each turn before f is
    // touched.
    TWeak<TCustomForm> alive(&f);
    ++impl_->modalDepth;
    struct Depth {
        int& d;
        // Lowers the depth on every way out, exceptions included.
        ~Depth() { --d; }
    } depth{impl_->modalDepth};
    // The interaction may settle the result at once, in which case the loop closes the form
    // without waiting for a message.
    if (f.modalResult_ == mrNone && !terminated_) Interaction().ModalStarted(f);
    for (;;) {
        if (!alive) return;
        if (terminated_) {
            if (f.modalResult_ == mrNone) f.modalResult_ = mrCancel;
            // An end from outside closes it as Cancel would: its close
            // query and close run, their questions answered No.
            if (EndRequested()) f.closeModal();
            return;
        }
        if (f.modalResult_ != mrNone) {
            // A false return means the form did not close, and the loop goes on serving it.
            if (f.closeModal()) return;
            continue;
        }
        HandleMessage();
    }
}

void TApplication::Run() {
    if (mainForm_ && ShowMainForm) mainForm_->Show();
    running_ = true;
    struct Running {
        bool& r;
        ~Running() { r = false; }
    } guard{running_};
    while (!terminated_) {
        HandleMessage();
        // Losing the main form ends the program. With ShowMainForm false the loop runs on without
        // one until Terminate.
        if (!mainForm_ && ShowMainForm) break;
    }
}

// ------------------------------------------------------------- exceptions

void TApplication::HandleException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const EUnexpectedDialog&) {
        // This exception and the next pass through to whoever runs the loop instead of being
        // shown, while EAbort below ends silently.
        throw;
    } catch (const ELoopStalled&) {
        throw;
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& ex) {
        if (OnException) OnException(this, e);
        else ShowException(ex);
    } catch (...) {
        if (OnException) OnException(this, e);
        else ShowException(std::runtime_error("Erro desconhecido"));
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    // Closes the sentence with a full stop unless it already ends in punctuation; an empty message
    // stays empty.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
    ui::MessageBox(title_, text, mtError, mbOK, mbOK);
}

// The flags are read in three groups of four bits: the lowest picks the buttons, the next the icon
// and the third the position of the default button.
int TApplication::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    TMessageRequest r;
    r.Caption = caption.empty() ? title_ : std::string(caption);
    r.Text = std::string(text);
    switch (flags & 0xF) {
    case MB_OKCANCEL: r.Buttons = mbOKCancel; break;
    case MB_ABORTRETRYIGNORE: r.Buttons = mbAbortRetryIgnore; break;
    case MB_YESNOCANCEL: r.Buttons = mbYesNoCancel; break;
    case MB_YESNO: r.Buttons = mbYesNo; break;
    case MB_RETRYCANCEL: r.Buttons = mbRetry | mbCancel; break;
    default: r.Buttons = mbOK; break;
    }
    switch (flags & 0xF0) {
    case MB_ICONERROR: r.Type = mtError; break;
    case MB_ICONQUESTION: r.Type = mtConfirmation; break;
    case MB_ICONWARNING: r.Type = mtWarning; break;
    case MB_ICONINFORMATION: r.Type = mtInformation; break;
    default: r.Type = mtCustom; break;
    }
    // The n-th button, in the order they are shown.
    std::vector<TMsgDlgBtn> order;
    for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
        if (r.Buttons & b) order.push_back(b);
    // These two sets have display orders of their own, and the default is counted by them: in the
    // general order Cancel would precede Retry.
    if ((flags & 0xF) == MB_RETRYCANCEL) order = {mbRetry, mbCancel};
    if ((flags & 0xF) == MB_ABORTRETRYIGNORE) order = {mbAbort, mbRetry, mbIgnore};
    size_t def = (flags & 0xF00) >> 8;
    // With MB_YESNO and 0x100 in the flags def is 1, which picks mbNo. A position past the last
    // button falls back to the first.
    r.Default = def < order.size() ? order[def] : order.front();
    // While the program is ending nobody is asked; the answer is worked out from the buttons and
    // the default.
    if (EndRequested()) return AnswerWhenEnding(r.Buttons, r.Default);
    return Interaction().MessageBox(r);
}

// ---------------------------------------------------------------- globals

TApplication& Application() {
    if (g_current) return *g_current;
    Screen();   // constructed first, so it outlives the application at exit
    auto& a = appSlot();
    // The constructor also makes the new object current, so later calls return at the first line.
    if (!a) a = std::make_unique<TApplication>();
    return *a;
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

namespace {
std::string& skinSlot() {
    static std::string skin;
    return skin;
}
}  // namespace

void ApplySkin(const std::string& styleSheet) {
    // Kept outside the application, so the text survives ResetApplication.
    skinSlot() = styleSheet;
    Application().Backend().SetStyleSheet(styleSheet);
}

const std::string& CurrentSkin() { return skinSlot(); }

void ResetApplication() {
    // Covers only the application made on demand by Application(), not one constructed elsewhere.
    auto& a = appSlot();
    if (a) {
        a->DestroyComponents();
        // Forms left by their creators (no owner, never freed) go too, so
        // that the next application starts with an empty screen.
        while (Screen().FormCount() > 0) Free(Screen().Forms(Screen().FormCount() - 1));
        a.reset();
    }
    // The screen is a static object that outlives the reset, so its cursor has to be put back by
    // hand.
    Screen().SetCursor(crDefault);
}

}  // namespace ui
