/*
 * Checks event delivery through TIBEvents, from a post in one transaction to the handler on the
 * test thread. The tests that listen set a local Loop as the poster: the client thread queues
 * calls there, and handlers run only while the test calls RunUntil. The server tests start this
 * same binary again with a gtest filter and an environment variable, so that a second process
 * posts, or listens and works by itself. The poster holds its Loop by reference, so a listening
 * test unregisters and then empties the poster before the Loop goes.
 */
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
        // The deadline is fixed once, so repeated waits do not add up past it. It bounds only the
        // wait on an empty queue: calls already queued are still taken and run. A pred that stays
        // false makes this a drain that runs what arrives within ms.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(m_);
                if (!cv_.wait_until(lock, end, [&] { return !q_.empty(); })) return pred();
                fn = std::move(q_.front());
                q_.pop_front();
            }
            // The lock is released by now: fn may post again without blocking on this
            // non-recursive mutex, and the client thread can go on queueing while a handler runs.
            fn();
        }
        return true;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
};

// POST_EVENT is a PSQL statement, so it is wrapped in an execute block whose header takes the name
// as a parameter. Each call is a transaction of its own.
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
        // Nothing has been posted yet, so a call caused by the registration itself must not reach
        // OnEventAlert; this drain would run it if one were queued.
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
        // Closing drops the registration but not the names, so the reopen below must bring it back
        // without a second RegisterEvents call.
        EXPECT_FALSE(ev.Registered());
        listenerDb.Open();
        EXPECT_TRUE(ev.Registered());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        loop.RunUntil([] { return false; }, 100);
        postEvent(poster, "novamsg");
        ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 3; }));
        EXPECT_EQ(got[2], "novamsg:1");
        // The loop does not run between this post and the end of the scope, so a call already
        // queued for it outlives ev and meets a destroyed listener in the drain below.
        postEvent(poster, "fechar");
        ev.UnRegisterEvents();
    }
    // A notification posted before the listener went away runs nothing.
    loop.RunUntil([] { return false; }, 300);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_TRUE(onMainThread);
    SetEventPoster(nullptr);
}

// ---- Two stations: a second process posts through a Firebird server on
// 127.0.0.1 (started by scripts/test-services.sh; skipped without it).

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <map>

extern char** environ;

namespace {

// The parameter list is cleared first and then starts from these entries; tests that create the
// file add page_size afterwards. The map is not const because operator[] inserts an empty text for
// a missing key.
void serverParams(TIBDatabase& db, std::map<std::string, std::string>& s) {
    db.DatabaseName = s["QUARV_FB_SERVER"] + ":" + s["QUARV_FB_DATA"] + "/eventos.fdb";
    db.Params().Clear();
    db.Params().Add("user_name=" + s["QUARV_FB_USER"]);
    db.Params().Add("password=" + s["QUARV_FB_PASSWORD"]);
    db.Params().Add("lc_ctype=ISO8859_1");
}

}  // namespace

// Runs only inside the second process.
TEST(IBEventsServer, PosterProcess) {
    if (!std::getenv("QUARV_EVENTS_POSTER")) GTEST_SKIP() << "runs as the second station only";
    auto s = db::test::ServerSettings();
    TIBDatabase db;
    serverParams(db, s);
    db.Open();
    // Two commits may reach the listener as two alerts of 1 or as one of 2, so the parent adds up
    // the counts instead of counting alerts.
    postEvent(db, "novamsg");
    postEvent(db, "novamsg");
    db.Close();
    ShutdownClient();
}

