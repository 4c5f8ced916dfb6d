/*
 * Checks the Banco da Amazonia layout through the component: nosso número sizes and check digits,
 * the bar code, the 240-column remittance, the 240 and 400 return readers and the occurrence
 * tables. Each case starts from a fresh TREZoBoleto with this layout selected and a beneficiary
 * filled in, then adds titles or feeds it return text. Expected records are given by 1-based
 * position, so a shifted column shows as a wrong field. The agreement number and LayoutRemessa
 * steer the results, which is why the cases set them before the step that depends on them.
 */
#include "payments/boleto/banks/REZoBancoAmazonia.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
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

// TempFolderTest supplies dir_, the folder the file-name case writes to. Agency 123-4, account
// 1234567-8 and agreement 1234, set here, come back padded in the expected records.
class Amazonia : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Registration comes first so that SetTipoCobranca has a layout to pick; the beneficiary
        // and the titles are then handled by that layout.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoDaAmazonia);
        PreencherBeneficiario(b.Cedente, "123", "4", "1234567", "8", "Comércio Ávila Ltda");
        b.Cedente.Convenio = "1234";
        b.Cedente.CodigoCedente = "987654";
    }
    // The cast is unchecked, so it holds only while the bank type chosen in SetUp stays selected.
    TREZoBancoAmazonia& L() { return static_cast<TREZoBancoAmazonia&>(b.Banco.Layout()); }
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "100,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    void Ler(const std::string& texto) { LerRetornoTexto(b, texto); }
    TREZoBoleto b;
};

TEST_F(Amazonia, TamanhoDigitoECamposImpressos) {
    struct Caso {
        const char *convenio, *carteira;
        // Carteira 001 takes 20 digits whatever the agreement's length. Carteira 017 depends on
        // it: 16 digits with the four-digit agreement, 10 with the seven-digit one.
        int tamanho;
    } tamanhos[] = {{"1234", "001", 20}, {"1234567", "001", 20}, {"1234", "017", 16}, {"1234567", "017", 10}};
    for (const auto& c : tamanhos) {
        b.Cedente.Convenio = c.convenio;
        EXPECT_EQ(b.Banco.CalcularTamanhoMaximoNossoNumero(c.carteira, "1", c.convenio), c.tamanho) << c.convenio;
    }
    b.Cedente.Convenio = "";
    const char* semConvenio = "Banco da Amazonia requer que o número do convênio seja informado.";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.CalcularTamanhoMaximoNossoNumero("001", "1", ""); }), semConvenio);
    // Adding a title meets the same refusal as asking for the size, because the length of its
    // nosso número depends on the agreement. The agreement must therefore be set before the title
    // is added.
    EXPECT_EQ(MensagemDoErro([&] { Titulo("17", "1"); }), semConvenio);

    // Only the first 11 of the 16 characters count: 1 x 8 + 2 x 9 = 26, remainder 4.
    b.Cedente.Convenio = "1234";
    struct Digito {
        // The numbers are first padded to 16: 1234567 becomes 0000000001234567, whose first eleven
        // digits end in 12, and 11 - 4 gives 7. 12345 leaves eleven zeros in the counted part, so
        // its sum and its digit are 0. 6000000000000 puts the 6 in the fourth place and reaches
        // the X.
        const char *nn, *digito;
    } digitos[] = {{"1234567", "7"}, {"6000000000000", "X"}, {"12345", "0"}};
    for (const auto& d : digitos) EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(Titulo("17", d.nn)), d.digito) << d.nn;
    // The 16-digit form is printed with a point and its check digit; the 20-digit form of carteira
    // 001 and the 10-digit form are printed bare.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(Titulo("17", "1234567")), "0000000001234567.7");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(Titulo("001", "1234567")), D("1234567", 20));
    // A five-digit agreement also gives carteira 17 the 10-digit form. The title is added again
    // after the change because its number is padded for the agreement in force.
    b.Cedente.Convenio = "12345";
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(Titulo("17", "1234567")), "0001234567");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(Titulo("17", "1")), "123-4 / 1234567-8");

    // The two free fields.
    b.Cedente.Convenio = "1234";
    // Free field of carteira 001: agreement 1234, the last seven digits of the number (99887654321
    // gives 7654321), the due date as ddmmyy and eight zeros, 4 + 7 + 6 + 8 = 25 digits.
    TREZoTitulo& a = Titulo("001", "99887654321");
    a.SetVencimento(EncodeDate(2025, 3, 5));
    std::string cb = b.Banco.MontarCodigoBarras(a);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "0039");
    // The free field starts at offset 19, after bank and currency (4), check digit (1), due-date
    // factor (4) and value (10).
    EXPECT_EQ(cb.substr(19), "1234" "7654321" "050325" "00000000");
    // With carteira 17 the whole 16-digit number enters the free field: 4 + 4 + 16 + 1 = 25
    // digits.
    cb = b.Banco.MontarCodigoBarras(Titulo("17", "1234567"));
    EXPECT_EQ(cb.substr(19), "1234" "1234" "0000000001234567" "8");
}

