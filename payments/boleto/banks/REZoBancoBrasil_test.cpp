/*
 * Checks how the Banco do Brasil layout numbers titles, writes CNAB 240 and 400 remittances and
 * reads the bank's returns, by driving one boleto component from the outside. The fixture selects
 * the bank and fills in the beneficiary; a test then adjusts the agreement, the layout or the
 * titles before asking for a result, because number widths and record forms follow those settings.
 * Remittance text is usually taken from memory, split into records and compared by column. Returns
 * go the other way: helper functions build the text by column, the component reads it, and the
 * test inspects the titles that come out.
 */
#include "payments/boleto/banks/REZoBancoBrasil.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using rtl::EncodeDate;

namespace {

using teste::ConferirCampos;
using teste::Linha;

std::vector<std::string> Linhas(const std::string& texto) { return teste::Registros(texto); }

// Holds one component per test, so a changed agreement or layout cannot leak into the next test.
// Within a test the settings do persist, and so do the titles until they are popped, cleared or
// replaced by a return.
class BancoBrasil : public rtl::test::TempFolderTest {
protected:
    // Registers the layouts before selecting a bank, then gives the beneficiary a seven-digit
    // agreement. Tests that need another width overwrite Convenio before composing any number.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoDoBrasil);
        TREZoCedente& c = b.Cedente;
        teste::PreencherBeneficiario(c, "1234", "5", "98765", "0");
        c.Convenio = "1234567";
        c.Modalidade = "019";
    }
    // Appends a title to the component's list and returns a reference to it, so each call also
    // adds records to the next remittance. The list holds pointers, which is why an earlier
    // reference stays usable while later titles are added.
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "150,75") {
        TREZoTitulo& t = teste::TituloComSacado(b, carteira, nn, valor);
        t.Sacado().Email = "jose@exemplo.com.br";
        return t;
    }
    // Writes the current titles as a remittance into memory and returns its bytes, leaving a
    // sample copy named after the layout. The string is built with the stream's explicit size, so
    // nothing depends on a terminating zero in the buffer. The number passed in ends up in the
    // file header, 7 as 000007 in the 240 form.
    std::string Remessa(int numero = 7) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(numero, m);
        std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("cnab", std::string("remessa-bb-cnab") + (b.LayoutRemessa == c240 ? "240" : "400") +
                                               ".rem", texto);
        return texto;
    }
    TREZoBoleto b;
};

TEST_F(BancoBrasil, TamanhoDoNossoNumeroPorConvenioECarteira) {
    TREZoBancoClass& l = b.Banco.Layout();
    // The width depends on the agreement's length, the carteira and sometimes the digits already
    // typed. Six digits with carteira 16 give 11 for "1" but 17 for a twelve-digit number; seven
    // digits with carteira 18 and an eleven-digit number give 17, while carteira 11 with that same
    // number stays at 10.
    struct Caso { const char* convenio; const char* carteira; const char* nn; int tamanho; } casos[] = {
        {"1234", "18", "55", 7},          {"12345", "17", "1", 5},           {"123456", "17", "1", 5},
        {"123456", "11", "1", 11},        {"123456", "16", "123456789012", 17}, {"123456", "16", "1", 11},
        {"1234567", "17", "1", 10},       {"1234567", "18", "12345678901", 17}, {"1234567", "11", "12345678901", 10}};
    for (const auto& c : casos) {
        b.Cedente.Convenio = c.convenio;
        EXPECT_EQ(l.CalcularTamanhoMaximoNossoNumero(c.carteira, c.nn, ""), c.tamanho) << c.convenio << "/" << c.carteira;
    }
    // Both refusals are caught by hand because the exact message matters, not just the type.
    // FAIL() leaves the test at once if nothing is thrown.
    b.Cedente.Convenio = "";
    try {
        l.CalcularTamanhoMaximoNossoNumero("17", "1", "");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Banco do Brasil requer que o Convênio do Cedente seja informado.");
    }
    b.Cedente.Convenio = "1234";
    try {
        l.CalcularTamanhoMaximoNossoNumero("", "1", "");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");
    }
}

