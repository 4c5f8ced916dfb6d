// The Banese layout: the 23-digit key with its two digits, CNAB 400 and 240
// remittances and returns, the code tables.
#include "payments/boleto/banks/REZoBancoBanese.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Fresh setup for each test: the layouts are registered before cobBanese is selected, and the
// beneficiary gets agency 21, account 1234567 and digit 8. A test may change the beneficiary
// freely, since the next one starts from a new TREZoBoleto.
class Banese : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBanese);
        PreencherBeneficiario(b.Cedente, "21", "", "1234567", "8", "Comércio Ávila Ltda");
        b.Cedente.Convenio = "123456";
    }
    // Gives the tests the members that the bank's own class declares, such as CampoLivreCalculado.
    // The cast to a reference throws std::bad_cast if cobBanese ever selects a layout of another
    // class, so a wrong registration fails at once.
    TREZoBancoBanese& Layout() { return dynamic_cast<TREZoBancoBanese&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

// Checks the bar code and the printed fields built from the same data, then the refusals. The
// account changes made along the way stay in the shared beneficiary, so the order of the steps
// matters.
TEST_F(Banese, ChaveCodigoDeBarrasECampos) {
    struct Caso {
        const char *nn, *digito, *impresso, *codigo;
    } casos[] = {
        {"12345", "8", "000123458", "04799972200000100002101234567800012345804755"},
        // The second digit's remainder 1 raises the first one (0 to 1... here 5 to 6) and recomputes.
        {"16", "0", "000000160", "04796972200000100002101234567800000016004758"},
    };
    // The first 19 characters of a code are the bank, the currency, the check digit, the due
    // factor and the amount, so substr(19) is the free field. For 12345 it reads 21, 012345678,
    // 000123458, 047 and 55: agency, account with digit, nosso número with digit, bank and the two
    // key digits, 25 in all.
    for (const auto& c : casos) {
        TREZoTitulo& t = TituloComSacado(b, "1", c.nn, "100,00");
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso) << c.nn;
        EXPECT_EQ(b.Banco.MontarCodigoBarras(t), c.codigo) << c.nn;
        EXPECT_EQ(Layout().CampoLivreCalculado, std::string(c.codigo).substr(19)) << c.nn;
    }
    // The first title is still in the list and is used again, so the refusals below depend only on
    // what each step changes in it or in the beneficiary.
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "21/012345678");
    // An account digit of two characters makes the key 24 digits: refused, never read past.
    b.Cedente.ContaDigito = "";
    b.Cedente.SetConta("123456789");
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // Nine significant digits do not fit the bank's eight.
    b.Cedente.SetConta("1234567");
    // The valid account comes back first, so that the error expected next can only come from the
    // nosso número.
    b.Cedente.ContaDigito = "8";
    t.SetNossoNumero("123456789");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(t); }), "Tamanho Máximo do Nosso Número é: 8");
}

// Two titles give four records. The first has a protest date, a fine, interest, a guarantor and a
// message; the second has plain instructions and a write-off order, so that both sides of the
// optional fields are seen.
TEST_F(Banese, Remessa400) {
    TREZoTitulo& a = TituloComSacado(b, "1", "12345", "100,00");
    // A protest five days after the due date is expected as P605 in columns 157 to 160, the place
    // where the second title shows its two instructions as 0102.
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.Mensagem().Add("Mensagem um");
    a.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    TREZoTitulo& o = TituloComSacado(b, "1", "16", "50,00");
    o.Instrucao1 = "1";
    o.Instrucao2 = "2";
    o.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    const auto r = Registros(RemessaComAmostra(b, "boleto/banese", "dois-titulos"));
    ASSERT_EQ(r.size(), 4u);
    // Each entry is a start column counted from 1, a length and the expected text. The entries
    // follow one another without a gap up to column 400, so a shifted field shows up even where
    // the record is blank.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 11, "00001234567"}, {38, 9, B(9)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "047"}, {80, 8, E("BANESE", 8)},
                          {88, 7, B(7)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                          {395, 6, "000001"}},
                   "header");
    // Amounts and percentages are expected in hundredths: the 2% fine is 200 in nine digits, the
    // interest of 0,50 is 50 in twelve and the value of 100,00 is 10000 in ten. Names and the
    // message are expected in capitals although they were given in mixed case.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 11, "00001234567"}, {29, 9, B(9)},
         {38, 25, E("SEU-1", 25)}, {63, 10, "0001234580"}, {73, 1, "1"}, {74, 9, D("200", 9)}, {83, 6, B(6)},
         {89, 4, "0000"}, {93, 1, "2"}, {94, 14, "11444777000161"}, {108, 1, "1"}, {109, 2, "01"},
         {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 3, "000"}, {130, 10, D("10000", 10)}, {140, 3, "047"},
         {143, 5, "00501"}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "P605"}, {161, 1, "0"},
         {162, 12, D("50", 12)}, {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
         {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A10", 40)},
         {315, 12, E("CENTRO", 12)}, {327, 8, "88000-10"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
         {352, 40, E("MENSAGEM UM", 40)}, {392, 3, "000"}, {395, 6, "000002"}},
        "detalhe");
    ConferirCampos(r[2], {{93, "0" + Z(14)}, {109, "02"}, {157, "01029"}}, "sem protesto");
    // One character, 393 blanks and six digits fill the 400 columns. The sequence number counts
    // the trailer itself: header 1, titles 2 and 3, trailer 4.
    EXPECT_EQ(r[3], "9" + B(393) + "000004");
}

