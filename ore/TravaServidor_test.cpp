// The edit lock between two stations on the test server (two processes of
// this program on one own database): a lot held in edit at one station is
// refused to the other, a shipment and a lot of the same number share one
// lock, and the lock of a station that ended without cleaning up does not
// block.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "ore/ConfiguracaoBD.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/PrincipalForm.h"
#include "ore/TesteVovozez.h"
#include "ore/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "schema/EsquemaTeste.h"

using namespace quarv;
using namespace quarv::vovozez;

namespace {

std::string Ler(const std::string& arquivo) {
    std::ifstream in(arquivo);
    std::string s;
    std::getline(in, s);
    return s;
}

bool Esperar(const std::function<bool()>& pronto, int segundos) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < fim) {
        if (pronto()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pronto();
}

// A station of the test: its settings naming the two databases on the server.
void ConfigurarEstacao() {
    auto s = db::test::ServerSettings();
    const std::string servidor = s["QUARV_FB_SERVER"];   // "127.0.0.1/port"
    const std::string host = servidor.substr(0, servidor.find('/'));
    const std::string porta = servidor.find('/') == std::string::npos ? "3050" : servidor.substr(servidor.find('/') + 1);
    (void)vovozez::teste::Ambiente();
    quarv::vigia::TIniAdministrador ini(ArquivoIniVovozez());
    TConfiguracaoBDVovozez proprio(ini);
    proprio.SetTipoServidor(tsRemoto);
    proprio.SetProtocolo(pbTCPIP);
    proprio.SetNomeServidor(host);
    proprio.SetPorta(porta);
    proprio.SetCaminhoBD(std::getenv("QUARV_VZ_PROPRIO"));
    proprio.SetUsername(s["QUARV_FB_USER"]);
    proprio.SetPassword(s["QUARV_FB_PASSWORD"]);
    ini.WriteInteger(SecaoConfiguracoesQuarv, "TipoServidor", tsRemoto);
    ini.WriteInteger(SecaoConfiguracoesQuarv, "db_Protocolo", pbTCPIP);
    ini.WriteString(SecaoConfiguracoesQuarv, "NomeServidor", host);
    ini.WriteString(SecaoConfiguracoesQuarv, "db_Porta", porta);
    ini.WriteString(SecaoConfiguracoesQuarv, "CaminhoBD", std::getenv("QUARV_VZ_QUARV"));
    ini.WriteString(SecaoConfiguracoesQuarv, "db_Username", s["QUARV_FB_USER"]);
    ini.WriteString(SecaoConfiguracoesQuarv, "db_Password", CodificarTexto(s["QUARV_FB_PASSWORD"]));
    ini.UpdateFile();
}

}  // namespace

