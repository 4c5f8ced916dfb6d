#include "ore/PesagemDados.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ore/AnaliseDados.h"
#include "ore/TesteVovozez.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::vovozez;
using namespace quarv::vovozez::teste;

namespace {

class Pesagem : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        PrepararFaturamento();
        Executar(Dados().bdQuarv, "update or insert into COOPERADOS (CODIGO) values (501) matching (CODIGO)");
    }
    static std::string Proprio(const std::string& sql) { return Valor(Dados().bdDados, sql); }
};

TEST_F(Pesagem, LoteNovoComLacresNumeradoPeloGerador) {
    Parametros().SetNumeracaoLoteManual(false);
    TDMPesagem dm;
    dm.Novo();
    const int previsto = dm.Lote.NumeroLote;
    EXPECT_EQ(previsto, std::stoi(Proprio("select gen_id(GEN_LOTE_NUMERO, 0) from RDB$DATABASE")) + 1);
    EXPECT_EQ(dm.Lote.Produto, "CAS");   // the program's product
    EXPECT_EQ(dm.Lote.Data, std::floor(rtl::Date()));
    // Required fields.
    try {
        dm.Gravar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Informe o valor do campo 'Cooperado'");
    }
    try {
        dm.SetCooperado(999);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Cooperado '999' não encontrado");
    }
    dm.SetNomeCooperado("da min");   // part of the name
    EXPECT_EQ(dm.Lote.Cooperado, 501);
    EXPECT_EQ(dm.Lote.NomeCooperado, "JOSE DA MINA");
    EXPECT_THROW(dm.SetDestinatario(999), rtl::Exception);
    // An inactive member, and a client without an address, are refused as their lookups leave them out.
    Executar(Dados().bdQuarv, "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                              "values (9811, 'F', 'MARIA INATIVA', 2) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into COOPERADOS (CODIGO) values (9811) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, SITUACAO) "
                              "values (9812, 'J', 'SEM ENDERECO', 0) matching (CODIGO)");
    Executar(Dados().bdQuarv, "update or insert into CLIENTES (CODIGO) values (9812) matching (CODIGO)");
    EXPECT_THROW(dm.SetCooperado(9811), rtl::Exception);
    EXPECT_THROW(dm.SetDestinatario(9812), rtl::Exception);
    dm.Lote.PesoUmido = 1250.5;
    dm.Lacres = {{0, 1234, 56}, {0, 1235, 57}};
    // Another station weighed a lot meanwhile: the number is the next one.
    Proprio("select gen_id(GEN_LOTE_NUMERO, 1) from RDB$DATABASE");
    dm.Gravar();
    EXPECT_EQ(dm.Lote.NumeroLote, previsto + 1);
    EXPECT_EQ(dm.Lote.Situacao, slPesado);
    ASSERT_EQ(dm.Lacres.size(), 2u);
    EXPECT_EQ(TextoLacres(dm.Lote.ID), "0001234 (0000056) 0001235 (0000057)");
    // Changed: one seal removed, one added.
    dm.Alterar();
    dm.Lacres.erase(dm.Lacres.begin());
    dm.Lacres.push_back({0, 2000, 3});
    dm.Gravar();
    EXPECT_EQ(TextoLacres(dm.Lote.ID), "0001235 (0000057) 0002000 (0000003)");
    const std::string id = std::to_string(dm.Lote.ID);
    EXPECT_EQ(Proprio("select count(*) from LACRE where ID not in (select LACRE_ID from ENTRADA_LACRE)"), "0");
    // An analysed lot cannot be changed here any more.
    auto* analise = ui::New<TDMAnalise>(nullptr);
    ASSERT_TRUE(analise->Localizar("ID", std::to_string(dm.Lote.ID)));
    analise->Alterar();
    analise->TabelaPrincipal.FieldByName("PERC_UMIDADE")->SetAsFloat(5);
    ASSERT_TRUE(analise->Gravar());
    try {
        dm.Alterar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgLoteAnalisado);
    }
    EXPECT_TRUE(analise->Excluir());   // weighed again
    ui::Free(analise);
    // Deleting the lot deletes its seals in the same save.
    ASSERT_TRUE(dm.Abrir(dm.Lote.ID));
    dm.Excluir();
    EXPECT_EQ(Proprio("select count(*) from ENTRADA where ID = " + id), "0");
    EXPECT_EQ(Proprio("select count(*) from ENTRADA_LACRE where ENTRADA_ID = " + id), "0");
    EXPECT_EQ(Proprio("select count(*) from LACRE where ID not in (select LACRE_ID from ENTRADA_LACRE)"), "0");
}

TEST_F(Pesagem, DataAnteriorPerguntaENumeracaoManual) {
    Parametros().SetNumeracaoLoteManual(true);
    TDMPesagem dm;
    dm.Novo();
    EXPECT_EQ(dm.Lote.NumeroLote, 0);
    std::string pergunta;
    dm.ConfirmarData = [&](const std::string& p) {
        pergunta = p;
        return false;
    };
    const rtl::TDateTime hoje = dm.Lote.Data;
    try {
        dm.SetData(hoje - 1);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgOperacaoCancelada);
    }
    EXPECT_NE(pergunta.find("Data da pesagem informada é INFERIOR à data atual"), std::string::npos);
    EXPECT_EQ(dm.Lote.Data, hoje);
    pergunta.clear();
    dm.SetData(hoje + 1);   // a later date without a question
    EXPECT_TRUE(pergunta.empty());
    dm.SetCooperado(501);
    dm.Lote.PesoUmido = 800;
    try {
        dm.Gravar();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Informe o valor do campo 'Lote'");
    }
    dm.Lote.NumeroLote = 4711;
    dm.Gravar();
    EXPECT_EQ(Proprio("select NUMERO_LOTE from ENTRADA where ID = " + std::to_string(dm.Lote.ID)), "4711");
    Parametros().SetNumeracaoLoteManual(false);
}

}  // namespace
