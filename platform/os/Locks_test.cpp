#include "platform/os/Locks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class Locks : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        SetEnv("QUARV_RUNTIME_DIR", dir_.c_str());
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
            ssize_t r = ::read(down[0], &c, 1);
            ::_exit(r >= 0 ? 0 : 1);
        }
        ::close(up[1]);
        ::close(down[0]);
        char c = 0;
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
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(TSingleInstance("QUARVERP").Acquired());

    // A holder that crashes releases the lock as well.
    pid = StartHolder("QUARVERP", tell);
    EXPECT_FALSE(TSingleInstance("QUARVERP").Acquired());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(tell);
    EXPECT_TRUE(ClaimSingleInstance("QUARVERP"));
    EXPECT_FALSE(TSingleInstance("QUARVERP").Acquired());   // claimed for the rest of this process
}

TEST_F(Locks, NamedLockWaitsAndTimesOut) {
    std::string name = std::string("ConsultarDFeDestinados") + "C:\\Dados\\EMPRESA.FDB";
    TNamedLock a(name), b(name);
    ASSERT_TRUE(a.Acquire(0));
    EXPECT_FALSE(b.TryAcquire());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(b.Acquire(150));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a.Release();
    });
    EXPECT_TRUE(b.Acquire(10000));
    releaser.join();
    EXPECT_TRUE(b.Held());
    EXPECT_FALSE(a.Acquire(0));
    // Nested acquisition needs as many releases.
    EXPECT_TRUE(b.Acquire(0));
    b.Release();
    EXPECT_FALSE(a.TryAcquire());
    b.Release();
    EXPECT_TRUE(a.TryAcquire());
}

TEST_F(Locks, LockFileNamesAreSafeAndDistinct) {
    EXPECT_EQ(LockFileName("QUARVERP"), dir_ + "/QUARVERP.lock");
    std::string f = rtl::ExtractFileName(LockFileName("ConsultarDFeDestinadosC:\\Dados\\../EMPRESA.FDB"));
    EXPECT_TRUE(f.starts_with("ConsultarDFeDestinadosC__Dados_.._EMPRESA.FDB-")) << f;
    EXPECT_TRUE(f.ends_with(".lock"));
    EXPECT_EQ(rtl::ExtractFilePath(LockFileName("../../etc/x")), dir_ + "/");
    EXPECT_NE(LockFileName("a b"), LockFileName("a_b"));
    EXPECT_NE(LockFileName("a b"), LockFileName("a/b"));
    EXPECT_LT(rtl::ExtractFileName(LockFileName(std::string(500, 'x'))).size(), 140u);
    EXPECT_NE(LockFileName(".hidden"), dir_ + "/.hidden.lock");
}

}  // namespace
