// The accounts' balances kept as rows of their months (MOVCONTAS_SALDO):
// the previous release's database has its movements summed, every later change of a
// movement moves them, the rows are joined now and then, and a balance
// before a day read from them is the one the movements give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"
#include "schema/testing/BaseAnterior.h"

using namespace db;
using namespace quarv;

namespace {

std::string Lido(TIBDatabase& bd, const std::string& sql) { return test::FirstValue(bd, sql); }

// The previous release's database with the shop's data, at caminho.
void LojaComMovimentos(TIBDatabase& bd) {
    const std::string caminho = test::TempFolder() + "/saldo-contas-anterior.fdb";
    std::filesystem::remove(caminho);
    teste::CriarLojaAnterior(caminho);
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
}

// One statement in a transaction of its own, as a station saves.
void SalvarSozinho(TIBDatabase& bd, const std::string& sql) {
    TIBTransaction tr(&bd);
    for (const char* p : {"read_committed", "rec_version", "wait"}) tr.Params().Add(p);
    TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(sql);
    q.ExecQuery();
    tr.Commit();
}

// The (account, responsible, month) whose kept sum differs from the sum of
// the movements, read from MOVCONTAS alone; empty when all agree.
std::string DiferencasDosMeses(TIBDatabase& bd) {
    return Lido(
        bd, "select coalesce(list(coalesce(S.CONTA, M.CONTA) || '/' || coalesce(S.RESPONSAVEL, M.RESPONSAVEL, 0) || '/' || "
            "coalesce(S.ANO, M.ANO) || '-' || coalesce(S.MES, M.MES) || ': ' || coalesce(S.VALOR, 0) || ' <> ' || "
            "coalesce(M.VALOR, 0), '; '), '') from "
            "(select CONTA, RESPONSAVEL, extract(year from MES) ANO, extract(month from MES) MES, sum(VALOR) VALOR "
            " from MOVCONTAS_SALDO group by 1, 2, 3, 4) S "
            "full join (select CONTA, RESPONSAVEL, extract(year from DATA) ANO, extract(month from DATA) MES, "
            " sum(VALOR) VALOR from (select CONTA_CREDITO CONTA, RESPONSAVEL, DATA, VALOR from MOVCONTAS "
            "  where CONTA_CREDITO is not null union all select CONTA_DEBITO, RESPONSAVEL, DATA, -VALOR from MOVCONTAS "
            "  where CONTA_DEBITO is not null) group by 1, 2, 3, 4) M "
            "on S.CONTA = M.CONTA and S.RESPONSAVEL is not distinct from M.RESPONSAVEL and S.ANO = M.ANO and S.MES = M.MES "
            "where coalesce(S.VALOR, 0) <> coalesce(M.VALOR, 0)");
}

// The balance before a day as the procedure gives it and as the movements
// before it sum up, in cents.
std::pair<std::string, std::string> SaldoAntesDoDia(TIBDatabase& bd, int Conta, int Responsavel, const std::string& Data) {
    const std::string r = std::to_string(Responsavel), c = std::to_string(Conta);
    return {Lido(bd, "select cast(SALDO * 100 as bigint) from SP_SALDO_CONTA_ANTERIOR(" + c + ", " + r + ", date '" +
                          Data + "')"),
            Lido(bd, "select cast(coalesce(sum(iif(CONTA_CREDITO = " + c + ", VALOR, 0)) - sum(iif(CONTA_DEBITO = " +
                          c + ", VALOR, 0)), 0) * 100 as bigint) from MOVCONTAS where DATA < date '" + Data +
                          "' and " + c + " in (CONTA_CREDITO, CONTA_DEBITO)" +
                          (Responsavel ? " and RESPONSAVEL = " + r : std::string()))};
}

TEST(SaldoContas, KeptSumsFollowEveryChangeOfTheMovements) {
    TIBDatabase bd;
    LojaComMovimentos(bd);
    // Movements of the previous release: money in and out of the cash, a
    // transfer to the bank, with and without a responsible, over months.
    std::vector<std::string> antigos;
    for (int i = 1; i <= 60; ++i)
        antigos.push_back("insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, RESPONSAVEL) "
                          "values (" + std::to_string(500000 + i) + ", dateadd(" + std::to_string(i * 5) +
                          " day to date '2023-11-20'), " + (i % 3 == 0 ? "null" : "99999") + ", " +
                          (i % 3 == 0 ? "99999" : i % 5 == 0 ? "500" : "null") + ", " + std::to_string(i) + ".0125, " +
                          (i % 4 == 0 ? "null" : std::to_string(1 + i % 3)) + ")");
    test::ExecuteStatements(bd, antigos);
    EXPECT_GT(AtualizarBaseDados(bd), 0);
    EXPECT_EQ(DiferencasDosMeses(bd), "") << "the movements kept so far";
    EXPECT_EQ(Lido(bd, "select count(*) from MOVCONTAS_SALDO"),
              Lido(bd, "select count(*) from (select distinct CONTA, RESPONSAVEL, MES from MOVCONTAS_SALDO)"))
        << "one row per account, responsible and month";

    // Each change a station of its own saves, on open days: new movements
    // (many in one month, so that its rows are joined), a value, a date
    // moved to another month, a responsible, an account and a side changed,
    // movements removed.
    for (int i = 0; i < 300; ++i)
        SalvarSozinho(bd, "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, RESPONSAVEL) values (" +
                       std::to_string(501000 + i) + ", date '2024-03-" + std::to_string(1 + i % 28) + "', " +
                       (i % 2 ? "99999, null" : "null, 99999") + ", " + std::to_string(1 + i % 17) + ".5, " +
                       (i % 7 == 0 ? "null" : std::to_string(1 + i % 3)) + ")");
    for (const char* mudanca :
         {"update MOVCONTAS set VALOR = VALOR + 0.3333 where NUMLANCTO in (500002, 501001, 501200)",
          "update MOVCONTAS set DATA = date '2024-05-31' where NUMLANCTO in (500004, 501002)",
          "update MOVCONTAS set DATA = date '2024-03-01' where NUMLANCTO = 501003",
          "update MOVCONTAS set RESPONSAVEL = 3 where NUMLANCTO in (500008, 501004)",
          "update MOVCONTAS set RESPONSAVEL = null where NUMLANCTO = 501005",
          "update MOVCONTAS set CONTA_CREDITO = CONTA_DEBITO, CONTA_DEBITO = CONTA_CREDITO where NUMLANCTO in (500005, 501006)",
          "update MOVCONTAS set CONTA_DEBITO = 500 where NUMLANCTO = 501007",
          "update MOVCONTAS set HISTORICO = 'SO O TEXTO' where NUMLANCTO = 501008",
          "delete from MOVCONTAS where NUMLANCTO in (500010, 501009, 501299)"})
        SalvarSozinho(bd, mudanca);
    EXPECT_EQ(DiferencasDosMeses(bd), "");
    EXPECT_LT(std::stoi(Lido(bd, "select count(*) from MOVCONTAS_SALDO where MES = date '2024-03-01'")), 150)
        << "the month's rows were never joined";

    // The balance before a day: a month's first day, its middle and its
    // last, of all responsibles, of one, and of an account with few rows.
    for (const char* dia : {"2023-11-01", "2024-01-01", "2024-03-01", "2024-03-15", "2024-03-31", "2024-06-17"})
        for (int responsavel : {0, 1, 3}) {
            const auto [lido, soma] = SaldoAntesDoDia(bd, 99999, responsavel, dia);
            EXPECT_EQ(lido, soma) << dia << " responsible " << responsavel;
        }
    const auto [lido, soma] = SaldoAntesDoDia(bd, 500, 0, "2024-08-01");
    EXPECT_EQ(lido, soma);
    EXPECT_NE(soma, "0");
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    bd.DropDatabase();
}

}  // namespace
