#include "backup/PrincipalForm.h"

#include <gtest/gtest.h>

#include "backup/BackupData.h"
#include "common/PastasTeste.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv::arquivex;

namespace {

class JanelaAgendamento : public ui::UiTest, public quarv::teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        ini = std::make_unique<rtl::TIniFile>(raiz + "/ARQUIVEX.ini");
        dm = std::make_unique<TDMBackup>(*ini);
    }
    std::unique_ptr<rtl::TIniFile> ini;
    std::unique_ptr<TDMBackup> dm;
};

TEST_F(JanelaAgendamento, AddsAndRemovesEntriesAndListsThem) {
    dm->Add("a.fdb", "/d1", "SYSDBA", "x", 3, false);
    bool viu = false;
    dialogs->ExpectModal("FormPrincipal", [&](ui::TCustomForm& f) {
        auto& form = static_cast<TFormPrincipal&>(f);
        ASSERT_EQ(form.lstBackupsAgendados->Count(), 1);
        EXPECT_EQ(form.lstBackupsAgendados->Items()[0], "a.fdb\t/d1\t3\tFalse");
        EXPECT_TRUE(form.FrameNovoAgendamento1->Zip()) << "new entries start compressed";
        EXPECT_EQ(form.FrameNovoAgendamento1->Preservar(), 10);
        form.FrameNovoAgendamento1->edBancoDados->SetText("srv:/b.fdb");
        form.FrameNovoAgendamento1->edDestinoBackup->SetText("/d2");
        form.FrameNovoAgendamento1->edPassword->SetText("segredo");
        form.AddButton->Click();
        ASSERT_EQ(form.lstBackupsAgendados->Count(), 2);
        EXPECT_EQ(form.lstBackupsAgendados->Items()[1], "srv:/b.fdb\t/d2\t10\tTrue");
        EXPECT_EQ(form.FrameNovoAgendamento1->BancoDados(), "srv:/b.fdb") << "the frame keeps what was typed";
        form.DelButton->Click();   // no row selected: nothing happens
        EXPECT_EQ(dm->QtdAgendamentos(), 2);
        form.lstBackupsAgendados->SetItemIndex(0);
        form.DelButton->Click();
        ASSERT_EQ(form.lstBackupsAgendados->Count(), 1);
        EXPECT_EQ(form.lstBackupsAgendados->Items()[0], "srv:/b.fdb\t/d2\t10\tTrue");
        viu = true;
        form.BitBtn1->Click();
    });
    dialogs->ExpectMessage("Confirma a remoção deste item?", ui::mrYes);
    dm->MostrarJanela = MostrarJanelaAgendamento;
    EXPECT_EQ(dm->DataModuleCreate({"/CONFIGURAR"}), 0);
    EXPECT_TRUE(viu);
    EXPECT_EQ(dm->LerAgendamento(1).Password, "segredo");
}

}  // namespace
