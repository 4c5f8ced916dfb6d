// The stock the database keeps from the stored movements (schema/ESTOQUE.md).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "schema/Esquema.h"
#include "schema/testing/BaseAnterior.h"

using namespace db;
using namespace quarv;

namespace {

class EstoqueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        (void)test::TempFolder();
        static test::TempFolderCleanup cleanup;
        caminho = test::TempFolder() + "/estoque.fdb";
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        CriarBaseDados(caminho, o);
        TIBDatabase bd;
        bd.DatabaseName = caminho;
        test::SetTestParams(bd);
        bd.Open();
        test::ExecuteStatements(
            bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
                 "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
                 "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12)",
                 "insert into PRECOS (CODIGO, DESCRICAO) values (1, 'ATACADO')"});
    }
    void SetUp() override { conectar(bd); }
    // A connection of its own to the suite's database, as another station's.
    static void conectar(TIBDatabase& banco) {
        banco.DatabaseName = caminho;
        test::SetTestParams(banco);
        banco.Open();
    }
    void sql(const std::vector<std::string>& comandos) { test::ExecuteStatements(bd, comandos); }
    std::string valor(const std::string& texto) {
        TIBTransaction tr(&bd);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText(texto);
        q.ExecQuery();
        std::string r = q.Eof() ? "<nenhum>" : q.Fields(0)->AsString();
        q.Close();
        tr.Commit();
        return r;
    }
    double numero(const std::string& texto) {
        std::string v = valor(texto);
        for (char& c : v)
            if (c == ',') c = '.';
        return rtl::TextToNumber(v);
    }
    // A product of unit UN (factor 1) unless told otherwise.
    void produto(const std::string& codigo, int tipo = 0, const std::string& unidade = "UN", double fator = 1) {
        sql({"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, TIPO, "
             "PCOMPRA, PVISTA, SERIACAO) values ('" + codigo + "', 'PRODUTO " + codigo + "', 1, '" + unidade +
             "', " + rtl::NumberToText(fator) + ", 1, " + std::to_string(tipo) + ", 10, 20, 1)"});
    }
    double estoque(const std::string& codigo) {
        return numero("select ESTOQUEC from PRODUTOS where CODIGO = '" + codigo + "'");
    }
    double estoqueEm(const std::string& codigo, const std::string& data) {
        return numero("select ESTOQUE from SP_ESTOQUEPRO('P', '" + data + "', '" + codigo +
                      "', null, null, null, 'S', 'S', 'S')");
    }
    double serie(const std::string& codigo, const std::string& numeroSerie, const std::string& data) {
        return numero("select ESTOQUE from SP_ESTOQUE_SERIACAO('" + data + "', '" + codigo + "', '" + numeroSerie +
                      "')");
    }
    int proximo(const char* gerador) {
        return std::stoi(valor(std::string("select gen_id(") + gerador + ", 1) from RDB$DATABASE"));
    }
    // A sale of type tipo dated data with one item of the product.
    int venda(const std::string& tipo, const std::string& data, const std::string& produto, double quant,
              const std::string& unidade = "UN", double fator = 1, const std::string& numeroSerie = "") {
        int n = proximo("GEN_VENDAS_NUMERO");
        sql({"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " + std::to_string(n) + ", '" +
                 tipo + "', '" + data + "', 1, 1)",
             "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, NUMERO_SERIE) values (" +
                 std::to_string(n) + ", 1, '" + produto + "', " + rtl::NumberToText(quant) + ", '" + unidade + "', " +
                 rtl::NumberToText(fator) + ", " + (numeroSerie.empty() ? "null" : "'" + numeroSerie + "'") + ")"});
        return n;
    }
    int entrada(const std::string& tipo, const std::string& data, const std::string& produto, double quant,
                double total = 0, const std::string& numeroSerie = "") {
        int n = proximo("GEN_COMPRA_NUMPEDIDO");
        sql({"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (" + std::to_string(n) + ", '" +
                 tipo + "', 1, '" + data + "')",
             "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL, "
             "NUMERO_SERIE) values (" +
                 std::to_string(n) + ", 1, '" + produto + "', " + rtl::NumberToText(quant) + ", 'UN', 1, " +
                 rtl::NumberToText(total) + ", " + (numeroSerie.empty() ? "null" : "'" + numeroSerie + "'") + ")"});
        return n;
    }
    int ajuste(const std::string& data, const std::string& produto, double computado, double contado,
               const std::string& numeroSerie = "") {
        int n = proximo("GEN_AJUSTE_NUMERO");
        sql({"insert into AJUSTE (NUMERO, DATA) values (" + std::to_string(n) + ", '" + data + "')",
             "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL, "
             "NUMERO_SERIE) values (" +
                 std::to_string(n) + ", 1, '" + produto + "', 'UN', 1, " + rtl::NumberToText(computado) + ", " +
                 rtl::NumberToText(contado) + ", " + (numeroSerie.empty() ? "null" : "'" + numeroSerie + "'") + ")"});
        return n;
    }
    // The records this connection has read in table order (every table).
    long leiturasEmSequencia() {
        return std::stol(valor("select R.MON$RECORD_SEQ_READS from MON$ATTACHMENTS A join MON$RECORD_STATS R on "
                               "R.MON$STAT_ID = A.MON$STAT_ID where A.MON$ATTACHMENT_ID = current_connection"));
    }
    // A transaction as a save's: read committed, record versions, waiting
    // espera seconds for a row another holds.
    static std::unique_ptr<TIBTransaction> gravacao(TIBDatabase& banco, int espera) {
        auto tr = std::make_unique<TIBTransaction>(&banco);
        for (const std::string& p : {std::string("read_committed"), std::string("rec_version"), std::string("wait"),
                                     "lock_timeout=" + std::to_string(espera)})
            tr->Params().Add(p);
        tr->StartTransaction();
        return tr;
    }
    static std::string em(TIBTransaction& tr, const std::string& texto) {
        TIBSQL q(tr.DefaultDatabase(), &tr);
        q.SQL().SetText(texto);
        q.ExecQuery();
        std::string r = q.Eof() ? "" : q.Fields(0)->AsString();
        q.Close();
        return r;
    }
    // A sale of one item per product given, in that order, on tr.
    static void vendaEm(TIBTransaction& tr, const std::vector<std::pair<std::string, int>>& itens) {
        const std::string n = em(tr, "select gen_id(GEN_VENDAS_NUMERO, 1) from RDB$DATABASE");
        em(tr, "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " + n +
                   ", 'V', '2026-03-01', 1, 1)");
        int item = 0;
        for (const auto& [produto, quant] : itens)
            em(tr, "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (" + n + ", " +
                       std::to_string(++item) + ", '" + produto + "', " + std::to_string(quant) + ", 'UN', 1)");
    }
    static inline std::string caminho;
    TIBDatabase bd;
};

}  // namespace

