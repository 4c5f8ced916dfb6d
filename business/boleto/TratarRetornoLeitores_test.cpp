// Which reader takes a return, on files of each kind: a Caixa CNAB 400 file
// by the legacy pack, Sicoob by its line length (CNAB 240 by the engine,
// CNAB 400 by the legacy pack), Bradesco CNAB 240 by the engine.
#include <gtest/gtest.h>

#include "business/boleto/RetornoTeste.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/UnitDados.h"
#include "payments/boleto/CNABTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using quarv::teste::D;
using quarv::teste::E;
using quarv::teste::L1;
using quarv::teste::Linha;

namespace {

// A CNAB 400 return of the bank: header, one paid title, trailer.
std::string Retorno400(const std::string& banco) {
    Linha h(400);
    if (banco == "756")
        h.Em(1, L1("02RETORNO01COBRANÇA")).Em(47, "COMERCIO AVILA").Em(77, banco).Em(95, "100524").Em(101, "0000031");
    else
        h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, banco).Em(95, "100524").Em(109, "00031")
            .Em(390, "00031").Em(395, "000001");
    Linha pago(400, '0');
    pago.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "1234").Em(22, "5").Em(23, "00012345").Em(31, "6")
        .Em(38, E("77", 25)).Em(63, "00000012345").Em(107, "01").Em(109, "06").Em(111, "210524")
        .Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(189, D("120", 13)).Em(215, D("25", 13))
        .Em(228, D("100", 13)).Em(241, D("500", 13)).Em(267, D("50", 13)).Em(280, "        70000")
        .Em(347, E("JOSE DA SILVA", 30)).Em(395, "000002");
    return h.s + "\r\n" + pago.s + "\r\n9" + std::string(399, ' ') + "\r\n";
}

class LeitoresRetorno : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        pasta = db::test::TempFolder() + "/leitores/";
        rtl::ForceDirectories(pasta);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    std::string pasta;
};

TEST_F(LeitoresRetorno, CadaArquivoPeloSeuLeitor) {
    struct {
        const char* nome;
        std::string conteudo;
        int biblioteca;
        const char* banco;
        int acao;   // of the file's occurrence "06" in the bank's own table
    } casos[] = {
        {"caixa-cnab400.ret", Retorno400("104"), 1, "104 - ", atRegistrado},
        {"sicoob-cnab400.ret", Retorno400("756"), 1, "756 - ", atLiquidar},
        {"sicoob-cnab240.ret", teste::RetornoSicoob240({{"12345", "150"}}), 0, "756 - ", atLiquidar},
        {"bradesco-cnab240.ret", teste::RetornoBradesco240({{"12345678901", "250"}}), 0, "237 - ", atLiquidar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        rtl::WriteFileBytes(pasta + c.nome, c.conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", c.nome, c.conteudo);
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + c.nome);
        ASSERT_EQ(dm.QuantidadeTitulos(), 1);
        EXPECT_EQ(dm.DescricaoBanco().substr(0, 6), c.banco);
        dm.cdsTitulos.First();
        EXPECT_EQ(dm.cdsTitulos.FieldByName("BIBLIOTECA")->AsInteger(), c.biblioteca);
        EXPECT_EQ(dm.cdsTitulos.FieldByName("ACAO_TRATAMENTO")->AsInteger(), c.acao);
    }
}

// A bank no reader knows: the legacy pack's message, and the list of the last
// file read stays.
TEST_F(LeitoresRetorno, BancoDesconhecido) {
    rtl::WriteFileBytes(pasta + "sicoob.ret", teste::RetornoSicoob240({{"12345", "150"}}));
    rtl::WriteFileBytes(pasta + "desconhecido.ret", Retorno400("999"));
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(pasta + "sicoob.ret");
    try {
        dm.LerArquivoRetorno(pasta + "desconhecido.ret");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("999"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(dm.QuantidadeTitulos(), 1);
    EXPECT_EQ(dm.DescricaoBanco().substr(0, 6), "756 - ");
    EXPECT_EQ(dm.cdsTitulos.RecordCount(), 2);
}

}  // namespace