// Runs only inside a second process: "segurar" holds lot 12 and shipment 5
// in edit until told to stop; "verificar" checks them from another station;
// "reconectar" works on across its server's restart, its main window opened
// after it.
TEST(TravaServidor, Estacao) {
    const char* papel = std::getenv("QUARV_VZ_PAPEL");
    if (!papel) GTEST_SKIP() << "runs as a station of TravaServidor.DuasEstacoes only";
    ConfigurarEstacao();
    TDMDados dm(nullptr);
    ASSERT_TRUE(dm.bdDados.Connected());
    const std::string sinal = std::getenv("QUARV_VZ_SINAL");
    if (std::string(papel) == "reconectar") {
        // Its server killed and started again while it waits: a connection
        // found lost on its first operation is told so in Portuguese, and
        // the next operation connects again by itself (the business
        // connection may be made again by the own one's, which tells it the
        // shop's clock).
        ASSERT_TRUE(dm.bdQuarv.Connected());
        NumeroAcesso = 777;
        BloquearRegistro(21);
        const std::string cnpj = dm.CNPJEmpresa();
        ASSERT_FALSE(cnpj.empty());
        const std::string empresa = dm.NomeEmpresa(), versao = dm.VersaoBancoQuarv(),
                          versaoPropria = dm.VersaoBancoDados();
        ASSERT_FALSE(empresa.empty());
        ASSERT_FALSE(versao.empty());
        ASSERT_FALSE(versaoPropria.empty());
        // The shop's user, registered in QUARVERP.
        db::test::ExecuteStatements(
            dm.bdQuarv, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (701, 'MARIA DA BALANCA', 0)",
                         "insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (701, 'MARIA', '" +
                             GerarHashSenha("1") + "', 'S', 1)"});
        std::ofstream(sinal) << "pronto\n";
        ASSERT_TRUE(Esperar([&] { return Ler(sinal) == "reiniciado"; }, 300));
        // The main window opened first after the restart (both connections
        // found lost by its first reads): the company and both versions
        // read again, the login offered, never "DESCONECTADO".
        {
            auto dialogos = std::make_shared<ui::TScriptedInteraction>();
            ui::Application().SetInteraction(dialogos);
            dialogos->ExpectModal("FormAcesso", [](ui::TCustomForm& j) {
                Usuario.Codigo = 701;
                Usuario.Nome = "MARIA DA BALANCA";
                Usuario.Master = 1;
                j.SetModalResult(ui::mrOk);
            });
            auto* f = ui::New<TFormPrincipal>(nullptr);
            EXPECT_EQ(f->Caption(), empresa + " - Teralim QUARV Minério");
            EXPECT_EQ(Usuario.Nome, "MARIA DA BALANCA") << "the login was not offered";
            EXPECT_TRUE(dm.Conectado());
            EXPECT_EQ(dm.VersaoBancoQuarv(), versao);
            EXPECT_EQ(dm.VersaoBancoDados(), versaoPropria);
            ui::Free(f);
            for (const auto& falha : dialogos->Failures()) ADD_FAILURE() << falha;
            EXPECT_EQ(dialogos->Pending(), 0u) << dialogos->PendingDescription();
            ui::Application().SetInteraction(nullptr);
        }
        const std::vector<std::pair<const char*, std::function<void()>>> operacoes = {
            {"the lot's lock", [] { BloquearRegistro(21); }},
            {"the company", [&] { EXPECT_EQ(dm.CNPJEmpresa(), cnpj); }},
        };
        for (const auto& [nome, operacao] : operacoes) {
            SCOPED_TRACE(nome);
            try {
                operacao();
            } catch (const db::EIBError& e) {
                EXPECT_TRUE(e.IsConnectionLost()) << e.Message();
                EXPECT_EQ(e.Message().rfind(db::ConnectionLostText(), 0), 0u) << e.Message();
            }
            EXPECT_NO_THROW(operacao());
        }
        EXPECT_EQ(rtl::Trim(LerConfiguracao(BancoDados(), ChaveBloqueio(21), "0")), "777");
        DesbloquearRegistro(21);
        return;
    }
    if (std::string(papel) == "segurar") {
        NumeroAcesso = 888;
        BloquearRegistro(12);
        BloquearRegistro(5);   // a shipment 5
        TRegistroBloqueado lote([] { return 12; }), embarque([] { return 5; });
        std::ofstream(sinal) << "pronto\n";
        // The station's loop: it answers "sessao" until told to end.
        Esperar(
            [&] {
                ui::Application().ProcessMessages();
                return Ler(sinal) == "fim";
            },
            60);
        DesbloquearRegistro(12);
        DesbloquearRegistro(5);
        return;
    }
    NumeroAcesso = 999;
    for (int id : {12, 5}) {
        try {
            VerificarBloqueio(id);
            ADD_FAILURE() << id << " was not refused";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), MsgRegistroEmEdicao);
        }
    }
    // The lock a station left when it ended: cleaned, not written again.
    GravarConfiguracao(dm.bdDados, ChaveBloqueio(40), 0, "0", "555");
    EXPECT_NO_THROW(VerificarBloqueio(40));
}