// One product per movement kind: the stock now, the day before the movement
// and on its day.
TEST_F(EstoqueTest, EachMovementKindMovesTheStockOnItsDate) {
    struct Caso {
        const char* nome;
        double efeito;   // on the product's stock, from 2026-03-10 on
    };
    // Every product starts with 100 units counted on 2026-03-01.
    auto base = [&](const std::string& p) {
        produto(p);
        ajuste("2026-03-01", p, 0, 100);
    };
    base("MV-V");
    venda("V", "2026-03-10", "MV-V", 3);
    base("MV-S");
    venda("S", "2026-03-10", "MV-S", 3);
    base("MV-C");
    venda("C", "2026-03-10", "MV-C", 3);
    base("MV-M");
    venda("M", "2026-03-10", "MV-M", 3);
    base("MV-O");
    venda("O", "2026-03-10", "MV-O", 3);
    base("MV-P");
    venda("P", "2026-03-10", "MV-P", 3);
    base("MV-CP");
    entrada("CP", "2026-03-10", "MV-CP", 7);
    base("MV-DV");
    entrada("DV", "2026-03-10", "MV-DV", 7);
    base("MV-PC");
    entrada("PC", "2026-03-10", "MV-PC", 7);
    base("MV-RA");
    entrada("RA", "2026-03-10", "MV-RA", 7);
    base("MV-AJ");
    ajuste("2026-03-10", "MV-AJ", 100, 95);
    base("MV-TS");
    base("MV-TR");
    sql({"insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA) values (1, 'S', '2026-03-10')",
         "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (1, 1, 'MV-TS', 4, "
         "'UN', 1)",
         "insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA) values (2, 'R', '2026-03-10')",
         "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (2, 1, 'MV-TR', 4, "
         "'UN', 1)"});
    // Exchange of 2 of a sale of 5 made before the period.
    base("MV-TROCA");
    int v = venda("V", "2026-03-02", "MV-TROCA", 5);
    sql({"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, VALORTOTAL, TOTALCOMISSAO) values (1, "
         "'2026-03-10', 1, 1, 'P', 0, 0)",
         "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (1, " +
             std::to_string(v) + ", 1, 2, 'UN', 1)"});
    // A delivery of that sale moves nothing.
    sql({"insert into ENTREGA (ID, SITUACAO) values (1, 1)",
         "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (1, " +
             std::to_string(v) + ", 1, 5, 'UN', 1)"});
    // A production run consuming 6 of one product and making 2 of another.
    base("MV-MP");
    base("MV-PA");
    sql({"insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL) values (1, '2026-03-05', '2026-03-10')",
         "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values (1, "
         "13, 'MV-MP', 6, 'UN', 1)",
         "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values (2, "
         "14, 'MV-PA', 2, 'UN', 1)",
         "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA) values (1, 1, 1, "
         "'2026-03-10')",
         "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (1, 1, 2)"});
    // Returns to the supplier: a real one and a symbolic one.
    base("MV-DF");
    base("MV-DS");
    sql({"insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values (3, 7, "
         "'MV-DF', 8, 'UN', 1)",
         "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values (4, 12, "
         "'MV-DS', 8, 'UN', 1)",
         "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO) values (1, 1, '2026-03-10', 7)",
         "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO) values (2, 2, '2026-03-10', 12)",
         "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (1, 3, 1)",
         "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (2, 4, 1)"});

    const std::vector<std::pair<std::string, double>> casos = {
        {"MV-V", -3},  {"MV-S", -3},  {"MV-C", -3},  {"MV-M", -3},      {"MV-O", 0},   {"MV-P", 0},
        {"MV-CP", 7},  {"MV-DV", 7},  {"MV-PC", 0},  {"MV-RA", 0},      {"MV-AJ", -5}, {"MV-TS", -4},
        {"MV-TR", -4}, {"MV-MP", -6}, {"MV-PA", 2},  {"MV-TROCA", 2},   {"MV-DF", -8}, {"MV-DS", 0}};
    for (const auto& [p, efeito] : casos) {
        SCOPED_TRACE(p);
        const double antes = p == "MV-TROCA" ? 95 : 100;
        EXPECT_DOUBLE_EQ(estoque(p), antes + efeito);
        EXPECT_DOUBLE_EQ(estoqueEm(p, "2026-03-09"), antes);
        EXPECT_DOUBLE_EQ(estoqueEm(p, "2026-03-10"), antes + efeito);
        EXPECT_DOUBLE_EQ(estoqueEm(p, "2026-02-28"), 0);
    }
    // The made product's date is the run's last day: moving it moves it.
    sql({"update TRANSFORMACAO set DATA_FINAL = '2026-03-20' where ID = 1"});
    EXPECT_DOUBLE_EQ(estoqueEm("MV-PA", "2026-03-10"), 100);
    EXPECT_DOUBLE_EQ(estoqueEm("MV-PA", "2026-03-20"), 102);
    // A movement leaving its run gives its stock back.
    sql({"delete from TRANSFORMACAO_SAIDA where TRANSFORMACAO_ID = 1"});
    EXPECT_DOUBLE_EQ(estoque("MV-MP"), 100);
}

TEST_F(EstoqueTest, EditsTypeChangesAndDeletionsMoveTheDifference) {
    produto("ED-1");
    ajuste("2026-01-01", "ED-1", 0, 50);
    int v = venda("V", "2026-01-05", "ED-1", 10);
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 40);
    sql({"update ITVENDA set QUANT = 12 where NUMERO = " + std::to_string(v)});
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 38);
    sql({"update ITVENDA set UNIDADE = 'CX', FATOR_UNIDADE = 12, QUANT = 1 where NUMERO = " + std::to_string(v)});
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 38);   // a box of 12
    sql({"update VENDAS set TIPO = 'O' where NUMERO = " + std::to_string(v)});
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 50);
    sql({"update VENDAS set TIPO = 'V', DATA = '2026-01-20' where NUMERO = " + std::to_string(v)});
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 38);
    EXPECT_DOUBLE_EQ(estoqueEm("ED-1", "2026-01-19"), 50);
    // The rows of a deleted header go with it and give their stock back.
    sql({"delete from VENDAS where NUMERO = " + std::to_string(v)});
    EXPECT_EQ(valor("select count(*) from ITVENDA where NUMERO = " + std::to_string(v)), "0");
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 50);
    int e = entrada("CP", "2026-01-07", "ED-1", 5);
    sql({"delete from COMPRAS where NUMPEDIDO = " + std::to_string(e)});
    EXPECT_DOUBLE_EQ(estoque("ED-1"), 50);
    EXPECT_EQ(valor("select count(*) from AJUSTE"), valor("select count(distinct NUMERO) from ITAJUSTE"));
}

