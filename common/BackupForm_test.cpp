/*
 * Drives the backup window, the start-up check and the menu entry against small databases, with
 * the web services answered by a local server and the expected dialogs scripted beforehand. A test
 * queues the messages and modal windows it expects, then clicks, because those dialogs come up
 * while the click or call is still running. It then compares the .fbk files in the destination
 * folder, the reports the fake log service collected and the state of the controls. The settings
 * tests add a database-backed store to the same fixture, so a value shown in the window can come
 * from the machine-wide INI, from that store or from a default.
 */
#include "common/BackupForm.h"

#include <gtest/gtest.h>

#ifdef QUARV_TESTE_QT
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "common/BackupTeste.h"
#include "common/BaseTesteParametros.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/PastasTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

// A company database, the backup-log and backup-status services on loopback.
class JanelaBackup : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    // Made once per suite rather than per test. gtest counts the derived settings fixture as a
    // suite of its own, so this runs again for it after the first suite's path has been deleted.
    static void SetUpTestSuite() { banco = new std::string(teste::CriarBancoEmpresa("janela_backup.fdb", "12.345.678/0001-95")); }
    static void TearDownTestSuite() { delete banco; }
    void SetUp() override {
        ui::UiTest::SetUp();
        // The backup window is the station administrator's: its schedule and
        // the record of its backups are kept in the machine-wide settings.
        vigia::TesteDoAdministrador();
        // Building the fake service also writes its address and certificate file into the
        // machine-wide INI, so it has to exist before a window or check contacts the services.
        servico = std::make_unique<teste::TServicoLogBackupFalso>(raiz);
        // The status route answers with the same single record whatever is asked. The one row the
        // tests find in the list is therefore this record, not the backup they have just made.
        servico->servidor.Rota("POST", "/ws/TRWS_BackupConsulta.php", [](const net::teste::TRequisicaoTeste&) {
            net::teste::TRespostaTeste r;
            r.Corpo = R"([{"cnpj":"12345678000195","nome_sistema":"QUARV","data":"2025-01-20","hora":"09:00:00",)"
                      R"("datahora_atual":"2025-01-20 10:00:00","sucesso":1,"dropbox":0,"dir_destino":"/copias/"}])";
            return r;
        });
        pasta = raiz + "/copias";
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        // The section name is "Backup." plus the base name, so it must agree with dm.NomeBase
        // below or the window would not find this folder.
        comum.WriteString("Backup.empresa", "DiretorioDestino", pasta);
        dm.SetCNPJ("12345678000195");
        dm.SetRazaoSocial("Empresa Teste Ltda");
        dm.NomeBase = "empresa";
    }
    void TearDown() override {
        servico.reset();
        ui::UiTest::TearDown();
    }
    // The form gets no owner, so the test that opens it also frees it. The path varies while the
    // base name stays "empresa", which lets a test point at a missing database and still use the
    // same settings section.
    TFormBackup* Abrir(const std::string& caminho) {
        return ui::New<TFormBackup>(nullptr, dm, TBancoBackup{caminho, "SYSDBA", "masterkey", "empresa", "", "QUARV"});
    }
    static std::string* banco;
    std::string pasta;
    std::unique_ptr<teste::TServicoLogBackupFalso> servico;
    TDMBackup dm;
};
std::string* JanelaBackup::banco = nullptr;

