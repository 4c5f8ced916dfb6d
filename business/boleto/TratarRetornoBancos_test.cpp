// Returns of Itaú (CNAB 400 and 240), Bradesco (CNAB 240), Caixa (CNAB 400)
// and Sicoob (CNAB 240), each built to the bank's own positions: the file finds
// its account by bank, agency, account and wallet, the settled boleto's
// receivable gets its receipt, and a settlement of a boleto the system does
// not know is listed as such, left unselected, with its tariff unbooked and
// the report saying so.
#include <gtest/gtest.h>

#include <tuple>

#include "business/boleto/RetornoTeste.h"
#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "common/UnitDados.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::RetornoBradesco240;
using quarv::teste::RetornoCaixa400;
using quarv::teste::RetornoItau240;
using quarv::teste::RetornoItau400;
using quarv::teste::RetornoSicoob240;

namespace {

// Per bank an account that the file is, one of the same bank that it is not
// (another agency or wallet), a boleto of 150,75 over one receivable.
class RetornosBancos : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
        Executar(*bd,
                 {"delete from REMESSA_BOLETOS", "delete from REMESSA", "delete from BOLETOS_RECEBER",
                  "delete from BOLETOS_BANCARIOS", "delete from RECEBIMENTOS", "delete from MOVCONTAS",
                  "delete from RECEBER", "delete from CARTEIRAS_BANCARIAS",
                  "delete from CONFIGURACAO where NOME starting with 'retorno.'"});
        struct {
            int codigo;
            const char *banco, *agencia, *numero, *digito, *cedente, *carteira, *convenio;
        } contas[] = {
            {41, "341", "1234", "12345", "6", "778899", "109", ""},   // the Itaú account (another code kept)
            {42, "341", "9999", "12345", "6", "", "109", ""},         // same number, another agency
            {43, "341", "1234", "12345", "6", "", "112", ""},         // same account, another wallet
            {51, "237", "0321", "4567", "8", "", "09", "123456"},
            {52, "237", "0321", "7654", "1", "", "09", "654321"},
            {61, "104", "0123", "4321", "7", "123456", "01", ""},
            {62, "104", "0123", "9876", "0", "654321", "01", ""},
            {71, "756", "4321", "12345", "6", "", "1", ""},
        };
        for (const auto& c : contas)
            Executar(*bd, {rtl::Format("update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, "
                                       "NUMBANCO, AGENCIA, CODCEDENTE, DESCRICAO) values (%d, 1, 'B', '%s', '%s', "
                                       "'%s', '%s', '%s', 'CONTA %d') matching (CODIGO)",
                                       {c.codigo, std::string(c.numero), std::string(c.digito), std::string(c.banco),
                                        std::string(c.agencia), std::string(c.cedente), c.codigo}),
                           rtl::Format("insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values "
                                       "(%d, '%s', %d, '%s')",
                                       {c.codigo, std::string(c.carteira), c.codigo == 71 ? 1 : 0,
                                        std::string(c.convenio)})});
        pasta = db::test::TempFolder() + "/retorno-bancos/";
        rtl::ForceDirectories(pasta);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        TesteFinanceiro::TearDown();
    }
    void Boleto(int id, int conta, const std::string& carteira, const std::string& convenio, int64_t nn,
                const std::string& numdoc) {
        Executar(*bd,
                 {rtl::Format("insert into RECEBER (NUMDOC, DATAEMISSAO, SITUACAO, CLIENTE, DATAVENCTO, VALOR, "
                              "FORMAPAGTO) values ('%s', '2024-05-01', 0, 501, '2024-05-20', 150.75, 6)",
                              {numdoc}),
                  rtl::Format("insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, NUMERO_DOCUMENTO, NOSSO_NUMERO, "
                              "CONTA, CARTEIRA, PADRAO_CARTEIRA, CONVENIO, VALOR_DOCUMENTO, SACADO, LOCAL_PAGAMENTO, "
                              "SITUACAO) values (%d, '2024-05-20', '%s', %s, %d, '%s', %d, '%s', 150.75, 501, "
                              "'QUALQUER BANCO', 1)",
                              {id, numdoc, std::to_string(nn), conta, carteira, conta == 71 ? 1 : 0, convenio}),
                  rtl::Format("insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values "
                              "(%d, '%s', 150.75)",
                              {id, numdoc})});
    }
    std::string T(const std::string& sql) { return teste::Valor(*bd, sql); }
    std::string pasta;
};