TEST_F(EstoqueTest, ServicesNeverCountAndUnitsConvertByTheirFactors) {
    produto("SV-1", 9);
    venda("V", "2026-01-05", "SV-1", 4);
    entrada("CP", "2026-01-05", "SV-1", 4);
    EXPECT_DOUBLE_EQ(estoque("SV-1"), 0);
    EXPECT_DOUBLE_EQ(estoqueEm("SV-1", "2026-12-31"), 0);
    // A product kept in boxes of 12: 24 units sold are 2 boxes.
    produto("CX-1", 0, "CX", 12);
    ajuste("2026-01-01", "CX-1", 0, 10);
    sql({"update ITAJUSTE set UNIDADE = 'CX', FATOR_UNIDADE = 12 where PRODUTO = 'CX-1'"});
    venda("V", "2026-01-05", "CX-1", 24, "UN", 1);
    EXPECT_DOUBLE_EQ(estoque("CX-1"), 8);
    EXPECT_DOUBLE_EQ(estoqueEm("CX-1", "2026-01-05"), 8);
    // The product's unit changed to units: the stock is shown in units.
    sql({"update PRODUTOS set UNIDADE = 'UN', FATOR_UNIDADE = 1 where CODIGO = 'CX-1'"});
    EXPECT_DOUBLE_EQ(estoque("CX-1"), 96);
    EXPECT_DOUBLE_EQ(estoqueEm("CX-1", "2026-01-05"), 96);
}

TEST_F(EstoqueTest, SerialsKeepTheirOwnStock) {
    produto("SR-1");
    entrada("CP", "2026-02-01", "SR-1", 1, 1000, "CHASSI-A");
    entrada("CP", "2026-02-01", "SR-1", 1, 1000, "CHASSI-B");
    venda("V", "2026-02-10", "SR-1", 1, "UN", 1, "CHASSI-A");
    EXPECT_EQ(valor("select EM_ESTOQUE || ':' || ENTRADAS || ':' || SAIDAS from SERIACAO where CODIGO = 'SR-1' and "
                    "NUMERO_SERIE = 'CHASSI-A'"),
              "0:1.0000:1.0000");
    EXPECT_EQ(valor("select EM_ESTOQUE from SERIACAO where CODIGO = 'SR-1' and NUMERO_SERIE = 'CHASSI-B'"), "1");
    EXPECT_DOUBLE_EQ(serie("SR-1", "CHASSI-A", "2026-02-05"), 1);
    EXPECT_DOUBLE_EQ(serie("SR-1", "CHASSI-A", "2026-02-10"), 0);
    EXPECT_DOUBLE_EQ(serie("SR-1", "CHASSI-B", "2026-02-10"), 1);
    EXPECT_DOUBLE_EQ(estoque("SR-1"), 1);
    EXPECT_EQ(valor("select DATAULTCOMPRA || ' ' || DATAULTVENDA from PRODUTOS where CODIGO = 'SR-1'"),
              "2026-02-01 2026-02-10");
}

TEST_F(EstoqueTest, RecalculationRepairsATamperedStock) {
    produto("RC-1");
    ajuste("2026-01-01", "RC-1", 0, 20);
    venda("V", "2026-01-03", "RC-1", 5, "UN", 1, "L1");
    sql({"update ESTOQUE_PRODUTO set ESTOQUE = 999, DATAULTVENDA = null where PRODUTO = 'RC-1'",
         "update SERIACAO set SAIDAS = 0, ENTRADAS = 7 where CODIGO = 'RC-1'"});
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("execute procedure SP_RECALCULAESTOQUE('RC-1')");
    q.ExecQuery();
    EXPECT_DOUBLE_EQ(q.FieldByName("ESTANT")->AsFloat(), 999);
    EXPECT_DOUBLE_EQ(q.FieldByName("ESTNOVO")->AsFloat(), 15);
    tr.Commit();
    EXPECT_DOUBLE_EQ(estoque("RC-1"), 15);
    EXPECT_EQ(valor("select DATAULTVENDA from PRODUTOS where CODIGO = 'RC-1'"), "03/01/2026");
    EXPECT_EQ(valor("select ENTRADAS || ':' || SAIDAS || ':' || EM_ESTOQUE from SERIACAO where CODIGO = 'RC-1'"),
              "0.0000:5.0000:0");
    // A product that became a service loses the stock of its rows.
    sql({"update PRODUTOS set TIPO = 9 where CODIGO = 'RC-1'", "execute procedure SP_RECALCULAESTOQUE('RC-1')"});
    EXPECT_DOUBLE_EQ(estoque("RC-1"), 0);
}

TEST_F(EstoqueTest, ZeroingReturnsTheNumberOfItsOwnAdjustment) {
    sql({"insert into SECOES (CODIGO, DESCRICAO) values (7, 'ZERAR')"});
    for (const char* p : {"ZR-1", "ZR-2", "ZR-3"}) {
        produto(p);
        sql({std::string("update PRODUTOS set SECAO = 7 where CODIGO = '") + p + "'"});
    }
    ajuste("2026-04-01", "ZR-1", 0, 6);
    ajuste("2026-04-01", "ZR-2", 0, -2);
    // Another station takes adjustment numbers while this one zeroes.
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(
        "execute procedure SP_ZERAESTOQUE(1, '2026-04-02', 5, 7, null, null, 1, 0, 1, 1)");
    tr.StartTransaction();
    (void)proximo("GEN_AJUSTE_NUMERO");
    q.ExecQuery();
    const int numero = q.FieldByName("NUMERO")->AsInteger();
    tr.Commit();
    (void)proximo("GEN_AJUSTE_NUMERO");
    EXPECT_EQ(valor("select DATA || ' ' || RESPONSAVEL from AJUSTE where NUMERO = " + std::to_string(numero)),
              "2026-04-02 5");
    // Only the positive stock was zeroed.
    EXPECT_EQ(valor("select list(PRODUTO) from ITAJUSTE where NUMERO = " + std::to_string(numero)), "ZR-1");
    EXPECT_DOUBLE_EQ(estoque("ZR-1"), 0);
    EXPECT_DOUBLE_EQ(estoque("ZR-2"), -2);
}