TEST_F(BancoBrasil, NossoNumeroComposto) {
    // The cast relies on the bank selected in SetUp; under another bank's layout it would be
    // invalid.
    auto& bb = static_cast<TREZoBancoBrasil&>(b.Banco.Layout());
    b.Cedente.Convenio = "1234";
    TREZoTitulo& t = Titulo("18", "55");
    // A four-digit agreement leaves seven places for the number: 1234 + 0000055 makes eleven
    // digits. This form is printed with a check digit, whereas the 17-digit forms below are
    // printed without one.
    EXPECT_EQ(bb.ComporNossoNumero(t), "12340000055");
    const std::string d = bb.CalcularDigitoNossoNumero(t);
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "12340000055-" + d);
    b.Cedente.Convenio = "123456";
    TREZoTitulo& u = Titulo("16", "123456789012");
    EXPECT_EQ(bb.ComporNossoNumero(u), "00000123456789012");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(u), "00000123456789012");
    // The free field is 25 digits: 6 of agreement, 17 of number and the closing 21. The 17 digits
    // do not contain the agreement here, so it has to be put in front.
    EXPECT_EQ(bb.MontarCampoLivre(u), "123456" "00000123456789012" "21");
    // Carteira 11 on a 6-digit agreement: the 11-digit number keeps its value.
    TREZoTitulo& v = Titulo("11", "42");
    EXPECT_EQ(bb.ComporNossoNumero(v), "12345600042");
    // With the six agreement digits in front, only five of the eleven places remain. 42 fits as
    // 00042, but 123456 needs six digits and is refused rather than cut.
    EXPECT_THROW(bb.ComporNossoNumero(Titulo("11", "123456")), EREZoBoleto);
    b.Cedente.Convenio = "1234567";
    TREZoTitulo& w = Titulo("17", "99");
    EXPECT_EQ(bb.ComporNossoNumero(w), "12345670000000099");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(w), "12345670000000099");
    // A seven-digit agreement is already part of the 17-digit number, so the free field opens with
    // six zeros in the place where the agreement stood above.
    EXPECT_EQ(bb.MontarCampoLivre(w).substr(0, 6), "000000");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(w), "1234-5/98765-0");
    EXPECT_EQ(b.Banco.MontarCampoCarteira(w), "17/019");
}

TEST_F(BancoBrasil, DigitoXParaRestoDez) {
    b.Cedente.Convenio = "123456";
    auto& bb = static_cast<TREZoBancoBrasil&>(b.Banco.Layout());
    int achados = 0;
    // Stops at the first number whose digit is X, which is why the final count is exactly 1. Each
    // number tried before it is still compared with the hand calculation, so ordinary digits are
    // covered too.
    for (int n = 1; n < 200 && !achados; ++n) {
        TREZoTitulo& t = Titulo("17", std::to_string(n));
        const std::string comp = bb.ComporNossoNumero(t);
        // Weights 9, 8 ... 2 from the right, worked out here by hand.
        int soma = 0, peso = 9;
        for (auto it = comp.rbegin(); it != comp.rend(); ++it) {
            soma += (*it - '0') * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const std::string esperado = soma % 11 == 10 ? "X" : std::to_string(soma % 11);
        EXPECT_EQ(bb.CalcularDigitoNossoNumero(t), esperado);
        if (esperado == "X") {
            EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), comp + "-X");
            ++achados;
        }
    }
    EXPECT_EQ(achados, 1);
}

TEST_F(BancoBrasil, FormaAPIPreencheComZerosEExigeConvenioDeSete) {
    b.Banco.SetTipoCobranca(cobBancoDoBrasilAPI);
    // Fetched after the type changes, so that the reference is to the layout of the API form.
    auto& bb = static_cast<TREZoBancoBrasil&>(b.Banco.Layout());
    TREZoTitulo& t = Titulo("17", "321");
    // The API form pads the 17-digit number with three zeros to twenty: 000 + 1234567 +
    // 0000000321.
    EXPECT_EQ(bb.ComporNossoNumero(t), "000" "1234567" "0000000321");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    // The free field starts at offset 19 of the 44-digit bar code. It holds the plain 17-digit
    // number, 6 + 7 + 10 + 2 = 25 digits, without the three zeros that the API form adds.
    EXPECT_EQ(cb.substr(19), "000000" "1234567" "0000000321" "17");
    b.AdicionarTitulo();
    b.Cedente.AgenciaDigito.clear();
    // Removes the blank title added two lines earlier, so the mandatory-data check runs on the
    // filled one, this time without an agency digit.
    b.ListadeBoletos.pop_back();
    EXPECT_NO_THROW(b.ChecarDadosObrigatorios());
    b.Cedente.Convenio = "123456";
    EXPECT_THROW(bb.ComporNossoNumero(t), EREZoBoleto);
}

