#pragma once
// Test fixture of the main menu: a main window with a fresh set of screen
// registrations. Include only from *_test.cpp files.
#include <functional>

#include "common/MenuPrincipal.h"
#include "platform/ui/UiTest.h"

namespace quarv::teste {

class MenuTest : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        LimparRegistrosMenu();
        ui::Application().CreateForm(form);
        form->SetName("FormPrincipal");
    }
    void TearDown() override {
        LimparRegistrosMenu();
        ui::UiTest::TearDown();
    }
    ui::TForm* form = nullptr;
};

// A main window with its menu as the program builds it, for tests that have
// a fixture of their own: every screen registration of an earlier test
// cleared, then the test's own (`Registrar`) made before the menu reads them;
// the window outlives the test, as the program's own does.
inline TMenuPrincipal* NovoMenuPrincipal(const std::function<void()>& Registrar = {}) {
    LimparRegistrosMenu();
    if (Registrar) Registrar();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    return new TMenuPrincipal(*principal);
}

}  // namespace quarv::teste
