#include "platform/db/IBEvents.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/db/FbApi.h"
#include "platform/rtl/Strings.h"

namespace db {

using namespace Firebird;

namespace {

std::mutex posterMutex;
TEventPoster& posterRef() {
    static TEventPoster p;
    return p;
}

void post(std::function<void()> fn) {
    TEventPoster p;
    {
        std::lock_guard<std::mutex> lock(posterMutex);
        p = posterRef();
    }
    if (p) p(std::move(fn));
    else fn();
}

// Event parameter block: version byte, then per name its length, the name and
// a 32-bit count.
std::vector<unsigned char> buildEpb(const std::vector<std::string>& names) {
    std::vector<unsigned char> epb{1};
    for (const std::string& n : names) {
        epb.push_back(static_cast<unsigned char>(n.size()));
        epb.insert(epb.end(), n.begin(), n.end());
        for (int i = 0; i < 4; ++i) epb.push_back(0);
    }
    return epb;
}

uint32_t countAt(const std::vector<unsigned char>& b, size_t pos) {
    return static_cast<uint32_t>(b[pos]) | (static_cast<uint32_t>(b[pos + 1]) << 8) |
           (static_cast<uint32_t>(b[pos + 2]) << 16) | (static_cast<uint32_t>(b[pos + 3]) << 24);
}

}  // namespace

void SetEventPoster(TEventPoster poster) {
    std::lock_guard<std::mutex> lock(posterMutex);
    posterRef() = std::move(poster);
}

// What a listener keeps beside its groups: its owner, for the posted
// notifications, and the attachment of its own on which it listens. A call
// of the client library on an attachment waits for the other calls on it
// (a fetch of the program's connection waited for ever on a server while
// the listener asked for its next notification), so the names are never
// listened to on the connection the program works on.
struct TIBEvents::Alive {
    TIBEvents* owner;
    std::unique_ptr<TIBDatabase> escuta;
};

// Receives the server's callbacks; counted by the client library.
class EventCallback : public IEventCallbackImpl<EventCallback, CheckStatusWrapper> {
public:
    explicit EventCallback(std::function<void(unsigned, const unsigned char*)> fn) : fn_(std::move(fn)) {}
    void addRef() override { ++refs_; }
    int release() override {
        int r = --refs_;
        if (r == 0) delete this;
        return r;
    }
    void eventCallbackFunction(unsigned length, const unsigned char* events) override {
        std::lock_guard<std::mutex> lock(m_);
        if (fn_) fn_(length, events);
    }
    void Detach() {
        std::lock_guard<std::mutex> lock(m_);
        fn_ = nullptr;
    }

private:
    std::atomic<int> refs_{1};
    std::mutex m_;
    std::function<void(unsigned, const unsigned char*)> fn_;
};

struct TIBEvents::Group {
    std::vector<std::string> names;
    std::vector<unsigned char> epb, result;
    IEvents* handle = nullptr;
    EventCallback* callback = nullptr;
    std::thread thread;
    std::mutex m;
    std::condition_variable cv;
    bool signaled = false;
    bool stop = false;
    bool first = true;
    // Set once the server's first delivery (the counts as they stand at
    // registration) has been taken and the next request queued.
    bool ready = false;
    std::condition_variable readyCv;
};

TIBEvents::TIBEvents(TIBDatabase* db) : alive_(std::make_shared<Alive>(Alive{this, nullptr})) { SetDatabase(db); }

TIBEvents::~TIBEvents() {
    UnRegisterEvents();
    if (db_) db_->RemoveClient(this);
}

void TIBEvents::SetDatabase(TIBDatabase* db) {
    if (db == db_) return;
    UnRegisterEvents();
    if (db_) db_->RemoveClient(this);
    db_ = db;
    if (db_) db_->AddClient(this);
}

void TIBEvents::RegisterEvents() {
    if (Registered()) return;
    if (!db_) throw EDatabaseError("Eventos sem banco de dados");
    db_->CheckActive();
    std::vector<std::string> names;
    for (int i = 0; i < names_.Count(); ++i) {
        std::string n = rtl::Trim(names_[i]);
        if (n.empty() || std::find(names.begin(), names.end(), n) != names.end()) continue;
        if (n.size() > 255) throw EDatabaseError("Nome de evento longo demais: " + n);
        names.push_back(n);
    }
    if (names.empty()) return;
    std::weak_ptr<Alive> alive = alive_;
    auto escuta = std::make_unique<TIBDatabase>();
    escuta->Name = db_->Name;
    escuta->DatabaseName = db_->DatabaseName;
    escuta->SQLDialect = db_->SQLDialect;
    escuta->Params().AddStrings(db_->Params());
    escuta->Open();
    alive_->escuta = std::move(escuta);
    IAttachment* att = alive_->escuta->Handle();
    const fb::TextCodec* codec = &alive_->escuta->Codec();
    try {
        // The server takes up to 15 names per request.
        for (size_t start = 0; start < names.size(); start += 15) {
            auto g = std::make_unique<Group>();
            Group* gp = g.get();
            g->names.assign(names.begin() + start, names.begin() + std::min(names.size(), start + 15));
            g->epb = buildEpb(g->names);
            g->result = g->epb;
            g->callback = new EventCallback([gp](unsigned length, const unsigned char* events) {
                std::lock_guard<std::mutex> lock(gp->m);
                if (events && length > 0)
                    std::copy(events, events + std::min<size_t>(length, gp->result.size()), gp->result.begin());
                gp->signaled = true;
                gp->cv.notify_one();
            });
            fb::Status st;
            g->handle = att->queEvents(&st, g->callback, static_cast<unsigned>(g->epb.size()), g->epb.data());
            if (st.Failed()) {
                g->callback->Detach();
                g->callback->release();
                g->callback = nullptr;
                st.Raise(codec);
            }
            g->thread = std::thread([gp, att, codec, alive] {
                for (;;) {
                    std::vector<std::pair<std::string, int>> fired;
                    {
                        std::unique_lock<std::mutex> lock(gp->m);
                        gp->cv.wait(lock, [gp] { return gp->signaled || gp->stop; });
                        if (gp->stop) return;
                        gp->signaled = false;
                        size_t pos = 1;
                        for (const std::string& n : gp->names) {
                            pos += 1 + n.size();
                            uint32_t was = countAt(gp->epb, pos), now = countAt(gp->result, pos);
                            if (now > was && !gp->first) fired.emplace_back(n, static_cast<int>(now - was));
                            pos += 4;
                        }
                        gp->first = false;
                        gp->epb = gp->result;
                    }
                    for (auto& [name, count] : fired) {
                        post([alive, name = name, count = count] {
                            if (auto a = alive.lock()) {
                                TIBEvents* ev = a->owner;
                                if (ev->OnEventAlert) ev->OnEventAlert(*ev, name, count);
                            }
                        });
                    }
                    // Ask again for the next posting. Only this thread touches the
                    // handle while it runs; the callback may fire inside the call.
                    std::vector<unsigned char> epb;
                    {
                        std::lock_guard<std::mutex> lock(gp->m);
                        if (gp->stop) return;
                        epb = gp->epb;
                    }
                    if (gp->handle) gp->handle->release();
                    fb::Status st;
                    gp->handle = att->queEvents(&st, gp->callback, static_cast<unsigned>(epb.size()), epb.data());
                    {
                        std::lock_guard<std::mutex> lock(gp->m);
                        gp->ready = true;
                        gp->readyCv.notify_all();
                    }
                    if (st.Failed()) {
                        gp->handle = nullptr;
                        return;   // the connection is going away
                    }
                }
            });
            (void)codec;
            groups_.push_back(std::move(g));
        }
        // A posting made before the server's first delivery would be counted
        // in the starting counts and never reported: return only once every
        // group holds its starting counts (bounded, in case a server never
        // delivers them).
        for (auto& g : groups_) {
            std::unique_lock<std::mutex> lock(g->m);
            g->readyCv.wait_for(lock, std::chrono::seconds(10), [&g] { return g->ready || g->stop; });
        }
    } catch (...) {
        UnRegisterEvents();
        throw;
    }
}

void TIBEvents::UnRegisterEvents() {
    for (auto& g : groups_) {
        {
            std::lock_guard<std::mutex> lock(g->m);
            g->stop = true;
            g->cv.notify_one();
        }
        if (g->thread.joinable()) g->thread.join();
        if (g->callback) g->callback->Detach();
        if (g->handle) {
            fb::Status st;
            g->handle->cancel(&st);
            if (st.Failed()) g->handle->release();
            g->handle = nullptr;
        }
        if (g->callback) g->callback->release();
        g->callback = nullptr;
    }
    groups_.clear();
    if (alive_->escuta) {
        try {
            alive_->escuta->Close();
        } catch (const std::exception&) {
            // A listener's attachment the server dropped goes all the same.
        }
        alive_->escuta.reset();
    }
}

void TIBEvents::DatabaseConnected() {
    if (reRegister_) {
        reRegister_ = false;
        RegisterEvents();
    }
}

void TIBEvents::DatabaseDisconnecting() {
    if (Registered()) {
        UnRegisterEvents();
        reRegister_ = true;
    }
}

void TIBEvents::DatabaseFreed() {
    UnRegisterEvents();
    db_ = nullptr;
}

}  // namespace db