namespace {
// The two databases of a station, <nome>-quarv.fdb and <nome>-proprio.fdb,
// made on the server; its data folder.
std::string BasesNoServidor(const db::test::TServidorProprio& Servidor, const std::string& Nome, bool Forcada) {
    auto s = Servidor.Settings();
    const std::string dados = s["QUARV_FB_DATA"];
    TOpcoesBaseDados o;
    o.Usuario = s["QUARV_FB_USER"];
    o.Senha = s["QUARV_FB_PASSWORD"];
    o.GravacaoForcada = Forcada;
    CriarBaseDados(s["QUARV_FB_SERVER"] + ":" + dados + "/" + Nome + "-quarv.fdb", o);
    CriarBaseVovozez(s["QUARV_FB_SERVER"] + ":" + dados + "/" + Nome + "-proprio.fdb", o);
    return dados;
}
}  // namespace

// On a server of the test's own, which the stations reach by its settings'
// file: never another server that took the suite's port.
TEST(TravaServidor, DuasEstacoes) {
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string dados = BasesNoServidor(servidor, "vovozez", false);
    const std::string sinal = vovozez::teste::Ambiente().raiz + "/estacao.sinal";
    std::filesystem::remove(sinal);
    const std::vector<std::string> comum = {"QUARV_VZ_QUARV=" + dados + "/vovozez-quarv.fdb",
                                            "QUARV_VZ_PROPRIO=" + dados + "/vovozez-proprio.fdb",
                                            "QUARV_VZ_SINAL=" + sinal,
                                            "QUARV_FB_ENV=" + servidor.ArquivoAmbiente()};
    auto ambiente = [&](const char* papel) {
        std::vector<std::string> a = comum;
        a.push_back(std::string("QUARV_VZ_PAPEL=") + papel);
        return a;
    };
    const pid_t segurar = quarv::teste::IniciarOutraEstacao("TravaServidor.Estacao", ambiente("segurar"));
    ASSERT_GT(segurar, 0);
    EXPECT_TRUE(Esperar([&] { return Ler(sinal) == "pronto"; }, 60));
    const pid_t verificar = quarv::teste::IniciarOutraEstacao("TravaServidor.Estacao", ambiente("verificar"));
    ASSERT_GT(verificar, 0);
    int status = -1;
    waitpid(verificar, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checking station failed";
    std::ofstream(sinal) << "fim\n";
    waitpid(segurar, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holding station failed";
}

// A station on the server, killed and started again under it (as a power
// cut), goes on without being started again (the station's side above).
TEST(TravaServidor, AEstacaoVoltaAoServidorReiniciadoSemSerReiniciada) {
    db::test::TServidorProprio servidor;
    if (!servidor.Iniciado()) GTEST_FAIL() << "no Firebird server of the test's own (scripts/test-services.sh)";
    const std::string dados = BasesNoServidor(servidor, "reinicio", true);
    const std::string sinal = vovozez::teste::Ambiente().raiz + "/reinicio.sinal";
    std::filesystem::remove(sinal);
    const pid_t estacao = quarv::teste::IniciarOutraEstacao(
        "TravaServidor.Estacao",
        {"QUARV_VZ_QUARV=" + dados + "/reinicio-quarv.fdb", "QUARV_VZ_PROPRIO=" + dados + "/reinicio-proprio.fdb",
         "QUARV_VZ_SINAL=" + sinal, "QUARV_FB_ENV=" + servidor.ArquivoAmbiente(), "QUARV_VZ_PAPEL=reconectar"});
    ASSERT_GT(estacao, 0);
    EXPECT_TRUE(Esperar([&] { return Ler(sinal) == "pronto"; }, 120));
    EXPECT_TRUE(servidor.Matar());
    EXPECT_TRUE(servidor.Reiniciar());
    std::ofstream(sinal) << "reiniciado\n";
    int status = -1;
    waitpid(estacao, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station failed across the restart";
}
