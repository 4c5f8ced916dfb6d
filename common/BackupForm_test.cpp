#include "common/BackupForm.h"

#include <gtest/gtest.h>

#include "common/BackupTeste.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Progresso.h"
#include "common/PastasTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

// A company database, the backup-log and backup-status services on loopback.
class JanelaBackup : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    static void SetUpTestSuite() { banco = new std::string(teste::CriarBancoEmpresa("janela_backup.fdb", "12.345.678/0001-95")); }
    static void TearDownTestSuite() { delete banco; }
    void SetUp() override {
        ui::UiTest::SetUp();
        servico = std::make_unique<teste::TServicoLogBackupFalso>(raiz);
        servico->servidor.Rota("POST", "/ws/TRWS_BackupConsulta.php", [](const net::teste::TRequisicaoTeste&) {
            net::teste::TRespostaTeste r;
            r.Corpo = R"([{"cnpj":"12345678000195","nome_sistema":"QUARV","data":"2025-01-20","hora":"09:00:00",)"
                      R"("datahora_atual":"2025-01-20 10:00:00","sucesso":1,"dropbox":0,"dir_destino":"/copias/"}])";
            return r;
        });
        pasta = raiz + "/copias";
        TIniFile comum(ArquivoIniComum());
        comum.WriteString("Backup.empresa", "DiretorioDestino", pasta);
        dm.SetCNPJ("12345678000195");
        dm.SetRazaoSocial("Empresa Teste Ltda");
        dm.NomeBase = "empresa";
    }
    void TearDown() override {
        servico.reset();
        ui::UiTest::TearDown();
    }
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
    EXPECT_EQ(f->lbBackups->Count(), 0);
    dialogs->ExpectMessage("Backup concluído com sucesso", ui::mrOk, ui::mtInformation);
    f->btnFazerBackup->Click();
    EXPECT_TRUE(f->UltimoBackupOk());
    EXPECT_EQ(FindFiles(pasta, "*.fbk").size(), 1u);
    const auto relatos = servico->Relatos();
    ASSERT_EQ(relatos.size(), 1u);
    EXPECT_EQ(relatos[0].Parametro("SUCESSO"), "1");
    ASSERT_EQ(f->lbBackups->Count(), 1) << "the list is asked again after the backup";
    EXPECT_NE(f->lbBackups->Items()[0].find("20/01/2025  09:00:00"), std::string::npos) << f->lbBackups->Items()[0];
    EXPECT_TRUE(f->btnFazerBackup->Enabled());
    EXPECT_EQ(ui::Screen().FindForm<TFProgresso>(), nullptr) << "the progress window is gone";
    ui::Free(f);
}

TEST_F(JanelaBackup, AFailedBackupIsShownReportedAndTheWindowStaysUsable) {
    TFormBackup* f = Abrir(raiz + "/nao_existe.fdb");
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

}  // namespace

namespace {

TEST(JanelaBackupMenu, TheMenuItemOpensTheWindowOnceRegistered) {
    LimparRegistrosMenu();
    EXPECT_FALSE(TelaDisponivel("ManutenodeBackup1"));
    RegistrarJanelaBackup();
    EXPECT_TRUE(TelaDisponivel("ManutenodeBackup1"));
    LimparRegistrosMenu();
}

}  // namespace
