/*
 * Checks the local copy of a sale by running it against a real database file and reading the
 * result back. The fixture fills three in-memory datasets (sale, items, cash payments),
 * GravarVenda turns them into rows, and Valor queries those rows over a connection of its own.
 * SetUp deletes the log but not the database, so each test works with its own sale number: 4101,
 * 4102 or 4103. The copy is off until SetAtivar(true), and its failures show up in the log file
 * instead of reaching the caller.
 */
#include "pos/DadosLocais.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;
using db::TClientDataSet;
using db::TFieldType;

namespace {

// Holds one consistent sale: 2 x 617.25 = 1234.5 of goods, paid with 1300 and 65.5 of change (1300
// - 65.5 = 1234.5).
class CopiaLocal : public ::testing::Test {
protected:
    void SetUp() override {
        (void)Ambiente();
        // The tests compare the log as a whole or count its lines, so a line left by an earlier
        // test would fail them.
        rtl::DeleteFile(TDMDadosLocais::ArquivoLog());
        auto& v = venda.FieldDefs();
        // PRECO, TRANSPORTADOR and AUTORIZADO are defined here but not assigned below, so they
        // reach the copy as nulls.
        for (const char* f : {"CLIENTE", "FUNCIONARIO", "PRECO", "PRAZO", "TRANSPORTADOR", "AUTORIZADO", "NUMCTRLVEND"})
            v.Add(f, TFieldType::ftInteger);
        v.Add("DATA", TFieldType::ftDate);
        v.Add("HORA", TFieldType::ftTime);
        for (const char* f : {"SUBTOTAL", "PDESCONTO", "VDESCONTO", "CREDITOTROCAS", "PCOMISSAO", "VCOMISSAO",
                              "TOTALVCOM"})
            v.Add(f, TFieldType::ftCurrency);
        v.Add("TIPOCOM", TFieldType::ftString, 1);
        v.Add("OBSERVACOES", TFieldType::ftString, 200);
        v.Add("OBS_CUPOM", TFieldType::ftString, 200);
        venda.CreateDataSet();
        auto& i = itens.FieldDefs();
        for (const char* f : {"ITEM", "PACOTE"}) i.Add(f, TFieldType::ftInteger);
        i.Add("PRODUTO", TFieldType::ftString, 40);
        i.Add("DESCRICAO", TFieldType::ftString, 120);
        i.Add("UNIDADE", TFieldType::ftString, 6);
        for (const char* f : {"QUANT", "VALORUNIT", "VALORTOTAL", "PDESCONTO", "VDESCONTO", "COMISSAO",
                              "VALOR_COMISSAO", "PERCPROM", "VALORNORMAL", "VALORAUT", "VALORORIG", "CUSTO_MEDIO"})
            i.Add(f, TFieldType::ftFloat);
        itens.CreateDataSet();
        auto& a = avista.FieldDefs();
        for (const char* f : {"ITEM", "FORMA_PAGAMENTO", "DIAS_CREDITO", "CONTA", "RESPONSAVEL"})
            a.Add(f, TFieldType::ftInteger);
        a.Add("TIPO", TFieldType::ftString, 2);
        for (const char* f : {"VALOR_RECEBIDO", "TAXA_ADM", "VALOR_TROCO"}) a.Add(f, TFieldType::ftCurrency);
        avista.CreateDataSet();

        venda.Append();
        venda.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 12, 14));
        venda.FieldByName("HORA")->SetAsDateTime(rtl::EncodeTime(9, 30, 5, 0));
        venda.FieldByName("CLIENTE")->SetAsInteger(1);
        venda.FieldByName("FUNCIONARIO")->SetAsInteger(7);
        venda.FieldByName("PRAZO")->SetAsInteger(0);
        venda.FieldByName("SUBTOTAL")->SetAsFloat(1234.5);
        venda.FieldByName("NUMCTRLVEND")->SetAsInteger(0);
        venda.FieldByName("TIPOCOM")->SetAsString("V");
        // The apostrophe here and the quotes in the item's description would end an SQL literal
        // early if they were written unescaped.
        venda.FieldByName("OBSERVACOES")->SetAsString("entregar no d'Ávila");
        venda.Post();
        Item(1, "789", "CAFÉ 'ESPECIAL'", 2, 617.25);
        avista.Append();
        avista.FieldByName("ITEM")->SetAsInteger(1);
        avista.FieldByName("TIPO")->SetAsString("D");
        avista.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        avista.FieldByName("VALOR_RECEBIDO")->SetAsFloat(1300);
        avista.FieldByName("VALOR_TROCO")->SetAsFloat(65.5);
        avista.Post();
    }
    // Appends an item with VALORTOTAL worked out as quant * unit; the numeric fields not set here,
    // PERCPROM among them, stay null. A test may call it again after SetUp to add a second item.
    void Item(int n, const std::string& produto, const std::string& descricao, double quant, double unit) {
        itens.Append();
        itens.FieldByName("ITEM")->SetAsInteger(n);
        itens.FieldByName("PRODUTO")->SetAsString(produto);
        itens.FieldByName("DESCRICAO")->SetAsString(descricao);
        itens.FieldByName("QUANT")->SetAsFloat(quant);
        itens.FieldByName("VALORUNIT")->SetAsFloat(unit);
        itens.FieldByName("VALORTOTAL")->SetAsFloat(quant * unit);
        itens.Post();
    }
    // A missing file gives the same empty string as an empty one, so a test that must tell them
    // apart asks FileExists instead.
    static std::string Log() {
        std::ifstream in(TDMDadosLocais::ArquivoLog(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A separate connection sees just what the copy has committed, so a value found here proves
    // that the transaction was completed.
    static std::string Valor(const std::string& sql) {
        db::TIBDatabase bd;
        bd.DatabaseName = TDMDadosLocais::ArquivoBanco();
        db::test::SetTestParams(bd);
        bd.Open();
        std::string v = ValorSQL(bd, sql);
        bd.Close();
        return v;
    }
    TClientDataSet venda, itens, avista;
};

TEST_F(CopiaLocal, AspasNulosENumerosComoSaoGravados) {
    TDMDadosLocais local;
    local.SetAtivar(true);
    local.GravarVenda(4101, venda, itens, avista);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Valor("select OBSERVACOES from VENDA where NUMERO = 4101"), "entregar no d'Ávila");
    EXPECT_EQ(Valor("select cast(SUBTOTAL as varchar(20)) from VENDA where NUMERO = 4101"), "1234.5000");
    // TRANSPORTADOR, AUTORIZADO and PRECO were null in the dataset, but NUMCTRLVEND was 0: a zero
    // there is stored as null too, hence four times -1.
    EXPECT_EQ(Valor("select coalesce(TRANSPORTADOR, -1) || '/' || coalesce(AUTORIZADO, -1) || '/' || "
                    "coalesce(NUMCTRLVEND, -1) || '/' || coalesce(PRECO, -1) from VENDA where NUMERO = 4101"),
              "-1/-1/-1/-1");
    EXPECT_EQ(Valor("select DATA || ' ' || HORA_ABERTURA from VENDA where NUMERO = 4101"), "2026-12-14 09:30:05.0000");
    EXPECT_EQ(Valor("select DESCRICAO || '|' || COD_ITEM || '|' || VALORTOTAL from ITEM where NUMERO = 4101"),
              "CAFÉ 'ESPECIAL'|789|1234.5000");
    EXPECT_EQ(Valor("select coalesce(PERCPROM, -1) from ITEM where NUMERO = 4101"), "-1");
    // The payment dataset has no VALOR_PARCELADO field; the column must still receive 0, not null.
    EXPECT_EQ(Valor("select VALOR_TROCO || '/' || VALOR_PARCELADO from VENDA_AVISTA where NUMERO = 4101"),
              "65.5000/0.0000");
    // HORA_FECHAMENTO has no source field in the sale dataset, so the test requires just that it
    // is filled, not a given value.
    EXPECT_FALSE(Valor("select HORA_FECHAMENTO from VENDA where NUMERO = 4101").empty());

    local.GravarItemRecupera("78'9", 1.5);
    EXPECT_EQ(Valor("select COD_ITEM || '=' || QUANTIDADE from RECUPERA"), "78'9=1.5000");
    local.LimparRecupera();
    EXPECT_EQ(Valor("select count(*) from RECUPERA"), "0");
}

TEST_F(CopiaLocal, ItemQueFalhaDesfazACopiaComUmaLinhaDeLog) {
    // The dataset's PRODUTO takes 40 characters, so these 30 pass the Append and fail at the
    // database insert. Item 1 is valid, which lets the zero counts below show that the sale's
    // header and its good item are undone as well.
    Item(2, std::string(30, '9'), "CODIGO LONGO DEMAIS", 1, 1);   // COD_ITEM holds 20
    TDMDadosLocais local;
    local.SetAtivar(true);
    // The failure of the copy must stay inside GravarVenda, so that the caller's sale goes on.
    EXPECT_NO_THROW(local.GravarVenda(4102, venda, itens, avista));
    EXPECT_EQ(Valor("select count(*) from VENDA where NUMERO = 4102"), "0");
    EXPECT_EQ(Valor("select count(*) from ITEM where NUMERO = 4102"), "0");
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // The statement with the values written in, then " == " and the error.
    EXPECT_NE(log.find(" - insert into ITEM (NUMERO, ITEM, COD_ITEM"), std::string::npos) << log;
    EXPECT_NE(log.find("values (4102, 2, '" + std::string(30, '9') + "', 'CODIGO LONGO DEMAIS', 1, "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" == "), std::string::npos);
}

TEST_F(CopiaLocal, DesligadaOuSemArquivoNadaGravaNemRegistra) {
    {
        TDMDadosLocais local;   // not switched on
        local.GravarVenda(4103, venda, itens, avista);
        // The switch covers the recovery item as well as the sale.
        local.GravarItemRecupera("1", 1);
    }
    EXPECT_EQ(Valor("select count(*) from VENDA where NUMERO = 4103"), "0");
    const std::string arquivo = TDMDadosLocais::ArquivoBanco();
    const std::string guardado = arquivo + ".guardado";
    // ASSERT stops the test here if the file cannot be moved, since the steps below depend on its
    // absence. It is moved back before Valor opens it again.
    ASSERT_TRUE(rtl::RenameFile(arquivo, guardado));
    {
        TDMDadosLocais local;
        local.SetAtivar(true);
        local.GravarVenda(4103, venda, itens, avista);
        local.LimparRecupera();
    }
    ASSERT_TRUE(rtl::RenameFile(guardado, arquivo));
    // Checks for the file itself, because Log() would also return an empty string for a log that
    // was created and left empty.
    EXPECT_FALSE(rtl::FileExists(TDMDadosLocais::ArquivoLog()));
    EXPECT_EQ(Valor("select count(*) from VENDA where NUMERO = 4103"), "0");
}

}  // namespace
