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
#include "registers/BancosCobranca.h"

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

// The same under Banrisul's number, with its amounts where its layout reads them.
std::string Banrisul400() {
    std::string r = Retorno400("041");
    r.replace(402 + 279, 13, std::string(13, '0'));
    return r;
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
        // No legacy unit: the engine's.
        {"banrisul-cnab400.ret", Banrisul400(), 0, "041 - ", atLiquidar},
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

// A CNAB 240 return of a bank whose legacy unit reads CNAB 400 only: read
// by the engine where its layout reads that bank's 240 (Itaú, Safra),
// refused naming the bank and the layout where the banks' list does not
// read it. Never a
// list of no titles without a word, and a refused file leaves the last list.
TEST_F(LeitoresRetorno, UmLayoutQueOBancoNaoLeERecusadoComONomeDoBanco) {
    // The same file under each bank's number (its places are Itaú's).
    auto de = [](const std::string& banco) {
        std::string r = teste::RetornoItau240({{"12345678", "150"}});
        for (size_t p = 0; p < r.size(); p += 242) r.replace(p, 3, banco);
        return r;
    };
    for (const char* banco : {"341", "422"}) {
        SCOPED_TRACE(banco);
        rtl::WriteFileBytes(pasta + "lido.ret", de(banco));
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + "lido.ret");
        EXPECT_EQ(dm.QuantidadeTitulos(), 1);
        EXPECT_EQ(dm.DescricaoBanco().substr(0, 6), std::string(banco) + " - ");
        dm.cdsTitulos.First();
        EXPECT_EQ(dm.cdsTitulos.FieldByName("BIBLIOTECA")->AsInteger(), 0) << "the engine";
    }
    // A bank outside the banks' list, or a format of it the list does not
    // read, is refused naming the bank and what it may send.
    const std::string lista = " (bancos com cobrança: " + BancosDeCobrancaTexto() + ")";
    struct {
        std::string conteudo;
        std::string mensagem;
    } const casos[] = {
        {de("077"), "O banco 077 - Inter não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout CNAB 400"},
        {de("347"), "O banco 347 não lê retorno CNAB 240" + lista},
        {de("479"), "O banco 479 - Bank Boston não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout "
                    "CNAB 400"},
        {de("389"), "O banco 389 - Banco Mercantil não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout "
                    "CNAB 400"},
        // (Santander's accounts of its old number have their files under 033)
        {de("353"), "O banco 353 - Santander não lê retorno CNAB 240" + lista},
        {Retorno400("291"), "O banco 291 não lê retorno CNAB 400" + lista},
    };
    rtl::WriteFileBytes(pasta + "sicoob.ret", teste::RetornoSicoob240({{"12345", "150"}}));
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(pasta + "sicoob.ret");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        rtl::WriteFileBytes(pasta + "recusado.ret", c.conteudo);
        try {
            dm.LerArquivoRetorno(pasta + "recusado.ret");
            ADD_FAILURE() << "read with " << dm.QuantidadeTitulos() << " titles";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
        EXPECT_EQ(dm.QuantidadeTitulos(), 1) << "the last list stays";
        EXPECT_EQ(dm.DescricaoBanco().substr(0, 6), "756 - ");
    }
}

}  // namespace