TEST_F(BancoBrasil, SelecaoDoBancoETextosPadrao) {
    // Two charge types share bank number 643, and the second argument decides between them.
    EXPECT_EQ(b.GetTipoCobranca(643, "9"), cobBancoPineBradesco);
    EXPECT_EQ(b.GetTipoCobranca(643, "1"), cobBancoPine);
    try {
        b.GetTipoCobranca(999);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999");
    }
    TREZoBanco& banco = b.Banco;
    banco.SetTipoCobranca(cobSicred);
    EXPECT_EQ(banco.Numero(), 748);
    EXPECT_EQ(banco.Digito(), 10);
    EXPECT_EQ(banco.Nome(), "Sicredi");
    banco.SetTipoCobranca(cobBradesco);
    // The result is dropped on purpose: reading the default text under Bradesco must not fix it,
    // so the next bank still answers with its own. A text set by the caller does survive a change
    // of bank, with its trailing blanks trimmed.
    banco.GetLocalPagamento();
    banco.SetTipoCobranca(cobItau);
    EXPECT_EQ(banco.GetLocalPagamento(), "Pagar preferencialmente nas agencias do BANCO ITAU SA");
    banco.SetLocalPagamento("Em qualquer banco  ");
    banco.SetTipoCobranca(cobSantander);
    EXPECT_EQ(banco.GetLocalPagamento(), "Em qualquer banco");
    // Unlike the payment text, a maximum length set by hand is lost when the bank changes: 20
    // gives way to the new bank's 17.
    banco.SetTamanhoMaximoNossoNum(20);
    banco.SetTipoCobranca(cobBancoAilos);
    EXPECT_EQ(banco.GetTamanhoMaximoNossoNum(), 17);
    EXPECT_EQ(banco.Nome(), "AILOS");
    banco.SetTipoCobranca(cobBancoDoBrasilWS);
    EXPECT_NE(dynamic_cast<TREZoBancoBrasil*>(&banco.Layout()), nullptr);
}