// Three titles: protest five days after the due date, six days, none.
TEST_F(Amazonia, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    b.Homologacao = true;
    // The helper's titles fall due on 20 May 2024, so the protest dates of 25 and 26 May below are
    // five and six days away.
    TREZoTitulo& a = Titulo("17", "1234567", "300,00");
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    // Amounts and percentages are written with two implied decimals: 0.5 of interest appears as 50
    // and a fine of 2.0 as 200, each in 15 digits.
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("10,00");
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.Sacado().NomeSacado = "JOSE";
    TREZoTitulo& c = Titulo("17", "2");
    c.SetDataProtesto(EncodeDate(2024, 5, 26));
    // A nosso número of zero and a write-off date 30 days after the due date: the number field
    // must come out blank and the write-off field as 030 days.
    TREZoTitulo& d = Titulo("17", "0");
    d.DataBaixa = EncodeDate(2024, 6, 19);
    d.OcorrenciaOriginal.Tipo = 13;   // toRemessaDispensarJuros: movement "31"
    const auto r = Registros(RemessaComAmostra(b, "boleto/amazonia", "tres-titulos"));
    // File header, batch header, segments P, Q and R for each of the three titles, batch trailer
    // and file trailer: 2 + 9 + 2 = 13. Title n therefore starts at r[2 + 3 * (n - 1)].
    ASSERT_EQ(r.size(), 13u);
    // Entries here are position, length and text; ConferirCampos takes position and text. The time
    // at 152 is compared with itself, since its value cannot be known beforehand; it is listed to
    // keep the columns continuous.
    ConferirLayout(r[0], {{1, 3, "003"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                          {19, 14, "11222333000181"}, {33, 20, E("1234", 20)}, {53, 5, "00123"}, {58, 1, "4"},
                          {59, 12, "000001234567"}, {71, 1, "8"}, {72, 1, " "}, {73, 30, E("Comercio Avila Ltda", 30)},
                          {103, 30, E("BANCO DA AMAZONIA", 30)}, {133, 10, B(10)}, {143, 1, "1"},
                          {144, 8, rtl::FormatDateTime("ddmmyyyy", rtl::Date())}, {152, 6, r[0].substr(151, 6)},
                          {158, 6, "000007"}, {164, 3, "090"}, {167, 5, "00000"}, {172, 20, B(20)},
                          {192, 20, E("REMESSA-TESTE", 20)}, {212, 29, B(29)}},
                   "header de arquivo");
    ConferirCampos(r[1], {{1, "00300011R01  047 2011222333000181" + E("1234", 20) + "001234000001234567" "8 "},
                          {74, E("Comercio Avila Ltda", 30)}, {184, "00000007"}, {200, "00000000"}},
                   "header de lote");
    // Five days to protest give code 2 with 05 at 221, while the second title's six days give code
    // 1 with 06.
    ConferirLayout(r[2], {{1, 3, "003"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 5, "00123"}, {23, 1, "4"}, {24, 12, "000001234567"}, {36, 1, "8"},
                          {37, 1, " "}, {38, 20, E("1234567", 20)}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, "1"},
                          {61, 2, "22"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("30000", 15)},
                          {101, 5, "00123"}, {106, 1, "4"}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"},
                          {118, 1, "1"}, {119, 8, "21052024"}, {127, 15, D("50", 15)}, {142, 1, "1"},
                          {143, 8, "10052024"}, {151, 15, D("1000", 15)}, {166, 15, Z(15)}, {181, 15, Z(15)},
                          {196, 25, E("SEU-1", 25)}, {221, 1, "2"}, {222, 2, "05"}, {224, 1, "2"}, {225, 3, "000"},
                          {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "P");
    // The payer's name, address, district and city are aligned to the right, so blanks come before
    // the text: JOSE fills the last four of its 40 columns.
    ConferirLayout(r[3], {{1, 17, "0030001300002Q 01"}, {18, 1, "1"}, {19, 15, D("12345678909", 15)},
                          {34, 40, B(36) + "JOSE"}, {74, 40, B(27) + "Rua A 10 ap 1"},
                          {114, 15, B(9) + "Centro"}, {129, 8, "88000100"}, {137, 15, B(2) + "Florianopolis"},
                          {152, 2, "SC"}, {154, 1, "0"}, {155, 15, Z(15)}, {170, 40, B(40)}, {210, 3, "000"},
                          {213, 28, B(28)}},
                   "Q");
    ConferirLayout(r[4], {{1, 17, "0030001300003R 01"}, {18, 48, Z(48)}, {66, 1, "2"}, {67, 8, "21052024"},
                          {75, 15, D("200", 15)}, {90, 110, B(110)}, {200, 32, Z(32)}, {232, 9, B(9)}},
                   "R");
    // The stored zeros are dropped, but at least seven digits remain: 2 is written 0000002, and
    // the zero of the third title becomes 20 blanks.
    ConferirCampos(r[5], {{9, "00004P"}, {38, E("0000002", 20)}, {221, "106"}, {224, "2000"}}, "P 2");
    // Interest code 3 and discount code 0 are each followed by 23 zeros, an eight-digit date and a
    // 15-digit value. With no protest date the protest code is 3 with 00 days.
    ConferirCampos(r[8], {{9, "00007P 31"}, {38, B(20)}, {118, "3" + Z(23) + "0" + Z(23)}, {221, "300"}, {224, "3030"}},
                   "P 3");
    EXPECT_EQ(r[9].substr(8, 6), "00008Q");
    EXPECT_EQ(r[10].substr(65, 24), "0" + Z(23));
    // The batch trailer counts nine segments plus the batch's own header and trailer, 11 in all;
    // the file trailer below counts one batch and all 13 records.
    EXPECT_EQ(r[11].substr(0, 23), "00300015" + B(9) + "000011");
    EXPECT_EQ(r[11].substr(23, 92), Z(92));
    EXPECT_EQ(r[12].substr(0, 35), "00399999" + B(9) + "000001" "000013" + B(6));
    // The file carries the species as 02 while the title keeps DM. Generating must not rewrite the
    // title, or a second remittance would convert an already converted code.
    EXPECT_EQ(a.EspecieDoc, "DM") << "o título fica como estava";
    const auto r2 = Registros(RemessaComAmostra(b, "boleto/amazonia", "tres-titulos-de-novo"));
    // The comparison starts at 2 to pass over the two headers, as the file header holds the time
    // of generation.
    for (size_t i = 2; i < r.size(); ++i) EXPECT_EQ(r2[i], r[i]) << i;
}

// The 400 layout is in force until LayoutRemessa is changed. The refusal has to come before a file
// is created, hence the empty folder.
TEST_F(Amazonia, Cnab400RecusadoENomeDoArquivo) {
    b.DirArqRemessa = dir_;
    Titulo("17", "1");
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "CNAB 400 não implementado.");
    EXPECT_TRUE(rtl::FindFiles(dir_, "*").empty()) << "nenhum arquivo";
    b.LayoutRemessa = c240;
    // The beneficiary code is padded to ten digits in the name. The two remittances of the same
    // day differ in their extension, so the second does not overwrite the first.
    const std::string base = "VAN_AMZ" + rtl::FormatDateTime("yyyymmdd", rtl::Date()) + "0000987654_CNAB240REM";
    EXPECT_EQ(b.GerarRemessa(1), rtl::PathCombine(dir_, base + ".001"));
    EXPECT_EQ(b.GerarRemessa(2), rtl::PathCombine(dir_, base + ".002"));
    EXPECT_TRUE(rtl::FileExists(rtl::PathCombine(dir_, base + ".002")));
}

// Builds a header, the given detail lines and a file trailer, without batch records. The CNPJ is a
// parameter so that a case can present a file belonging to another beneficiary.
std::string RetornoAmazonia240(const std::vector<std::string>& detalhes, const std::string& cnpj = "11222333000181") {
    std::string f = Linha(240)
                        .Em(1, "00300000")
                        .Em(18, "2" + cnpj + D("1234", 20) + "00123" "4" "000001234567" "8")
                        .Em(73, E("COMERCIO AVILA LTDA", 30))
                        .Em(143, "217052024")
                        .Em(158, "000042")
                        .s +
                    "\r\n";
    for (const auto& d : detalhes) f += d + "\r\n";
    return f + Linha(240).Em(1, "00399999").s + "\r\n";
}

TEST_F(Amazonia, Retorno240) {
    b.LayoutRemessa = c240;
    // Segment T brings the title, its payer and the reasons; segment U brings the amount received
    // and the occurrence date. The two lines must end up in a single title.
    const std::string t = Linha(240)
                              .Em(1, "0030001300001T 06")
                              .Em(38, "00000000000001234567")
                              .Em(58, "7NF123")
                              .Em(74, "20052024")
                              .Em(82, D("15075", 15))
                              .Em(106, E("SEU-1", 25))
                              .Em(133, "2" + D("11444777000161", 15) + E("EMPRESA SA", 40))
                              .Em(199, D("250", 15))
                              .Em(214, "01  09")
                              .s;
    const std::string u = Linha(240, '0').Em(1, "0030001300002U 06").Em(78, D("14825", 15)).Em(138, "21052024").s;
    Ler(RetornoAmazonia240({t, u}));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    // The file has 20 digits; the title keeps 16, which means the reader drops four leading zeros.
    EXPECT_EQ(a.GetNossoNumero(), "0000000001234567");
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    // Reasons sit in two-character slots from 214: 01, a blank one and 09. The blank slot is
    // skipped without ending the list, so two reasons remain.
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "01-Liquidação normal");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[1], "09-Liquidação em cartório");
    EXPECT_EQ(a.Sacado().Pessoa, pJuridica);
    EXPECT_EQ(a.Sacado().NomeSacado, "EMPRESA SA");
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("148,25"));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 16);
    // Another beneficiary's file, and a file without details.
    EXPECT_EQ(MensagemDoErro([&] { Ler(RetornoAmazonia240({t, u}, "99888777000166")); }), "CNPJ\\CPF do arquivo inválido");
    // The maximum size must also be 16 after a reading that ended in an exception, since later
    // titles would otherwise be padded to another length.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 16);
    Ler(RetornoAmazonia240({}));
    EXPECT_EQ(b.QuantidadeTitulos(), 0);
}