TEST_F(RetornosBancos, CadaBancoAchaSuaContaLiquidaEDeixaOSemBoletoParaOUsuario) {
    Boleto(1, 41, "109", "", 12345678, "IT1");
    Boleto(2, 51, "09", "123456", 12345678901, "BR1");
    Boleto(3, 61, "01", "", 1234567890, "CX1");
    Boleto(4, 71, "1", "", 1234567, "SC1");
    Boleto(5, 41, "109", "", 11223344, "IT2");
    struct Caso {
        const char* nome;
        std::string conteudo;
        int conta, boleto;
        const char* numdoc;
    } casos[] = {
        {"itau-cnab400.ret", RetornoItau400({{"12345678", "250"}, {"87654321", "190"}}), 41, 1, "IT1"},
        {"itau-cnab240.ret", RetornoItau240({{"11223344", "250"}, {"87654321", "190"}}), 41, 5, "IT2"},
        {"bradesco-cnab240.ret", RetornoBradesco240({{"12345678901", "250"}, {"10987654321", "190"}}), 51, 2, "BR1"},
        {"caixa-cnab400.ret", RetornoCaixa400({{"1234567890", "250"}, {"987654321", "190"}}), 61, 3, "CX1"},
        {"sicoob-cnab240.ret", RetornoSicoob240({{"1234567", "250"}, {"7654321", "190"}}), 71, 4, "SC1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executar(*bd, {"delete from MOVCONTAS where TIPOLANCTO = 'TA'"});   // the tariffs of the file before
        rtl::WriteFileBytes(pasta + c.nome, c.conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", c.nome, c.conteudo);
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + c.nome);
        ASSERT_EQ(dm.QuantidadeTitulos(), 2);
        EXPECT_EQ(dm.LocalizarConta(), c.conta) << "by bank, agency, account and wallet";
        db::TClientDataSet& s = dm.cdsTitulos;
        s.First();
        EXPECT_EQ(s.FieldByName("ID")->AsInteger(), c.boleto) << "the wallet as the account keeps it";
        EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->AsInteger(), atLiquidar);
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 1);
        s.Next();
        EXPECT_EQ(s.FieldByName("ID")->AsInteger(), 0);
        EXPECT_EQ(s.FieldByName("ACAO_TRATAMENTO")->AsInteger(), atLiquidar);
        EXPECT_EQ(s.FieldByName("NOME_CLIENTE")->AsString(), kBoletoNaoEncontrado);
        EXPECT_EQ(s.FieldByName("ACAO")->AsInteger(), 0) << "left for the user to choose";
        db::TClientDataSet relatorio;
        dm.PreencherDadosRelatorio(relatorio);
        relatorio.First();
        EXPECT_EQ(relatorio.FieldByName("DescricaoOcorrencia")->AsString().find(kAvisoSemBoleto), std::string::npos);
        relatorio.Next();
        EXPECT_NE(relatorio.FieldByName("DescricaoOcorrencia")->AsString().find(kAvisoSemBoleto), std::string::npos);

        dm.Processar(c.conta);
        EXPECT_EQ(T(rtl::Format("select count(*) || ':' || sum(VALORREC) || ':' || min(CONTA) from RECEBIMENTOS "
                                "where NUMDOC = '%s'",
                                {std::string(c.numdoc)})),
                  rtl::Format("1:150.7500:%d", {c.conta}))
            << "the receivable reached";
        EXPECT_EQ(T(rtl::Format("select SITUACAO from RECEBER where NUMDOC = '%s'", {std::string(c.numdoc)})), "1");
        EXPECT_EQ(T(rtl::Format("select SITUACAO from BOLETOS_BANCARIOS where ID = %d", {c.boleto})), "4");
        EXPECT_EQ(T(rtl::Format("select list(VALOR) from MOVCONTAS where CONTA_DEBITO = %d and TIPOLANCTO = 'TA'",
                                {c.conta})),
                  "2.5000")
            << "the tariff of the boleto found only";
    }
}