TEST_F(JanelaBackup, BackupFromTheWindowIsMadeReportedAndListed) {
    TFormBackup* f = Abrir(*banco);
    EXPECT_EQ(f->lblCNPJ->Caption(), "CNPJ/CPF: 12.345.678/0001-95");
    // Opening the window this way does not query the status service; the list stays empty until a
    // backup is made or dm.ConsultarBackups is called.
    EXPECT_EQ(f->lbBackups->ItemCount(), 0);
    dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk, ui::mtInformation);
    f->btnFazerBackup->Click();
    EXPECT_TRUE(f->UltimoBackupOk());
    EXPECT_EQ(FindFiles(pasta, "*.fbk").size(), 1u);
    const auto relatos = servico->Relatos();
    ASSERT_EQ(relatos.size(), 1u);
    EXPECT_EQ(relatos[0].Parametro("SUCESSO"), "1");
    ASSERT_EQ(f->lbBackups->ItemCount(), 1) << "the list is asked again after the backup";
    // Row 0 is the canned record: its "2025-01-20" is shown as 20/01/2025, with the hour in the
    // next column.
    EXPECT_EQ(f->lbBackups->Cell(0, 0), "20/01/2025");
    EXPECT_EQ(f->lbBackups->Cell(0, 1), "09:00:00");
    EXPECT_EQ(f->lbBackups->ColumnCount(), 7);
    EXPECT_EQ(f->lbBackups->Columns(6).Caption, "Avisos");
    EXPECT_TRUE(f->btnFazerBackup->Enabled());
    EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr) << "the progress window is gone";
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// The window with the company's recorded backups, in Qt (offscreen): its
// report list with titled columns, the layout check and its picture.
TEST_F(JanelaBackup, JanelaNoQtComAsColunasDosBackups) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp");
    // Asked before the window is opened, since Abrir alone would give an empty list and a picture
    // without rows.
    dm.ConsultarBackups();
    TFormBackup* f = Abrir(*banco);
    ASSERT_GE(f->lbBackups->ItemCount(), 1);
    f->Show();
    // Lets pending window messages run, so that the form is laid out and painted before its
    // picture is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormBackup.png"));
    ui::Free(f);
}
#endif

TEST_F(JanelaBackup, AFailedBackupIsShownReportedAndTheWindowStaysUsable) {
    TFormBackup* f = Abrir(raiz + "/nao_existe.fdb");
    // The error dialog is answered with No. After that, the failure must have been reported
    // exactly once and no .fbk file may remain in the folder.
    dialogs->ExpectMessage("Ocorreu um erro na execução da cópia.", ui::mrNo);
    f->btnFazerBackup->Click();
    EXPECT_FALSE(f->UltimoBackupOk());
    EXPECT_TRUE(FindFiles(pasta, "*.fbk").empty());
    const auto relatos = servico->Relatos();
    ASSERT_EQ(relatos.size(), 1u);
    EXPECT_EQ(relatos[0].Parametro("SUCESSO"), "0");
    EXPECT_TRUE(f->btnFazerBackup->Enabled());
    ui::Free(f);
}

// The start-up check: warnings from the recorded backups, then the window;
// once per notification period, and only for a user who sees the menu item.
TEST_F(JanelaBackup, TheStartUpCheckWarnsAndOpensTheWindowOncePerPeriod) {
    // VerificarBackups receives only the menu item, so it works on the station's connected main
    // module and not on the fixture's dm. The file name estacao_aviso.fdb leads to the INI section
    // Backup.estacao_aviso.
    teste::TEstacaoTeste estacao("estacao_aviso.fdb", "12.345.678/0001-95");
    ASSERT_TRUE(estacao.dm->Conectado());
    ui::TForm principal;
    TMenuPrincipal menu(principal);
    ui::TMenuItem* item = menu.Item("ManutenodeBackup1");
    ASSERT_NE(item, nullptr);
    // A hidden item stands for a user without access. The check must then also leave
    // UltimaVerificacao.0 unwritten, or the visible call below would be taken for a repeat within
    // the period.
    item->SetVisible(false);
    VerificarBackups(item);
    EXPECT_TRUE(dialogs->Shown().empty()) << "the user does not see the backup window";
    EXPECT_EQ(quarv::vigia::TIniAdministrador(ArquivoIniComum()).ReadString("Backup.estacao_aviso", "UltimaVerificacao.0", ""), "");

    item->SetVisible(true);
    std::string razao;
    dialogs->ExpectMessage("ATENÇÃO!", ui::mrOk, ui::mtWarning);
    // Runs while VerificarBackups is still showing the form. The caption is copied out here
    // because the form may be gone once the call returns, and Close lets the call go on.
    dialogs->ExpectModal("FormBackup", [&](ui::TCustomForm& form) {
        razao = dynamic_cast<TFormBackup&>(form).lblRazao->Caption();
        form.Close();
    });
    VerificarBackups(item);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_FALSE(dialogs->Shown().empty());
    EXPECT_NE(dialogs->Shown()[0].Text.find("Houve 1 avisos nos últimos 10 backups"), std::string::npos)
        << dialogs->Shown()[0].Text;
    // The name comes from the station's own demonstration company, in capitals, and not from the
    // "Empresa Teste Ltda" set on the fixture's dm.
    EXPECT_EQ(razao, "RAZÃO SOCIAL/NOME: EMPRESA DEMONSTRAÇÃO LTDA");

    // The dialog record keeps growing during the test, so silence is proved by an unchanged count,
    // not by an empty list.
    const size_t vistos = dialogs->Shown().size();
    VerificarBackups(item);
    EXPECT_EQ(dialogs->Shown().size(), vistos) << "checked already in this period";
}