// The agreement's length goes with the detail form: six digits with record type 1, seven with type
// 7. Both forms must fill the title alike except for CodigoLiquidacao, which is 5 in the short one
// and 05 in the long one.
TEST_F(Amazonia, Retorno400CurtoELongo) {
    struct Forma {
        const char* convenio;
        bool longo;
        const char* liquidacao;
    } formas[] = {{"123456", false, "5"}, {"1234567", true, "05"}};
    for (const auto& f : formas) {
        b.Cedente.Convenio = f.convenio;
        const std::string h = Linha(400)
                                  .Em(1, "02RETORNO01COBRANCA")
                                  .Em(27, "0123" "4" " 1234567" "9")
                                  .Em(41, "123456")
                                  .Em(47, E("COMERCIO AVILA LTDA", 30))
                                  .Em(77, "003")
                                  .Em(95, "170524" "0000042")
                                  .Em(150, "1234567")
                                  .s;
        Linha d(400, '0');
        // The text at 107 is carteira 17, occurrence 05 at 109 and the date 200524 at 111. The due
        // date at 147 and the credit date at 176 have six digits too.
        d.Em(1, f.longo ? "7" : "1").Em(107, "1705200524").Em(117, E("NF123", 10)).Em(147, "200524");
        d.Em(153, D("15075", 13)).Em(176, "220524");
        // The long form moves the fields: the title's own number from 38 to 39, the nosso número
        // from 11 digits at 63 to 10 at 71, and the reason from 81 to 87.
        if (f.longo) d.Em(39, E("SEU-1", 25)).Em(71, "0001234567").Em(87, "11");
        else d.Em(38, E("SEU-1", 25)).Em(63, "00001234567").Em(81, "11");
        Ler(h + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
        ASSERT_EQ(b.QuantidadeTitulos(), 1) << f.convenio;
        TREZoTitulo& t = *b.ListadeBoletos[0];
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 211) << "05: liquidado sem registro";
        EXPECT_EQ(t.CodigoLiquidacao, f.liquidacao);
        EXPECT_EQ(t.CodigoLiquidacaoDescricao, "05-Liquidado sem registro");
        ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
        EXPECT_EQ(t.MotivoRejeicaoComando()[0], "11");
        EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
        EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
        EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
        EXPECT_EQ(b.NumeroArquivo, 42);
        EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 16);
    }
}

