// The Uniprime layout: digit, bar code, the CNAB 400 remittance with its
// message record, both returns and the code tables.
#include "payments/boleto/banks/REZoBancoUniprime.h"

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

// gtest builds a new fixture object for every TEST_F, so the boleto b and its title list start out
// fresh and nothing set on the beneficiary or the bank in one test reaches the next.
class Uniprime : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobUniprime);
        PreencherBeneficiario(b.Cedente, "0123", "4", "1234567", "8", "Comercio Avila Ltda");
        // This code ties the files together: filled with zeros to 20 digits it is what the
        // remittance header carries from position 27, and Retorno400Uniprime writes the same 20
        // digits, so a change here must be made there too.
        b.Cedente.CodigoCedente = "445566";
    }
    // Adds a title to b's list on each call, so titles pile up within a test and ListadeBoletos[0]
    // stays the first one. Carteira 09 and 100,00 are fixed here; the expected fields below, such
    // as "009" and 10000 centavos, follow from them.
    TREZoTitulo& Titulo(const std::string& nn) { return TituloComSacado(b, "09", nn, "100,00"); }
    TREZoBoleto b;
};

TEST_F(Uniprime, DigitoCodigoDeBarrasECamposImpressos) {
    // The three numbers cover the three outcomes of the modulo-11 digit, taken over carteira plus
    // 11 digits with weights 2 to 7 from the right. The 9 of the carteira falls on weight 7 and
    // gives 63. For 123 the sum is 6+6+4+63 = 79, remainder 2, digit 9; for 2 it is 4+63 = 67,
    // remainder 1, digit P; for 10 it is 3+63 = 66, remainder 0, digit 0.
    struct Caso {
        const char *nn, *impresso;
    } casos[] = {{"123", "09/00000000123-9"}, {"2", "09/00000000002-P"}, {"10", "09/00000000010-0"}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso);
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        EXPECT_EQ(cb.substr(0, 4), "0999");
        // The free field is the last 25 of the 44 digits: agency (4), carteira (2), nosso número
        // (11), account (7) and a closing zero. substr(3, 11) cuts "09/" and the printed digit off
        // the expected text, as neither the slash nor the digit goes into the bar code.
        EXPECT_EQ(cb.substr(19), "0123" "09" + std::string(c.impresso).substr(3, 11) + "1234567" "0");
    }
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(*b.ListadeBoletos[0]), "0123-4/1234567-8");
}