// The notification keys of the settings store, as the window leaves them.
const char* const ChavesAviso[] = {"backup.notificar_avisos", "backup.qtd_avisos_notificacao",
                                   "backup.qtd_backups_notificacao", "backup.frequencia_notificacao",
                                   "backup.notificar_tranferencia", "backup.path_tranferencia",
                                   "backup.ultima_transferencia"};

// Adds the notification settings, which live in the database of BaseParametros. That database is
// shared and outlives each test, so SetUp deletes the keys first and every test starts from the
// defaults.
class ConfiguracaoJanelaBackup : public JanelaBackup {
protected:
    void SetUp() override {
        JanelaBackup::SetUp();
        for (const char* chave : ChavesAviso) ExcluirConfiguracao(chave, &teste::BaseParametros());
        // Points the module at the same store the checks read; without it the window's writes and
        // the Chave lookups could concern different databases.
        dm.Banco = &teste::BaseParametros();
    }
    // Reads a setting as text straight from the store, past the window and its module, so a check
    // sees what was written and not what a control shows.
    std::string Chave(const char* nome) {
        std::string v;
        LerConfiguracao(nome, "", false, v, &teste::BaseParametros());
        return v;
    }
};

TEST_F(ConfiguracaoJanelaBackup, ShowsTheStoredSettingsAndWritesThemAfterAChange) {
    {
        // The block ends the INI object's life before CarregarConfiguracao reads the settings.
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteBool("Configurações", "AutoCopia", true);   // the station default
        comum.WriteInteger("Backup.empresa", "Intervalo", 12);
        comum.WriteInteger("Backup.empresa", "TipoVerificacao", 2);
        comum.WriteBool("Backup.empresa", "Compactar", true);
    }
    GravarConfiguracao("backup.qtd_avisos_notificacao", TipoConfigInteiro, 3, &teste::BaseParametros());
    // Merges the sources before the window opens: 12 hours and moment 2 from the INI, 3 warnings
    // from the store, and the defaults 6, 10 and 20 for values set nowhere.
    dm.CarregarConfiguracao();
    TFormBackup* f = Abrir(*banco);
    // Backup.empresa has no switch of its own yet, so the checked box reflects the station-wide
    // AutoCopia.
    EXPECT_TRUE(f->chkAtivar->Checked());
    EXPECT_TRUE(f->gbConfiguracao->Enabled());
    EXPECT_EQ(f->edDiretorio->Text(), pasta);
    EXPECT_EQ(f->edIntervalo->Value(), 12);
    EXPECT_EQ(f->edManter->Value(), 6);
    EXPECT_EQ(f->cbExecutar->Text(), "na entrada e saída do sistema");
    EXPECT_TRUE(f->chkCompactar->Checked());
    EXPECT_EQ(f->edQtdAvisos->Value(), 3);
    EXPECT_EQ(f->edQtdBackups->Value(), 10);
    EXPECT_EQ(f->edFrequencia->Value(), 20);
    // Filling the controls from the settings must not count as a change by the user.
    EXPECT_FALSE(f->Modificado());
    EXPECT_FALSE(f->btnGravar->Enabled());
    EXPECT_FALSE(f->lblSemPermissao->Visible());

    f->chkAtivar->Toggle();
    EXPECT_FALSE(f->gbConfiguracao->Enabled()) << "the group follows the check box";
    f->edManter->SetValue(3);
    // The list index is the stored moment: index 1 chosen here is read back as Momento 1, just as
    // the stored 2 selected the third entry.
    f->cbExecutar->UserSelect(1);
    f->edQtdBackups->SetValue(25);
    EXPECT_EQ(f->edQtdBackups->Value(), 10) << "at most 10";
    f->chkNotificarTransferencia->Toggle();
    EXPECT_TRUE(f->Modificado());
    EXPECT_TRUE(f->btnGravar->Enabled());

    // Closing with pending changes asks first.
    dialogs->ExpectMessage("Alterações pendentes. Deseja fechar mesmo assim?", ui::mrNo, ui::mtConfirmation);
    // Answering No keeps the window open with its changes, which btnGravar then saves.
    EXPECT_FALSE(f->CloseQuery());

    f->btnGravar->Click();
    EXPECT_FALSE(f->Modificado());
    EXPECT_FALSE(f->btnGravar->Enabled());
    // Loaded afresh from the INI. Ativar is now false although AutoCopia is still true, so the
    // database's own value wins over the station default.
    const TConfiguracaoBackup c = LerConfiguracaoBackup("empresa");
    EXPECT_FALSE(c.Ativar);
    EXPECT_EQ(c.Manter, 3);
    EXPECT_EQ(c.Momento, 1);
    EXPECT_EQ(c.IntervaloHoras, 12);
    EXPECT_TRUE(c.Compactar);
    EXPECT_EQ(c.Diretorio, pasta);
    EXPECT_EQ(Chave("backup.qtd_backups_notificacao"), "10");
    EXPECT_EQ(Chave("backup.qtd_avisos_notificacao"), "3");
    // Nobody edited this value and its key was deleted in SetUp: saving writes untouched defaults
    // too.
    EXPECT_EQ(Chave("backup.frequencia_notificacao"), "20");
    // The box started checked, so the single toggle is stored as 0.
    EXPECT_EQ(Chave("backup.notificar_tranferencia"), "0");
    EXPECT_EQ(Chave("backup.notificar_avisos"), "1");
    EXPECT_TRUE(f->CloseQuery()) << "nothing pending";
    ui::Free(f);
}

