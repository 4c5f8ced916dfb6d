/*
 * Drives the Sofisa layout through a TREZoBoleto fixture and compares what it writes and reads
 * with exact positions and texts. Titles are built on a fixed beneficiary, turned into bar codes
 * or CNAB 400 records, and checked column by column; returns go the other way, from text built
 * here into the title list. Calls through b.Banco take the route of the rest of the program, while
 * L() reaches the layout directly for its own methods and for refusals. Expected values depend on
 * the beneficiary data of SetUp, so changing that data means changing the assertions as well.
 */
#include "payments/boleto/banks/REZoBancoSofisaSantander.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Fixture shared by the tests: one TREZoBoleto whose Sofisa layout is selected before each test.
// Titulo adds a title to it, with a value of 100,00 unless one is given, so within a test the list
// grows with each call until a return replaces it.
class Sofisa : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        // This choice decides which layout b.Banco.Layout() returns. L() casts that object without
        // a check, so it may be used only while this collection type stays selected.
        b.Banco.SetTipoCobranca(cobBancoSofisaSantander);
        TREZoCedente& c = b.Cedente;
        PreencherBeneficiario(c, "1234", "5", "12345678", "9", "Comercio Avila Ltda");
        // The seven digits reappear after the "9" of the bar code's free field and in the printed
        // beneficiary code. The transmission code on the next line is what the header repeats at
        // 27 and the detail at 18.
        c.CodigoCedente = "1234567";
        c.CodigoTransmissao = "123400001234567";
        c.Modalidade = "101";
    }
    TREZoBancoSofisaSantander& L() { return static_cast<TREZoBancoSofisaSantander&>(b.Banco.Layout()); }
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "100,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/sofisa", nome); }
    void Ler(const std::string& texto) { LerRetornoTexto(b, texto); }
    TREZoBoleto b;
};

// 000000000123: 3x2 + 2x3 + 1x4 = 16, remainder 5, digit 6.
TEST_F(Sofisa, DigitoCodigoDeBarrasECamposImpressos) {
    TREZoTitulo& t = Titulo("101", "123");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "6");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "000000000123 6");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    // The parts are 4 for bank and currency, 1 check digit, 4 for the due date factor, 10 for the
    // value and 25 for the free field, 44 in all.
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "0339");
    EXPECT_EQ(cb.substr(5, 4), L().CalcularFatorVencimento(t.GetVencimento()));
    EXPECT_EQ(cb.substr(9, 10), D("10000", 10));
    // Free field: "9", the seven-digit beneficiary code, the number in twelve digits, its check
    // digit 6, a "0" and the carteira, or 1 + 7 + 12 + 1 + 1 + 3 = 25.
    EXPECT_EQ(cb.substr(19), "9" "1234567" "000000000123" "6" "0" "101");
    // Takes out the fifth character, the check digit, and has it worked out again over the other
    // 43; the same code must come back.
    EXPECT_EQ(cb, InserirDigitoCodigoBarras(cb.substr(0, 4) + cb.substr(5)));
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/1234567");
    b.Cedente.AgenciaDigito.clear();
    // Without an agency digit the agency part is dropped altogether and the code is printed alone.
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234567");

    // The carteira the bank reads; the title keeps its own.
    struct Caso {
        const char *carteira, *efetiva, *codigo;
    } casos[] = {{"4", "101", "4"}, {"5", "102", "5"}, {"6", "201", "6"},
                 {"102", "102", "5"}, {"201", "201", "6"}, {"3", "3", "3"}};
    for (const auto& c : casos) {
        TREZoTitulo& x = Titulo(c.carteira, "1");
        // The mapping from "4" to "101" must not be written back, so the carteira is compared
        // before and after the printed number is built.
        const std::string antes = x.GetCarteira();
        b.Banco.MontarCampoNossoNumero(x);
        EXPECT_EQ(x.GetCarteira(), antes) << c.carteira;
        // Compared as numbers because a carteira can carry leading zeros: the message further down
        // shows "17" held as 0017.
        EXPECT_EQ(rtl::StrToInt(L().CarteiraEfetiva(x)), rtl::StrToInt(c.efetiva)) << c.carteira;
        EXPECT_EQ(L().CodigoTipoCobranca(x), c.codigo) << c.carteira;
    }
    // Position 108 holds one digit.
    TREZoTitulo& largo = Titulo("17", "1");
    // "17" is not one of the mapped carteiras and its code would need two columns, so it is
    // refused instead of being cut.
    EXPECT_EQ(MensagemDoErro([&] { L().CodigoTipoCobranca(largo); }), "Carteira inválida para o Banco Sofisa: 0017");
}

