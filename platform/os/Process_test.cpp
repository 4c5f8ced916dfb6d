/*
 * Runs real programs such as /bin/sh and /bin/sleep to check how processes are started, timed out,
 * killed and detached, and compares what they leave behind with what was passed in. Tests that
 * need files use the fixture's temporary folder; the command line and machine tests work without
 * one. The machine tests compare functions with each other or with known properties, since host
 * name and address differ between stations.
 */
#include "platform/os/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/os/Folders.h"
#include "platform/os/System.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class Processes : public rtl::test::TempFolderTest {};

TEST_F(Processes, ExitCodes) {
    EXPECT_EQ(RunProgram("/bin/true").ExitCode, 0);
    EXPECT_EQ(RunProgram("/bin/false").ExitCode, 1);
    EXPECT_EQ(RunProgram("true").ExitCode, 0);   // found in PATH
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "exit 7"}).ExitCode, 7);
    // The shell sends signal 15 to itself, so the result is 143 and not an exit status of its own.
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "kill -TERM $$"}).ExitCode, 128 + 15);
    try {
        RunProgram(dir_ + "/nao-existe", {});
        FAIL();
    } catch (const EOSError& e) {
        // The message must name the program, so that a user can tell what is missing.
        EXPECT_NE(std::string(e.what()).find("nao-existe"), std::string::npos);
    }
    EXPECT_THROW(RunProgram("programa-que-nao-existe-no-path"), EOSError);
}

TEST_F(Processes, ArgumentsPassIntact) {
    std::vector<std::string> args = {"com espaços", "aspas \"duplas\" e 'simples'", "$HOME;rm -rf x", "", "*"};
    // The word after the script becomes $0, so "$@" starts with the first tested argument. printf
    // repeats its format for each argument, the empty one included, which gives one line per
    // argument.
    std::vector<std::string> argv = {"-c", "printf '%s\\n' \"$@\" > saida.txt", "sh"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The script writes to a relative name, so finding saida.txt in dir_ also proves that the
    // working directory was applied.
    ASSERT_EQ(RunProgram("/bin/sh", argv, -1, dir_).ExitCode, 0);
    std::string expected;
    for (const auto& a : args) expected += a + "\n";
    EXPECT_EQ(rtl::ReadFileBytes(Path("saida.txt")), expected);
}

TEST_F(Processes, TimeOutKills) {
    auto start = std::chrono::steady_clock::now();
    TRunResult r = RunProgram("/bin/sleep", {"30"}, 100);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_EQ(r.ExitCode, 128 + 9);
    // The bound lies far above the 100 ms time-out, to allow for a slow machine, and well below
    // the 30 seconds of the sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    TProcess p;
    p.Start("/bin/sleep", {"30"});
    EXPECT_TRUE(p.Running());
    // A wait that runs out leaves the child alive and uncollected, so it can still be signalled
    // and waited for.
    EXPECT_FALSE(p.Wait(20));
    p.Kill();
    EXPECT_TRUE(p.Wait(10000));
    EXPECT_TRUE(p.Signaled());
    EXPECT_EQ(p.TermSignal(), 15);
    EXPECT_FALSE(p.Running());
}

TEST_F(Processes, OpenDocumentPassesOneArgument) {
    std::string opener = Path("abridor.sh");
    rtl::WriteFileBytes(opener, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    ::chmod(opener.c_str(), 0700);
    SetEnv("QUARV_OPENER", opener.c_str());
    OpenDocument("https://example.com/a b?x=1;rm -rf /");
    std::string out = opener + ".out";
    // OpenDocument does not wait, so the test polls for up to about 5 seconds (500 times 10 ms).
    for (int i = 0; i < 500 && !rtl::FileExists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(rtl::ReadFileBytes(out), "1|https://example.com/a b?x=1;rm -rf /\n");
    // Otherwise the second loop would find the first result and stop at once.
    rtl::DeleteFile(out);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // A relative name is expanded against the current directory, so "-rf" must arrive as dir_ plus
    // "/-rf". The old directory is restored right after the call, before any check that could
    // fail.
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    OpenDocument("-rf");
    ASSERT_EQ(::chdir(cwd), 0);
    for (int i = 0; i < 500 && !rtl::FileExists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(rtl::ReadFileBytes(out), "1|" + dir_ + "/-rf\n");
    EXPECT_THROW(OpenDocument(""), EOSError);
}

TEST(CommandLine, WindowsRules) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ParseCommandLine(R"("C:\Program Files\x.exe" /s "a b")"), (V{R"(C:\Program Files\x.exe)", "/s", "a b"}));
    EXPECT_EQ(ParseCommandLine("  a\tb  "), (V{"a", "b"}));
    // Backslashes not followed by a quote stay doubled; the two before the closing quote shrink to
    // one.
    EXPECT_EQ(ParseCommandLine(R"(a\\b "c\\" d)"), (V{R"(a\\b)", R"(c\)", "d"}));
    // Three ways to use a quote: escaped outside quotes, doubled inside them, and an empty pair
    // that still counts as an argument.
    EXPECT_EQ(ParseCommandLine(R"(a\"b "x""y" "")"), (V{R"(a"b)", R"(x"y)", ""}));
    EXPECT_EQ(ParseCommandLine(R"(ab"c d"e)"), (V{"abc de"}));
    EXPECT_TRUE(ParseCommandLine("   ").empty());
}

TEST(System, NamesAndAddresses) {
    std::string computer = ComputerName();
    EXPECT_FALSE(computer.empty());
    EXPECT_EQ(computer.find('.'), std::string::npos);
    EXPECT_LE(computer.size(), 15u);
    EXPECT_EQ(computer.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    // The machine's own name must take the shortcut to LocalIPv4 and not the resolver's answer.
    EXPECT_EQ(HostIPv4(computer), LocalIPv4());
    EXPECT_FALSE(UserName().empty());
    EXPECT_EQ(HostIPv4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(HostIPv4("localhost"), "127.0.0.1");
    EXPECT_EQ(HostIPv4(""), "");
    std::string ip = LocalIPv4();
    int a, b, c, d;
    EXPECT_EQ(std::sscanf(ip.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d), 4) << ip;
}

TEST(System, ProcessesByName) {
    // Relies on the test program being called quarv_os_test; the search has to ignore both the
    // case and the ending.
    auto found = FindProcesses("QUARV_OS_TEST.exe");
    bool self = false;
    for (const auto& p : found) self = self || p.Pid == ::getpid();
    EXPECT_TRUE(self);
    EXPECT_TRUE(ProcessRunning("quarv_os_test"));
    EXPECT_TRUE(ProcessRunning(ProgramFileName()));
    // The same file name in another folder must not match once a path is given.
    EXPECT_FALSE(ProcessRunning("/outra/pasta/quarv_os_test"));
    EXPECT_FALSE(ProcessRunning("nenhum-programa-com-este-nome"));
    EXPECT_FALSE(ListProcesses().empty());
}

}  // namespace
