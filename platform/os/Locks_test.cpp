/*
 * Exercises the locks against real files in a temporary folder, with forked processes and with
 * threads as rivals. StartHolder provides another process that owns a lock until its pipe closes
 * or it is killed, and the thread tests order their steps with a condition variable or count how
 * many threads are inside at once. The remaining tests check the file names, the mode of the files
 * and the refusal of anything that is not a plain file.
 */
#include "platform/os/Locks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class Locks : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Both scopes are pointed into the test's own folder before a lock is built, because the
        // path is worked out in the constructor. Forked holders inherit the same settings.
        SetEnv("QUARV_LOCK_DIR", dir_.c_str());
        SetEnv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str());
    }

    // A child process that takes the single-instance lock, reports it on a
    // pipe and waits to be told to go (or is killed).
    int StartHolder(const char* name, int& tellFd) {
        int up[2], down[2];
        EXPECT_EQ(::pipe(up), 0);
        EXPECT_EQ(::pipe(down), 0);
        int pid = ::fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            TSingleInstance instance(name);
            char c = instance.Acquired() ? '1' : '0';
            if (::write(up[1], &c, 1) != 1) ::_exit(2);
            // Blocks until the parent closes its end, when read returns 0 and the child exits with
            // 0. _exit runs no destructors, so it is the kernel that drops the lock here.
            ssize_t r = ::read(down[0], &c, 1);
            ::_exit(r >= 0 ? 0 : 1);
        }
        ::close(up[1]);
        ::close(down[0]);
        char c = 0;
        // Waiting for the report means that the caller goes on with the lock already taken by the
        // child.
        EXPECT_EQ(::read(up[0], &c, 1), 1);
        EXPECT_EQ(c, '1');
        ::close(up[0]);
        tellFd = down[1];
        return pid;
    }
};

TEST_F(Locks, SingleInstanceHeldByAnotherProcess) {
    int tell = -1;
    int pid = StartHolder("QUARVERP", tell);
    {
        TSingleInstance second("QUARVERP");
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(TSingleInstance("PDVQUARV").Acquired());   // other names are free
    }
    ::close(tell);   // the holder ends
    int status = 0;
    // The child must be gone before the next attempt, since its descriptor holds the lock until
    // then.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(TSingleInstance("QUARVERP").Acquired());

    // A holder that crashes releases the lock as well.
    pid = StartHolder("QUARVERP", tell);
    EXPECT_FALSE(TSingleInstance("QUARVERP").Acquired());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(tell);
    EXPECT_TRUE(ClaimSingleInstance("QUARVERP"));
    // The claim belongs to this same process, yet the new object is refused because it locks
    // through a descriptor of its own.
    EXPECT_FALSE(TSingleInstance("QUARVERP").Acquired());   // claimed for the rest of this process
}

TEST_F(Locks, NamedLockWaitsAndTimesOut) {
    std::string name = std::string("ConsultarDFeDestinados") + "." + "EMPRESA";
    // Two objects on one file stand in for two processes: each opens its own descriptor, so flock
    // sets them against each other.
    TNamedLock a(name), b(name);
    std::mutex m;
    std::condition_variable cv;
    int step = 0;
    auto advance = [&](int to) {
        std::lock_guard<std::mutex> g(m);
        step = to;
        cv.notify_all();
    };
    // Waits for "at least" the step, so a notification sent before the wait began is not missed.
    auto await = [&](int at) {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return step >= at; });
    };
    std::thread holder([&] {
        EXPECT_TRUE(a.Acquire(0));
        advance(1);
        await(2);
        // The pause gives the main thread time to be already waiting in b.Acquire(10000) when the
        // release comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a.Release();
    });
    await(1);
    EXPECT_FALSE(b.TryAcquire());
    EXPECT_FALSE(a.Held());   // held by the other thread, not this one
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(b.Acquire(150));
    // start is taken before Acquire works out its deadline on the same clock, so a full wait
    // cannot measure less than 150 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    advance(2);
    EXPECT_TRUE(b.Acquire(10000));   // released while waiting
    holder.join();
    EXPECT_TRUE(b.Held());
    // No thread owns the object a any more, so it is flock, held through b, that refuses here.
    EXPECT_FALSE(a.Acquire(0));
    // Nested acquisition needs as many releases.
    EXPECT_TRUE(b.Acquire(0));
    // The depth goes from 2 to 1 and the file stays locked; the second Release brings it to 0 and
    // unlocks.
    b.Release();
    EXPECT_FALSE(a.TryAcquire());
    b.Release();
    EXPECT_TRUE(a.TryAcquire());
    a.Release();
}

