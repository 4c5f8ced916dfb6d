// The Cresol layout: the CNAB 400 work under its own number and name, the
// CNAB 240 remittance with segments P, Q and R, and the CNAB 240 return.
#include "payments/boleto/banks/REZoBancoCresol.h"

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

class Cresol : public rtl::test::TempFolderTest {
protected:
    // The same beneficiary as in the Cresol SCRS tests, under the other layout, so that
    // differences in the expected texts come from the layout alone.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoCresol);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8", "Avil");
        b.Cedente.Convenio = "445566";
    }
    TREZoTitulo& Titulo(const std::string& nn) { return TituloComSacado(b, "09", nn, "100,00"); }
    TREZoBoleto b;
};

// What changes from the correspondent's layout: the nosso número prints without the carteira, and
// bar code and header carry 133 and CRESOL. The digit is the same, 9 for 123.
TEST_F(Cresol, NumeroENomeProprios) {
    TREZoTitulo& t = Titulo("123");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00000000123-9");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(0, 3), "133");
    EXPECT_EQ(b.Banco.Layout().GetLocalPagamento(), "Pagar preferencialmente nas agencias do Cresol");
    const auto r = Registros(RemessaComAmostra(b, "boleto/cresol", "um-titulo"));
    ConferirCampos(r[0], {{77, "133"}, {80, E("CRESOL", 15)}}, "header 400");
    const std::string ret = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("445566", 20)).Em(77, "237").s +
                            "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    // Set by hand because the lines go straight to the layout, past the component that loads a
    // file; the refusal text begins with this name.
    b.NomeArqRetorno = "retorno.ret";
    // A file of bank 237 must be refused here, as this layout accepts its own number and not the
    // correspondent's.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(ret)); }),
              "retorno.retnão é um arquivo de retorno do Cresol");
}

