// The Banco Pine layouts, its own and through Bradesco: digits, bar codes,
// printed fields, the CNAB 400 remittance with its message, guarantor and
// NF-e records, the return and the code tables.
#include "payments/boleto/banks/REZoBancoPine.h"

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

// Each test starts from a Pine component with a filled beneficiary and adds its own titles. Tests
// of the Bradesco collection switch the type or build a second component.
class Pine : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoPine);
        PreencherBeneficiario(b.Cedente, "0001", "9", "123456", "7");
        b.Cedente.CodigoCedente = "PINE01";
        // Nine digits on purpose: the bar code must keep only the last seven, 7654321.
        b.Cedente.Operacao = "997654321";
    }
    // Fills a company guarantor. Only tests that call it can expect a record of type 5 or a name
    // at position 352.
    void Avalista(TREZoTitulo& t) {
        TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
        av.CNPJCPF = "11.222.333/0001-81";
        av.Pessoa = pJuridica;
        av.NomeAvalista = "Avalista Ltda";
        av.Logradouro = "Rua B";
        av.Numero = "20";
        av.Bairro = "Kobrasol";
        av.CEP = "88100-000";
        av.Cidade = "Sao Jose";
        av.UF = "SC";
    }
    TREZoBoleto b;
};

TEST_F(Pine, DigitosCodigosDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "112", "123", "150,75");
    // Taking 0001 112 0000000123 from the right with weights 2 and 1, the products 6, 2, 2, 4, 1,
    // 2 and 1 add up to 18, which lacks 2 to reach 20.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "2");
    // The first 19 positions hold bank, currency, digit, factor and value. The rest is checked
    // piece by piece: agency, carteira, Operacao, number and digit.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(19), "0001" "112" "7654321" "0000000123" "2");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "0000000123-2");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0001/PINE01");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");

    TREZoBoleto br;
    // Bank 643 with carteira "9" must lead to the Bradesco variant, as the 237 in the bar code
    // below confirms.
    br.Banco.SetTipoCobranca(br.GetTipoCobranca(643, "9"));
    PreencherBeneficiario(br.Cedente, "0001", "9", "123456", "7");
    TREZoTitulo& u = TituloComSacado(br, "09", "123", "150,75");
    EXPECT_EQ(br.Banco.MontarCodigoBarras(u).substr(0, 3), "237");
    EXPECT_EQ(br.Banco.MontarCodigoBarras(u).substr(19), "0001" "09" "00000000123" "0123456" "0");
    // Over 09 00000000123 with weights 2 to 7 from the right, the sum is 6 + 6 + 4 + 63 = 79. The
    // remainder by 11 is 2, and 11 - 2 gives the digit 9.
    EXPECT_EQ(br.Banco.MontarCampoNossoNumero(u), "09/00000000123-9");
    EXPECT_EQ(br.Banco.MontarCampoCodigoCedente(u), "0001-9/123456-7");
    EXPECT_EQ(br.Banco.GetLocalPagamento(), "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
}

