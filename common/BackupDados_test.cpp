/*
 * Drives TDMBackup against a local fake of the backup-status service, whose answer each test sets
 * through the fixture's fields before querying. One test follows four records from the JSON answer
 * to their warnings, the counters, the message and the window callback. The other covers an empty
 * answer, an HTTP error and a CNPJ that is too short.
 */
#include "common/BackupDados.h"

#include <gtest/gtest.h>

#include "common/BackupTeste.h"
#include "common/PastasTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

class MonitorBackup : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        servico = std::make_unique<teste::TServicoLogBackupFalso>(raiz);
        // The handler reads status and resposta_ when a request arrives, so a test can change them
        // between two queries; corpo keeps the last request body.
        servico->servidor.Rota("POST", "/ws/TRWS_BackupConsulta.php", [this](const net::teste::TRequisicaoTeste& r) {
            corpo = r.Corpo;
            net::teste::TRespostaTeste resposta;
            resposta.Status = status;
            resposta.Corpo = resposta_;
            return resposta;
        });
        dm.SetCNPJ("12.345.678/0001-95");
        dm.NomeBase = "empresa";
        dm.CodigoUsuario = 4;
    }
    void TearDown() override {
        servico.reset();
        ui::UiTest::TearDown();
    }
    // datahora_atual is fixed, so the age of the last good backup does not depend on the day the
    // test runs.
    static std::string Registro(const char* data, const char* hora, int sucesso, int dropbox, const char* pasta) {
        return Format(R"({"cnpj":"12345678000195","nome_sistema":"QUARV","data":"%s","hora":"%s",)"
                      R"("datahora_atual":"2025-01-20 10:00:00","sucesso":%d,"dropbox":%d,"dir_destino":"%s"})",
                      {data, hora, sucesso, dropbox, pasta});
    }
    std::unique_ptr<teste::TServicoLogBackupFalso> servico;
    TDMBackup dm;
    std::string corpo, resposta_;
    int status = 200;
};

TEST_F(MonitorBackup, RecordsGetTheirWarningsAndTheCounters) {
    // The fourth record has both a folder outside the cloud clients and no client running; the
    // folder's warning is the one expected.
    resposta_ = "[" + Registro("2025-01-20", "09:00:00", 0, 1, "C:/Dropbox/bk") + "," +
                Registro("2025-01-19", "20:00:00", 1, 0, "C:/Dropbox/bk") + "," +
                Registro("2025-01-19", "08:00:00", 1, 1, "C:/MEGAsync/bk") + "," +
                Registro("2025-01-18", "08:00:00", 1, 0, "D:/copias") + "]";
    dm.ConsultarBackups();
    EXPECT_EQ(corpo, "NOME_SISTEMA=QUARV&CNPJ=12345678000195");
    ASSERT_TRUE(dm.Carregado);
    ASSERT_EQ(dm.Registros.size(), 4u);
    EXPECT_EQ(dm.Registros[0].obs, "Falha na execução do backup");
    EXPECT_EQ(dm.Registros[1].obs, "Aplicativo de nuvem não estava em execução");
    EXPECT_EQ(dm.Registros[2].obs, "");
    EXPECT_EQ(dm.Registros[3].obs, "Diretório de destino não monitorado pelo aplicativo de nuvem");
    EXPECT_EQ(dm.Avisos, 3);
    // The 09:00 backup failed and the 20:00 one carries a warning, so the last one without
    // warnings is the third record.
    EXPECT_EQ(dm.UltimoBackupSemAvisos, EncodeDateTime(2025, 1, 19, 8, 0, 0, 0));
    EXPECT_EQ(dm.UltimoBackup, EncodeDateTime(2025, 1, 20, 9, 0, 0, 0));
    EXPECT_TRUE(dm.SemBackupRecente()) << "26 hours without a good backup";
    const TDateTime agora = EncodeDateTime(2025, 1, 20, 10, 0, 0, 0);
    dialogs->ExpectMessage("ATENÇÃO!\r\rÚltimo backup com sucesso foi feito há mais de 20 horas\r"
                           "Houve 3 avisos nos últimos 10 backups\r"
                           "Nenhuma transferência de backups para unidade externa foi localizada",
                           ui::mrOk, ui::mtWarning);
    bool janela = false;
    dm.MostrarJanela = [&](TDMBackup&) { janela = true; };
    dm.VerificarAvisos(agora);
    EXPECT_TRUE(janela);
}

TEST_F(MonitorBackup, EmptyAnswerAndFailures) {
    resposta_ = "[]";
    dm.ConsultarBackups();
    EXPECT_EQ(dm.TextoAvisos(Now()).substr(0, 29), "Nenhum backup foi encontrado!");
    status = 500;
    TDMBackup outro;
    outro.SetCNPJ("12345678000195");
    // Declared before the query, because the dialog is shown while ConsultarBackups runs.
    dialogs->ExpectMessage("Ocorreu um erro ao verificar os últimos backups", ui::mrOk, ui::mtWarning);
    outro.ConsultarBackups();
    EXPECT_FALSE(outro.Carregado);
    // A malformed CNPJ raises to the caller instead of taking the path that shows a message.
    outro.SetCNPJ("123");
    EXPECT_THROW(outro.ConsultarBackups(), rtl::Exception);
}

}  // namespace