// Carteira 102 with protest, fine, messages and an NF-e key; carteira 101
// with a fixed fine and nothing else.
TEST_F(Sofisa, Remessa400CampoACampo) {
    TREZoTitulo& a = Titulo("102", "123", "300,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2.5);
    // Two days after the due date of 20 May, which gives the "02" at 104. The protest date of 23
    // May is three days after it and gives the "03" at 392.
    a.DataMulta = EncodeDate(2024, 5, 22);
    a.SetDataProtesto(EncodeDate(2024, 5, 23));
    a.Instrucao1 = "02";
    a.Instrucao2 = "07";
    a.EspecieDoc = "DS";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.1);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    const std::string chave = "42240511222333000181550010000012341000012345";
    a.AdicionarDadosNFe().ChaveNFe = chave;
    for (const char* m : {"Linha um", "Não receber após", "três"}) a.Mensagem().Add(m);
    TREZoTitulo& c = Titulo("101", "7");
    c.PercentualMulta = rtl::Currency::FromDouble(10.0);
    // With this flag the 10.0 is written as 1000, with two decimals; the 2.5 of the first title is
    // a percentage and is written as 25000, with four. The title has no fine date, so its days at
    // 104 are "00".
    c.MultaValorFixo = true;
    c.SetDataProtesto(EncodeDate(2024, 5, 25));
    const auto r = Registros(Remessa("dois-titulos"));
    // Only the first title has messages, so only it brings a record of type 2. The sequence number
    // at 395 counts that record too, which is why the second title is 000004.
    ASSERT_EQ(r.size(), 5u);  // header; 1 2; 1; trailer
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("123400001234567", 20)},
                          {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "637"}, {80, 15, "BANCO SOFISA SA"},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                          {395, 6, "000001"}},
                   "header");
    // The NF-e key adds its 44 digits after column 400. The sequence number stays at 395-400, and
    // a title without a key keeps 400 columns, as r[3] shows.
    ASSERT_EQ(r[1].size(), 444u);
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("123400001234567", 20)},
                          {38, 25, E("SEU-1", 25)}, {63, 11, Z(11)}, {74, 12, "000000000123"}, {86, 1, "6"},
                          {87, 3, B(3)}, {90, 1, "2"}, {91, 13, D("25000", 13)}, {104, 2, "02"}, {106, 2, B(2)},
                          {108, 1, "5"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                          {127, 13, D("30000", 13)}, {140, 3, "033"}, {143, 5, "12345"}, {148, 2, "06"},
                          {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "02"}, {159, 2, "00"},
                          {161, 13, D("10", 13)}, {174, 6, "150524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                          {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, D("12345678909", 14)},
                          {235, 40, MaiusculasLatin1(E(L1("José da Silva"), 40))}, {275, 40, E("RUA A 10", 40)},
                          {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                          {335, 15, MaiusculasLatin1(E(L1("Florianópolis"), 15))}, {350, 2, "SC"},
                          {352, 30, MaiusculasLatin1(E(L1("José da Silva"), 30))}, {382, 10, B(10)},
                          {392, 2, "03"}, {394, 1, "0"}, {395, 6, "000002"}, {401, 44, chave}},
                   "detalhe 102");
    // Each message has a slot of 69 columns, starting at 3, 72 and 141, and the rest stays blank
    // up to the sequence number.
    ConferirLayout(r[2], {{1, 2, "20"}, {3, 69, E("LINHA UM", 69)}, {72, 69, MaiusculasLatin1(E(L1("Não receber após"), 69))},
                          {141, 69, MaiusculasLatin1(E(L1("três"), 69))}, {210, 185, B(185)}, {395, 6, "000003"}},
                   "mensagens");
    ASSERT_EQ(r[3].size(), 400u);
    // Spot checks on what differs for carteira 101: code "4" at 108 and zeros at 143. The title
    // has no instruction of its own but has a protest date, and "06" appears at 157 with the five
    // days at 392.
    ConferirCampos(r[3], {{74, "000000000007"}, {86, "8"}, {90, "2"}, {91, D("1000", 13)}, {104, "00"}, {108, "4"},
                          {143, "00000"}, {148, "01"}, {157, "06"}, {159, "00"}, {174, "000000"}, {392, "05"},
                          {395, "000004"}},
                   "detalhe 101");
    ConferirLayout(r[4], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000005"}}, "trailer");
    // The titles keep their own instructions.
    EXPECT_EQ(a.Instrucao1, "02");
    // The record carried "00" in the place of this "07", and "06" for the other title's empty
    // instruction. What goes into the file must therefore be worked out aside, never stored in the
    // title.
    EXPECT_EQ(a.Instrucao2, "07");
    EXPECT_EQ(c.Instrucao1, "");
}

TEST_F(Sofisa, SemCNAB240) {
    // The code tables look at this setting as well, so with c240 even the plain lookups must raise
    // an error, each with its own text.
    b.LayoutRemessa = c240;
    Titulo("101", "1");
    EXPECT_EQ(MensagemDoErro([&] { L().GerarRegistroHeader240(1); }), "Não permitido para o layout deste banco.");
    EXPECT_EQ(MensagemDoErro([&] { L().CodOcorrenciaToTipo(2); }), "Código de ocorrência não implementado para c240!");
    EXPECT_EQ(MensagemDoErro([&] { L().TipoOcorrenciaToCod(322); }), "c240 não implementado!");
    EXPECT_EQ(MensagemDoErro([&] { L().CodMotivoSofisaToDescricao(202, "05"); }), "cnab 240 não implementado!");
    EXPECT_EQ(MensagemDoErro([&] { L().LerRetorno240(DividirLinhas(Linha(240, '0').s + "\r\n")); }),
              "Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!");
    // The refused return must leave the title list as it was.
    EXPECT_EQ(b.QuantidadeTitulos(), 1);
}

TEST_F(Sofisa, Ocorrencias) {
    ConferirOcorrencias(b, {{c400, 2, 322, "Entrada Confirmada"},
                            {c400, 10, 205, "Liquidação Normal"},
                            {c400, 40, 173, "Débito de Tarifas/Custas – Correspondentes"},
                            {c400, 43, 124, "Baixado por ter sido protestado"}});
    // Code 10 above has kind 205 too, yet the way back gives "06": two return codes share the
    // kind, so code to kind to code need not return the same code.
    EXPECT_EQ(b.Banco.TipoOcorrenciaToCod(205), "06");
    // A code the bank does not list: kind "other occurrences", with no code of its own.
    EXPECT_EQ(L().CodOcorrenciaToTipo(5), oc::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.Banco.TipoOcorrenciaToCod(oc::toRetornoOutrasOcorrencias), "");
    EXPECT_EQ(b.Banco.TipoOcorrenciaToDescricao(oc::toRetornoOutrasOcorrencias),
              TipoOcorrenciaTexto(oc::toRetornoOutrasOcorrencias));
    struct Motivo {
        int tipo;
        const char *codigo, *texto;
    } motivos[] = {{126, "08", "08 Solicitação de baixa para título em float"},
                   {202, "JT", "JT Título possui Agenda de Protesto/Devolução"},
                   {249, "42", "42 Título já existente em nossos registros. Nosso número não aceito"},
                   {249, "ZZ", "?? Código de motivo não reconhecido!"},
                   {205, "05", ""}};
    for (const auto& m : motivos) EXPECT_EQ(L().CodMotivoSofisaToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(98), 26);
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(3), 0);
}