TEST_F(BancoBrasil, Remessa240CamposDosRegistros) {
    b.LayoutRemessa = c240;
    TREZoTitulo& t = Titulo("17", "1");
    // One character longer than the two columns of the P segment, which therefore carries XY. The
    // title itself must keep XYZ, as checked after the file is written.
    t.EspecieDoc = "XYZ";
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    t.DataMoraJuros = EncodeDate(2024, 5, 21);
    t.ValorDesconto = rtl::StrToCurr("5,00");
    t.DataDesconto = EncodeDate(2024, 5, 15);
    t.CodigoNegativacao = NEGATIVAR;
    t.SetDiasDeNegativacao(30);
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = EncodeDate(2024, 5, 21);
    t.Mensagem().Add("Não receber após 30 dias");
    // 19 June is 30 days after the due date of 20 May.
    t.DataBaixa = EncodeDate(2024, 6, 19);
    const std::string texto = Remessa(7);
    const auto l = Linhas(texto);
    // One title gives seven records: file header, batch header, segments P, Q and R, batch trailer
    // and file trailer.
    ASSERT_EQ(l.size(), 7u);
    for (const auto& r : l) EXPECT_EQ(r.size(), 240u);
    // ConferirCampos counts columns from 1, while the substr calls in other tests count from 0.
    // Version 030 at columns 164 to 166 of this header is therefore substr(163, 3).
    ConferirCampos(l[0], {{1, "00100000"}, {18, "2"}, {19, "11222333000181"}, {33, "001234567"}, {42, "0014"},
                          {46, "17"}, {48, "019"}, {53, "012345"}, {59, "000000098765"}, {71, "0 "},
                          {73, "COMERCIO AVILA LTDA           "}, {103, "BANCO DO BRASIL"}, {143, "1"},
                          {158, "000007030"}, {167, "00000"}, {192, std::string(20, '0')}, {223, "CSP000"}},
                   "cabeçalho do arquivo");
    ConferirCampos(l[1], {{1, "00100011R01  020 2"}, {19, "011222333000181"}, {34, "0012345670014"},
                          {47, "17019  012345000000098765"}, {72, "0 Com\xE9rcio \xC1vila Ltda"},
                          {184, "00000007"}, {200, "00000000"}},
                   "cabeçalho do lote");
    // Amounts are written in centavos without a separator: 150,75 becomes 000000000015075. The
    // interest group at column 118 reads as code 1, date 21052024 and 50 centavos; the discount
    // group at 142 has the same shape with 5,00.
    ConferirCampos(l[2], {{1, "0010001300001P 01"}, {18, "012345000000098765"}, {36, "0 "},
                          {38, "12345670000000001   "}, {58, "7112"}, {62, "2NF123          20052024"},
                          {86, "000000000015075"}, {101, "00000 XYN01052024"}, {118, "121052024000000000000050"},
                          {142, "115052024000000000000500"}, {166, std::string(30, '0')}, {196, "SEU-1"},
                          {221, "8300030"}, {228, "090000000000 "}},
                   "segmento P");
    // Accented letters must come out as one byte each, as \xE9 here. With two bytes per letter,
    // every later column in the record would shift.
    ConferirCampos(l[3], {{1, "0010001300002Q 01"}, {18, "1000012345678909"}, {34, "Jos\xE9 da Silva"},
                          {74, "Rua A 10 ap 1"}, {114, "Centro         88000100Florian\xF3polis  SC0"},
                          {155, std::string(15, '0')}, {210, "000"}},
                   "segmento Q");
    ConferirCampos(l[4], {{1, "0010001300003R 01"}, {18, "100000000"}, {42, "100000000"},
                          {66, "221052024000000000000200"}, {100, "N\xE3o receber ap\xF3s 30 dias"},
                          {200, std::string(32, '0')}},
                   "segmento R");
    // The batch counts its own header and trailer, 1 + 3 + 1 = 5. The file trailer counts one
    // batch and all 7 records.
    ConferirCampos(l[5], {{1, "00100015         000005"}, {24, std::string(92, '0')}}, "trailer do lote");
    ConferirCampos(l[6], {{1, "00199999         000001000007"}}, "trailer do arquivo");
    EXPECT_EQ(t.EspecieDoc, "XYZ");
    // The P segment carried interest code 1 although the title has none set, so the code was
    // worked out while writing and not stored back. This keeps a second run from starting with
    // altered data.
    EXPECT_EQ(t.GetCodigoMora(), "");
    // Written again: the same records (the header's time aside).
    const auto l2 = Linhas(Remessa(7));
    for (size_t i = 1; i < l.size(); ++i) EXPECT_EQ(l2[i], l[i]);
}

TEST_F(BancoBrasil, Remessa240ContagensSegmentoSEVersoes) {
    b.LayoutRemessa = c240;
    b.Cedente.ResponEmissao = tbBancoEmite;
    TREZoTitulo& s = Titulo("11", "0");
    s.ResponsavelEmissao = 2;
    Titulo("11", "6").ResponsavelEmissao = 1;
    auto l = Linhas(Remessa());
    // The first title takes segments P, Q, R and S, the second P, Q and R: seven segments plus two
    // headers and two trailers. Both titles have an e-mail address, so the address alone does not
    // bring segment S.
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[2].substr(60, 2), "13");
    EXPECT_EQ(l[5].substr(13, 1), "S");
    EXPECT_EQ(l[5].substr(20, 19), "jose@exemplo.com.br");
    // The sequence runs through the whole batch instead of restarting per title: the first title
    // uses 1 to 4, so the second P is 5 and its R is 7. The batch trailer then counts 7 + 2 = 9
    // records.
    EXPECT_EQ(l[6].substr(8, 6), "00005P");
    EXPECT_EQ(l[8].substr(8, 6), "00007R");
    EXPECT_EQ(l[2].substr(37, 20), std::string(20, '0'));   // bank issues: no nosso número yet
    EXPECT_EQ(l[2].substr(57, 1), "1");
    EXPECT_EQ(l[9].substr(17, 6), "000009");
    EXPECT_EQ(l[10].substr(23, 6), "000011");
    // Two files in a row start from zero.
    auto l2 = Linhas(Remessa());
    EXPECT_EQ(l2[9], l[9]);
    EXPECT_EQ(l2[2].substr(8, 5), "00001");
    b.Banco.SetLayoutVersaoArquivo(84);
    b.Homologacao = true;
    l = Linhas(Remessa());
    EXPECT_EQ(l[0].substr(163, 3), "084");
    EXPECT_EQ(l[0].substr(222, 6), "      ");
    EXPECT_EQ(l[1].substr(13, 3), "043");
    EXPECT_EQ(l[1].substr(51, 2), "TS");
    // 55 is not written as given: the header falls back to version 030, unlike 84 above, which is
    // kept and moves the batch version to 043.
    b.Banco.SetLayoutVersaoArquivo(55);
    l = Linhas(Remessa());
    EXPECT_EQ(l[0].substr(163, 3), "030");
}