// Three titles give six records, because the first one has more than one message and so brings a
// record of type 2 with it. That record takes a sequence number of its own, which moves the second
// title to 000004.
TEST_F(Uniprime, Remessa400ComMensagens) {
    TREZoTitulo& a = Titulo("123");
    a.PercentualMulta = rtl::Currency::FromDouble(2.5);
    a.ValorDescontoPorDia = rtl::StrToCurr("0,50");
    a.EmissaoPeloBanco = true;
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto = rtl::StrToCurr("3,00");
    a.ValorIOF = rtl::StrToCurr("0,01");
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    // Ten days after the due date come out as "0610" at position 157, the same four characters
    // that the third title reaches through its instructions 6 and 10.
    a.SetDataProtesto(a.GetVencimento() + 10);
    a.EspecieDoc = "REC";
    // The first message goes into the detail at position 335 and the next four into the message
    // record, 80 positions each. The sixth finds no place: positions 322 to 366 are expected
    // blank.
    for (const char* m : {"primeira", "segunda", "terceira", "quarta", "quinta", "sexta"}) a.Mensagem().Add(m);
    TREZoTitulo& o = Titulo("124");
    o.OcorrenciaOriginal.Tipo = 16;   // change of other data: "31"
    TREZoTitulo& i = Titulo("125");
    i.Instrucao1 = "6";
    i.Instrucao2 = "10";
    i.Sacado().Pessoa = pNenhum;
    const std::string texto = RemessaComAmostra(b, "boleto/uniprime", "tres-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 6u);
    // size() counts bytes, so a record with accented names is 400 long only when it is in Latin-1,
    // with one byte per letter. This is why the expected name and address below pass through L1.
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, D("445566", 20)},
                          {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "099"}, {80, 15, E("UNIPRIME", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 8, B(8)}, {109, 2, "MX"},
                          {111, 7, "0000007"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "header");
    // The listed fields follow one another without a gap from 1 to 400, so a field that is moved
    // or resized shows up here. Amounts are in centavos: the 0,01 of IOF is expected as a lone 1
    // after twelve zeros.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 19, B(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "00123"}, {30, 7, "1234567"},
         {37, 1, "8"}, {38, 25, E("SEU-1", 25)}, {63, 3, "000"}, {66, 1, "2"}, {67, 4, "0250"},
         {71, 11, "00000000123"}, {82, 1, "9"}, {83, 10, D("50", 10)}, {93, 1, "1"}, {94, 12, B(12)},
         {106, 1, "2"}, {107, 2, B(2)}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
         {127, 13, D("10000", 13)}, {140, 8, Z(8)}, {148, 2, "05"}, {150, 1, "N"}, {151, 6, "010524"},
         {157, 4, "0610"}, {161, 13, D("15", 13)}, {174, 6, "100524"}, {180, 13, D("300", 13)},
         {193, 13, D("1", 13)}, {206, 13, D("100", 13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
         {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E(L1("RUA A 10 CENTRO FLORIANÓPOLIS SC"), 40)},
         {315, 12, B(12)}, {327, 8, "88000-10"}, {335, 60, E("PRIMEIRA", 60)}, {395, 6, "000002"}},
        "detalhe");
    // Positions 367 to 394 repeat the carteira, agency, account, nosso número and digit of the
    // detail before it, so both records must be built from the same title.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("SEGUNDA", 80)}, {82, 80, E("TERCEIRA", 80)},
                          {162, 80, E("QUARTA", 80)}, {242, 80, E("QUINTA", 80)}, {322, 45, B(45)},
                          {367, 3, "009"}, {370, 5, "00123"}, {375, 7, "1234567"}, {382, 1, "8"},
                          {383, 11, "00000000123"}, {394, 1, "9"}, {395, 6, "000003"}},
                   "mensagens");
    // A change of other data is expected with "9999" where the instructions would stand and with
    // no fine. The title has no messages, hence the blanks at 335 and no record of type 2 after
    // it.
    ConferirCampos(r[3], {{66, "00000"}, {109, "31"}, {157, "9999"}, {335, B(60)}, {395, "000004"}}, "outros dados");
    ConferirCampos(r[4], {{157, "0610"}, {219, "99"}}, "instruções");
    ConferirLayout(r[5], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000006"}}, "trailer");
    // Writing the same list a second time must give the same text, so generating may not use up
    // messages, shift numbers or alter the titles.
    EXPECT_EQ(RemessaComAmostra(b, "boleto/uniprime", "de-novo"), texto);
}

// Covers a nosso número the bank will assign and one that is absent. In both cases the 11 digits
// and their check digit are twelve zeros, with no digit computed over them.
TEST_F(Uniprime, NossoNumeroDaRemessaERecusas) {
    b.Cedente.ResponEmissao = tbBancoEmite;
    Titulo("0");
    b.AdicionarTitulo().SetCarteira("09");   // no nosso número at all
    const auto r = Registros(RemessaComAmostra(b, "boleto/uniprime", "banco-emite"));
    ConferirCampos(r[1], {{71, "000000000000"}}, "banco emite");
    ConferirCampos(r[2], {{71, "000000000000"}, {121, "000000"}}, "sem nosso número");
    EXPECT_EQ(r[2].size(), 400u);
    // The two earlier titles are dropped so that the refusal can come from the new one alone. Its
    // 100 days until protest do not fit the two positions of the field, and the message names the
    // title by its nosso número.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo("1");
    t.SetDataProtesto(t.GetVencimento() + 100);
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/uniprime", "falha"); }),
              MensagemDiasExcedidos("00000000001", "protesto"));
}

