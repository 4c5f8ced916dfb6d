#pragma once
// The folders no test writes: the machine-wide settings folder and the
// program's folder, which on a user's machine belong to the administrator
// and to the install. Every test program watches them (MainTeste.cpp): after
// each test their listing (each entry's type, size, modification time,
// inode, rights, owner and a hash of its content, so that a file rewritten
// in place with its time set back is seen) is compared with the one taken
// at its start, and
// each file created, changed, re-permissioned or removed fails the test,
// named. The listing is compared, not the rights, so the check holds
// whoever runs the tests, root included.
//
// Watched after each test: the machine-wide and program folders the programs
// find at the test's start (Folders.h), the session's own (the test programs
// run in one made for them: MainTeste.cpp), and the folders of every test
// fixture alive (Vigiar). Watched outside the tests too: those the program
// found at its start and the fixtures', from the program's start to its end,
// so that a suite's set-up or tear-down (or a global environment's) that
// writes there fails the suite, and once more after the program's static
// objects are destroyed: a write from a destructor fails the program. What a test itself puts there, as the
// administrator or the install would, it puts inside ComoAdministrador. (The
// machine's own /etc/xdg and the maker's folders of the home, which other
// processes of the machine may write meanwhile, are compared by .ci/run
// before and after the whole run.)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/IniFile.h"

namespace quarv::vigia {

// The machine-wide settings folder and the program folder, as the programs
// find them now.
std::vector<std::string> PastasDaInstalacao();

// Watches the folder from now on (its listing now is what the test put
// there), until Esquecer. A fixture calls it once it has put in the folder
// what an administrator would have; maquina: a machine-wide settings folder.
void Vigiar(const std::string& pasta, bool maquina = false);

// The running test plays the station's administrator, whose windows (the
// backup schedule, the station's settings) keep what they set in the
// machine-wide settings folder: what it writes there is not reported. The
// program folder stays watched. Until the test's end.
void TesteDoAdministrador();

// Fails the running test naming each file written in the folder since it was
// last listed, and stops watching it (a fixture calls it before it removes
// its folders).
void Esquecer(const std::string& pasta);

// What acao writes into the watched folders is what the administrator or
// the install put there: the listing afterwards is the new reference.
void ComoAdministrador(const std::function<void()>& acao);

// The station's administrator at one of her windows (the station's settings,
// the backup schedule): what acao writes into the machine-wide settings
// folders is not reported; the program folder stays watched.
void ComoAdministradorDaEstacao(const std::function<void()>& acao);

// A settings file the test writes as the administrator would (the
// machine-wide INI of a station): each change is made in ComoAdministrador.
class TIniAdministrador : public rtl::TIniFile {
public:
    using rtl::TIniFile::TIniFile;

protected:
    void changeDocument(bool creates, const std::function<bool(rtl::IniDocument&)>& f) override {
        ComoAdministrador([&] { rtl::TIniFile::changeDocument(creates, f); });
    }
};

// Each entry written in the watched folders since their listing was taken,
// as "<path> (criado|alterado|removido)"; the listing taken anew. For the
// test of the watch itself.
std::vector<std::string> EscritasNasPastasVigiadas();

// The installation's folders (PastasDaInstalacao) listed when made, for a
// check in the middle of a test (that one action wrote nothing there):
// Escritas() names each entry written since, as the watch names them (only
// those of that file name, when one is given).
class TPastasIntocadas {
public:
    TPastasIntocadas();
    ~TPastasIntocadas();
    TPastasIntocadas(const TPastasIntocadas&) = delete;
    TPastasIntocadas& operator=(const TPastasIntocadas&) = delete;
    std::vector<std::string> Escritas(const std::string& nome = {}) const;

private:
    struct TListagens;
    std::unique_ptr<TListagens> FAntes;
};

// The main of the test programs: registers the watch with GoogleTest.
void RegistrarVigiaDasPastas();

}  // namespace quarv::vigia