TEST_F(Locks, OneObjectSharedByThreadsIsAMutex) {
    // The way a background task and the window share one process-wide lock.
    TNamedLock shared("ConsultarDFeDestinados.EMPRESA");
    int inside = 0, most = 0;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                ASSERT_TRUE(shared.Acquire());
                {
                    std::lock_guard<std::mutex> g(m);
                    // m guards just the counters and is dropped at once, so two threads inside the
                    // shared lock together would raise most to 2. Four threads make 20 passes
                    // each, 80 in all.
                    most = std::max(most, ++inside);
                }
                // Yielding inside the section invites the other threads to run while the lock is
                // held.
                std::this_thread::yield();
                {
                    std::lock_guard<std::mutex> g(m);
                    --inside;
                }
                shared.Release();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(shared.Held());
}

TEST_F(Locks, ScopesAndFileNames) {
    EXPECT_EQ(LockFileName("QUARVERP"), dir_ + "/quarv-QUARVERP.lock");
    EXPECT_EQ(LockFileName("QUARVERP", TLockScope::User), dir_ + "/run/QUARVERP.lock");
    std::string f = rtl::ExtractFileName(LockFileName("ConsultarDFeDestinados.C:\\Dados\\../EMPRESA.FDB"));
    // The colon, both backslashes and the slash each become '_', while the dots stay.
    EXPECT_TRUE(f.starts_with("quarv-ConsultarDFeDestinados.C__Dados_.._EMPRESA.FDB-")) << f;
    EXPECT_TRUE(f.ends_with(".lock"));
    // With its slashes replaced, the name cannot leave the lock folder, whatever ".." it contains.
    EXPECT_EQ(rtl::ExtractFilePath(LockFileName("../../etc/x")), dir_ + "/");
    EXPECT_NE(LockFileName("a b"), LockFileName("a_b"));
    EXPECT_NE(LockFileName("a b"), LockFileName("a/b"));
    // 6 + 100 + 1 + 16 + 5 = 128 characters, however long the name is.
    EXPECT_LT(rtl::ExtractFileName(LockFileName(std::string(500, 'x'))).size(), 140u);
    EXPECT_NE(LockFileName(".hidden"), dir_ + "/quarv-.hidden.lock");

    // Machine and user scopes are separate locks.
    TNamedLock machine("X"), user("X", TLockScope::User);
    EXPECT_TRUE(machine.TryAcquire());
    EXPECT_TRUE(user.TryAcquire());
    struct stat st {};
    // The file exists from the first acquisition on, so its mode is read after TryAcquire.
    ASSERT_EQ(::stat(machine.FileName().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Locks, PlantedFilesAreRefused) {
    // The link points to a file that does not exist. O_NOFOLLOW makes the open fail with an error
    // other than ENOENT, so no creation is tried, and the check on the target confirms it.
    ASSERT_EQ(::symlink((dir_ + "/alvo").c_str(), (dir_ + "/quarv-link.lock").c_str()), 0);
    EXPECT_THROW(TNamedLock("link").TryAcquire(), EOSError);
    EXPECT_FALSE(rtl::FileExists(dir_ + "/alvo"));
    ASSERT_EQ(::mkfifo((dir_ + "/quarv-fifo.lock").c_str(), 0666), 0);
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and the plain-file test
    // then refuses it. TSingleInstance turns the same exception into "not acquired".
    EXPECT_THROW(TNamedLock("fifo").TryAcquire(), EOSError);
    EXPECT_FALSE(TSingleInstance("fifo").Acquired());
}

}  // namespace