// Builds a whole return around the given details: header, details, and a trailer that has just its
// type. The header holds two dates, 20 May at position 95 and 21 May at 380, so a test can tell
// which one was read; DataCreditoLanc must be the second.
std::string Retorno400Uniprime(const std::vector<std::string>& detalhes, const std::string& banco = "099") {
    std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("445566", 20)).Em(47, "COMERCIO AVILA LTDA")
                        .Em(77, banco).Em(95, "200524").Em(109, "00042").Em(380, "210524").Em(395, "000001").s + "\r\n";
    for (const auto& d : detalhes) t += d + "\r\n";
    return t + Linha(400).Em(1, "9").s + "\r\n";
}

// The record is filled with zeros, so amounts not set here read as zero. motivos is five codes of
// two digits starting at position 319; c295 is the single character that occurrence 19 uses in
// their place.
std::string Detalhe400Uniprime(const std::string& ocorrencia, const std::string& motivos, char c295 = '0') {
    std::string l = Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(22, "009").Em(26, "0123")
                        .Em(30, "1234567").Em(37, "8").Em(38, E("SEU-1", 25)).Em(71, "00000000123").Em(109, ocorrencia)
                        .Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("10000", 13))
                        .Em(176, D("250", 13)).Em(254, D("9800", 13)).Em(280, D("5", 13)).Em(296, "220524")
                        .Em(319, motivos).s;
    // The string index counts from 0 while Em counts from 1, so 294 is position 295.
    l[294] = c295;
    return l;
}

TEST_F(Uniprime, Retorno400ComMotivos) {
    b.NomeArqRetorno = "retorno.ret";
    LerRetornoTexto(b, Retorno400Uniprime({Detalhe400Uniprime("06", "0000000000"), Detalhe400Uniprime("03", "0000000000"),
                                   Detalhe400Uniprime("19", "0000000000", 'A'), Detalhe400Uniprime("27", "4200150000")}));
    ASSERT_EQ(b.QuantidadeTitulos(), 4);
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 21));
    // One row per detail, in file order. Zeros are treated by kind: five "00" give a single reason
    // "00" for occurrences 06 and 03, while "4200150000" under 27 gives just 42 and 15, the "00"
    // between them being skipped and not ending the list. Occurrence 19 takes its reason from
    // position 295.
    struct Caso {
        TREZoTipoOcorrencia tipo;
        std::vector<std::string> codigos, textos;
    } casos[] = {{205, {"00"}, {"00-Titulo pago com dinheiro"}},
                 {247, {"00"}, {"Sem Motivo"}},
                 {241, {"A"}, {"A - Aceito"}},
                 {126, {"42", "15"}, {"42-Codigo para baixa/devolucao invalido", "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"}}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        const TREZoTitulo& t = *b.ListadeBoletos[i];
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, casos[i].tipo) << i;
        // The count is asserted before the indexed reads below, which would otherwise run past the
        // end of a shorter list.
        ASSERT_EQ(t.MotivoRejeicaoComando().Count(), static_cast<int>(casos[i].codigos.size())) << i;
        for (size_t k = 0; k < casos[i].codigos.size(); ++k) {
            EXPECT_EQ(t.MotivoRejeicaoComando()[static_cast<int>(k)], casos[i].codigos[k]) << i;
            EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[static_cast<int>(k)], casos[i].textos[k]) << i;
        }
    }
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.GetNossoNumero(), "00000000123");
    // The detail has the carteira in three digits, "009"; the title gets it back in two.
    EXPECT_EQ(t.GetCarteira(), "09");
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("98,00"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    // A company code that is not the beneficiary's; a file of another bank to the layout itself.
    b.Cedente.CodigoCedente = "1";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400Uniprime({Detalhe400Uniprime("02", "0000000000")})); }),
              "Código da Empresa do arquivo inválido");
    const std::string outro = Retorno400Uniprime({Detalhe400Uniprime("02", "0000000000")}, "237");
    // The company code still differs from the file's at this point, so getting the message about
    // the bank also shows that the bank is checked first.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do Uniprime");
}