// The first title has a fine and so gets segments P, Q and R; the second gets only P and Q.
TEST_F(Cresol, Remessa240ComSegmentosPQR) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo("123");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.ValorMoraJuros = rtl::Currency::FromDouble(1);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("3,00");
    a.DataDesconto = EncodeDate(2024, 5, 10);
    // Five days give "105" at 221: code 1 and the days in two digits. The second title has no days
    // and shows "300".
    a.SetDiasDeProtesto(5);
    a.Sacado().CNPJCPF = "11.222.333/0001-81";   // a company, whatever its person type was
    a.EspecieDoc = "DMI";
    a.OcorrenciaOriginal.Tipo = 12;   // stop protest, keep in the portfolio: "11"
    TREZoTitulo& o = Titulo("0");
    // The leading blank is deliberate: the species is looked up untrimmed, so " DM" is not found
    // and goes out as 99.
    o.EspecieDoc = " DM";
    o.Aceite = 0;
    const std::string texto = RemessaComAmostra(b, "boleto/cresol", "dois-titulos");
    const auto r = Registros(texto);
    // Two file records, header and trailer, two of the lot, and five segments.
    ASSERT_EQ(r.size(), 9u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    ConferirCampos(r[0], {{1, "133"}, {103, E(L1("CRESOL CONFEDERAÇÃO"), 30)}, {164, "084"}}, "header");
    ConferirCampos(r[1], {{1, "133"}, {14, "042"}}, "header do lote");
    // The header prints the longer CRESOL CONFEDERAÇÃO, but the layout's own name must still be
    // Cresol once the file is written.
    EXPECT_EQ(b.Banco.Nome(), "Cresol");
    // The entries cover 1 to 240 without a gap. At 46 come eleven digits of nosso número and the
    // digit 9; 9 to 13 is the segment's number within the lot.
    ConferirLayout(
        r[2],
        {{1, 3, "133"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "11"},
         {18, 5, "01234"}, {23, 1, "0"}, {24, 12, "000001234567"}, {36, 1, "8"}, {37, 1, " "}, {38, 8, Z(8)},
         {46, 12, "000000001239"}, {58, 1, "0"}, {59, 2, "00"}, {61, 1, "2"}, {62, 1, "2"},
         {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("10000", 15)}, {101, 5, Z(5)}, {106, 1, " "},
         {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "1"}, {119, 8, "21052024"},
         {127, 15, D("100", 15)}, {142, 1, "0"}, {143, 8, "10052024"}, {151, 15, D("300", 15)},
         {166, 15, Z(15)}, {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 3, "105"}, {224, 1, "0"},
         {225, 3, B(3)}, {228, 2, "09"}, {230, 11, Z(11)}},
        "segmento P");
    // Generating the file writes to the title: a daily amount without a code sets code "1", and
    // the 14 digits of the document turn the payer into a company.
    EXPECT_EQ(a.GetCodigoMora(), "1");
    EXPECT_EQ(a.Sacado().Pessoa, pJuridica);
    // Names and addresses keep their lower case here, unlike the CNAB 400 records, which are
    // written in capitals.
    ConferirLayout(r[3],
                   {{1, 13, "1330001300002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "11"}, {18, 1, "2"},
                    {19, 15, "011222333000181"}, {34, 40, E(L1("José da Silva"), 40)},
                    {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000-10"},
                    {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 16, Z(16)}, {170, 40, B(40)},
                    {210, 3, "000"}, {213, 28, B(28)}},
                   "segmento Q");
    ConferirLayout(r[4],
                   {{1, 13, "1330001300003"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "11"}, {18, 1, "0"}, {19, 23, Z(23)},
                    {42, 1, "0"}, {43, 23, Z(23)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                    {90, 110, B(110)}, {200, 16, Z(16)}, {216, 1, " "}, {217, 12, Z(12)}, {229, 2, B(2)},
                    {231, 1, "0"}, {232, 9, B(9)}},
                   "segmento R");
    // Segment numbers run on through the lot, 4 and 5 after the three of the first title, and do
    // not restart for each title. A nosso número of zero gives twelve zeros, digit included.
    ConferirCampos(r[5], {{9, "00004P 01"}, {46, Z(12)}, {107, "99A"}, {118, "0"}, {143, Z(8)}, {221, "300"}},
                   "segundo P");
    ConferirCampos(r[6], {{9, "00005Q"}, {18, "1"}}, "segundo Q");
    // Seven records in the lot: its header, five segments and this trailer; the file's header and
    // trailer are left out.
    ConferirCampos(r[7], {{1, "13300015"}, {18, "000007"}}, "trailer do lote");
}

// Segment R depends on the title: a second discount alone is enough for it, and without discount
// or fine the file is one record shorter.
TEST_F(Cresol, SegmentoRSoComDescontosOuMultaEJurosSemCodigo) {
    b.LayoutRemessa = c240;
    TREZoTitulo& t = Titulo("1");
    t.TipoDesconto2 = 1;
    t.DataDesconto2 = EncodeDate(2024, 5, 12);
    t.ValorDesconto2 = rtl::StrToCurr("1,50");
    const auto r = Registros(RemessaComAmostra(b, "boleto/cresol", "segundo-desconto"));
    ASSERT_EQ(r.size(), 7u);
    // The discount is code 1, date and 150 cents. The unused fine still carries code "1", with
    // zeros for date and amount.
    ConferirCampos(r[4], {{14, "R"}, {18, "112052024" + D("150", 15)}, {66, "1" + Z(8) + Z(15)}}, "R sem multa");
    t.TipoDesconto2 = 0;
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/cresol", "sem-r")).size(), 6u);
    t.ValorMoraJuros = rtl::Currency::FromDouble(1);
    t.CodigoMoraJuros = 2;
    t.Sacado().Pessoa = pJuridica;
    // An interest amount with CodigoMoraJuros 2 has no code to go out with, so the title is
    // refused.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().GerarRegistroTransacao240(t); }),
              "Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !");
    // The payer was set to a company just before; that it is an individual again shows the kind is
    // derived from the document before the interest check throws.
    EXPECT_EQ(t.Sacado().Pessoa, pFisica);
}

// A return file with the given segments between a full header and a bare last line. The header
// holds the beneficiary's document at 19, company code at 33, agency and account from 53, file
// date at 144 and file number at 158.
std::string Retorno240Cresol(const std::string& banco, const std::vector<std::string>& segmentos) {
    std::string h = Linha(240).Em(1, banco).Em(18, "2").Em(19, "11222333000181").Em(33, E("445566", 20))
                        .Em(53, "01234").Em(58, "5").Em(59, "000001234567").Em(71, "8").Em(73, "AVIL")
                        .Em(143, "2").Em(144, "20052024").Em(158, "000042").s;
    std::string t = h + "\r\n";
    for (const auto& s : segmentos) t += s + "\r\n";
    return t + Linha(240).Em(1, banco).s + "\r\n";
}

// One settled title spread over two segments: T has its identity, charge and reasons, U the
// amounts paid and the dates.
TEST_F(Cresol, Retorno240SegmentosTU) {
    // Eight digits come before the nosso número, which starts at 46. Of the reasons "  03  00  "
    // only 03 is kept, as blanks and zeros are skipped.
    const std::string t = Linha(240, '0').Em(1, "13300013").Em(14, "T").Em(16, "06").Em(38, "00000000" "00000000123" "9")
                              .Em(58, "2").Em(59, E("NF123", 15)).Em(74, "20052024").Em(82, D("10000", 15))
                              .Em(106, E("SEU-1", 25)).Em(199, D("150", 15)).Em(214, "  03  00  ").s;
    const std::string u = Linha(240, '0').Em(1, "13300013").Em(14, "U").Em(18, D("123", 15)).Em(78, D("9900", 15))
                              .Em(123, D("7", 15)).Em(138, "2105202400000000").s;
    // The first U has no T before it and must not create a title; the U after the T completes that
    // one.
    LerRetornoTexto(b, Retorno240Cresol("133", {u, t, u}));
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    TREZoTitulo& r = *b.ListadeBoletos[0];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(r.GetNossoNumero(), "00000000123");
    EXPECT_EQ(r.GetCarteira(), "") << "058 is the kind of wallet";
    EXPECT_EQ(r.CaracTitulo, tcVinculada);
    EXPECT_EQ(r.NumeroDocumento, E("NF123", 15));
    EXPECT_EQ(r.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(r.ValorMoraJuros, rtl::Currency::FromDouble(1.23));
    EXPECT_EQ(r.ValorRecebido, rtl::StrToCurr("99,00"));
    EXPECT_EQ(r.ValorOutrosCreditos, rtl::StrToCurr("0,07"));
    EXPECT_EQ(r.DataOcorrencia, EncodeDate(2024, 5, 21));
    // A credit date of eight zeros reads as no date, that is 0.
    EXPECT_EQ(r.DataCredito, 0);
    ASSERT_EQ(r.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(r.MotivoRejeicaoComando()[0], "03");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 20));
    // Another bank; a document that is not the beneficiary's; the beneficiary read from the file.
    const std::string outro = Retorno240Cresol("237", {t});
    // Passed straight to the layout, so that its own bank check answers.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do Cresol");
    // Another document than the file's: the file is refused, yet its number 42 is already stored
    // by then.
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    b.NumeroArquivo = 0;
    EXPECT_NE(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240Cresol("133", {t})); }), "sem erro");
    EXPECT_EQ(b.NumeroArquivo, 42);
    // Now the mismatch no longer matters, and the beneficiary takes document, company code, name
    // and digits from the header.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, Retorno240Cresol("133", {t}));
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "11222333000181");
    EXPECT_EQ(b.Cedente.Convenio, "445566");
    EXPECT_EQ(b.Cedente.Nome, "AVIL");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "5");
    EXPECT_EQ(b.Cedente.ContaDigito, "8");
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
}

}  // namespace
