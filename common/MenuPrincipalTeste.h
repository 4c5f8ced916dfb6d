#pragma once
// Test fixture of the main menu: a main window with a fresh set of screen
// registrations. Include only from *_test.cpp files.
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

}  // namespace quarv::teste