TEST_F(Uniprime, Retorno240SegmentosTU) {
    b.NomeArqRetorno = "retorno.ret";
    std::string h = Linha(240).Em(1, "099").Em(18, "2").Em(19, "11222333000181").Em(73, "COMERCIO AVILA LTDA")
                        .Em(144, "20052024").Em(158, "000042").s;
    // Position 143, counted from 1. The value 2 marks the file as a return.
    h[142] = '2';
    const std::string t = Linha(240, '0').Em(1, "09900013").Em(14, "T").Em(16, "06").Em(38, "00000000123")
                              .Em(58, "9").Em(59, E("NF123", 15)).Em(74, "20052024").Em(82, D("10000", 15))
                              .Em(106, E("SEU-1", 25)).Em(199, D("150", 15)).Em(214, "  03        ").s;
    const std::string u = Linha(240, '0').Em(1, "09900013").Em(14, "U").Em(78, D("9900", 15))
                              .Em(138, "2105202422052024").s;
    // Carries 0,01 where segment U has the amount received. If segment Y were read like a U, the
    // 99,00 expected below would be overwritten.
    const std::string y = Linha(240, '0').Em(1, "09900013").Em(14, "Y").Em(78, D("1", 15)).s;
    // The file opens with a U that has no T before it; it must create no title. The T and the U
    // after it make up the one title, and the blank reason pairs around 03 are not counted.
    LerRetornoTexto(b, h + "\r\n" + u + "\r\n" + t + "\r\n" + u + "\r\n" + y + "\r\n" + Linha(240).s + "\r\n");
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    const TREZoTitulo& r = *b.ListadeBoletos[0];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(r.ValorRecebido, rtl::StrToCurr("99,00"));
    EXPECT_EQ(r.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(r.DataCredito, EncodeDate(2024, 5, 22));
    ASSERT_EQ(r.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "03 - Outros Motivos");
    EXPECT_EQ(b.NumeroArquivo, 42);
    // The nosso-número size is the layout's again: 11 digits still fit.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 11);
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h + "\r\n" + t + "\r\n" + Linha(240).s + "\r\n"); }),
              "CNPJ\\CPF do arquivo inválido");
}

// Type 242 appears twice on purpose: its text depends on the layout in use, 46 for CNAB 240 and 20
// for CNAB 400. Code 77 reads as type 218, whose text carries 02 and not 77.
TEST_F(Uniprime, TabelasDeCodigos) {
    ConferirOcorrencias(b, {{c400, 10, 118, "10-Baixado Conforme Instruções da Agência"},
                            {c240, 43, 112, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
                            {c240, 46, 242, "46-Instrução para Cancelar Protesto Confirmada"},
                            {c400, 20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
                            {c400, 77, 218, "02-Entrada Confirmada"}});
    auto& l = b.Banco.Layout();
    // Code 116 shows that a number of three digits is cut to its first two, giving "11 - Outros
    // Motivos". Code 27 has no text under 246 and takes the same ending.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{106, 88, "88-E-mail Sacado não lido no prazo 5 dias"}, {173, 13, "13-Tarifa titulo pago no Uniprime"},
                   {173, 116, "11 - Outros Motivos"}, {247, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
                   {246, 27, "27 - Outros Motivos"}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    struct Remessa {
        int codigo;
        TREZoTipoOcorrencia tipo;
    } remessas[] = {{3, 27}, {22, 19}, {69, 24}, {99, 0}};
    for (const auto& x : remessas) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(x.codigo), x.tipo) << x.codigo;
    // These types must have codes of their own; "01" is what a plain registration writes, so
    // getting it here would send a different order to the bank.
    for (TREZoTipoOcorrencia k : {17, 20, 21, 27, 38}) EXPECT_NE(l.TipoOcorrenciaToCodRemessa(k), "01") << k;
}

}  // namespace