TEST_F(BancoBrasil, CodigoDeCarteiraDoSegmentoP) {
    b.LayoutRemessa = c240;
    b.Cedente.Convenio = "123456";
    Titulo("17", "1");
    Titulo("11", "1");
    Titulo("31", "1").CaracTitulo = tcVinculada;
    const auto l = Linhas(Remessa());
    // Each title takes three records here, so the P segments are at 2, 5 and 8. Column 58 gives 7
    // for carteira 17 and 1 for carteira 11, and 2 for the title marked tcVinculada.
    EXPECT_EQ(l[2].substr(57, 1), "7");
    EXPECT_EQ(l[5].substr(57, 1), "1");
    EXPECT_EQ(l[8].substr(57, 1), "2");
    EXPECT_EQ(l[5].substr(220, 3), "300");
}

TEST_F(BancoBrasil, Remessa400ConvenioLongo) {
    // LayoutRemessa is left untouched, so this also relies on the 400 form being the component's
    // default.
    TREZoTitulo& t = Titulo("17", "1");
    t.PercentualMulta = rtl::Currency::FromDouble(2.5);
    t.MultaValorFixo = true;
    t.DataMulta = EncodeDate(2024, 5, 21);
    t.ValorDesconto = rtl::StrToCurr("3,00");
    const auto l = Linhas(Remessa(12));
    // The fine travels in a type 5 record of its own after the detail, which makes four records:
    // header, detail, fine and trailer.
    ASSERT_EQ(l.size(), 4u);
    for (const auto& r : l) EXPECT_EQ(r.size(), 400u);
    // A seven-digit agreement does not fit the six columns at 41, so those hold zeros and the
    // number goes to column 130, after the 22 blanks. Shorter agreements stay at 41, padded on the
    // left, as 001234 in the next test.
    ConferirCampos(l[0], {{1, "01REMESSA01COBRANCA       12345000987650000000COM\xC9RCIO \xC1VILA LTDA"},
                          {77, "001BANCO DO BRASIL"}, {101, "0000012"}, {108, std::string(22, ' ') + "1234567"},
                          {395, "000001"}},
                   "cabeçalho 400");
    ConferirCampos(l[1], {{1, "7021122233300018112345000987650"}, {32, "1234567SEU-1"},
                          {64, "12345670000000001"}, {81, "0000    "}, {92, "0190000000"},
                          {102, "     1701NF123     200524"}, {127, "0000000015075001"}, {148, "01N010524"},
                          {161, "0000000000000777777"}, {180, "0000000000300"}, {219, "0100012345678909"},
                          {235, "JOS\xC9 DA SILVA"}, {275, "RUA A, 10, AP 1"}, {315, "CENTRO      88000100FLORIAN\xD3POLIS  SC"},
                          {392, "   000002"}},
                   "detalhe 7");
    ConferirCampos(l[2], {{1, "599121052400000000025"}, {26, std::string(369, ' ')}, {395, "000003"}},
                   "multa");
    ConferirCampos(l[3], {{1, "9"}, {395, "000004"}}, "trailer 400");
}