TEST_F(Amazonia, TabelasDeOcorrencias) {
    // Each row gives the layout, the code in the file, the expected type and that type's
    // description. The description follows the type, so its number can differ from the code read:
    // in the 400 layout 97 gives type 226, described as 24.
    ConferirOcorrencias(b, {
                               {c240, 2, oc::toRetornoRegistroConfirmado, "02-Entrada confirmada"},
                               {c240, 26, 202, "26-Instrução Rejeitada"},
                               {c240, 50, 134, "50-Título pago com cheque pendente de compensação"},
                               {c400, 6, oc::toRetornoLiquidado, "06-Liquidação Normal"},
                               {c400, 97, 226, "24-Sustar Protesto"},
                               {c400, 9, oc::toRetornoOutrasOcorrencias, "02-Confirmação de Entrada de Título"},
                           });
    b.LayoutRemessa = c400;
    EXPECT_EQ(b.Banco.TipoOcorrenciaToDescricao(180), "97-Despesas de Sustação de Protesto");
    // Type 116 with reason 15 has one text per layout, so LayoutRemessa must be set before each
    // lookup. A reason that is not in the table gives an empty string.
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(116, 15), "15-Protestado");
    b.LayoutRemessa = c240;
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(116, 15), "15-Título Excluído");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(246, 99), "");
}

}  // namespace
