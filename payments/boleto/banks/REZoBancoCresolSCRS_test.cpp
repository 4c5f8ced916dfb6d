// The Cresol SCRS layout: digit, bar code, the CNAB 400 remittance with its
// message record, the CNAB 400 return and the code tables.
#include "payments/boleto/banks/REZoBancoCresolSCRS.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

class CresolSCRS : public rtl::test::TempFolderTest {
protected:
    // The layouts are registered before SetTipoCobranca picks the Cresol SCRS one, and the
    // beneficiary is filled in last. Agency 1234-5 and account 1234567-8 come back in the expected
    // bar code, printed fields and records below, so a change here moves those texts too.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoCresolSCRS);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8", "Avil");
        // The company code. The remittance header carries it in 20 digits at 27, and the return
        // builder writes the same number there, so reading passes the company check until a test
        // changes it.
        b.Cedente.Convenio = "445566";
    }
    // A title of carteira 09 worth 100,00 with the usual payer, added to the list of `b`; the
    // reference points into that list, so clearing the list ends its use.
    TREZoTitulo& Titulo(const std::string& nn) { return TituloComSacado(b, "09", nn, "100,00"); }
    TREZoBoleto b;
};

// The digit with weights 2 to 7 from the right over "09" and 11 digits: for 123 the sum is 6 + 6 +
// 4 + 63 = 79, remainder 2, digit 11 - 2 = 9. For 2 it is 4 + 63 = 67, remainder 1, printed as
// "P"; for 10 it is 3 + 63 = 66, remainder 0, digit 0.
TEST_F(CresolSCRS, DigitoCodigoDeBarrasECamposImpressos) {
    struct Caso {
        const char *nn, *impresso;
    } casos[] = {{"123", "09/00000000123-9"}, {"2", "09/00000000002-P"}, {"10", "09/00000000010-0"}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso);
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        // An assertion that stops the test, because substr(19) below throws on a text shorter than
        // 19.
        ASSERT_EQ(cb.size(), 44u);
        // Bank 237 and currency 9: the bar code carries the correspondent bank, not 133.
        EXPECT_EQ(cb.substr(0, 4), "2379");
        // What follows the first 19 digits (bank 3, currency 1, check digit 1, factor 4, amount
        // 10) is the free field of 25: agency 4, carteira 2, nosso número 11, account 7 and a
        // closing zero. The nosso número is cut out of the printed text, after "09/" and before
        // the dash.
        EXPECT_EQ(cb.substr(19), "1234" "09" + std::string(c.impresso).substr(3, 11) + "1234567" "0");
    }
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(*b.ListadeBoletos[0]), "1234-5/1234567-8");
}