TEST(IBEventsServer, AnotherStationsEventReachesThisOne) {
    auto s = db::test::ServerSettings();
    if (s.count("QUARV_FB_SERVER") == 0) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    TIBDatabase db;
    serverParams(db, s);
    std::filesystem::remove(s["QUARV_FB_DATA"] + "/eventos.fdb");
    db.Params().Add("page_size=8192");
    db.CreateDatabase();
    EXPECT_NE(db.GetInfo().ServerVersion.find("Firebird"), std::string::npos);

    Loop loop;
    SetEventPoster([&](std::function<void()> fn) { loop.Post(std::move(fn)); });
    int received = 0;
    TIBEvents ev(&db);
    ev.Events().Add("novamsg");
    ev.OnEventAlert = [&](TIBEvents&, const std::string& name, int count) {
        if (name == "novamsg") received += count;
    };
    ev.RegisterEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    loop.RunUntil([] { return false; }, 100);

    std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self, "--gtest_filter=IBEventsServer.PosterProcess"};
    std::vector<char*> argv;
    // The pointers refer to the strings in args and envs, so each of those vectors is complete
    // before its first pointer is taken; growing it later would move the strings. posix_spawn
    // needs both lists to end with a null.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    envs.emplace_back("QUARV_EVENTS_POSTER=1");
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // This blocks the test thread: alerts that arrive meanwhile wait in loop until the RunUntil
    // below.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second station failed";
    EXPECT_TRUE(loop.RunUntil([&] { return received >= 2; }));
    EXPECT_EQ(received, 2);
    ev.UnRegisterEvents();
    SetEventPoster(nullptr);
    db.DropDatabase();
}

// Runs only inside the child of the test below: one connection listens and
// works at once, as a program's main connection does.
TEST(IBEventsServer, OneConnectionProcess) {
    if (!std::getenv("QUARV_EVENTS_WORKER")) GTEST_SKIP() << "runs as the test's child only";
    auto s = db::test::ServerSettings();
    TIBDatabase db;
    serverParams(db, s);
    db.Open();
    Loop loop;
    SetEventPoster([&](std::function<void()> fn) { loop.Post(std::move(fn)); });
    int received = 0;
    TIBEvents ev(&db);
    ev.Events().Add("novamsg");
    ev.OnEventAlert = [&](TIBEvents&, const std::string&, int count) { received += count; };
    ev.RegisterEvents();
    // Each commit wakes the listener, which asks for the next posting while
    // this thread already runs its next statement on the same connection.
    for (int i = 0; i < 200; ++i) {
        postEvent(db, "novamsg");
        TIBTransaction tr(&db);
        TIBSQL q(&db, &tr);
        q.SQL().Add("select RDB$FIELD_NAME, RDB$FIELD_TYPE from RDB$FIELDS");
        int linhas = 0;
        for (q.ExecQuery(); !q.Eof(); q.Next()) ++linhas;
        EXPECT_GT(linhas, 0);
        q.Close();
        tr.Commit();
        loop.RunUntil([] { return false; }, 1);
    }
    // One post in each of 200 rounds must add up to 200, however the alerts group them.
    EXPECT_TRUE(loop.RunUntil([&] { return received >= 200; }, 30000)) << "received " << received;
    ev.UnRegisterEvents();
    SetEventPoster(nullptr);
    db.Close();
    ShutdownClient();
}

TEST(IBEventsServer, TheListenerNeverStopsTheConnectionsStatements) {
    auto s = db::test::ServerSettings();
    if (s.count("QUARV_FB_SERVER") == 0) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    {
        TIBDatabase db;
        serverParams(db, s);
        std::filesystem::remove(s["QUARV_FB_DATA"] + "/eventos.fdb");
        db.Params().Add("page_size=8192");
        db.CreateDatabase();
        // Closed before the child starts, so this process holds no connection to the file while
        // the child works on it.
        db.Close();
    }
    std::string self = "/proc/self/exe";
    std::vector<std::string> args = {self, "--gtest_filter=IBEventsServer.OneConnectionProcess"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    envs.emplace_back("QUARV_EVENTS_WORKER=1");
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    // A station stuck waits for ever: given two minutes, it is killed.
    int status = 0;
    bool ended = false;
    // 1200 rounds of 100 ms make the two minutes. WNOHANG lets waitpid return 0 while the child
    // still runs, so a stuck child cannot block this process.
    for (int i = 0; i < 1200 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        // Collects the killed child, which would otherwise remain a zombie. ended stays false, so
        // both checks below fail.
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the connection's statements waited on its listener for two minutes (killed)";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station's work failed";
}