TEST_F(EstoqueTest, StoredCostsHistoriesAndExpensesOfAHundredPercent) {
    sql({"insert into PRODUTOS (CODIGO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, IMPOSTOS, FRETE, "
         "OUTROS, DESCONTO, DESP_OPERACIONAIS, OUTRAS_DESPESAS, PVISTA) values ('CU-1', 1, 'UN', 1, 1, 100, 10, 5, 2, "
         "7, 10, 2, 150)"});
    EXPECT_EQ(valor("select PCUSTOR || ' ' || PCUSTOG from PRODUTOS where CODIGO = 'CU-1'"), "110.0000 125.0000");
    EXPECT_EQ(valor("select count(*) from HISTORICO_CUSTO where PRODUTO = 'CU-1'"), "1");
    // A stock movement writes no history; a price and a cost change one each.
    ajuste("2026-01-01", "CU-1", 0, 3);
    sql({"update PRODUTOS set PVISTA = 160 where CODIGO = 'CU-1'",
         "update PRODUTOS set PCOMPRA = 90 where CODIGO = 'CU-1'",
         "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('CU-1', 1, 140)",
         "update PRODUTOS_PRECOS set VALOR = 145 where PRODUTO = 'CU-1'"});
    EXPECT_EQ(valor("select count(*) from HISTORICO_CUSTO where PRODUTO = 'CU-1'"), "2");
    EXPECT_EQ(valor("select list(VALOR, ' ') from (select VALOR from HISTORICO_VENDA where PRODUTO = 'CU-1' and "
                    "PRECO = 0 order by ID)"),
              "150.0000 160.0000");
    EXPECT_EQ(valor("select count(*) from HISTORICO_VENDA where PRODUTO = 'CU-1' and PRECO = 1"), "2");
    EXPECT_THROW(sql({"update PRODUTOS set DESP_OPERACIONAIS = 60, OUTRAS_DESPESAS = 40 where CODIGO = 'CU-1'"}),
                 EIBError);
    EXPECT_DOUBLE_EQ(numero("select PCUSTOG from PRODUTOS where CODIGO = 'CU-1'"), 113.6364);
}

TEST_F(EstoqueTest, AverageCostSaleCostsPricesAndServiceOrders) {
    produto("PM-1");
    entrada("CP", "2026-05-01", "PM-1", 10, 100);
    entrada("CP", "2026-05-10", "PM-1", 30, 450);
    entrada("DV", "2026-05-11", "PM-1", 30, 9999);   // a return is no purchase
    EXPECT_DOUBLE_EQ(numero("select VALOR from SP_PRECO_MEDIO('PM-1', '2026-05-05')"), 10);
    EXPECT_DOUBLE_EQ(numero("select VALOR from SP_PRECO_MEDIO('PM-1', '2026-05-31')"), 13.75);
    // Without purchases: the replacement cost.
    EXPECT_DOUBLE_EQ(numero("select VALOR from SP_PRECO_MEDIO('PM-1', '2026-04-30')"), 10);
    int v = venda("V", "2026-05-20", "PM-1", 1);
    sql({"execute procedure SP_VENDAS_ATUPRECOS(1, " + std::to_string(v) + ")"});
    EXPECT_DOUBLE_EQ(numero("select CUSTO_MEDIO from ITVENDA where NUMERO = " + std::to_string(v)), 13.75);
    EXPECT_DOUBLE_EQ(estoque("PM-1"), 69);

    EXPECT_EQ(valor("select EM_OS from PRODUTOS where CODIGO = 'PM-1'"), "0");
    int os = venda("S", "2026-05-21", "PM-1", 1);
    EXPECT_EQ(valor("select EM_OS from PRODUTOS where CODIGO = 'PM-1'"), "1");
    sql({"update VENDAS set TIPO = 'V' where NUMERO = " + std::to_string(os)});
    EXPECT_EQ(valor("select EM_OS from PRODUTOS where CODIGO = 'PM-1'"), "0");

    sql({"insert into SECOES (CODIGO, DESCRICAO) values (8, 'PRECOS')"});
    for (const char* p : {"AP-1", "AP-2"}) {
        produto(p);
        sql({std::string("update PRODUTOS set SECAO = 8, PVISTA = 10.05 where CODIGO = '") + p + "'",
             std::string("insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('") + p + "', 1, 8)"});
    }
    EXPECT_EQ(valor("select CONTA from SP_ATUALIZAPRECOS(1, '', 8, 0, 0, 'V', 10)"), "2");
    EXPECT_DOUBLE_EQ(numero("select PVISTA from PRODUTOS where CODIGO = 'AP-1'"), 11.06);
    EXPECT_EQ(valor("select CONTA from SP_ATUALIZAPRECOS(1, 'AP-2', 0, 0, 1, 'O', -50)"), "1");
    EXPECT_DOUBLE_EQ(numero("select VALOR from PRODUTOS_PRECOS where PRODUTO = 'AP-1'"), 8);
    EXPECT_DOUBLE_EQ(numero("select VALOR from PRODUTOS_PRECOS where PRODUTO = 'AP-2'"), 4);
    // A renamed product takes its stock and rows along.
    sql({"update PRODUTOS set CODIGO = 'PM-1B' where CODIGO = 'PM-1'"});
    EXPECT_DOUBLE_EQ(estoque("PM-1B"), 68);
    EXPECT_DOUBLE_EQ(estoqueEm("PM-1B", "2026-12-31"), 68);
}

// The totals of a section, of a supplier (within a section or not) and of
// one size, counting only the signs asked for.
TEST_F(EstoqueTest, TotalsOfASectionASupplierAndASize) {
    sql({"insert into SECOES (CODIGO, DESCRICAO) values (9, 'TOTAIS')",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9902, 'OUTRO FORNECEDOR', 0)",
         "insert into FORNECEDORES (CODIGO) values (9902)"});
    struct TItem {
        const char* codigo;
        const char* tamanho;
        int fornecedor;
        double estoque;
    };
    const TItem itens[] = {{"TT-1", "P", 1, 10}, {"TT-2", "M", 1, -4}, {"TT-3", "P", 9902, 3}};
    for (const TItem& i : itens) {
        produto(i.codigo);
        sql({std::string("update PRODUTOS set SECAO = 9, TAMANHO = '") + i.tamanho +
             "', FORNECEDOR_CUSTO = " + std::to_string(i.fornecedor) + " where CODIGO = '" + i.codigo + "'"});
        if (i.estoque > 0)
            ajuste("2026-05-01", i.codigo, 0, i.estoque);
        else
            venda("V", "2026-05-01", i.codigo, -i.estoque, "UN", 1, "");
    }
    auto total = [&](const std::string& args) {
        return numero("select ESTOQUE from SP_ESTOQUEPRO(" + args + ", 'S', 'S', 'S')");
    };
    EXPECT_DOUBLE_EQ(total("'S', null, null, 9, null, null"), 9);
    EXPECT_DOUBLE_EQ(total("'F', null, null, 9, 1, null"), 6);
    EXPECT_DOUBLE_EQ(total("'F', null, null, null, 9902, null"), 3);
    EXPECT_DOUBLE_EQ(total("'T', null, null, 9, null, 'P'"), 13);
    EXPECT_DOUBLE_EQ(total("'T', null, null, 9, 9902, 'P'"), 3);
    EXPECT_DOUBLE_EQ(total("'P', '2026-04-30', 'TT-1', null, null, null"), 0);
    EXPECT_DOUBLE_EQ(numero("select ESTOQUE from SP_ESTOQUEPRO('S', null, null, 9, null, null, 'S', 'N', 'N')"), 13);
    EXPECT_DOUBLE_EQ(numero("select ESTOQUE from SP_ESTOQUEPRO('S', null, null, 9, null, null, 'N', 'N', 'S')"), -4);
}