// Each reader settles by what was paid: 90,00 of the 150,75 charged booked,
// the balance left open and the user told. The legacy pack (Itaú 400) and
// the engine (Itaú 240, whose segment U gives the amount paid).
TEST_F(RetornosBancos, PagoAMenosLiquidaOPagoEDeixaOSaldo) {
    Boleto(1, 41, "109", "", 12345678, "IT1");
    Boleto(5, 41, "109", "", 11223344, "IT2");
    std::string itau240 = RetornoItau240({{"11223344", "250"}});
    itau240.replace(242 * 3 + 77, 15, "000000000009000");   // segment U 078-092 of the title
    struct Caso {
        const char *nome, *numdoc, *nosso;
        std::string conteudo;
    } casos[] = {
        {"itau-cnab400-parcial.ret", "IT1", "12345678", RetornoItau400({{"12345678", "250"}}, "9000")},
        {"itau-cnab240-parcial.ret", "IT2", "11223344", itau240},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        rtl::WriteFileBytes(pasta + c.nome, c.conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", c.nome, c.conteudo);
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + c.nome);
        dm.cdsTitulos.First();
        EXPECT_EQ(dm.cdsTitulos.FieldByName("VALOR_PAGO")->AsCurrency(), rtl::StrToCurr("90"));
        dm.Processar(41);
        EXPECT_EQ(T(rtl::Format("select sum(RC.VALORREC) || ':' || max(R.SITUACAO) || ':' || max(R.VALOR - R.VALORREC) "
                                "from RECEBIMENTOS RC join RECEBER R on R.NUMDOC = RC.NUMDOC where RC.NUMDOC = '%s'",
                                {std::string(c.numdoc)})),
                  "90.0000:0:60.7500");
        ASSERT_EQ(dm.Avisos().size(), 1u);
        EXPECT_NE(dm.Avisos()[0].find("liquidado parcialmente: pagos R$ 90,00 de R$ 150,75 cobrados; o saldo de "
                                      "R$ 60,75 fica em aberto."),
                  std::string::npos)
            << dm.Avisos()[0];
        EXPECT_NE(dm.Avisos()[0].find(c.nosso), std::string::npos) << dm.Avisos()[0];
        // The same file again books nothing, and tells nothing.
        TDMTratarRetorno outra(bd);
        outra.LerArquivoRetorno(pasta + c.nome);
        outra.Processar(41);
        EXPECT_EQ(T(rtl::Format("select count(*) from RECEBIMENTOS where NUMDOC = '%s'", {std::string(c.numdoc)})), "1");
        EXPECT_EQ(outra.Avisos(), std::vector<std::string>{});
    }
}