// Builds a return from whole detail lines, framed by a header and a trailer. The bank number at 77
// can be changed to test acceptance, and the date at 95 is the one expected as file date.
std::string RetornoSofisa400(const std::vector<std::string>& detalhes, const std::string& banco = "637") {
    std::string f = Linha(400)
                        .Em(1, "02RETORNO01COBRANCA")
                        .Em(47, E("COMERCIO AVILA LTDA", 30))
                        .Em(77, banco)
                        .Em(95, "170524")
                        .s +
                    "\r\n";
    for (const auto& d : detalhes) f += d + "\r\n";
    return f + Linha(400).Em(1, "9").s + "\r\n";
}

TEST_F(Sofisa, Retorno400) {
    // Some pieces span several fields. "516200524" at 108 is the "5", occurrence 16 and the date
    // 200524; "1234501" at 169 is agency 1234, digit 5 and species 01; "05000607" at 378 is four
    // reason codes of two characters.
    const std::string d1 = Linha(400, '0')
                               .Em(1, "102")
                               .Em(4, "11222333000181")
                               .Em(38, E("SEU-1", 25))
                               .Em(63, "00000000123")
                               .Em(108, "516200524")
                               .Em(117, E("NF123", 10))
                               .Em(147, "200524")
                               .Em(153, D("15075", 13))
                               .Em(169, "1234501")
                               .Em(176, D("250", 13))
                               .Em(254, D("15075", 13))
                               .Em(267, D("50", 13))
                               .Em(378, "05000607")
                               .Em(386, "220524")
                               .s;
    // A line with little filled in: an occurrence and a species the bank does not list, and zeros
    // for reasons and dates.
    const std::string d2 =
        Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(63, "00000000007").Em(109, "05").Em(174, "77").s;
    Ler(RetornoSofisa400({d1, d2}));
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 17));
    EXPECT_EQ(b.Cedente.GetAgencia(), "1234");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "5");
    // SetUp gave an account, but none is left after reading, so a remittance after a return needs
    // it set again.
    EXPECT_EQ(b.Cedente.GetConta(), "");
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(rtl::Trim(a.SeuNumero), "SEU-1");
    EXPECT_EQ(rtl::StrToInt(a.GetNossoNumero()), 123);
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 202);
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 20));
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 1) << "até o primeiro 00";
    EXPECT_EQ(a.MotivoRejeicaoComando()[0], "05");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "05 Data de Vencimento inválida ou fora do prazo mínimo");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.EspecieDoc, "DM");
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    TREZoTitulo& o = *b.ListadeBoletos[1];
    EXPECT_EQ(o.OcorrenciaOriginal.Tipo, oc::toRetornoOutrasOcorrencias);
    EXPECT_EQ(o.MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(o.EspecieDoc, "DM") << "espécie desconhecida mantém a do título novo";
    EXPECT_EQ(o.DataCredito, 0);

    // Another bank: refused before anything changes; the bank's own number is read too.
    EXPECT_EQ(MensagemDoErro([&] { L().LerRetorno400(DividirLinhas(RetornoSofisa400({d1}, "341"))); }),
              "retorno.retnão é um arquivo de retorno do Banco Sofisa");
    // Still the two titles of the previous reading, so the bank number is checked before the list
    // is cleared.
    EXPECT_EQ(b.QuantidadeTitulos(), 2);
    Ler(RetornoSofisa400({d1}, "033"));
    // One title and not three: an accepted return replaces the list.
    EXPECT_EQ(b.QuantidadeTitulos(), 1);
    // A return of another beneficiary.
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    // The details carry 11222333000181 at column 4, which no longer matches the beneficiary.
    EXPECT_THROW(Ler(RetornoSofisa400({d1})), std::exception);
}

}  // namespace
