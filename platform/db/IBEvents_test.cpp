#include "platform/db/IBEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"

using namespace db;

namespace {

// Stands in for the ui loop: posted calls wait in a queue until the test
// thread runs them.
class Loop {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m_);
        q_.push_back(std::move(fn));
        cv_.notify_one();
    }
    // Runs posted calls until pred holds or the time is up.
    bool RunUntil(const std::function<bool()>& pred, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(m_);
                if (!cv_.wait_until(lock, end, [&] { return !q_.empty(); })) return pred();
                fn = std::move(q_.front());
                q_.pop_front();
            }
            fn();
        }
        return true;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
};

void postEvent(TIBDatabase& db, const std::string& name) {
    TIBTransaction tr(&db);
    TIBSQL q(&db, &tr);
    q.SQL().Add("execute block (E varchar(60) = :E) as begin post_event :E; end");
    q.ParamByName("E")->SetAsString(name);
    q.ExecQuery();
    tr.Commit();   // events are delivered at commit
}

}  // namespace

TEST(IBEvents, NotificationsArePostedToTheLoopAndSurviveReconnect) {
    TIBDatabase& poster = test::SharedTestDatabase();
    TIBDatabase listenerDb;
    listenerDb.DatabaseName = poster.DatabaseName;
    test::SetTestParams(listenerDb);
    listenerDb.Open();

    Loop loop;
    std::thread::id mainThread = std::this_thread::get_id();
    SetEventPoster([&](std::function<void()> fn) { loop.Post(std::move(fn)); });
    std::vector<std::string> got;
    bool onMainThread = true;
    {
        TIBEvents ev(&listenerDb);
        ev.Events().Add("novamsg");
        ev.Events().Add("fechar");
        ev.Events().Add("novamsg");   // duplicates are ignored
        ev.OnEventAlert = [&](TIBEvents&, const std::string& name, int count) {
            got.push_back(name + ":" + std::to_string(count));
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
        ev.RegisterEvents();
        EXPECT_TRUE(ev.Registered());
        // The first callback only reports the counts at registration.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        loop.RunUntil([] { return false; }, 100);
        EXPECT_TRUE(got.empty());

        postEvent(poster, "fechar");
        ASSERT_TRUE(loop.RunUntil([&] { return !got.empty(); }));
        EXPECT_EQ(got, (std::vector<std::string>{"fechar:1"}));
        postEvent(poster, "outro");   // not listened to
        postEvent(poster, "novamsg");
        ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 2; }));
        EXPECT_EQ(got[1], "novamsg:1");

        // Reconnecting registers the names again.
        listenerDb.Close();
        EXPECT_FALSE(ev.Registered());
        listenerDb.Open();
        EXPECT_TRUE(ev.Registered());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        loop.RunUntil([] { return false; }, 100);
        postEvent(poster, "novamsg");
        ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 3; }));
        EXPECT_EQ(got[2], "novamsg:1");
        postEvent(poster, "fechar");
        ev.UnRegisterEvents();
    }
    // A notification posted before the listener went away runs nothing.
    loop.RunUntil([] { return false; }, 300);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_TRUE(onMainThread);
    SetEventPoster(nullptr);
}