TEST_F(BancoBrasil, Remessa400InstrucoesEProtesto) {
    b.Cedente.Convenio = "1234";
    TREZoTitulo& a = Titulo("18", "1");   // 4 business days (Tuesday 21 .. Friday 24)
    a.TipoDiasProtesto = 1;
    a.SetDataProtesto(EncodeDate(2024, 5, 24));
    TREZoTitulo& c = Titulo("18", "2");   // 10 calendar days
    c.SetDataProtesto(EncodeDate(2024, 5, 30));
    TREZoTitulo& n = Titulo("18", "3");   // negativation
    n.Instrucao1 = "88";
    n.SetDiasDeProtesto(15);
    n.OrgaoNegativador() = "10";
    const auto l = Linhas(Remessa());
    ConferirCampos(l[0], {{41, "001234"}}, "cabeçalho");
    // Each title takes a detail and a second record, so the details are at 1, 3 and 5. Four
    // business days become instruction 04 in the first pair at column 157, with the day columns at
    // 392 blank; ten calendar days use 06 in the second pair and put 10 at column 392.
    ConferirCampos(l[1], {{1, "1"}, {32, "001234"}, {63, "12340000001"}, {157, "0400"}, {392, "  "}}, "protesto úteis");
    ConferirCampos(l[3], {{157, "0006"}, {392, "10"}}, "protesto corridos");
    ConferirCampos(l[5], {{157, "8800"}, {392, "15"}}, "negativação");
    // The negativation record comes third for its title, after the detail at 5 and the second
    // record at 6, and ends with the 10 given to OrgaoNegativador.
    ConferirCampos(l[7], {{1, "50810"}}, "registro de negativação");
    EXPECT_EQ(n.Instrucao1, "88");
    b.Cedente.Convenio = "12345";
    // Drops the titles that a, c and n refer to, so those references must not be used below this
    // line.
    b.ListadeBoletos.clear();
    TREZoTitulo& k = Titulo("11", "1");
    const auto m = Linhas(Remessa());
    // The five-digit agreement is padded with a blank, not a zero. For carteira 11 the title's own
    // number 1 is not sent: eleven zeros and a blank digit take its place.
    EXPECT_EQ(m[1].substr(31, 6), " 12345");
    EXPECT_EQ(m[1].substr(62, 12), "00000000000 ");
    (void)k;
}

TEST_F(BancoBrasil, RemessaQueFalhaNaoDeixaArquivo) {
    b.DirArqRemessa = Path("remessas");
    b.NomeArqRemessa = "bb.rem";
    Titulo("17", "1");
    // The invalid title is the second one, so the failure comes with a good title already ahead of
    // it. Even then no partial file may remain on disk.
    TREZoTitulo& t = Titulo("17", "2");
    t.Instrucao1 = "10";
    t.Instrucao2 = "10";
    try {
        b.GerarRemessa(1);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "A Instrução1 não pode ser igual a Instrução2.");
    }
    EXPECT_FALSE(rtl::FileExists(Path("remessas/bb.rem")));
    // Clears the first error so that the next refusal can only come from the title added below.
    // 100000000,00 is 10000000000 centavos, eleven digits, one more than a bar code's value field
    // holds.
    t.Instrucao2.clear();
    Titulo("17", "3", "100000000,00");
    EXPECT_THROW(b.GerarRemessa(1), EValorBoleto);
    EXPECT_FALSE(rtl::FileExists(Path("remessas/bb.rem")));
    b.ListadeBoletos.pop_back();
    EXPECT_EQ(b.GerarRemessa(1), Path("remessas/bb.rem"));
    // Header, two records for each of the two titles, and trailer make 6; each takes 400
    // characters plus CR and LF, 2412 bytes in all.
    EXPECT_EQ(rtl::FileSize(Path("remessas/bb.rem")), 6 * 402);
}

// ---- Returns ---------------------------------------------------------------------------

std::string Retorno240(const std::string& bancoCabecalho = "001", const std::string& cnpj = "11222333000181") {
    // Em takes columns counted from 1, like the expectations for the remittances. The bank number
    // and the CNPJ are parameters so that a test can make the header disagree with the component's
    // own data.
    Linha h(240);
    h.Em(1, bancoCabecalho).Em(8, "0").Em(18, "2").Em(19, cnpj).Em(33, "001234567").Em(53, "01234")
        .Em(58, "5").Em(59, "000000098765").Em(71, "0").Em(73, "COMERCIO AVILA").Em(143, "2")
        .Em(144, "21052024").Em(158, "000042");
    Linha lote(240);
    lote.Em(1, "00100011T01");
    Linha u0(240, '0');
    u0.Em(1, "0010001300001U 06");   // before any T: ignored
    Linha t(240, '0');
    // Occurrence 03 is at columns 16 and 17. The rejection reasons at 214 are packed two
    // characters each, so A308 is read as A3 and 08.
    t.Em(1, "0010001300002T 03").Em(18, "012345000000098765 ").Em(38, "12345670000000099   ").Em(58, "7")
        .Em(59, "NF123          ").Em(74, "20052024").Em(82, "000000000015075").Em(106, "SEU-1" + std::string(20, ' '))
        .Em(199, "000000000000250").Em(214, "A308        ");
    Linha u(240, '0');
    u.Em(1, "0010001300003U 06").Em(18, "000000000000150").Em(78, "000000000015225").Em(93, "000000000015225")
        .Em(138, "21052024").Em(146, "22052024");
    Linha tr(240);
    tr.Em(1, "00100015");
    Linha ta(240);
    ta.Em(1, "00199999");
    return h.s + "\r\n" + lote.s + "\r\n" + u0.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + tr.s + "\r\n" + ta.s + "\r\n";
}