// Two titles between them cover the branches of the detail: one with instruction 94, guarantor,
// fine and invoices, the other with a change of amount, a discount and a single message.
TEST_F(Pine, Remessa400ComMensagensAvalistaENotas) {
    TREZoTitulo& a = TituloComSacado(b, "112", "123", "150,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2.5);
    a.DataMulta = a.GetVencimento() + 3;
    // With 94 the first message takes the guarantor's place in the detail, so the guarantor set
    // below shows only in its own record.
    a.Instrucao1 = "94";
    a.Mensagem().Add("primeira linha");
    a.Mensagem().Add("segunda linha");
    a.Mensagem().Add("terceira linha");
    a.SetDataProtesto(a.GetVencimento() + 5);
    Avalista(a);
    // Seven invoices at three to a record need three records and leave the last with two empty
    // slots.
    for (int i = 1; i <= 7; ++i) {
        TREZoDadosNFe& n = a.AdicionarDadosNFe();
        n.NumeroNFe = "nf" + std::to_string(i);
        n.ValorNFe = rtl::StrToCurr("20,00");
        n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
        n.ChaveNFe = std::to_string(i);
    }
    TREZoTitulo& c = TituloComSacado(b, "112", "124", "10,00");
    c.PercentualMulta = rtl::Currency::FromDouble(2.5);
    // Same 2.5 as the first title, but a code other than 0 makes it 25000 instead of 250.
    c.CodigoMulta = 1;
    c.EspecieDoc = "XYZ";
    c.SeuNumero.clear();
    c.OcorrenciaOriginal.Tipo = 38;
    c.ValorDesconto = rtl::StrToCurr("1,00");
    c.DataDesconto = EncodeDate(2024, 5, 10);
    c.Mensagem().Add("so uma");
    b.LayoutRemessa = c400;
    // The second pass proves that generating again gives the same ten records and does not append
    // to the earlier ones.
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = Registros(RemessaComAmostra(b, "boleto/pine", vez ? "pine-de-novo" : "pine"));
        // Header, then six records for the first title (detail, messages, guarantor, three of
        // invoices), two for the second, and the trailer.
        ASSERT_EQ(r.size(), 10u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
        ConferirLayout(r[0],
                       {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("PINE01", 20)},
                        {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "643"}, {80, 15, E("BANCO PINE", 15)},
                        {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                        {395, 6, "000001"}},
                       "cabeçalho");
        // Checks the detail field by field. The fine at 91 is 2.5 with two decimals, and the 03 at
        // 104 and 05 at 392 are the days counted from the due date.
        ConferirLayout(r[1],
                       {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("PINE01", 20)},
                        {38, 25, E("NF123", 25)}, {63, 27, "00000001232" + B(16)}, {90, 1, "1"},
                        {91, 13, "0000000000250"}, {104, 2, "03"}, {106, 2, B(2)}, {108, 1, "D"}, {109, 2, "01"},
                        {111, 10, E("SEU-1", 10)}, {121, 6, "200524"}, {127, 13, D("15000", 13)}, {140, 3, "643"},
                        {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "94"},
                        {159, 2, "00"}, {161, 13, Z(13)}, {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)},
                        {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                        {235, 30, E(L1("JOSÉ DA SILVA"), 30)}, {265, 10, B(10)}, {275, 40, E("RUA A 10 AP 1", 40)},
                        {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)},
                        {350, 2, "SC"}, {352, 40, E("PRIMEIRA LINHA", 40)}, {392, 2, "05"}, {394, 1, "0"},
                        {395, 6, "000002"}},
                       "detalhe");
        // Only the second and third messages are here. They end at 140, so blanks run from 141 to
        // 394.
        ConferirLayout(r[2], {{1, 2, "20"}, {3, 69, E("SEGUNDA LINHA", 69)}, {72, 69, E("TERCEIRA LINHA", 69)},
                              {141, 254, B(254)}, {395, 6, "000003"}},
                       "mensagens");
        ConferirLayout(r[3],
                       {{1, 1, "5"}, {2, 120, B(120)}, {122, 2, "02"}, {124, 14, "11222333000181"},
                        {138, 40, E("RUA B 20", 40)}, {178, 12, E("KOBRASOL", 12)}, {190, 8, "88100000"},
                        {198, 15, E("SAO JOSE", 15)}, {213, 2, "SC"}, {215, 180, B(180)}, {395, 6, "000004"}},
                       "avalista");
        // One invoice takes 15 + 13 + 8 + 44 = 80 positions, so three fill 2 to 241. The number
        // stays in lower case here, unlike the text of the other records.
        auto bloco = [](int i) {
            return E("nf" + std::to_string(i), 15) + D("2000", 13) + "30042024" + D(std::to_string(i), 44);
        };
        ConferirCampos(r[4], {{1, "4" + bloco(1) + bloco(2) + bloco(3)}, {395, "000005"}}, "notas 1 a 3");
        ConferirCampos(r[5], {{1, "4" + bloco(4) + bloco(5) + bloco(6)}, {395, "000006"}}, "notas 4 a 6");
        // An unused slot is not all blank: 15 blanks for the number, then 65 zeros for value, date
        // and key.
        ConferirLayout(r[6], {{1, 1, "4"}, {2, 80, bloco(7)}, {82, 80, B(15) + Z(65)}, {162, 80, B(15) + Z(65)},
                              {242, 153, B(153)}, {395, 6, "000007"}},
                       "nota 7");
        // A percentage fine with the code set, the change of amount "47", the
        // document for an empty seu número, an unknown species cut to its field.
        ConferirCampos(r[7], {{90, "2" + D("25000", 13) + "00"}, {109, "47" + E("NF123", 10)}, {148, "XY"},
                              {174, "100524" + D("100", 13)}, {352, B(40)}},
                       "alteração");
        // No "94": the one message line goes to a message record.
        ConferirLayout(r[8], {{1, 2, "20"}, {3, 69, E("SO UMA", 69)}, {72, 323, B(323)}, {395, 6, "000009"}},
                       "mensagem");
        ConferirLayout(r[9], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000010"}}, "trailer");
    }
}