// Itaú's 400 return gives the principal (254-266) and, beside it, the
// interest and fine the payer paid (267-279): a title paid late with 5,00 of
// interest is paid whole, settled at 155,75 with its interest, and nobody is
// told of a short payment. A face value the bank left blank (153-165) is the
// boleto's own: the return is not refused, and the title is settled at what
// was paid.
TEST_F(RetornosBancos, Itau400LiquidaOQueFoiPago) {
    std::string emBranco = RetornoItau400({{"12345679", "250"}});
    emBranco.replace(402 + 152, 13, std::string(13, ' '));
    struct {
        const char *nome, *numdoc;
        int64_t nosso;
        std::string conteudo, recebido;
    } casos[] = {
        {"itau-cnab400-com-juros.ret", "IT1", 12345678, RetornoItau400({{"12345678", "250"}}, "15075", "500"),
         "155.7500:5.0000:1"},
        {"itau-cnab400-valor-em-branco.ret", "IT2", 12345679, emBranco, "150.7500:0.0000:1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Boleto(c.nosso % 100, 41, "109", "", c.nosso, c.numdoc);
        rtl::WriteFileBytes(pasta + c.nome, c.conteudo);
        rtl::teste::GuardarAmostra("boleto/retorno", c.nome, c.conteudo);
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + c.nome);
        dm.Processar(41);
        EXPECT_EQ(T(rtl::Format("select sum(RC.VALORREC) || ':' || sum(RC.JUROREC) || ':' || max(R.SITUACAO) from "
                                "RECEBIMENTOS RC join RECEBER R on R.NUMDOC = RC.NUMDOC where RC.NUMDOC = '%s'",
                                {std::string(c.numdoc)})),
                  c.recebido);
        EXPECT_EQ(dm.Avisos(), std::vector<std::string>{});
    }
}

// Bradesco CNAB 400 (agency 0321, account 4567-8, wallet 09): per title the
// occurrence, its reason at 319-320 (a refusal may come without one) and
// what was paid.
std::string RetornoBradesco400(const std::vector<std::tuple<std::string, std::string, std::string>>& titulos) {
    using teste::D;
    using teste::E;
    teste::Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D("4567", 20)).Em(47, E("COMERCIO AVILA", 30)).Em(77, "237")
        .Em(80, E("BRADESCO", 15)).Em(95, "210524").Em(101, "01600000").Em(109, "00031").Em(395, "000001");
    std::string r = h.s + "\r\n";
    int seq = 1;
    for (const auto& [nn, ocorrencia, motivo] : titulos) {
        teste::Linha d(400, '0');
        d.Em(1, "102").Em(4, "11222333000181").Em(18, "000").Em(21, "0009003210004567" "8")
            .Em(38, E("NF" + nn, 25)).Em(63, D("0", 8)).Em(71, D(nn, 11)).Em(82, "P").Em(83, std::string(25, ' '))
            .Em(108, "9").Em(109, ocorrencia).Em(111, "210524").Em(117, E("NF" + nn, 10))
            .Em(127, E(nn, 20)).Em(147, "200524").Em(153, D("15075", 13)).Em(166, "237").Em(169, "03210")
            .Em(174, "  ").Em(176, D("190", 13)).Em(254, D(ocorrencia == "06" ? "15075" : "0", 13))
            .Em(294, " ").Em(295, " ").Em(296, "230524").Em(302, std::string(17, ' ')).Em(319, E(motivo, 10))
            .Em(329, std::string(66, ' ')).Em(395, rtl::Format("%.6d", {++seq}));
        r += d.s + "\r\n";
    }
    teste::Linha t(400);
    t.Em(1, "9201237").Em(395, rtl::Format("%.6d", {seq + 1}));
    return r + t.s + "\r\n";
}

