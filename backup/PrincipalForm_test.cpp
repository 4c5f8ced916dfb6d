/*
 * Exercises the schedule window together with the data module behind it, whose settings go to an
 * INI file under the fixture's temporary folder. Entries are put in through the module or through
 * the window's own fields and buttons, and the list's cells are then compared with what the module
 * holds. The modal test works in reverse order: the dialog answers and the handler that plays the
 * user are queued first, and DataModuleCreate then opens the window and uses them up. List rows
 * count from 0, while LerAgendamento numbers entries from 1.
 */
#include "backup/PrincipalForm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "backup/BackupData.h"
#include "common/PastasTeste.h"
#include "platform/os/System.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv::arquivex;

namespace {

class JanelaAgendamento : public ui::UiTest, public quarv::teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        ini = std::make_unique<rtl::TIniFile>(raiz + "/ARQUIVEX.ini");
        dm = std::make_unique<TDMBackup>(*ini);
    }
    // A row of the list, its columns joined by "|".
    static std::string Linha(TFormPrincipal& form, int i) {
        // The bar goes before each column but the first, giving "a.fdb|/d1|3|False". The
        // parentheses matter: + binds tighter than ?:, so without them the later columns would add
        // a bar and no text.
        std::string s;
        for (int c = 0; c < form.lstBackupsAgendados->ColumnCount(); ++c)
            s += (c ? "|" : "") + form.lstBackupsAgendados->Cell(i, c);
        return s;
    }
    // Declared before dm, which is built on it: members are destroyed in reverse order, so the
    // module goes first.
    std::unique_ptr<rtl::TIniFile> ini;
    std::unique_ptr<TDMBackup> dm;
};

TEST_F(JanelaAgendamento, ListaComAsColunasDaJanela) {
    TFormPrincipal form(nullptr, *dm);
    const auto* l = form.lstBackupsAgendados;
    // An ASSERT, since the checks below index columns up to 3.
    ASSERT_EQ(l->ColumnCount(), 4);
    EXPECT_EQ(l->Columns(0).Caption, "Banco de dados");
    // The four columns within the list's 510 pixels.
    EXPECT_EQ(l->Columns(0).Width, 214);
    EXPECT_EQ(l->Columns(1).Caption, "Destino do backup");
    EXPECT_EQ(l->Columns(1).Width, 150);
    // The widths add up to 214 + 150 + 60 + 66 = 490, which leaves 20 of the 510 pixels.
    EXPECT_EQ(l->Columns(2).Width, 60);
    EXPECT_EQ(l->Columns(3).Caption, "Compactar");
    EXPECT_EQ(l->Columns(3).Width, 66);
    EXPECT_EQ(l->ViewStyle, ui::vsReport);
}

// A path longer than its column (a user's data folder) is shown by its end,
// the file name whole; the entry keeps it whole.
TEST_F(JanelaAgendamento, CaminhoLongoMostradoPeloFimDentroDaColuna) {
    const std::string banco = "/home/maria.da.silva/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB";
    const std::string destino = "/home/maria.da.silva/Documentos/Cópias da loja";
    dm->Add(banco, destino, "SYSDBA", "x", 3, false);
    // A short entry as the counterpart: shortening must leave it alone.
    dm->Add("/b/X.FDB", "/c", "SYSDBA", "x", 3, false);
    TFormPrincipal form(nullptr, *dm);
    form.RefreshListView();
    const std::string b = form.lstBackupsAgendados->Cell(0, 0), d = form.lstBackupsAgendados->Cell(0, 1);
    EXPECT_TRUE(b.starts_with("\u2026/") && b.ends_with("/DADOS/QUARV.FDB")) << b;
    EXPECT_TRUE(d.starts_with("\u2026/") && d.ends_with("/Cópias da loja")) << d;
    // size() counts bytes and the ellipsis takes three in UTF-8, so this holds only if more than
    // three bytes of the path were dropped.
    EXPECT_LT(b.size(), banco.size());
    EXPECT_EQ(Linha(form, 1), "/b/X.FDB|/c|3|False") << "a path that fits is shown whole";
    // Entry 1 of the module is row 0 of the list. Only the cell is shortened; a backup run needs
    // the full path.
    EXPECT_EQ(dm->LerAgendamento(1).BancoDados, banco);
    EXPECT_EQ(dm->LerAgendamento(1).Destino, destino);
}