TEST_F(Pine, BradescoSemAvalistaEBancoEmite) {
    b.Banco.SetTipoCobranca(cobBancoPineBradesco);
    b.Cedente.ResponEmissao = tbBancoEmite;
    TREZoTitulo& a = TituloComSacado(b, "09", "123", "150,00");
    Avalista(a);
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/pine", "pine-bradesco"));
    // Header, detail and trailer: the guarantor was filled in, yet gets no record through
    // Bradesco.
    ASSERT_EQ(r.size(), 3u) << "sem registro do avalista";
    ConferirCampos(r[0], {{77, "643BANCO PINE"}}, "cabeçalho");
    // The 24 zeros are the 11 fixed ones and the 13 of a number left to the bank. The detail says
    // 237 while the header above says 643.
    ConferirCampos(r[1], {{63, Z(24) + B(3)}, {108, "7"}, {140, "237"}, {352, E("AVALISTA LTDA", 40)}}, "detalhe");
    // Pine's own, the bank issuing: eleven zeros and sixteen blanks, issuing code "1".
    b.Banco.SetTipoCobranca(cobBancoPine);
    TREZoTitulo& p = TituloComSacado(b, "112", "1234567890", "150,00");
    // Removes the Bradesco title so that record 1 of the next file is the Pine one. The list holds
    // pointers, so the reference p stays good.
    b.ListadeBoletos.erase(b.ListadeBoletos.begin());
    ConferirCampos(Registros(RemessaComAmostra(b, "boleto/pine", "pine-banco-emite"))[1],
                   {{63, Z(11) + B(16)}, {108, "1"}, {140, "643"}},
                   "detalhe Pine");
    // Sending zeros must not touch the number stored in the title.
    EXPECT_EQ(p.GetNossoNumero(), "1234567890");
}

TEST_F(Pine, Retorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, E("PINE01", 20)).Em(47, E("EMPRESA X", 30)).Em(77, "643");
    h.Em(95, "210524").Em(109, "00042");
    // Filled with zeros, so fields not set below read as zero amounts or absent dates.
    Linha d(400, '0');
    // "102" is the record type 1 followed by 02 for a company, so the document is read from all 14
    // positions.
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("NF123", 25)).Em(63, "0000000123").Em(83, "112");
    d.Em(95, "ID000000001").Em(108, "2").Em(109, "03").Em(111, "210524").Em(117, E("SEU-1", 10));
    d.Em(147, "200524").Em(153, D("15075", 13)).Em(174, "31").Em(254, D("15000", 13)).Em(267, D("75", 13));
    // Five pairs: 05, AA, 00, 03 and 87. The letters and the zeros are skipped, which leaves three
    // reasons.
    d.Em(378, "05AA000387");
    // Needed by the reader, which never treats the last line as a detail. Without a trailer the
    // only title would be lost.
    const std::string fim = Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.EspecieDoc, "CD");
    EXPECT_EQ(t.CaracTitulo, tcVinculada);
    // 150,00 of principal and 0,75 of interest, added together by the reader.
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.DataCredito, 0) << "386-387 \"00\"";
    // Letter reasons are not recorded; the fifth reason shares 386-387.
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "05-Data de Vencimento inválida ou fora do prazo mínimo");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "03-CEP inválido – Não temos cobrador – Cobrador não Localizado ");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[2], "87-Excede Prazo máximo entre emissão e vencimento");

    // LeCedenteRetorno is off, so a different company code must stop the reading.
    b.Cedente.CodigoCedente = "OUTRO";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim); }),
              "Código da Empresa do arquivo inválido PINE01 c:OUTRO");
    b.NomeArqRetorno = "r.ret";
    Linha outro = h;
    outro.Em(77, "237");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400({outro.s, d.s, fim}); }),
              "r.retnão é um arquivo de retorno do Banco Pine");
    // The code is put right again so that the document is the only thing left to be refused.
    b.Cedente.CodigoCedente = "PINE01";
    b.Cedente.SetCNPJCPF("99.999.999/0001-91");
    // Only the fact that an error comes is checked, not its wording.
    EXPECT_NE(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim); }), "sem erro");

    // Through Bradesco the bank's own identifier is kept too.
    b.Cedente.SetCNPJCPF("11.222.333/0001-81");
    b.Banco.SetTipoCobranca(cobBancoPineBradesco);
    // The same file, still with 643 in the header, is accepted by the Bradesco variant.
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    EXPECT_EQ(b.ListadeBoletos[0]->IdTituloBanco(), "ID000000001");
}

// Exercises the lookups directly, including the double entry for 246 and a code that is not in the
// table.
TEST_F(Pine, Tabelas) {
    auto& l = b.Banco.Layout();
    struct {
        int codigo;
        TREZoTipoOcorrencia tipo;
        // The code expected on the way back, which can differ from the one looked up: 1 leads to
        // type 246, and 246 gives "02".
        const char *cod, *texto;
    } casos[] = {{9, 113, "09", "Baixa Automática"}, {1, 246, "02", "Entrada Confirmada"},
                 {97, 266, "97", "Tarifa Sobre Baixas – Mês Anterior"}, {5, 302, "", ""}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.cod) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(126, 8), "08-Solicitação de baixa para título em float");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(202, 99), "99-Ocorrência desconhecida na remessa.");
    // The space at the end belongs to the table text and must come through unchanged.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(202, 26), "26-Espécie de documento inválida ");
    // Reason 30 has a row under 247 only, so the type must be part of the match.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(202, 30), "30 - Outros Motivos");
    // Type 205 has no reasons at all, and the fallback still pads the number to two digits.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 1), "01 - Outros Motivos");
}

}  // namespace
