#pragma once
// GoogleTest fixture for screens in real (offscreen) Qt windows: UiTest's
// scripted dialogs with the Qt backend and the real clock. Include only from
// *_test.cpp files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtBackend.h"

namespace ui::qt {

// The layout faults of the windows not fixed yet, from the project's list
// (QUARV_FALHAS_LAYOUT_CONHECIDAS): each line the start of a fault's text
// ("FormX.control: label \"...\""), '#' starting a comment. The list only
// shrinks: the test of every screenshot fails on an entry no window shows.
inline const std::vector<std::string>& KnownLayoutFaults() {
    static const std::vector<std::string> known = [] {
        std::vector<std::string> v;
#ifdef QUARV_FALHAS_LAYOUT_CONHECIDAS
        std::ifstream in(QUARV_FALHAS_LAYOUT_CONHECIDAS);
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty() && line[0] != '#') v.push_back(line);
        }
#endif
        return v;
    }();
    return known;
}

inline bool IsKnownLayoutFault(const std::string& fault) {
    for (const std::string& k : KnownLayoutFaults())
        if (fault.starts_with(k)) return true;
    return false;
}

// The layout faults of a shown window that are not known ones.
inline std::vector<std::string> UnknownLayoutFaults(TCustomForm& form, const std::vector<std::string>& allowed = {}) {
    std::vector<std::string> out;
    for (std::string& f : CheckLayout(form, allowed))
        if (!IsKnownLayoutFault(f)) out.push_back(std::move(f));
    return out;
}

// Every screenshot's layout faults but the known ones fail the running test.
inline void LayoutFaultsFailTests() {
    SetLayoutFaultHandler([](const std::string& picture, const std::vector<std::string>& faults) {
        for (const std::string& f : faults)
            if (!IsKnownLayoutFault(f)) ADD_FAILURE() << f << "\n  (" << picture << ")";
    });
}
inline const bool kLayoutFaultsFailTests = (LayoutFaultsFailTests(), true);

// While it lives, windows shown are saved in dir (QUARV_SCREENSHOT_DIR),
// and afterwards where they were saved before.
class TScreenshotDirSet {
public:
    explicit TScreenshotDirSet(const std::string& dir) {
        if (const char* d = std::getenv("QUARV_SCREENSHOT_DIR")) previous_ = d, had_ = true;
        ::setenv("QUARV_SCREENSHOT_DIR", dir.c_str(), 1);
    }
    ~TScreenshotDirSet() {
        if (had_) ::setenv("QUARV_SCREENSHOT_DIR", previous_.c_str(), 1);
        else ::unsetenv("QUARV_SCREENSHOT_DIR");
    }
    TScreenshotDirSet(const TScreenshotDirSet&) = delete;
    TScreenshotDirSet& operator=(const TScreenshotDirSet&) = delete;

private:
    std::string previous_;
    bool had_ = false;
};

// The test output folder (QUARV_TEST_OUTPUT_DIR), that every run shares: a
// test's pictures go to a folder of its own run there (rtl::amostras::PastaAmostras).
inline std::string TestOutputDir() { return rtl::amostras::PastaSaidaDosTestes().string(); }

// The folder of the windows spoilt on purpose (this run's), which the test of
// every screenshot passes over.
inline std::string SpoiltWindowsDir() { return rtl::amostras::PastaAmostras("estragadas"); }

// While it lives, the faults screenshots find are kept here instead, and
// windows shown are saved among the spoilt ones (the tests of the check
// itself spoil windows on purpose).
class TLayoutFaultsKept {
public:
    TLayoutFaultsKept() : dir_(SpoiltWindowsDir()), previous_(LayoutFaultHandler()) {
        SetLayoutFaultHandler([this](const std::string&, const std::vector<std::string>& faults) {
            Faults.insert(Faults.end(), faults.begin(), faults.end());
        });
    }
    ~TLayoutFaultsKept() { SetLayoutFaultHandler(std::move(previous_)); }
    TLayoutFaultsKept(const TLayoutFaultsKept&) = delete;
    TLayoutFaultsKept& operator=(const TLayoutFaultsKept&) = delete;
    std::vector<std::string> Faults;

private:
    TScreenshotDirSet dir_;
    TLayoutFaultHandler previous_;
};

// For a test whose fixture is another one: the backend offscreen, the
// given scripted dialogs kept; returns the screenshot folder's subfolder.
inline std::string InstallForTest(const std::shared_ptr<IInteraction>& dialogs, const std::string& subfolder) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quarv_test";
    static char* argv[] = {name, nullptr};
    InstallQtBackend(argc, argv);
    Application().SetInteraction(dialogs);
    return rtl::amostras::PastaAmostras(subfolder);
}

class QtUiTest : public UiTest {
public:
    // Where screenshots go (test-output/telas/<run>), made when missing.
    static std::string OutputDir() { return rtl::amostras::PastaAmostras("telas"); }
    // The window shown, its layout checked and its picture saved as
    // "<Nome>.png" in OutputDir(); then freed.
    static void MostrarConferirELiberar(TCustomForm* form, const std::string& nome) {
        form->Show();
        Application().ProcessMessages();
        EXPECT_EQ(UnknownLayoutFaults(*form), std::vector<std::string>{}) << nome;
        EXPECT_TRUE(SaveScreenshot(*form, OutputDir() + "/" + nome + ".png")) << nome;
        Free(form);
    }

protected:
    void SetUp() override {
        UiTest::SetUp();
        static int argc = 1;
        static char name[] = "quarv_ui_qt_test";
        static char* argv[] = {name, nullptr};
        InstallQtBackend(argc, argv);
        Application().SetInteraction(dialogs);
        Application().SetClock(std::make_shared<TRealClock>());
    }
};

}  // namespace ui::qt