// One title with nearly every field set, one with fallbacks and one worth zero, checked against
// the whole text of the header, the first detail, its message record and the trailer.
TEST_F(CresolSCRS, Remessa400ComMensagem) {
    TREZoTitulo& a = Titulo("123");
    // 2.5 % goes out as "2" at 66 and 0250 at 67, with two decimals implied.
    a.PercentualMulta = rtl::Currency::FromDouble(2.5);
    a.EmissaoPeloBanco = true;
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto = rtl::StrToCurr("3,00");
    a.ValorIOF = rtl::StrToCurr("0,01");
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    // A listed species: "DAM" becomes 28 at 148, while the "xy" of the next title passes through
    // in capitals.
    a.EspecieDoc = "DAM";
    // Lower case with accents, to show that capitals are made for accented letters as well and
    // that the field is still 40 bytes wide in Latin-1.
    a.Sacado().NomeSacado = "joão da conceição";
    for (const char* m : {"primeira", "segunda", "terceira"}) a.Mensagem().Add(m);
    TREZoTitulo& f = Titulo("124");   // a fixed fine, an unlisted species, a payer of no kind
    f.MultaValorFixo = true;
    // A fixed fine is sent as a share of the document: 2,00 of 100,00 is 2 %, hence "2" and "0200"
    // at 66.
    f.PercentualMulta = rtl::Currency::FromDouble(2);
    f.EspecieDoc = "xy";
    // A discount date of 1999 goes out as six zeros at 174.
    f.DataDesconto = EncodeDate(1999, 12, 31);
    f.OcorrenciaOriginal.Tipo = 11;   // stop protest and write off: "10"
    f.Sacado().Pessoa = pNenhum;
    f.Mensagem().Add("só uma");
    TREZoTitulo& z = Titulo("125");
    z.MultaValorFixo = true;
    z.PercentualMulta = rtl::Currency::FromDouble(2);
    // With a document of zero the fixed fine has nothing to be a share of; the field must become
    // "20000" instead of dividing by zero.
    z.SetValorDocumento(rtl::StrToCurr("0,00"));
    z.OcorrenciaOriginal.Tipo = 38;   // "20"
    const std::string texto = RemessaComAmostra(b, "boleto/cresol-scrs", "tres-titulos");
    const auto r = Registros(texto);
    // Header, detail and message of the first title, one detail for each of the other two, and the
    // trailer.
    ASSERT_EQ(r.size(), 6u);
    // The size is counted in bytes: an accented letter left in UTF-8 would make its record longer
    // than 400.
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    // Each entry is a 1-based position, a length and the expected text. The entries join end to
    // end from 1 to 400, so a shifted field shows up at once. The name is right-aligned, with 26
    // blanks before AVIL.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, D("445566", 20)},
                          {47, 30, B(26) + "AVIL"}, {77, 3, "237"}, {80, 15, E("BRADESCO", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 10, B(10)},
                          {111, 7, "0000007"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "header");
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 19, B(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "01234"}, {30, 7, "1234567"},
         {37, 1, "8"}, {38, 25, E("SEU-1", 25)}, {63, 3, B(3)}, {66, 1, "2"}, {67, 4, "0250"},
         {71, 11, "00000000123"}, {82, 1, "9"}, {83, 10, B(10)}, {93, 1, "1"}, {94, 12, B(12)}, {106, 1, "2"},
         {107, 2, B(2)}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)},
         {140, 8, B(8)}, {148, 2, "28"}, {150, 1, " "}, {151, 6, "010524"}, {157, 4, B(4)}, {161, 13, D("15", 13)},
         {174, 6, "100524"}, {180, 13, D("300", 13)}, {193, 13, D("1", 13)}, {206, 13, D("100", 13)},
         {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(L1("JOÃO DA CONCEIÇÃO"), 40)},
         {275, 40, E(L1("RUA A 10 CENTRO FLORIANÓPOLIS SC"), 40)}, {315, 12, B(12)}, {327, 8, "88000-10"},
         {335, 60, B(60)}, {395, 6, "000002"}},
        "detalhe");
    // The message record repeats account, nosso número and digit from 367 on, which ties it to the
    // detail before it, and takes a sequence number of its own.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("SEGUNDA", 80)}, {82, 80, E("TERCEIRA", 80)}, {162, 160, B(160)},
                          {322, 38, Z(38)}, {360, 7, B(7)}, {367, 3, "009"}, {370, 5, "01234"},
                          {375, 7, "1234567"}, {382, 1, "8"}, {383, 11, "00000000123"}, {394, 1, "9"},
                          {395, 6, "000003"}},
                   "mensagem");
    ConferirCampos(r[3], {{66, "20200"}, {109, "10"}, {148, "XY"}, {174, "000000"}, {219, "99"}, {395, "000004"}},
                   "multa fixa");
    ConferirCampos(r[4], {{66, "20000"}, {109, "20"}}, "documento de zero");
    ConferirLayout(r[5], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000006"}}, "trailer");
}

// A title without a nosso número is sent with twelve zeros, whether the bank or the beneficiary
// issues it.
TEST_F(CresolSCRS, NossoNumeroDaRemessaERecusas) {
    b.Cedente.ResponEmissao = tbBancoEmite;
    Titulo("0");
    b.AdicionarTitulo().SetCarteira("09");   // no nosso número at all
    const auto r = Registros(RemessaComAmostra(b, "boleto/cresol-scrs", "banco-emite"));
    ConferirCampos(r[1], {{71, "000000000000"}}, "banco emite");
    // The digit is zero as well, not computed: modulo 11 over "09" and eleven zeros gives 63,
    // remainder 8, and so would print 3.
    ConferirCampos(r[2], {{71, "000000000000"}}, "sem nosso número");
    EXPECT_EQ(r[2].size(), 400u);
    b.Cedente.ResponEmissao = tbCliEmite;
    // The list is emptied so that record 1 is the new title and not the one from the first half.
    b.ListadeBoletos.clear();
    TREZoTitulo& s = b.AdicionarTitulo();
    s.SetCarteira("09");
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/cresol-scrs", "sem-nosso-numero"))[1].substr(70, 12),
              "000000000000");
    // A fine of 100 % does not fit its four digits; no CNAB 240 detail.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo("1");
    t.PercentualMulta = rtl::Currency::FromDouble(100);
    // 100 % would be 10000, five digits for a field of four. The test asks only that an error
    // comes, not for its wording.
    EXPECT_NE(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/cresol-scrs", "falha"); }), "sem erro");
    // Caught by hand, because both the kind and the text count: the component's own EREZoBoleto
    // fails the test, and a plain rtl::Exception with this message passes.
    try {
        b.Banco.Layout().GerarRegistroTransacao240(t);
        ADD_FAILURE() << "sem erro";
    } catch (const EREZoBoleto&) {
        ADD_FAILURE() << "erro do componente";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "CNAB 240 não implementado para esse Banco!");
    }
}

