// Two stations with one cash number on the test server: each note takes its
// own number, the second waiting for the first's key row.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "business/invoices/NotasTeste.h"
#include "common/PastasTeste.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "pos/nfce/NFCeDados.h"
#include "schema/EsquemaTeste.h"

namespace quarv::pdv {
namespace {

std::string Valor(db::TIBDatabase& bd, const std::string& sql) {
    db::TIBTransaction tr(&bd);
    tr.StartTransaction();
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    const std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    tr.Commit();
    return v;
}

TEST(NFCeDuasEstacoes, MesmoCaixaTomaNumerosDistintos) {
    quarv::teste::TPastasTemporarias pastas;
    db::TIBDatabase a, b;
    if (!quarv::teste::BaseNoServidor("nfce_estacoes.fdb", {&a, &b}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    quarv::teste::PrepararCadastrosNotas(a);
    quarv::teste::VendaTeste(a, 9301, 9201, {{"NF1", "UN", 1, 1, "10"}});
    quarv::teste::VendaTeste(a, 9302, 9201, {{"NF1", "UN", 1, 2, "10"}});
    int idA = 0, idB = 0;
    {
        TDMNFCe estacaoA(&a), estacaoB(&b);
        std::thread segunda;
        // While the first station holds the cash number's key, the second
        // starts its note and waits for it.
        estacaoA.AntesDeGravarNota = [&] {
            segunda = std::thread([&] { idB = estacaoB.GerarNotaFiscal(9302); });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        };
        idA = estacaoA.GerarNotaFiscal(9301);
        segunda.join();
    }
    ASSERT_GT(idA, 0);
    ASSERT_GT(idB, 0);
    EXPECT_EQ(Valor(a, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(idA)), "1");
    EXPECT_EQ(Valor(a, "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(idB)), "2");
    EXPECT_EQ(Valor(a, "select VALOR from CONFIGURACAO where NOME = 'notafiscal.proximo_numero_65_1'"), "3");
    EXPECT_EQ(Valor(a, "select count(*) from NFE_CODIGO where MODELO = '65'"), "2");
    b.Close();
    a.DropDatabase();
}

// A counter note keeps the instant it was made, on its state's clock (as
// its document and key carry it), not the database server's clock (its
// machine runs in UTC) nor the station's: with the station in UTC and in
// Kathmandu (+05:45), the note's date and time are those of São Paulo.
TEST(NFCeDuasEstacoes, ANoteKeepsTheInstantOnItsStatesClockNotTheServersNorTheStations) {
    quarv::teste::TPastasTemporarias pastas;
    db::TIBDatabase a;
    if (!quarv::teste::BaseNoServidor("nfce_relogio.fdb", {&a}))
        GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    quarv::teste::PrepararCadastrosNotas(a);
    const char* tz = std::getenv("TZ");
    const std::string zonaOriginal = tz ? tz : "";
    struct TZona {
        bool tinha;
        std::string zona;
        ~TZona() {
            if (tinha) ::setenv("TZ", zona.c_str(), 1);
            else ::unsetenv("TZ");
            ::tzset();
        }
    } restaurar{tz != nullptr, zonaOriginal};
    int venda = 9311;
    for (const char* zona : {"UTC", "Asia/Kathmandu"}) {
        SCOPED_TRACE(zona);
        ::setenv("TZ", zona, 1);
        ::tzset();
        quarv::teste::VendaTeste(a, venda, 9201, {{"NF1", "UN", 1, 1, "10"}});
        TDMNFCe estacao(&a);
        const rtl::TDateTime antes = AgoraNoFuso("SP", TTimeZoneConf());
        const int id = estacao.GerarNotaFiscal(venda++);
        const rtl::TDateTime depois = AgoraNoFuso("SP", TTimeZoneConf());
        ASSERT_GT(id, 0);
        db::TIBTransaction tr(&a);
        tr.StartTransaction();
        db::TIBSQL q(&a, &tr);
        q.SQL().SetText("select DATAEMISSAO + HORAEMISSAO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                        std::to_string(id));
        q.ExecQuery();
        const rtl::TDateTime gravada = q.Fields(0)->AsDateTime();
        q.Close();
        tr.Commit();
        const double segundo = 1.0 / 86400;
        EXPECT_GE(gravada, antes - segundo) << rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", gravada);
        EXPECT_LE(gravada, depois + segundo) << rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", gravada);
    }
    a.DropDatabase();
}

}  // namespace
}  // namespace quarv::pdv
