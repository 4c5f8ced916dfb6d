// The BS2 layout: digit, free field, the CNAB 400 remittance with the e-mail
// record of carteira 41 and its file name, the return, CNAB 240 refused.
#include "payments/boleto/banks/REZoBancoBS2.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Each test gets a fresh boleto set to the BS2 layout and, from the base fixture, a temporary
// folder for the files it writes.
class BS2 : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBS2);
        PreencherBeneficiario(b.Cedente, "0001", "9", "12345678", "9");
        // This seven-digit code, not the account, enters the free field and the detail, where it
        // is padded to 0001234567.
        b.Cedente.CodigoCedente = "1234567";
    }
    TREZoBoleto b;
};

TEST_F(BS2, DigitoCampoLivreECampos) {
    TREZoTitulo& t = TituloComSacado(b, "21", "12345", "150,75");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00000123455");
    // Read in parts: bank 218, currency 9, check digit 1, due factor 9722, value 0000015075, then
    // the free field 001, 0001234567, 00000123455 and 8.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "21891972200000150750010001234567000001234558");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0001/1234567");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagável em qualquer banco, mesmo após vencimento");
    b.LayoutRemessa = c240;
    // The layout is called directly, so the exception checked is the one its own methods throw.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().GerarRegistroHeader240(1); }),
              "Não permitido para o layout deste banco.");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240({}); }), "Não permitido para o layout deste banco.");
}

TEST_F(BS2, Remessa400ENomeDoArquivo) {
    TREZoTitulo& a = TituloComSacado(b, "41", "12345", "150,75");
    // The fixed 10 shows up as 1000 cents at position 92 and again at 195, since layout version 1
    // repeats the fine there.
    a.MultaValorFixo = true;
    a.PercentualMulta = rtl::Currency::FromDouble(10);
    a.Sacado().Email = "jose@example.com";
    a.AdicionarDadosNFe().ChaveNFe = "42240511222333000181550010000001231000001234";
    TREZoTitulo& d = TituloComSacado(b, "21", "12346", "10,00");
    // MultaValorFixo is not set for this title, so the 2 is a percentage and is expected as 0200
    // at position 104, after twelve zeros.
    d.PercentualMulta = rtl::Currency::FromDouble(2);
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    d.EspecieDoc = "DS";
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/bs2", "bs2", 7));
    ASSERT_EQ(r.size(), 5u);   // header, detail, e-mail, detail, trailer
    const std::string hoje = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    // Entries are position, width and expected text. Together they cover 1 to 400 without a gap,
    // so a field that grows or shrinks shows up at once.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 14, "11222333000181"}, {41, 6, B(6)},
                    {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "218"}, {80, 15, E("BS2", 15)},
                    {95, 8, hoje}, {103, 9, Z(9)}, {112, 8, Z(8)}, {120, 3, "000"}, {123, 164, B(164)},
                    {287, 3, "001"}, {290, 100, B(100)}, {390, 5, "00007"}, {395, 6, "000001"}},
                   "cabeçalho");
    // Position 17 is 0 because the payer has no guarantor document, and 206 holds an unset payment
    // limit date followed by five fixed zeros.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 10, Z(10)}, {12, 5, B(5)}, {17, 1, "0"}, {18, 14, Z(14)}, {32, 3, B(3)},
                    {35, 25, E("SEU-1", 25)}, {60, 11, "00000123455"}, {71, 10, "0001234567"}, {81, 10, B(10)},
                    {91, 1, "1"}, {92, 12, D("1000", 12)}, {104, 4, "0000"}, {108, 2, "41"}, {110, 2, "01"},
                    {112, 10, E("NF123", 10)}, {122, 8, "20052024"}, {130, 13, D("15075", 13)}, {143, 5, B(5)},
                    {148, 1, "0"}, {149, 1, "0"}, {150, 1, "N"}, {151, 8, "01052024"}, {159, 2, B(2)},
                    {161, 1, "0"}, {162, 12, Z(12)}, {174, 8, Z(8)}, {182, 13, Z(13)}, {195, 11, D("1000", 11)},
                    {206, 13, Z(8) + "00000"}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"},
                    {352, 40, E("JOSE DA SILVA", 40)}, {392, 2, "00"}, {394, 1, "0"}, {395, 6, "000002"}},
                   "detalhe");
    // The whole record is put in capitals as it is written, so the address given in small letters
    // is expected in capitals.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 120, E("JOSE@EXAMPLE.COM", 120)}, {122, 229, B(229)},
                          {351, 44, "42240511222333000181550010000001231000001234"}, {395, 6, "000003"}},
                   "e-mail");
    // The line number is 4 because the e-mail record of the first title took 3.
    ConferirCampos(r[3], {{91, "2" + Z(12) + "0200"}, {110, "09"}, {149, "6"}, {395, "000004"}}, "baixa");
    EXPECT_EQ(r[4], "9" + B(393) + "000005");

    // The first free name of the day's counter.
    b.DirArqRemessa = Path("rem");
    rtl::ForceDirectories(b.DirArqRemessa);
    const std::string primeiro = b.Banco.Layout().GetNomeArquivoRemessa();
    EXPECT_EQ(rtl::ExtractFileName(primeiro), "BS2_REM_" + hoje + "_00.rem");
    // A name counts as taken once a file with it exists, so this write moves the next call from 00
    // to 01.
    rtl::WriteFileBytes(primeiro, "x");
    EXPECT_EQ(rtl::ExtractFileName(b.Banco.Layout().GetNomeArquivoRemessa()), "BS2_REM_" + hoje + "_01.rem");
}

TEST_F(BS2, RetornoETabelas) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(77, "218").Em(95, "21052024");
    Linha d(400, '0');
    d.Em(1, "1").Em(60, "00000123455").Em(81, "22052024").Em(108, "21").Em(110, "06").Em(112, "21052024");
    d.Em(120, E("NF123", 10)).Em(146, "20052024").Em(154, D("15075", 13)).Em(175, "1").Em(253, D("15100", 13));
    // Code 07 is not in the BS2 table, so the second title exercises the fallback, expected below
    // as kind 302.
    Linha e = d;
    e.Em(110, "07");
    // Of these four lines two become titles: the reader takes the header for the bank and file
    // date, and passes over the last line.
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + e.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero, "NF123");
    EXPECT_EQ(t.GetNossoNumero(), "00000123455");
    EXPECT_EQ(t.EspecieDoc, "DS");
    // The amount received, 151,00 from position 253, is kept apart from the document value of
    // 150,75 at position 154.
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("151,00"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    auto& l = b.Banco.Layout();
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 302);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(302), "02-Entrada Confirmada");
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), 202);
    EXPECT_EQ(l.TipoOcorrenciaToCod(202), "16");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 1), "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO");
    // Reason 2 has no text of its own under kind 246 and gets the generic wording built from its
    // number.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 2), "02 - Outros Motivos");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(47), 32);
    b.NomeArqRetorno = "r.ret";
    // The refused header carries 341 at positions 77 to 79, where the reader expects 218.
    EXPECT_EQ(MensagemDoErro([&] { l.LerRetorno400(DividirLinhas(Linha(400).Em(77, "341").s)); }),
              "r.retnão é um arquivo de retorno do Banco Bs2");
}

}  // namespace