TEST_F(BancoBrasil, Retorno240SegmentosTEU) {
    b.LayoutRemessa = c240;
    rtl::teste::GuardarAmostra("cnab", "retorno-bb-cnab240.ret", Retorno240());
    rtl::TStringStream s(Retorno240());
    b.LerRetorno(&s);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    // The file has two U segments but just one T, and the T is what creates a title; the U after
    // it adds the payment data to that same title.
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // The record carries the one-digit code 7 at column 58, from which the title gets carteira 17.
    // The seven agreement digits are stripped from the 17-digit number, leaving 0000000099.
    EXPECT_EQ(t.GetCarteira(), "17");
    EXPECT_EQ(t.GetNossoNumero(), "0000000099");
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    // The type comes from the 03 in the T segment; the 06 in the U that follows does not replace
    // it.
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "A3");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "08-Nosso numero invalido");
    EXPECT_EQ(t.ValorPago, rtl::StrToCurr("152,25"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(1.5));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);
}

TEST_F(BancoBrasil, Retorno240DeOutroBancoOuOutroCedente) {
    rtl::TStringStream s(Retorno240("003"));
    try {
        b.LerRetorno(&s);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "Arquivo de retorno de banco diferente do Cedente");
    }
    rtl::TStringStream o(Retorno240("001", "45271869000109"));
    try {
        b.LerRetorno(&o);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_STREQ(e.what(), "CNPJ\\CPF: 45271869000109 do arquivo não corresponde aos dados do Cedente!");
    }
}

// Builds a three-record return in one of two forms. The short form has a six-digit agreement at
// column 41, a type 1 detail and an eleven-digit number at 63; the long form has a seven-digit
// agreement at 150, a type 7 detail and a ten-digit number at 71. From column 107 onwards both
// details are the same.
std::string Retorno400(bool longo) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "12345").Em(32, "000987650").Em(41, longo ? "000000" : "123456")
        .Em(47, "COMERCIO AVILA").Em(77, "001BANCO DO BRASIL").Em(95, "210524").Em(101, "0000042")
        .Em(150, longo ? "1234567" : "       ");
    Linha d(400, '0');
    if (longo)
        d.Em(1, "7").Em(39, "SEU-1" + std::string(20, ' ')).Em(71, "0000000099").Em(81, "4").Em(87, "00");
    else
        d.Em(1, "1").Em(38, "SEU-1" + std::string(20, ' ')).Em(63, "12345600099").Em(81, "00");
    d.Em(107, "17").Em(109, "06").Em(111, "210524").Em(117, "NF123     ").Em(147, "200524")
        .Em(153, "0000000015075").Em(176, "220524").Em(254, "0000000015225");
    Linha t(400);
    t.Em(1, "9");
    return h.s + "\r\n" + d.s + "\r\n" + t.s + "\r\n";
}

