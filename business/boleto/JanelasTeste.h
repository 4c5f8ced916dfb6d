#pragma once
// The boleto windows' tests: the Qt backend installed (when built), and the
// shown window's picture kept with its layout checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

namespace quarv::teste {

inline void InstalarJanelasBoleto(const std::shared_ptr<ui::TScriptedInteraction>& dialogos) {
#ifdef QUARV_TESTE_QT
    static int argc = 1;
    static char nome[] = "quarv_business_boleto_test";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogos);
#else
    (void)dialogos;
#endif
}

inline void FotografarJanelaBoleto(ui::TCustomForm& form, const std::string& nome) {
#ifdef QUARV_TESTE_QT
    ui::Application().ProcessMessages();
    const std::string pasta = rtl::teste::PastaAmostras("boleto/janelas");
    EXPECT_TRUE(ui::qt::SaveScreenshot(form, pasta + "/" + nome + ".png"));
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(form), std::vector<std::string>{});
#else
    (void)form;
    (void)nome;
#endif
}

}  // namespace quarv::teste
