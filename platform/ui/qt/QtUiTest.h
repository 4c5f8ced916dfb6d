#pragma once
// GoogleTest fixture for screens in real (offscreen) Qt windows: UiTest's
// scripted dialogs with the Qt backend and the real clock. Include only from
// *_test.cpp files.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/UiTest.h"
#include "platform/ui/qt/QtBackend.h"

namespace ui::qt {

// For a test whose fixture is another one: the backend offscreen, the
// given scripted dialogs kept; returns the screenshot folder's subfolder.
inline std::string InstallForTest(const std::shared_ptr<IInteraction>& dialogs, const std::string& subfolder) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quarv_test";
    static char* argv[] = {name, nullptr};
    InstallQtBackend(argc, argv);
    Application().SetInteraction(dialogs);
    const char* env = std::getenv("QUARV_TEST_OUTPUT_DIR");
    std::string dir = std::string(env && *env ? env : QUARV_TEST_OUTPUT_DIR) + "/" + subfolder;
    std::filesystem::create_directories(dir);
    return dir;
}

class QtUiTest : public UiTest {
public:
    // Where screenshots go (QUARV_TEST_OUTPUT_DIR), made when missing.
    static std::string OutputDir() {
        const char* env = std::getenv("QUARV_TEST_OUTPUT_DIR");
        std::string dir = env && *env ? env : QUARV_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(dir);
        return dir;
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