TEST_F(BancoBrasil, Retorno400FormasCurtaELonga) {
    b.Cedente.Convenio = "123456";
    rtl::teste::GuardarAmostra("cnab", "retorno-bb-cnab400-curto.ret", Retorno400(false));
    rtl::teste::GuardarAmostra("cnab", "retorno-bb-cnab400-longo.ret", Retorno400(true));
    rtl::TStringStream curto(Retorno400(false));
    b.LerRetorno(&curto);
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // The same 06 at column 109 is kept as "6" from the short form and as "06" from the long one,
    // so code that compares this field has to allow for both.
    EXPECT_EQ(t.CodigoLiquidacao, "6");
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("152,25"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);

    // With no agreement set and LeCedenteRetorno on, the reader has to take the agreement from the
    // header of the file. The count of 1 further down shows that a second read replaces the
    // earlier titles instead of adding to them.
    b.Cedente.Convenio.clear();
    b.LeCedenteRetorno = true;
    rtl::TStringStream longo(Retorno400(true));
    b.LerRetorno(&longo);
    EXPECT_EQ(b.Cedente.Convenio, "1234567");
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    EXPECT_EQ(b.ListadeBoletos[0]->CodigoLiquidacao, "06");
    EXPECT_EQ(b.ListadeBoletos[0]->CaracTitulo, tcDescontada);
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "0000000099");
}

// What a settlement pays is never read from blanks: the credited amount
// blank on a settled title refuses the return by its place, and so does its
// face value when nothing paid is there either; a blank face value beside
// what was paid, an optional amount blank, or a title the occurrence does
// not settle, reads 0.
TEST_F(BancoBrasil, ValorEmBrancoSoRecusaALiquidacao) {
    b.Cedente.Convenio = "123456";
    const std::string brancos(13, ' ');
    struct {
        const char* nome;
        const char* ocorrencia;
        std::vector<int> campos;   // blanked
        std::string erro;
        const char* recebido;
    } casos[] = {
        {"liquidado-sem-valor", "06", {153}, "", "152,25"},
        {"liquidado-sem-valor-nem-credito", "06", {153, 254},
         "Valor inválido em linha 2, posições 153 a 165: '" + brancos + "'", ""},
        {"liquidado-sem-credito", "06", {254}, "Valor inválido em linha 2, posições 254 a 266: '" + brancos + "'", ""},
        {"liquidado-sem-iof-nem-juros", "06", {215, 267}, "", "152,25"},
        {"confirmado-sem-valores", "02", {153, 254}, "", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::string texto = Retorno400(false);
        // Start of the second record, just past the first CR LF. A column p is then at d + p - 1,
        // so occurrence column 109 is d + 108. Replacements have the same length as what they
        // cover, otherwise later columns would move.
        const size_t d = texto.find("\r\n") + 2;
        texto.replace(d + 108, 2, c.ocorrencia);
        for (const int p : c.campos) texto.replace(d + static_cast<size_t>(p) - 1, 13, brancos);
        // An empty erro in the table means the return must be accepted, which the helper reports
        // as "sem erro". A refused case stops there, as it has no title to inspect.
        EXPECT_EQ(teste::MensagemDoErro([&] { teste::LerRetornoTexto(b, texto); }), c.erro.empty() ? "sem erro" : c.erro);
        if (!c.erro.empty()) continue;
        ASSERT_EQ(b.QuantidadeTitulos(), 1);
        EXPECT_EQ(b.ListadeBoletos[0]->ValorRecebido, rtl::StrToCurr(c.recebido));
        EXPECT_EQ(b.ListadeBoletos[0]->ValorIOF, rtl::Currency());
    }
}

TEST_F(BancoBrasil, TabelasDeOcorrenciasPorLayout) {
    TREZoBancoClass& l = b.Banco.Layout();
    // The tables are chosen by LayoutRemessa at the time of the call, so the same layout object
    // answers differently after the switch to c400 below: code 3 is type 247 in one and 137 in the
    // other.
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.CodOcorrenciaToTipo(3), 247);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(247), "03-Entrada Rejeitada");
    EXPECT_EQ(l.CodOcorrenciaToTipo(55), 218);
    // Codes do not always survive a round trip: 55 is read as type 218, and 218 is written back as
    // 02.
    EXPECT_EQ(l.TipoOcorrenciaToCod(218), "02");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(218), "02-Entrada confirmada");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 1), "01-Por saldo");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 15), "15-Título Excluído");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 0), "00-Solicitada pelo cliente");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 68), "");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(218, 7), "07-Outros Motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(312, 15).substr(0, 3), "09-");
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.CodOcorrenciaToTipo(3), 137);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(137), "03-Comando recusado");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(218), "02-Confirmação de Entrada de Título");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(137, 78), "");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(40), 34);
    // A remittance code missing from the table gives type 0 instead of an exception, much as an
    // unlisted reason gives an empty description.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(77), 0);
}

}  // namespace