TEST_F(Banese, Remessa240MesmoNumeroNosTresSegmentos) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = TituloComSacado(b, "1", "12345", "100,00");
    a.ValorDesconto = rtl::StrToCurr("5,00");   // no date: zeros
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.SetDiasDeProtesto(5);
    TREZoTitulo& o = TituloComSacado(b, "1", "16", "50,00");
    o.DataBaixa = o.GetVencimento() + 10;
    // The same boleto writes the file twice and must meet the same expectations both times.
    // Counters left over from the first file would show in the segment numbers and in the trailers
    // of the second.
    for (int arquivo = 0; arquivo < 2; ++arquivo) {
        const auto r = Registros(RemessaComAmostra(b, "boleto/banese", "dois-titulos-" + std::to_string(arquivo)));
        // Two headers, three segments for each of the two titles and two trailers.
        ASSERT_EQ(r.size(), 10u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        ConferirCampos(r[0], {{1, "04700000"}, {158, "000007" "101" "00000"}, {192, D("REMESSA-PRODUCAO", 20).replace(0, 4, B(4))}},
                       "header");
        // The name is right-aligned after blanks: it has 19 characters in Latin-1, so 11 blanks
        // complete the 30 columns. The D helper fills with zeros, which the replace call turns
        // into blanks.
        ConferirCampos(r[1], {{1, "04700011R01  060 2"}, {34, D("123456", 20)}, {74, D(L1("Comércio Ávila Ltda"), 30).replace(0, 11, B(11))}},
                       "header de lote");
        // The segments numbered one after another in the lot.
        for (int i = 2; i <= 7; ++i)
            EXPECT_EQ(r[i].substr(8, 6), rtl::Format("%.5d", {i - 1}) + "PQR"[(i - 2) % 3]);
        // The discount of 5,00 has no date, so eight zeros stand before its 500 hundredths. At
        // column 221, protest code 1 with 05 days is followed by 2 and 060, because this title has
        // no write-off date.
        ConferirCampos(r[2], {{38, D("12345", 20) + "11122"}, {107, "02N01052024" "3" + Z(23)},
                              {142, "1" + Z(8) + D("500", 15)}, {221, "105" "2" "060" "09"}},
                       "segmento P");
        ConferirCampos(r[3], {{18, "1000012345678909"}, {34, D(L1("José da Silva"), 40).replace(0, 27, B(27))}, {154, "0"}},
                       "segmento Q");
        // The expected fine date, 21/05/2024, is the day after the due date.
        ConferirCampos(r[4], {{66, "2" "21052024" + D("200", 15)}}, "segmento R");
        // The second title is the opposite case: no protest gives 3 with 00 days, and a write-off
        // ten days after the due date gives 1 with 010.
        ConferirCampos(r[5], {{221, "300" "1" "010"}}, "segundo P");
        ConferirCampos(r[7], {{66, "0" + Z(8) + Z(15)}}, "segundo R sem multa");
        // The batch trailer counts eight records, the six segments with the batch header and
        // trailer, then two titles and 150,00 in hundredths. The file trailer adds its own pair of
        // records and expects ten.
        ConferirCampos(r[8], {{1, "04700015" + B(9) + "000008" "000002" + D("15000", 17)}}, "trailer de lote");
        ConferirCampos(r[9], {{1, "04799999" + B(9) + "000001" "000010" "000000"}}, "trailer de arquivo");
    }
}

