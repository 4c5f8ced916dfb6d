// The main of every test program. The tests run in the locale of their
// environment, as the programs do for their users (the test wrapper sets
// pt_BR.UTF-8; the window system hands it to the C library): texts, dates
// and messages in it, numbers in the "C" form, as the programs keep them.
// Tests of what is written or read whatever the locale switch to the users'
// whole locale themselves (platform/rtl/LocaleTest.h).
//
// A test program runs in the folders of a user's session made for it
// (cmake/pastas-teste.sh): started alone, as a developer starts one with
// --gtest_filter, it starts itself again through that wrapper, so that it
// writes nothing in the machine's /etc/xdg or in the real home. After each
// test the machine-wide and program folders are compared with what the test
// put there (PastasVigiadas.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/os/testing/PastasVigiadas.h"

namespace {

int PeloEmbrulho(int argc, char** argv) {
    const std::string script = QUARV_PASTAS_TESTE_SH, programa = os::ProgramFileName();
    std::vector<char*> args;
    args.push_back(const_cast<char*>(script.c_str()));
    args.push_back(const_cast<char*>(programa.c_str()));
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // A mark of a wrapper this program is not run by.
    ::unsetenv("QUARV_TESTE_ISOLADO");
    ::execv(script.c_str(), args.data());
    std::fprintf(stderr, "%s: não foi possível executar %s (%s): os testes não rodam nas pastas do usuário\n",
                 argv[0], script.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QUARV_PASTAS_TESTE")) return PeloEmbrulho(argc, argv);
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    quarv::vigia::RegistrarVigiaDasPastas();
    return RUN_ALL_TESTS();
}