TEST_F(EstoqueTest, TheReferenceTablesComeSeeded) {
    EXPECT_EQ(valor("select count(*) from GENEROS"), "98");
    EXPECT_EQ(valor("select DESCRICAO from GENEROS where CODIGO = 0"), "Serviço");
    EXPECT_EQ(valor("select DESCRICAO from COMBUSTIVEL where CODIGO = 16"), "Álcool/Gasolina");
    EXPECT_EQ(valor("select count(*) from COR_DENATRAN"), "16");
    EXPECT_EQ(valor("select DESCRICAO from TIPO_VEICULO where CODIGO = 6"), "AUTOMÓVEL");
}

// A sale item's upkeep (its stock and its average cost) reads its product's
// rows through their indexes and the headers by their keys, however small
// the tables were when the procedures were loaded: a new item reads no table
// in full (a join led by the purchase headers read all of them for each).
TEST_F(EstoqueTest, ASaleItemReadsNoTableInFull) {
    produto("SQ-1");
    produto("SQ-2");
    venda("V", "2026-06-01", "SQ-1", 1);   // the procedures are loaded now
    sql({"execute block as declare i integer = 0; declare n integer; begin while (i < 300) do begin "
         "n = gen_id(GEN_COMPRA_NUMPEDIDO, 1); "
         "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (:n, 'CP', 1, '2026-05-01'); "
         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) values "
         "(:n, 1, 'SQ-2', 1, 'UN', 1, 10); i = i + 1; end end"});
    entrada("CP", "2026-05-02", "SQ-1", 4, 48);
    const long antes = leiturasEmSequencia();
    int v = venda("V", "2026-06-02", "SQ-1", 1);
    EXPECT_LT(leiturasEmSequencia() - antes, 30);
    EXPECT_DOUBLE_EQ(numero("select CUSTO_MEDIO from ITVENDA where NUMERO = " + std::to_string(v)), 12);
    EXPECT_DOUBLE_EQ(estoque("SQ-1"), 2);
}

// The purchase price update at an entry's save reads the entry's items and
// each one's product by its key, however small the tables were when the
// procedure was loaded (a join led by the products read all of them at each
// save). The last item of a product with a quantity gives its price in the
// product's unit.
TEST_F(EstoqueTest, APurchasePriceUpdateReadsNoTableInFull) {
    produto("PQ-1");
    sql({"execute procedure SP_COMPRAS_ATUPRECOS(" + std::to_string(entrada("CP", "2026-06-01", "PQ-1", 1, 10)) +
         ")"});   // the procedure is loaded now
    sql({"execute block as declare i integer = 0; begin while (i < 300) do begin "
         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, PVISTA) "
         "values ('PQX-' || :i, 'PRODUTO', 1, 'UN', 1, 1, 10, 20); i = i + 1; end end"});
    const int n = proximo("GEN_COMPRA_NUMPEDIDO");
    const std::string e = std::to_string(n);
    sql({"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (" + e + ", 'CM', 1, '2026-06-03')",
         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT) values (" + e +
             ", 1, 'PQ-1', 2, 'CX', 12, 60)",
         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT) values (" + e +
             ", 2, 'PQ-1', 1, 'CX', 12, 66)",
         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT) values (" + e +
             ", 3, 'PQ-1', 0, 'UN', 1, 99)"});
    const long antes = leiturasEmSequencia();
    sql({"execute procedure SP_COMPRAS_ATUPRECOS(" + e + ")"});
    EXPECT_LT(leiturasEmSequencia() - antes, 30);
    EXPECT_EQ(valor("select PCOMPRA || ' ' || FORNECEDOR_CUSTO || ' ' || DATA_CUSTO from PRODUTOS where CODIGO = "
                    "'PQ-1'"),
              "5.5000 1 2026-06-03");
}

// The average cost counts the purchase lines by their own entry type, which
// follows the entry's as it is inserted and when the entry's type changes;
// each line's freight, discount and taxes count, to the fourth decimal.
TEST_F(EstoqueTest, TheAverageCostFollowsTheTypeOfEachEntry) {
    produto("TP-1");
    auto linha = [&](const std::string& tipo, const std::string& data, const std::string& quant,
                     const std::string& valores) {
        const int n = proximo("GEN_COMPRA_NUMPEDIDO");
        const std::string e = std::to_string(n);
        sql({"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (" + e + ", '" + tipo + "', 1, '" +
                 data + "')",
             "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL, VDESCONTO, "
             "VALOR_FRETE, VALOR_IPI, VALOR_ICMS_ST) values (" + e + ", 1, 'TP-1', " + quant + ", 'UN', 1, " +
                 valores + ")"});
        return e;
    };
    linha("CP", "2026-07-01", "3", "100, 1.5, 2.25, 0.3333, 0");            // 101.0833
    const std::string devolucao = linha("DV", "2026-07-02", "5", "50, 0, 0, 0, 0");
    const std::string compra = linha("CM", "2026-07-03", "7", "70.01, 0, 0, 0, 1.1111");   // 71.1211
    auto custo = [&](const char* data) {
        return valor(std::string("select VALOR || '' from SP_PRECO_MEDIO('TP-1', '") + data + "')");
    };
    auto tiposDiferentes = [&] {
        return valor("select count(*) from ITCOMPRA I join COMPRAS C on C.NUMPEDIDO = I.NUMPEDIDO where I.PRODUTO = "
                     "'TP-1' and I.TIPO is distinct from C.TIPO");
    };
    EXPECT_EQ(tiposDiferentes(), "0");
    EXPECT_EQ(custo("2026-07-01"), "33.6944");   // 101.0833 / 3
    EXPECT_EQ(custo("2026-07-31"), "17.2204");   // 172.2044 / 10
    // The return becomes a purchase, the purchase an order.
    sql({"update COMPRAS set TIPO = 'CC' where NUMPEDIDO = " + devolucao});
    EXPECT_EQ(tiposDiferentes(), "0");
    EXPECT_EQ(custo("2026-07-31"), "14.8136");   // 222.2044 / 15
    sql({"update COMPRAS set TIPO = 'PC' where NUMPEDIDO = " + compra});
    EXPECT_EQ(tiposDiferentes(), "0");
    EXPECT_EQ(custo("2026-07-31"), "18.8854");   // 151.0833 / 8
    // A line written with another type keeps its entry's.
    sql({"update ITCOMPRA set TIPO = 'CP' where NUMPEDIDO = " + compra});
    EXPECT_EQ(tiposDiferentes(), "0");
    EXPECT_EQ(custo("2026-07-31"), "18.8854");

    // A database whose lines were written before their type was kept: the
    // step that reads the lines' type gives it to them.
    sql({"alter trigger ITCOMPRA_TIPO_BIU inactive"});
    sql({"update ITCOMPRA set TIPO = null where PRODUTO = 'TP-1'"});
    sql({"alter trigger ITCOMPRA_TIPO_BIU active"});
    EXPECT_EQ(tiposDiferentes(), "3");
    sql({"delete from GERAL_ESQUEMA where PASSO = 198"});
    EXPECT_EQ(AtualizarBaseDados(bd), 1);
    EXPECT_EQ(tiposDiferentes(), "0");
    EXPECT_EQ(custo("2026-07-31"), "18.8854");
    // The order moves nothing, nor does the purchase of goods received on
    // consignment (already on the shelf).
    EXPECT_DOUBLE_EQ(estoque("TP-1"), 3);
}