TEST_F(ConfiguracaoJanelaBackup, AMachineIniThatCannotBeWrittenLocksTheSettings) {
    // The machine-wide folder cannot be made: a file stands in its way.
    WriteFileBytes(raiz + "/bloqueio", "");
    ::setenv("XDG_CONFIG_DIRS", (raiz + "/bloqueio/maquina").c_str(), 1);
    // The path leads through a plain file, so creating the folder fails even for root, whom
    // permission bits would not stop. The variable is changed only after SetUp, whose own INI
    // writes had to succeed.
    TFormBackup* f = Abrir(*banco);
    // The element type is spelled out because the braces mix pointers to different control
    // classes, from which no common type would be deduced.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{f->chkAtivar, f->edDiretorio, f->edIntervalo,
                                                                 f->edManter, f->cbExecutar, f->chkCompactar})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_FALSE(f->btnGravar->Visible());
    EXPECT_TRUE(f->lblSemPermissao->Visible());
    EXPECT_EQ(f->lblSemPermissao->Caption(), "Para alterar as configurações, execute o QUARV como administrador.");
    // A backup made from there gives every button back (what it marks goes
    // to the user's own settings).
    dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk, ui::mtInformation);
    f->btnFazerBackup->Click();
    EXPECT_TRUE(f->UltimoBackupOk());
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{f->btnFazerBackup, f->btnTransferir, f->btnFechar})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    // Turns each problem the dialog script recorded into a test failure with its own text.
    for (const auto& falta : dialogs->Failures()) ADD_FAILURE() << falta;
    ui::Free(f);
}