// A refusal the bank sent without its reason keeps the file: the other
// titles settle. A line whose occurrence cannot be read refuses the file,
// naming the line.
// A second account the file's identifiers cannot tell from the first (the
// same agency, number and wallet registered twice): the return is given to
// neither, the user picks; once the second is told apart, the first again.
TEST_F(RetornosBancos, ContasQueOArquivoNaoDistingueNaoLevamORetorno) {
    Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMERODIGITO, NUMBANCO, AGENCIA, "
                   "CODCEDENTE, DESCRICAO) values (72, 1, 'B', '12345', '6', '756', '4321', '', 'CONTA 72') "
                   "matching (CODIGO)",
                   "insert into CARTEIRAS_BANCARIAS (CODIGO, CARTEIRA, PADRAO, CONVENIO) values (72, '1', 0, '')"});
    const std::string conteudo = RetornoSicoob240({{"1234567", "250"}});
    rtl::WriteFileBytes(pasta + "sicoob-duas-contas.ret", conteudo);
    {
        TDMTratarRetorno dm(bd);
        dm.LerArquivoRetorno(pasta + "sicoob-duas-contas.ret");
        EXPECT_EQ(dm.LocalizarConta(), 0) << "a tie names no account";
    }
    Executar(*bd, {"update CONTAS set AGENCIA = '9999' where CODIGO = 72"});
    TDMTratarRetorno dm(bd);
    dm.LerArquivoRetorno(pasta + "sicoob-duas-contas.ret");
    EXPECT_EQ(dm.LocalizarConta(), 71);
}

TEST_F(RetornosBancos, Bradesco400ComRecusaSemMotivo) {
    Boleto(2, 51, "09", "", 12345678901, "BR1");
    Boleto(6, 51, "09", "", 22222222222, "BR2");
    const std::string conteudo =
        RetornoBradesco400({{"12345678901", "06", ""}, {"33333333333", "03", ""}, {"22222222222", "06", ""}});
    rtl::WriteFileBytes(pasta + "bradesco-cnab400.ret", conteudo);
    rtl::teste::GuardarAmostra("boleto/retorno", "bradesco-cnab400-recusa-sem-motivo.ret", conteudo);
    TDMTratarRetorno dm(bd);
    ASSERT_NO_THROW(dm.LerArquivoRetorno(pasta + "bradesco-cnab400.ret"));
    ASSERT_EQ(dm.QuantidadeTitulos(), 3);
    EXPECT_EQ(dm.LocalizarConta(), 51);
    dm.Processar(51);
    EXPECT_EQ(T("select list(NUMDOC || ':' || VALORREC, ' ') from (select * from RECEBIMENTOS order by NUMDOC)"),
              "BR1:150.7500 BR2:150.7500");

    const std::string ilegivel = RetornoBradesco400({{"12345678901", "06", ""}, {"33333333333", "  ", ""}});
    rtl::WriteFileBytes(pasta + "bradesco-cnab400-ilegivel.ret", ilegivel);
    TDMTratarRetorno outro(bd);
    std::string erro;
    try {
        outro.LerArquivoRetorno(pasta + "bradesco-cnab400-ilegivel.ret");
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro.rfind("Linha 3 do arquivo de retorno: ", 0), 0u) << erro;
}

// A CNAB 240 file that lost a title's segment pair on its way but kept its
// trailer is refused naming both counts; the file whole reads.
TEST_F(RetornosBancos, Cnab240SemUmParDeSegmentosRecusado) {
    const std::string inteiro = RetornoBradesco240({{"12345678901", "250"}, {"10987654321", "190"}});
    std::vector<std::string> linhas = teste::Registros(inteiro);
    ASSERT_EQ(linhas.size(), 8u);
    std::string cortado;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (i != 4 && i != 5) cortado += linhas[i] + "\r\n";
    rtl::WriteFileBytes(pasta + "inteiro.ret", inteiro);
    rtl::WriteFileBytes(pasta + "cortado.ret", cortado);
    TDMTratarRetorno dm(bd);
    EXPECT_NO_THROW(dm.LerArquivoRetorno(pasta + "inteiro.ret"));
    std::string erro;
    try {
        dm.LerArquivoRetorno(pasta + "cortado.ret");
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_EQ(erro, "Arquivo de retorno incompleto ou corrompido: o trailer do arquivo conta 8 registros e o "
                    "arquivo tem 6.");
    EXPECT_EQ(dm.QuantidadeTitulos(), 2) << "the list of the file before";
}

}  // namespace