// The header of a return file, then the given lines, each ended by CR LF. No trailer is added: the
// reader does not take the last line as a title, so callers pass a closing line themselves, "9" or
// a spare detail. File number 42 stands at 109, the file date at 95 and the credit date at 380.
std::string Retorno400CresolSCRS(const std::vector<std::string>& detalhes, const std::string& banco = "237") {
    std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("445566", 20)).Em(47, "AVIL").Em(77, banco)
                        .Em(95, "200524").Em(109, "00042").Em(380, "210524").Em(395, "000001").s + "\r\n";
    for (const auto& d : detalhes) t += d + "\r\n";
    return t;
}

// A detail filled with '0', so that amounts not set here read as zero. `motivos` is the ten
// characters from 319, five codes of two; `c295` is the single character at 295, which holds the
// reason of occurrence 19.
std::string Detalhe400CresolSCRS(const std::string& ocorrencia, const std::string& motivos, char c295 = '0') {
    std::string l = Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(22, "009").Em(25, "01234")
                        .Em(30, "1234567").Em(37, "8").Em(38, E("SEU-1", 25)).Em(71, "00000000123").Em(109, ocorrencia)
                        .Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("10000", 13))
                        .Em(176, D("250", 13)).Em(254, D("9800", 13)).Em(280, D("5", 13)).Em(296, "220524")
                        .Em(319, motivos).s;
    l[294] = c295;
    return l;
}

// Five titles come from six details, as the last line is not read as one. For "08A1  XY00" the
// blank pair and the closing "00" are dropped, leaving three codes; a field with nothing but zeros
// and blanks gives a single "00". Occurrence "xx" is not a number and falls back to kind 218, and
// occurrence 19 takes its reason from 295 and ignores 319.
TEST_F(CresolSCRS, Retorno400ComMotivos) {
    LerRetornoTexto(b, Retorno400CresolSCRS({Detalhe400CresolSCRS("06", "0000000000"),
                                             Detalhe400CresolSCRS("14", "0000    00"),
                                             Detalhe400CresolSCRS("19", "0000000000", ' '),
                                             Detalhe400CresolSCRS("03", "08A1  XY00"),
                                             Detalhe400CresolSCRS("xx", "0000000000"),
                                             Detalhe400CresolSCRS("02", "0000000000")}));   // the last line
    ASSERT_EQ(b.QuantidadeTitulos(), 5);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 20));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 21));
    struct Caso {
        TREZoTipoOcorrencia tipo;
        std::vector<std::string> codigos, textos;
    } casos[] = {
        {205, {"00"}, {"00-Ocorrência aceita, liquidação normal"}},
        {295, {"00"}, {"Sem Motivo"}},
        {241, {" "}, {"D - Desprezado"}},
        {247,
         {"08", "A1", "XY"},
         {"08-Nosso Número Inválido", "A1-Rejeição da alteração do número controle do participante", "XY - Outros Motivos"}},
        {218, {"00"}, {"Sem Motivo"}}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        const TREZoTitulo& t = *b.ListadeBoletos[i];
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, casos[i].tipo) << i;
        // Stops on a wrong count, so that the indexed reads in the loop below stay inside both
        // lists.
        ASSERT_EQ(t.MotivoRejeicaoComando().Count(), static_cast<int>(casos[i].codigos.size())) << i;
        for (size_t k = 0; k < casos[i].codigos.size(); ++k) {
            EXPECT_EQ(t.MotivoRejeicaoComando()[static_cast<int>(k)], casos[i].codigos[k]) << i;
            EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[static_cast<int>(k)], casos[i].textos[k]) << i;
        }
    }
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.GetNossoNumero(), "00000000123");
    EXPECT_EQ(t.GetCarteira(), "09");
    // The document number keeps its trailing blanks, unlike a trimmed field.
    EXPECT_EQ(t.NumeroDocumento, E("NF123", 10));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("98,00"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
}

