#include "platform/os/Instances.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class Instancias : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        SetEnv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str());
    }
    // A second process that registers under the name, reports 'R' on the
    // pipe, 'F' whenever asked to come forward, and ends when its input
    // closes.
    pid_t Primeira(const std::string& nome, int& leitura, int& escrita, int maximo = 1) {
        int para[2], de[2];
        EXPECT_EQ(::pipe(para), 0);
        EXPECT_EQ(::pipe(de), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(para[1]);
            ::close(de[0]);
            {
                TCountedInstance eu(nome, [&] { (void)!::write(de[1], "F", 1); });
                const bool terminar = eu.Check(maximo);
                (void)!::write(de[1], terminar ? "X" : "R", 1);
                char c;
                while (::read(para[0], &c, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(para[0]);
        ::close(de[1]);
        leitura = de[0];
        escrita = para[1];
        return pid;
    }
    // The next byte from the pipe within a generous deadline.
    static char Ler(int fd) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) return '?';
        char c = '?';
        return ::read(fd, &c, 1) == 1 ? c : '?';
    }
};

TEST_F(Instancias, CopiaRecusadaTrazAPrimeiraEOContadorCaiQuandoElaTermina) {
    int leitura, escrita;
    const pid_t pid = Primeira("/opt/pdv/PDVQUARV", leitura, escrita);
    ASSERT_EQ(Ler(leitura), 'R');

    TCountedInstance segunda("/opt/pdv/PDVQUARV", {});
    EXPECT_EQ(segunda.Count(), 1);
    EXPECT_TRUE(segunda.Check(1));   // refused...
    EXPECT_EQ(Ler(leitura), 'F');    // ...after asking the first to come forward
    EXPECT_FALSE(segunda.Registered());
    EXPECT_EQ(segunda.Count(), 1);   // a refused copy does not count

    // Another folder is another program.
    TCountedInstance outra("/outra/pasta/PDVQUARV", {});
    EXPECT_FALSE(outra.Check(1));

    ::close(escrita);   // the first ends normally
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(segunda.Count(), 0);
    EXPECT_FALSE(segunda.Check(1));
    EXPECT_EQ(segunda.Count(), 1);
    ::close(leitura);
}

TEST_F(Instancias, ComVariasPermitidasCadaUmaConta) {
    int leitura, escrita;
    const pid_t pid = Primeira("PDV", leitura, escrita, 9999);
    ASSERT_EQ(Ler(leitura), 'R');
    TCountedInstance segunda("PDV", {});
    EXPECT_FALSE(segunda.Check(9999));
    EXPECT_EQ(segunda.Count(), 2);
    ::kill(pid, SIGKILL);   // a copy that crashed drops out of the count
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(segunda.Count(), 1);
    ::close(leitura);
    ::close(escrita);
}

}  // namespace