// A save that keeps its stock moves for its end moves nothing until it
// applies them, then each once; one that commits without applying them, or
// with a commit retaining, has them applied then; a savepoint undone and a
// rollback take theirs away.
TEST_F(EstoqueTest, AStockMoveKeptForTheSavesEndIsAppliedOnceAndNeverLost) {
    produto("AD-1");
    produto("AD-2");
    entrada("CP", "2026-02-01", "AD-1", 100);
    entrada("CP", "2026-02-01", "AD-2", 100);
    auto saldos = [&](TIBTransaction& tr) {
        return em(tr, "select list(ESTOQUE, ' ') from (select ESTOQUE from ESTOQUE_PRODUTO where PRODUTO in "
                      "('AD-1', 'AD-2') order by PRODUTO)");
    };
    {
        auto tr = gravacao(bd, 1);
        em(*tr, "execute procedure SP_ADIAR_ESTOQUE");
        vendaEm(*tr, {{"AD-2", 3}, {"AD-1", 2}});
        EXPECT_EQ(saldos(*tr), "100.0000 100.0000") << "moved before the save's end";
        em(*tr, "execute procedure SP_APLICAR_ESTOQUE_ADIADO");
        EXPECT_EQ(saldos(*tr), "98.0000 97.0000");
        // Applying again, or keeping again with nothing new, moves nothing more.
        em(*tr, "execute procedure SP_APLICAR_ESTOQUE_ADIADO");
        em(*tr, "execute procedure SP_ADIAR_ESTOQUE");
        tr->Commit();
    }
    EXPECT_DOUBLE_EQ(estoque("AD-1"), 98);
    EXPECT_DOUBLE_EQ(estoque("AD-2"), 97);
    {
        auto tr = gravacao(bd, 1);
        em(*tr, "execute procedure SP_ADIAR_ESTOQUE");
        vendaEm(*tr, {{"AD-1", 5}});
        em(*tr, "savepoint TENTATIVA");
        vendaEm(*tr, {{"AD-2", 40}});
        em(*tr, "rollback to savepoint TENTATIVA");
        tr->CommitRetaining();
        EXPECT_EQ(saldos(*tr), "93.0000 97.0000") << "a commit retaining lost the kept move";
        em(*tr, "execute procedure SP_ADIAR_ESTOQUE");
        vendaEm(*tr, {{"AD-2", 7}});
        tr->Commit();
    }
    EXPECT_DOUBLE_EQ(estoque("AD-1"), 93);
    EXPECT_DOUBLE_EQ(estoque("AD-2"), 90);
    {
        auto tr = gravacao(bd, 1);
        em(*tr, "execute procedure SP_ADIAR_ESTOQUE");
        vendaEm(*tr, {{"AD-1", 11}});
        tr->Rollback();
    }
    EXPECT_DOUBLE_EQ(estoque("AD-1"), 93);
    EXPECT_EQ(valor("select count(*) || ':' || sum(I.QUANT) from ITVENDA I where I.PRODUTO starting with 'AD-'"),
              "4:17.0000");
}