// The refusals come in the order of the checks: first the bank of the header, then the company
// code.
TEST_F(CresolSCRS, RetornoRecusadoOuLidoDoArquivo) {
    const std::string so = Retorno400CresolSCRS({});
    LerRetornoTexto(b, so + Linha(400).Em(1, "9").s + "\r\n");
    EXPECT_EQ(b.QuantidadeTitulos(), 0);
    // 133 passes the component's bank check but not the layout's own.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400CresolSCRS({Detalhe400CresolSCRS("02", Z(10)), "9"}, "133")); }),
              "retorno.retnão é um arquivo de retorno do Bradesco");
    // Reset to zero to show that the file number is stored before the company code is compared: it
    // is 42 again after the refusal.
    b.NumeroArquivo = 0;
    b.Cedente.Convenio = "1";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400CresolSCRS({Detalhe400CresolSCRS("02", Z(10)), "9"})); }),
              "Código da Empresa do arquivo inválido");
    EXPECT_EQ(b.NumeroArquivo, 42);
    // Reading the beneficiary from the file.
    b.LeCedenteRetorno = true;
    std::string cpf = Detalhe400CresolSCRS("02", Z(10));
    // Index 1 is position 2: "11" marks an individual, three zeros fill up the field, and the 11
    // digits of the CPF start at 7.
    cpf.replace(1, 16, "11000" "12345678909");
    LerRetornoTexto(b, Retorno400CresolSCRS({cpf, "9"}));
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pFisica);
    EXPECT_EQ(b.Cedente.Nome, "AVIL");
    EXPECT_EQ(b.Cedente.GetAgencia(), "01234");
    // The detail carries no digit for the agency, so it is read as "0".
    EXPECT_EQ(b.Cedente.AgenciaDigito, "0");
    EXPECT_EQ(b.Cedente.ContaDigito, "8");
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "12345678909");
}

TEST_F(CresolSCRS, TabelasDeCodigos) {
    // Code, kind and text depend on the layout in force: kind 242 is read from code 20 in both,
    // but described as 46 under CNAB 240 and as 20 under CNAB 400. Code 46 is unlisted for CNAB
    // 400 and falls back to 218.
    ConferirOcorrencias(b, {{c400, 10, 118, "10-Baixado Conforme Instruções da Agência"},
                            {c240, 43, 112, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
                            {c240, 20, 242, "46-Instrução para Cancelar Protesto Confirmada"},
                            {c400, 46, 218, "02-Entrada Confirmada"},
                            {c400, 20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"}});
    auto& l = b.Banco.Layout();
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        const char *codigo, *texto;
    } motivos[] = {{246, "0", "00-Ocorrência aceita, entrada confirmada"},
                   {202, "B1", "B1-Autoriza recebimento parcial"},
                   {126, "77", "70-Transferencia para desconto nao permitido para a carteira"},
                   {217, "116", "116-Sacado aceita/reconhece o faturamento"},
                   {217, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
                   {241, "D", "D-Desprezado"},
                   {91, "05", "05 - Outros Motivos"},
                   {246, "123", "12 - Outros Motivos"},
                   {306, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
                   {308, "S2", "S2 - Motivos não identificados"},
                   {218, "7", "07 - Motivos não identificados"}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    // The variant that takes a number yields no text, although the text variant knows code 0 of
    // the same kind.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 0), "");
    struct Remessa {
        int codigo;
        // The reverse of the remittance codes: 10 reads as kind 11, the kind that the remittance
        // test writes as "10".
        TREZoTipoOcorrencia tipo;
    } remessas[] = {{10, 11}, {11, 12}, {18, 0}, {22, 19}, {69, 24}};
    for (const auto& x : remessas) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(x.codigo), x.tipo) << x.codigo;
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(1), "01");
}

}  // namespace