// Reads a CNAB 240 return that supplies the beneficiary, then a CNAB 400 one that is checked
// against it. Each line is blank except for the fields placed by column with Em.
TEST_F(Banese, Retornos) {
    b.LayoutRemessa = c240;
    const std::string h = Linha(240).Em(1, "04700000").Em(53, "00021").Em(59, "12345").Em(64, "6")
                              .Em(73, "COMERCIO AVILA").Em(143, "2").Em(158, "000009").s;
    const std::string lote = Linha(240).Em(1, "04700011").Em(19, "011222333000181").Em(192, "21052024").s;
    const std::string t1 = Linha(240).Em(1, "0470001300001T 06").Em(38, D("0012345", 20)).Em(59, "NF123      ")
                               .Em(74, "20052024").Em(82, D("10000", 15)).Em(97, "00001234").Em(106, E("000", 25))
                               .Em(149, E("JOSE", 40)).Em(214, "0401").s;
    const std::string u1 = Linha(240).Em(1, "0470001300001U 06").Em(78, D("10050", 15)).Em(93, D("10050", 15)).Em(138, "2105202422052024").s;
    // The refused title has one reason in segment T, 45 at column 214, and another in segment W,
    // 48 at column 29. Both must reach the same title, which is why two reasons are expected
    // below.
    const std::string t2 = Linha(240).Em(1, "0470001300002T 03").Em(42, "000000000000160").Em(214, "45").s;
    const std::string w = Linha(240).Em(1, "0470001300002W 03").Em(29, "48").s;
    const std::string fim = Linha(240).Em(1, "04700015").s + "\r\n" + Linha(240).Em(1, "04799999").s;
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, h + "\r\n" + lote + "\r\n" + t1 + "\r\n" + u1 + "\r\n" + t2 + "\r\n" + w + "\r\n" + fim + "\r\n");
    EXPECT_EQ(b.NumeroArquivo, 9);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& l = *b.ListadeBoletos[0];
    EXPECT_EQ(l.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(l.CodigoLiquidacaoDescricao, "Compensação Eletrônica");
    EXPECT_EQ(l.Liquidacao.FormaPagto, "Dinheiro");
    EXPECT_EQ(l.Liquidacao.Banco, 104);
    EXPECT_EQ(l.SeuNumero, l.GetNossoNumero());   // all zeros: the nosso número
    EXPECT_EQ(l.GetNossoNumero(), "000012345") << "right-aligned in 038-057, as segment P writes it";
    EXPECT_EQ(l.ValorRecebido, rtl::StrToCurr("100,50"));
    EXPECT_EQ(l.DataCredito, EncodeDate(2024, 5, 22));
    TREZoTitulo& r = *b.ListadeBoletos[1];
    ASSERT_EQ(r.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "NOME DO SACADO NAO INFORMADO");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[1], "CEP INVALIDO");

    b.LayoutRemessa = c400;
    b.LeCedenteRetorno = false;
    // Builds a detail line that differs only in its reasons at column 378, so that blank reasons
    // and coded ones can be compared.
    auto detalhe = [](const std::string& motivos) {
        return Linha(400).Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "00012345").Em(108, "1")
            .Em(109, "02").Em(111, "210524").Em(147, "200524").Em(156, D("10000", 10)).Em(174, "22").Em(378, motivos).s;
    };
    const std::string h400 = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "012345678").Em(77, "047").Em(95, "210524").s;
    // With LeCedenteRetorno off the file is checked against the beneficiary, so the account is set
    // to the one in the header line.
    b.Cedente.SetConta("012345678");
    LerRetornoTexto(b, h400 + "\r\n" + detalhe("        ") + "\r\n" + detalhe("0800") + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    // Eight blanks still count as four reasons, each without a description.
    EXPECT_EQ(b.ListadeBoletos[0]->MotivoRejeicaoComando().Count(), 4);
    EXPECT_EQ(b.ListadeBoletos[0]->DescricaoMotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(b.ListadeBoletos[0]->EspecieDoc, "NP");
    EXPECT_EQ(b.ListadeBoletos[0]->DataBaixa, EncodeDate(2024, 5, 21));
    // Another CNPJ on the beneficiary's side makes the same kind of file fail its check.
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h400 + "\r\n" + detalhe("") + "\r\n" + Linha(400).Em(1, "9").s + "\r\n"); }),
              "CNPJ\\CPF do arquivo inválido");
}

// Code 29 shows that the tables depend on the layout: CNAB 240 knows it, while CNAB 400 falls back
// to the kind for other occurrences, whose code and text come out as 02.
TEST_F(Banese, TabelasDeCodigos) {
    const std::vector<OcorrenciaEsperada> casos = {
        {c240, 29, 217, "29-Ocorrência do Sacado"},
        {c400, 29, oc::toRetornoOutrasOcorrencias, "02-Entrada Confirmada"},
        {c400, 99, 249, "99-Remessa Rejeitada"},
        {c400, 6, 205, "06-Liquidação"},
    };
    ConferirOcorrencias(b, casos);
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 8), "EM CARTÓRIO");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 9), "09 - Outros Motivos");
    // Reason 9 gives an empty text for kind 246 but a numbered fallback for kind 205, so the
    // fallback belongs to the kind and not to the reason.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 9), "");
    // The refusals and tariffs of the banks' shared lists.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(193, 8), "NOSSO NUMERO INVALIDO");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 68), "DEBITO AUTOMATICO AGENDADO");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 69), "69 - Outros Motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(277, 20), "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO");
    EXPECT_EQ(TREZoBancoBanese::DescricaoCanalLiquidacao("09"), "");
}

}  // namespace