#ifdef QUARV_TESTE_QT
// The window in Qt (offscreen): the layout check and its picture, with the
// paths of a user's data folder.
TEST_F(JanelaAgendamento, JanelaNoQtSemTextoCortado) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "arquivex");
    dm->Add("/dados/QUARV.FDB", "/copias", "SYSDBA", "x", 3, true);
    dm->Add("servidor:/dados/EMPRESA.FDB", "/mnt/externo/copias", "SYSDBA", "x", 10, false);
    dm->Add("/home/maria.da.silva/.local/share/Teralim Rudaziza/QUARVERP/DADOS/QUARV.FDB",
            "/home/maria.da.silva/Documentos/Cópias de segurança", "SYSDBA", "x", 10, false);
    auto* form = ui::New<TFormPrincipal>(nullptr, *dm);
    form->Show();
    // Lets the pending show and paint events run before the picture is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, saida + "/FormPrincipal.png"));
    ui::Free(form);
}
#endif

TEST_F(JanelaAgendamento, AddsAndRemovesEntriesAndListsThem) {
    dm->Add("a.fdb", "/d1", "SYSDBA", "x", 3, false);
    bool viu = false;
    // Runs later, inside DataModuleCreate, while the window is modal. An ASSERT in here leaves
    // only the handler, so viu stays false and the check after the call fails as well.
    dialogs->ExpectModal("FormPrincipal", [&](ui::TCustomForm& f) {
        auto& form = static_cast<TFormPrincipal&>(f);
        ASSERT_EQ(form.lstBackupsAgendados->ItemCount(), 1);
        EXPECT_EQ(Linha(form, 0), "a.fdb|/d1|3|False");
        EXPECT_TRUE(form.FrameNovoAgendamento1->Zip()) << "new entries start compressed";
        EXPECT_EQ(form.FrameNovoAgendamento1->Preservar(), 10);
        // The two paths come from their browse buttons or are typed.
        form.FrameNovoAgendamento1->edBancoDados->SetText("srv:/b.fdb");
        // Takes the queued folder answer, "/d2".
        form.FrameNovoAgendamento1->edDestinoBackup->ButtonClick();
        form.FrameNovoAgendamento1->edPassword->SetText("segredo");
        // The user field starts empty: an entry without one is refused, and
        // nothing is added.
        EXPECT_EQ(form.FrameNovoAgendamento1->Username(), "");
        form.AddButton->Click();
        EXPECT_EQ(dm->QtdAgendamentos(), 1);
        form.FrameNovoAgendamento1->edUsername->SetText("SYSDBA");
        form.AddButton->Click();
        ASSERT_EQ(form.lstBackupsAgendados->ItemCount(), 2);
        // Only the paths, user and password were filled in: 10 and True are the frame's starting
        // values.
        EXPECT_EQ(Linha(form, 1), "srv:/b.fdb|/d2|10|True");
        EXPECT_EQ(form.FrameNovoAgendamento1->BancoDados(), "srv:/b.fdb") << "the frame keeps what was typed";
        form.DelButton->Click();   // no row selected: nothing happens
        EXPECT_EQ(dm->QtdAgendamentos(), 2);
        // Removing row 0 moves the other entry up, so "srv:/b.fdb" becomes row 0 here and entry 1
        // in the module, where its password is read at the end.
        form.lstBackupsAgendados->SetItemIndex(0);
        form.DelButton->Click();
        ASSERT_EQ(form.lstBackupsAgendados->ItemCount(), 1);
        EXPECT_EQ(Linha(form, 0), "srv:/b.fdb|/d2|10|True");
        viu = true;
        form.BitBtn1->Click();
    });
    // The answers have to be queued before DataModuleCreate, which does not return until the
    // window closes. The warning belongs to the first Add and the question to the second Del; the
    // Del without a selection asks nothing.
    dialogs->ExpectFile(ui::TDialogKind::Folder, {"/d2"});
    dialogs->ExpectMessage("Informe o usuário do banco de dados (por exemplo, SYSDBA) para o backup.", ui::mrOk,
                           ui::mtWarning);
    dialogs->ExpectMessage("Confirma a remoção deste item (da conta " + os::AccountName(::geteuid()) + ")?", ui::mrYes);
    dm->MostrarJanela = MostrarJanelaAgendamento;
    EXPECT_EQ(dm->DataModuleCreate({"/CONFIGURAR"}), 0);
    EXPECT_TRUE(viu);
    EXPECT_EQ(dm->LerAgendamento(1).Password, "segredo");
}

}  // namespace