TEST_F(ConfiguracaoJanelaBackup, ATransferIsRecordedInTheSettingsStore) {
    // /dev/shm is normally a separate in-memory file system, where a plain rename from the test
    // folder would fail, so the transfer has to copy the bytes.
    const std::string externo = CreateTempDir("/dev/shm", "quarv-transferencia");
    if (externo.empty()) GTEST_SKIP() << "no second file system";
    ForceDirectories(pasta);
    WriteFileBytes(pasta + "/a.fbk", "backup");
    // Registers the hand-made file as a finished copy of this base; the transfer is expected to
    // pick it up from here.
    TIniFile(ArquivoIniUsuario()).WriteString("empresa", "CaminhoCopia1", pasta + "/a.fbk");
    TFormBackup* f = Abrir(*banco);
    EXPECT_EQ(f->lblUltimaTransferencia->Caption(), "ÚLTIMA TRANSFERÊNCIA: ");
    dialogs->ExpectFile(ui::TDialogKind::Folder, {externo});
    dialogs->ExpectMessage("Cópia dos backups efetuada com sucesso.", ui::mrOk, ui::mtInformation);
    const TDateTime antes = Now();
    f->btnTransferir->Click();
    EXPECT_EQ(ReadFileBytes(externo + "/a.fbk"), "backup");
    EXPECT_EQ(Chave("backup.path_tranferencia"), externo);
    const TDateTime gravada = StrToDateTime(Chave("backup.ultima_transferencia"));
    // Dates count in days, so 2.0 / 86400 is two seconds. The stored text drops fractions: a start
    // at 10:00:00.7 may be read back as 10:00:00, slightly before antes.
    EXPECT_NEAR(gravada, antes, 2.0 / 86400);
    EXPECT_EQ(Chave("backup.ultima_transferencia"), FormatDateTime("dd/mm/yyyy hh:nn:ss", gravada));
    EXPECT_NE(f->lblUltimaTransferencia->Caption(), "ÚLTIMA TRANSFERÊNCIA: ");
    ui::Free(f);

    // The next module reads the transfer back.
    TDMBackup outro;
    outro.Banco = &teste::BaseParametros();
    outro.NomeBase = "empresa";
    outro.CarregarConfiguracao();
    EXPECT_EQ(outro.Config.PastaTransferencia, externo);
    EXPECT_NEAR(outro.Config.UltimaTransferencia, gravada, 1e-9);
    // One hour later, 1/24 of a day, the transfer must not yet count as old.
    EXPECT_FALSE(outro.TransferenciaAntiga(gravada + 1.0 / 24));
    DeleteTree(externo);
}

// The business program's menu item on its connected database: the window
// opens on the company's recorded backups and backs the database up.
TEST_F(JanelaBackup, TheMenuOpensTheWindowOnTheConnectedDatabaseAndBacksItUp) {
    teste::TEstacaoTeste estacao("estacao_backup.fdb", "12.345.678/0001-95");
    ASSERT_TRUE(estacao.dm->Conectado());
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Backup.estacao_backup", "DiretorioDestino", pasta);
    // The menu registrations are shared by the whole process, so they are cleared before and after
    // to keep this test independent of its neighbours.
    LimparRegistrosMenu();
    RegistrarJanelaBackup();
    ui::TForm principal;
    TMenuPrincipal menu(principal);
    // Proves that the callback ran; without it, the expectations inside would pass unnoticed if no
    // window opened.
    bool mostrada = false;
    dialogs->ExpectModal("FormBackup", [&](ui::TCustomForm& form) {
        auto& f = dynamic_cast<TFormBackup&>(form);
        mostrada = true;
        EXPECT_EQ(f.lblCNPJ->Caption(), "CNPJ/CPF: 12.345.678/0001-95");
        // Unlike a window opened through Abrir, the one from the menu already lists the record, so
        // this route queries the service before showing.
        EXPECT_EQ(f.lbBackups->ItemCount(), 1) << "the company's recorded backups";
        f.btnFazerBackup->Click();
        EXPECT_TRUE(f.UltimoBackupOk());
        f.btnFechar->Click();
    });
    // Queued after the modal window yet shown while it is open, by the click inside the callback.
    dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk, ui::mtInformation);
    menu.Executar("ManutenodeBackup1");
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    const auto backups = FindFiles(pasta, "estacao_backup_*.fbk");
    ASSERT_EQ(backups.size(), 1u);
    const auto relatos = servico->Relatos();
    ASSERT_EQ(relatos.size(), 1u);
    EXPECT_EQ(relatos[0].Parametro("SUCESSO"), "1");
    // The station's database holds 12.345.678/0001-95; the report carries the digits alone.
    EXPECT_EQ(relatos[0].Parametro("CNPJ"), "12345678000195");
    EXPECT_EQ(TIniFile(ArquivoIniUsuario()).ReadInteger("FormBackup", "Largura", 0), 860) << "its position is kept";
    LimparRegistrosMenu();
}

}  // namespace

namespace {

// Looks only at the menu registry, without window or database. It has a suite name of its own
// because gtest does not allow TEST and TEST_F under one name.
TEST(JanelaBackupMenu, TheMenuItemOpensTheWindowOnceRegistered) {
    LimparRegistrosMenu();
    EXPECT_FALSE(TelaDisponivel("ManutenodeBackup1"));
    RegistrarJanelaBackup();
    EXPECT_TRUE(TelaDisponivel("ManutenodeBackup1"));
    LimparRegistrosMenu();
}

}  // namespace