// Two stations selling one product: the second waits while the first holds
// its balance, and once the first commits, moves the balance the first left
// (on this engine the waiting statement meets the committed row as a
// conflict). A balance held beyond the wait is still told as a conflict,
// and so is one met by a snapshot transaction.
TEST_F(EstoqueTest, ASaleWaitingForABalanceAnotherCommitsMovesTheCommittedOne) {
    produto("ES-1");
    entrada("CP", "2026-02-01", "ES-1", 100);
    TIBDatabase outra;
    conectar(outra);
    auto primeira = gravacao(bd, 5);
    vendaEm(*primeira, {{"ES-1", 1}});
    auto segunda = std::async(std::launch::async, [&] {
        auto tr = gravacao(outra, 5);
        vendaEm(*tr, {{"ES-1", 2}});
        tr->Commit();
    });
    EXPECT_EQ(segunda.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the second sale did not wait for the first";
    primeira->Commit();
    EXPECT_NO_THROW(segunda.get());
    EXPECT_DOUBLE_EQ(estoque("ES-1"), 97);

    auto segura = gravacao(bd, 5);
    vendaEm(*segura, {{"ES-1", 1}});
    {
        auto tr = gravacao(outra, 1);
        try {
            vendaEm(*tr, {{"ES-1", 2}});
            ADD_FAILURE() << "a balance held all along was moved";
        } catch (const EIBError& e) {
            EXPECT_TRUE(e.IsUpdateConflict()) << e.what();
        }
        tr->Rollback();
    }
    auto foto = std::make_unique<TIBTransaction>(&outra);
    for (const char* p : {"concurrency", "wait"}) foto->Params().Add(p);
    foto->StartTransaction();
    segura->Commit();
    try {
        vendaEm(*foto, {{"ES-1", 2}});
        ADD_FAILURE() << "a snapshot moved a balance committed after it began";
    } catch (const EIBError& e) {
        EXPECT_TRUE(e.IsUpdateConflict()) << e.what();
    }
    foto->Rollback();
    EXPECT_DOUBLE_EQ(estoque("ES-1"), 96);
    outra.Close();
}

// Two counters selling the same two products in opposite orders, each
// keeping its stock moves for its end: neither holds a balance while it
// writes its items, and both take them in the codes' order, so the second
// waits for the first's commit and never for a station that waits for it.
TEST_F(EstoqueTest, TwoSalesOfTheSameProductsInOppositeOrdersWaitInOneOrder) {
    produto("OR-1");
    produto("OR-2");
    entrada("CP", "2026-02-01", "OR-1", 100);
    entrada("CP", "2026-02-01", "OR-2", 100);
    TIBDatabase outra;
    conectar(outra);
    auto primeira = gravacao(bd, 5);
    auto segunda = gravacao(outra, 5);
    em(*primeira, "execute procedure SP_ADIAR_ESTOQUE");
    em(*segunda, "execute procedure SP_ADIAR_ESTOQUE");
    vendaEm(*primeira, {{"OR-2", 1}, {"OR-1", 1}});
    auto itens = std::async(std::launch::async, [&] { vendaEm(*segunda, {{"OR-1", 2}, {"OR-2", 2}}); });
    ASSERT_EQ(itens.wait_for(std::chrono::seconds(3)), std::future_status::ready)
        << "the second sale's items waited for the first's";
    EXPECT_NO_THROW(itens.get());
    em(*primeira, "execute procedure SP_APLICAR_ESTOQUE_ADIADO");
    auto fim = std::async(std::launch::async, [&] {
        em(*segunda, "execute procedure SP_APLICAR_ESTOQUE_ADIADO");
        segunda->Commit();
    });
    primeira->Commit();
    EXPECT_NO_THROW(fim.get());
    EXPECT_DOUBLE_EQ(estoque("OR-1"), 97);
    EXPECT_DOUBLE_EQ(estoque("OR-2"), 97);
    outra.Close();
}

namespace {

// The tables whose triggers move stock, as the schema's dependencies name
// them, each with its product's column (the first of its index by product
// and stock date).
std::map<std::string, std::string> TabelasQueMovemEstoque(TIBDatabase& bd) {
    std::map<std::string, std::string> tabelas;
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(
        "select distinct trim(T.RDB$RELATION_NAME), (select first 1 trim(S.RDB$FIELD_NAME) from RDB$INDICES I "
        " join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME and S.RDB$FIELD_POSITION = 0 "
        " join RDB$INDEX_SEGMENTS D on D.RDB$INDEX_NAME = I.RDB$INDEX_NAME and D.RDB$FIELD_POSITION = 1 "
        " and D.RDB$FIELD_NAME = 'DATA_ESTOQUE' where I.RDB$RELATION_NAME = T.RDB$RELATION_NAME) "
        "from RDB$TRIGGERS T join RDB$DEPENDENCIES P on P.RDB$DEPENDENT_NAME = T.RDB$TRIGGER_NAME "
        "where P.RDB$DEPENDED_ON_NAME in ('SP_MOVER_ESTOQUE', 'SP_MOVER_LINHA_ESTOQUE') "
        "and T.RDB$RELATION_NAME is not null");
    for (q.ExecQuery(); !q.Eof(); q.Next()) tabelas[q.Fields(0)->AsString()] = q.Fields(1)->AsString();
    q.Close();
    tr.Commit();
    return tabelas;
}

// The (product, period) whose kept sum differs from what the moving rows
// dated in it add up to, each table read alone; empty when all agree. The
// period is the year ("ANO") or the year and month ("MES").
std::string DiferencasDosSaldos(TIBDatabase& bd, const std::string& Periodo) {
    const bool mes = Periodo == "MES";
    const std::string chave = mes ? "extract(year from %) * 100 + extract(month from %)" : "extract(year from %)";
    auto de = [&](const std::string& coluna) { return rtl::StringReplace(chave, "%", coluna, rtl::rfReplaceAll); };
    std::string linhas;
    for (const auto& [tabela, produto] : TabelasQueMovemEstoque(bd))
        linhas += std::string(linhas.empty() ? "" : " union all ") + "select " + produto + " PRODUTO, " +
                  de("DATA_ESTOQUE") + " PERIODO, ESTOQUE_BASE Q from " + tabela + " where " + produto +
                  " is not null and DATA_ESTOQUE is not null";
    return test::FirstValue(
        bd, "select coalesce(list(coalesce(K.PRODUTO, R.PRODUTO) || '/' || coalesce(K.PERIODO, R.PERIODO) || ': ' || "
            "coalesce(K.Q, 0) || ' <> ' || coalesce(R.Q, 0), '; '), '') from "
            "(select PRODUTO, " + de(Periodo) + " PERIODO, sum(QTD_BASE) Q from ESTOQUE_SALDO_" + Periodo +
            " group by 1, 2) K full join (select PRODUTO, PERIODO, sum(Q) Q from (" + linhas +
            ") group by 1, 2) R on K.PRODUTO = R.PRODUTO and K.PERIODO = R.PERIODO "
            "where abs(coalesce(K.Q, 0) - coalesce(R.Q, 0)) > 1e-6");
}

// The products whose stock at the end of Data, as the stock report reads
// it, differs from the sum of their moving rows dated up to it.
std::string DiferencasDoEstoqueEm(TIBDatabase& bd, const std::string& Data) {
    std::string soma;
    for (const auto& [tabela, produto] : TabelasQueMovemEstoque(bd))
        soma += std::string(soma.empty() ? "" : " + ") + "coalesce((select sum(ESTOQUE_BASE) from " + tabela +
                " where " + produto + " = P.CODIGO and DATA_ESTOQUE <= date '" + Data + "'), 0)";
    return test::FirstValue(
        bd, "select coalesce(list(CODIGO || ': ' || LIDO || ' <> ' || SOMA, '; '), '') from (select P.CODIGO, "
            "(select ESTOQUE from SP_ESTOQUEPRO('P', date '" + Data + "', P.CODIGO, null, null, null, 'S', 'S', "
            "'S')) LIDO, cast((" + soma + ") / iif(coalesce(P.FATOR_UNIDADE, 0) = 0, 1, P.FATOR_UNIDADE) as "
            "numeric(18,4)) SOMA from PRODUTOS P where P.TIPO is distinct from 9) where LIDO <> SOMA");
}

}  // namespace

// The kept sums of each product's month and year follow every insert,
// update and delete of every table that moves stock (as the schema names
// them), saved as stations save, and the stock at a date read from them is
// the one the rows give.
TEST_F(EstoqueTest, KeptSumsFollowEveryTableThatMovesStock) {
    produto("KS-1");
    produto("KS-2", 0, "CX", 12);
    auto salvar = [&](const std::vector<std::string>& comandos) {
        auto tr = gravacao(bd, 5);
        for (const std::string& c : comandos) em(*tr, c);
        tr->Commit();
    };
    const int v1 = venda("V", "2025-11-20", "KS-1", 3), v2 = venda("V", "2026-02-03", "KS-2", 2, "UN", 1);
    const int v3 = venda("V", "2026-02-04", "KS-1", 1);
    const std::string a = std::to_string(ajuste("2026-01-15", "KS-1", 0, 20));
    const std::string c1 = std::to_string(entrada("CP", "2025-12-10", "KS-1", 10)),
                      c2 = std::to_string(entrada("CP", "2026-03-01", "KS-2", 4));
    // Each table's changes: new rows, a quantity, a date moved to another
    // month and year by its header, a product changed, a row removed.
    const std::map<std::string, std::vector<std::string>> mudancas = {
        {"ITVENDA",
         {"update ITVENDA set QUANT = 5 where NUMERO = " + std::to_string(v1),
          "update VENDAS set DATA = '2026-01-31' where NUMERO = " + std::to_string(v1),
          "update ITVENDA set PRODUTO = 'KS-1', FATOR_UNIDADE = 1 where NUMERO = " + std::to_string(v2),
          "update VENDAS set TIPO = 'O' where NUMERO = " + std::to_string(v3)}},
        {"ITCOMPRA",
         {"update ITCOMPRA set QUANT = 12 where NUMPEDIDO = " + c1,
          "update COMPRAS set DATAENTRADA = '2025-10-31' where NUMPEDIDO = " + c2,
          "delete from ITCOMPRA where NUMPEDIDO = " + c1}},
        {"ITAJUSTE",
         {"update AJUSTE set DATA = '2025-12-31' where NUMERO = " + a,
          "update ITAJUSTE set ESTOQUEREAL = 25, PRODUTO = 'KS-2' where NUMERO = " + a}},
        {"ITTRANSF",
         {"insert into TRANSFERENCIA (NUMERO, TIPO, DATA_ENTRADA_SAIDA) values (900, 'S', '2026-02-10')",
          "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (900, 1, 'KS-1', 4, "
          "'UN', 1)",
          "insert into ITTRANSF (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (900, 2, 'KS-2', 1, "
          "'CX', 12)",
          "update TRANSFERENCIA set DATA_ENTRADA_SAIDA = '2025-12-01' where NUMERO = 900",
          "delete from ITTRANSF where NUMERO = 900 and ITEM = 2"}},
        {"ITTROCA",
         {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, VALORTOTAL, TOTALCOMISSAO) values (900, "
          "'2026-02-20', 1, 1, 'P', 0, 0)",
          "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (900, " +
              std::to_string(v1) + ", 1, 2, 'UN', 1)",
          "update TROCAS set DATA = '2026-03-02' where NUMERO = 900",
          "update ITTROCA set QUANTIDADE = 1 where NUMERO = 900"}},
        {"MOVIMENTO_PRODUTO",
         {"insert into TRANSFORMACAO (ID, DATA_INICIAL, DATA_FINAL) values (900, '2026-01-05', '2026-01-10')",
          "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values "
          "(900, 13, 'KS-1', 6, 'UN', 1)",
          "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, UNIDADE, MULTIPLICADOR_UNIDADE) values "
          "(901, 14, 'KS-2', 2, 'CX', 12)",
          "insert into TRANSFORMACAO_SAIDA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID, DATA) values (900, 1, 900, "
          "'2026-01-10')",
          "insert into TRANSFORMACAO_ENTRADA (TRANSFORMACAO_ID, ITEM, MOVIMENTO_ID) values (900, 1, 901)",
          "update TRANSFORMACAO set DATA_FINAL = '2025-12-20' where ID = 900",
          "update MOVIMENTO_PRODUTO set QUANTIDADE = 3 where ID = 901",
          "delete from TRANSFORMACAO_SAIDA where TRANSFORMACAO_ID = 900"}}};
    std::vector<std::string> tabelas;
    for (const auto& [tabela, produto] : TabelasQueMovemEstoque(bd)) tabelas.push_back(tabela);
    std::vector<std::string> comMudancas;
    for (const auto& [tabela, comandos] : mudancas) comMudancas.push_back(tabela);
    ASSERT_EQ(tabelas, comMudancas) << "a table that moves stock without its case here";
    for (const auto& [tabela, comandos] : mudancas) {
        SCOPED_TRACE(tabela);
        for (const std::string& c : comandos) salvar({c});
        EXPECT_EQ(DiferencasDosSaldos(bd, "MES"), "");
        EXPECT_EQ(DiferencasDosSaldos(bd, "ANO"), "");
    }
    // Many sales of one product over two years, each saved apart: its rows
    // are joined now and then.
    for (int i = 0; i < 96; ++i) {
        const std::string n = std::to_string(proximo("GEN_VENDAS_NUMERO"));
        salvar({"insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " + n + ", 'V', '" +
                    std::to_string(2025 + i % 2) + "-" + std::to_string(1 + i % 12) + "-" +
                    std::to_string(1 + i % 28) + "', 1, 1)",
                "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (" + n +
                    ", 1, 'KS-1', 1.25, 'UN', 1)"});
    }
    EXPECT_EQ(DiferencasDosSaldos(bd, "MES"), "");
    EXPECT_EQ(DiferencasDosSaldos(bd, "ANO"), "");
    EXPECT_LT(std::stoi(valor("select count(*) from ESTOQUE_SALDO_ANO where PRODUTO = 'KS-1'")), 40)
        << "the product's years were never joined";
    // The stock at a year's first and last day, a month's first, middle and
    // last, and with no date.
    for (const char* dia : {"2024-12-31", "2025-01-01", "2025-11-20", "2025-12-31", "2026-01-01", "2026-01-31",
                            "2026-02-15", "2026-02-28", "2026-03-01", "2026-12-31"})
        EXPECT_EQ(DiferencasDoEstoqueEm(bd, dia), "") << dia;
    EXPECT_DOUBLE_EQ(estoqueEm("KS-1", "9999-12-31"), numero("select ESTOQUE from SP_ESTOQUEPRO('P', null, 'KS-1', "
                                                              "null, null, null, 'S', 'S', 'S')"));
    EXPECT_NE(estoqueEm("KS-1", "2026-12-31"), 0);
}

// The previous release's shop has the rows it kept so far summed into its
// months and years by the update, and its stock at a date read from them is
// the one its rows give.
TEST(EstoqueSaldos, TheUpdateSumsTheRowsKeptSoFar) {
    const std::string caminho = test::TempFolder() + "/estoque-saldos-anterior.fdb";
    std::filesystem::remove(caminho);
    teste::CriarLojaAnterior(caminho);
    TIBDatabase bd;
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    EXPECT_GT(AtualizarBaseDados(bd), 0);
    EXPECT_NE(test::FirstValue(bd, "select count(*) from ESTOQUE_SALDO_MES"), "0");
    EXPECT_EQ(DiferencasDosSaldos(bd, "MES"), "");
    EXPECT_EQ(DiferencasDosSaldos(bd, "ANO"), "");
    const std::string dias = test::FirstValue(
        bd, "select list(distinct D) from (select DATA_ESTOQUE D from ITVENDA union all select DATA_ESTOQUE from "
            "ITCOMPRA union all select dateadd(-1 day to DATA_ESTOQUE) from ITVENDA) where D is not null");
    ASSERT_FALSE(dias.empty());
    for (const std::string& dia : rtl::SplitString(dias, ",")) EXPECT_EQ(DiferencasDoEstoqueEm(bd, dia), "") << dia;
    bd.DropDatabase();
}
