// The Banco do Nordeste layout: modulo-11 digit, carteira codes, the CNAB
// 400 remittance and the return with its error flags.
#include "payments/boleto/banks/REZoBancoNordeste.h"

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

// GoogleTest builds a new fixture for each TEST_F, so every test starts with an empty boleto.
// Within one test the titles pile up in b.ListadeBoletos, which is why tests that look at a fixed
// record clear the list between cases.
class Nordeste : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        // The agency and account expected below all come from these two lines: agency 0123 with
        // digit 0, account 45678 padded to 0045678, digit 9, bank 004.
        b.Banco.SetTipoCobranca(cobBancoDoNordeste);
        PreencherBeneficiario(b.Cedente, "0123", "0", "45678", "9", "Comercio Avila Ltda");
    }
    // The default amount of 200,00 is what the remittance test expects as 20000 cents at position
    // 127.
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "200,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    TREZoBoleto b;
};

TEST_F(Nordeste, DigitoCarteiraECodigoDeBarras) {
    // The expected digits follow weights 2, 3, 4 and so on from the right. For 0000123 the sum is
    // 3*2 + 2*3 + 1*4 = 16, the remainder by 11 is 5, and 11 - 5 gives 6. Number 0000006 sums to
    // 12, remainder 1, and the resulting 10 is printed as 0.
    struct Caso {
        const char *carteira, *nn, *impresso, *codigoCarteira;
    } casos[] = {{"01", "123", "0000123-6", "21"}, {"I", "1234567", "1234567-9", "51"},
                 {"03", "6", "0000006-0", "03"},   {"06", "1", "0000001-9", "31"}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.carteira, c.nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso) << c.nn;
        EXPECT_EQ(b.Banco.MontarCampoCarteira(t), c.codigoCarteira) << c.carteira;
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        EXPECT_EQ(cb.substr(0, 4), "0049");
        // The free field is the last 25 of the 44 digits: agency 4, account 7, account digit 1,
        // nosso número 7, its digit 1, carteira code 2 and three zeros. Index 8 of the printed
        // form steps over the hyphen at index 7.
        EXPECT_EQ(cb.substr(19), std::string("0123" "0045678" "9") + c.impresso[0] + std::string(c.impresso).substr(1, 6) +
                                     c.impresso[8] + c.codigoCarteira + "000");
    }
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(*b.ListadeBoletos[0]), "0123 / 0045678-9");
}

TEST_F(Nordeste, Remessa400) {
    b.Cedente.CaracTitulo = tcVinculada;
    TREZoTitulo& a = Titulo("01", "123");
    a.MultaValorFixo = true;
    // Since MultaValorFixo is set, this is an amount: 5,00 of 200,00 is 2.5 %, and the two-digit
    // field at 32 holds "02". The second title gives 2.5 directly as a percentage and must end at
    // the same "02".
    a.PercentualMulta = rtl::Currency::FromDouble(5.0);   // 5,00 of 200,00
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.33);
    a.ValorDesconto = rtl::StrToCurr("1,50");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorIOF = rtl::StrToCurr("0,10");
    a.ValorAbatimento = rtl::StrToCurr("2,00");
    a.Aceite = 0;
    a.SetDiasDeProtesto(5);
    // Written as "03" in the second half of the field at 157, so the pair reads "0003"; the other
    // title leaves both halves zero.
    a.Instrucao2 = "3";
    // Just the first message line reaches the record, at 352, in capitals and Latin-1. The second
    // line is added to show that it does not spill into the fields after it.
    a.Mensagem().Add("Não receber após o vencimento");
    a.Mensagem().Add("segunda linha");
    // Kind 12 becomes code "19" at position 109; the second title sets no kind and gets "01".
    a.OcorrenciaOriginal.Tipo = 12;
    TREZoTitulo& o = Titulo("01", "124");
    o.PercentualMulta = rtl::Currency::FromDouble(2.5);
    o.EspecieDoc = "XY";
    o.Sacado().Pessoa = pOutras;
    o.DataDesconto = EncodeDate(1999, 12, 31);
    const std::string texto = RemessaComAmostra(b, "boleto/nordeste", "dois-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 4u);
    // Each entry is a 1-based position, a length and the expected text. The header's date is the
    // day of the run, so it is computed here and not written out as the other dates are.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "0123"}, {31, 2, "00"},
                          {33, 7, "0045678"}, {40, 1, "9"}, {41, 6, B(6)}, {47, 30, E("COMERCIO AVILA LTDA", 30)},
                          {77, 3, "004"}, {80, 15, E("B. DO NORDESTE", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                          {395, 6, "000001"}},
                   "header");
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 16, B(16)}, {18, 4, "0123"}, {22, 2, "00"}, {24, 7, "0045678"}, {31, 1, "9"},
         {32, 2, "02"}, {34, 4, B(4)}, {38, 25, E("SEU-1", 25)}, {63, 7, "0000123"}, {70, 1, "6"},
         {71, 10, Z(10)}, {81, 6, "000000"}, {87, 13, D("150", 13)}, {100, 8, B(8)}, {108, 1, "5"},
         {109, 2, "19"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("20000", 13)},
         {140, 7, "0000000"}, {147, 1, " "}, {148, 2, "01"}, {150, 1, "S"}, {151, 6, "010524"},
         {157, 4, "0003"}, {161, 13, D("33", 13)}, {174, 6, "150524"}, {180, 13, D("150", 13)},
         {193, 13, D("10", 13)}, {206, 13, D("200", 13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
         {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)}, {315, 12, E("AP 1", 12)},
         {327, 8, "88000-10"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
         {352, 40, E(L1("NÃO RECEBER APÓS O VENCIMENTO"), 40)}, {392, 2, "05"}, {394, 1, "0"},
         {395, 6, "000002"}},
        "detalhe");
    // A percentage fine; a species outside the table as it stands; no protest
    // days "99"; a discount date before 2000 is zeros.
    ConferirCampos(r[2], {{32, "02"}, {109, "01"}, {148, "XYN"}, {157, "0000"}, {174, "000000"}, {219, "99"},
                          {352, B(40)}, {392, "990000003"}},
                   "segundo detalhe");
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
    // A second run must give the same text, so generating a remittance may not alter the titles or
    // the beneficiary.
    EXPECT_EQ(RemessaComAmostra(b, "boleto/nordeste", "de-novo"), texto);
}

TEST_F(Nordeste, CarteiraInstrucoesERecusas) {
    // The character at 108 depends on both settings: tcSimples alone gives "1" when the bank
    // issues the slip and "4" when the client does.
    struct Carteira {
        TREZoCaracTitulo carac;
        TREZoResponEmissao emissao;
        const char* tipo;
    } carteiras[] = {{tcSimples, tbBancoEmite, "1"}, {tcSimples, tbCliEmite, "4"}, {tcVinculada, tbBancoEmite, "2"},
                     {tcCaucionada, tbCliEmite, "I"}};
    for (const auto& c : carteiras) {
        // Without this the title of the previous case would still be record 1, the one compared
        // below; record 0 is the header.
        b.ListadeBoletos.clear();
        b.Cedente.CaracTitulo = c.carac;
        b.Cedente.ResponEmissao = c.emissao;
        Titulo("01", "1");
        ConferirCampos(Registros(RemessaComAmostra(b, "boleto/nordeste", "carteira"))[1], {{108, c.tipo}}, "tipo");
    }
    b.ListadeBoletos.clear();
    struct Instrucao {
        TREZoTipoOcorrencia tipo;
        const char* codigo;
    } instrucoes[] = {{1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {9, "09"}, {11, "18"}, {15, "08"}, {16, "31"}, {5, "01"}};
    // Kind 5 is the odd one in this table: it ends in "01", the code that a title with no kind set
    // also gets in Remessa400.
    for (const auto& i : instrucoes) Titulo("01", "1").OcorrenciaOriginal.Tipo = i.tipo;
    const auto r = Registros(RemessaComAmostra(b, "boleto/nordeste", "instrucoes"));
    // The offset 108 is zero-based and so means position 109, and k + 1 steps over the header.
    for (size_t k = 0; k < std::size(instrucoes); ++k) EXPECT_EQ(r[k + 1].substr(108, 2), instrucoes[k].codigo) << k;
    // TipoOcorrenciaToCod serves the return codes. Kinds that come from a remittance code have
    // none there and all end in "02".
    for (int c : {2, 4, 5, 6, 8, 9, 18, 19, 31})
        EXPECT_EQ(b.Banco.TipoOcorrenciaToCod(b.Banco.Layout().CodOcorrenciaRemessaToTipo(c)), "02");   // kinds of remittance
    // The reverse of the mapping used in Remessa400, where kind 12 is written as "19". An unknown
    // code such as 77 falls back to registering the title.
    EXPECT_EQ(b.Banco.Layout().CodOcorrenciaRemessaToTipo(19), 12);
    EXPECT_EQ(b.Banco.Layout().CodOcorrenciaRemessaToTipo(77), oc::toRemessaRegistrar);
    // Protest days over 99 and a fine of 100 % or more do not fit their fields.
    b.ListadeBoletos.clear();
    // 100 is the first count that needs three digits; 5 days would be written "05".
    Titulo("01", "1").SetDiasDeProtesto(100);
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/nordeste", "falha"); }),
              MensagemDiasExcedidos("0000001", "protesto"));
    b.ListadeBoletos.clear();
    // The percentage field at 32 has two digits, so 100 is the first whole value that raises the
    // error.
    Titulo("01", "1").PercentualMulta = rtl::Currency::FromDouble(100);
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/nordeste", "falha"); }),
              "[0000001] Valor de multa excede o tamanho do campo");
    // A title without nosso número keeps the record's length.
    b.ListadeBoletos.clear();
    // The title is added directly because the fixture's helper would give it a number. The number
    // and its digit must then still fill eight places with zeros, or every later field would shift
    // to the left.
    TREZoTitulo& t = b.AdicionarTitulo();
    t.SetCarteira("01");
    const auto s = Registros(RemessaComAmostra(b, "boleto/nordeste", "sem-nosso-numero"));
    EXPECT_EQ(s[1].size(), 400u);
    ConferirCampos(s[1], {{63, "00000000"}, {121, "000000"}}, "sem nosso número");
}

// Em takes the same 1-based positions as the layout. The header carries the file date at 95, the
// file number at 109 and the credit date at 120. The trailer keeps the number 000009 however many
// details are passed, and the reading tests accept that.
std::string RetornoNordeste(const std::vector<std::string>& detalhes) {
    std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "0123").Em(31, "00").Em(33, "0045678").Em(40, "9")
                        .Em(47, "COMERCIO AVILA LTDA").Em(77, "004").Em(95, "200524").Em(109, "00042")
                        .Em(120, "210524").Em(395, "000001").s + "\r\n";
    for (const auto& d : detalhes) t += d + "\r\n";
    return t + Linha(400).Em(1, "9").Em(395, "000009").s + "\r\n";
}

// The line is filled with zeros first, so an amount or date not set here reads as zero. The flags
// must be 77 characters long to cover 280 to 356.
std::string DetalheNordeste(const std::string& ocorrencia, const std::string& flags) {
    return Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "0000123")
        .Em(108, "1").Em(109, ocorrencia).Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524")
        .Em(153, D("20000", 13)).Em(176, D("250", 13)).Em(189, D("10", 13)).Em(254, D("19800", 13))
        .Em(267, D("120", 13)).Em(280, flags).s;
}

TEST_F(Nordeste, RetornoComSinaisDeErro) {
    b.NomeArqRetorno = "retorno.ret";
    // Flags of errors 1, 3 and 18 and, in the paid title, the credit date over flags 17 to 22.
    std::string flags(77, '0');
    // Index k is error k + 1 at position 280 + k: index 17 is error 18 at 297, and index 76 is
    // error 77 at 356.
    flags[0] = flags[2] = flags[17] = flags[76] = '1';
    std::string pago(77, '0');
    // The date covers indexes 16 to 21, and its first two digits are "1". Read as flags they would
    // report errors 17 and 18, so the single text expected for this title proves that a paid
    // title's date is kept out of the errors.
    pago.replace(16, 6, "110624");
    pago[3] = '1';
    LerRetornoTexto(b, RetornoNordeste({DetalheNordeste("51", flags), DetalheNordeste("06", pago), DetalheNordeste("03", std::string(77, ' '))}));
    ASSERT_EQ(b.QuantidadeTitulos(), 3);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 20));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.ContaDigito, "9");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "0");
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "51-Entrada Rejeitada");
    const rtl::TStringList& d = t.DescricaoMotivoRejeicaoComando();
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d[0], "01-Falta valor do IOC.");
    EXPECT_EQ(d[1], "03-Código do serviço inválido");
    // Error 18 has no text of its own; the generic form is told apart by the spaces around its
    // hyphen.
    EXPECT_EQ(d[2], "18 - Outros Motivos");
    EXPECT_EQ(d[3], "77-Dias vencidos superior ao prazo de devolução.");
    // The flags have no reason codes behind them, so only the list of descriptions is filled.
    EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(t.GetNossoNumero(), "0000123");
    EXPECT_EQ(t.GetCarteira(), "01");
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("200,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::StrToCurr("0,10"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("198,00"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(1.2));
    // The same positions hold flags in a rejected title, so no credit date may be taken from them.
    EXPECT_EQ(t.DataCredito, 0);
    TREZoTitulo& p = *b.ListadeBoletos[1];
    EXPECT_EQ(p.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(p.DataCredito, EncodeDate(2024, 6, 11));
    ASSERT_EQ(p.DescricaoMotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(p.DescricaoMotivoRejeicaoComando()[0], "04 - Outros Motivos");
    TREZoTitulo& o = *b.ListadeBoletos[2];
    // Occurrence "03" is unknown to the table and becomes the general kind, whose description is
    // that of code 02. The blank flags of this detail count as not set.
    EXPECT_EQ(o.OcorrenciaOriginal.Tipo, oc::toRetornoOutrasOcorrencias);
    EXPECT_EQ(o.OcorrenciaOriginal.Descricao(), "02-Entrada Confirmada");
    EXPECT_EQ(o.DescricaoMotivoRejeicaoComando().Count(), 0);
}

TEST_F(Nordeste, TextosDeErrosEMotivos) {
    // The error number is the position less 279, so 320 gives 41. Position 281 lies in range but
    // has no text and gets the generic one, while 279 and 357 lie just outside and give an empty
    // string.
    struct Erro {
        int posicao;
        const char* texto;
    } erros[] = {{280, "01-Falta valor do IOC."},      {296, "17-Falta Valor do Título."},
                 {301, "22-Data Desconto Posterior ao Vencimento."}, {304, "25-Banco/Agência Cobrador Inexistente."},
                 {320, "41-Dígito Nosso Número com Erro."}, {325, "46-Proibido Taxa – Multa p/ Correspondente."},
                 {355, "76-Nosso número/ dígito com erro."}, {281, "02 - Outros Motivos"}, {279, ""}, {357, ""}};
    for (const auto& e : erros) EXPECT_EQ(TREZoBancoNordeste::PosicaoErroToDescricao(e.posicao), e.texto) << e.posicao;
    auto& l = b.Banco.Layout();
    // The same number means different things by kind, so both are needed to find a text. Kind 999
    // has no texts at all, and its code 7 is padded to "07" in the generic answer.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{126, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
                   {137, 28, "28-Código de desconto via Telebradesco inválido"},
                   {173, 13, "13-Tarifa titulo pago no Bradesco"},
                   {173, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
                   {205, 0, "00-Titulo pago com dinheiro"},
                   {207, 15, "15-Pago com cheque"},
                   {247, 7, "Agencia\\Conta\\Digito invalido"},
                   {173, 116, "11 - Outros Motivos"},
                   {999, 7, "07 - Outros Motivos"}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    // Code tables differ by layout, so each case names the format, the code, the expected kind and
    // its description. Code 99 is unknown and falls to the general kind.
    ConferirOcorrencias(b, {{c400, 4, 109, "04-Alteraçao"}, {c240, 22, 108, "22-Alteração de Seu Número"},
                            {c400, 11, 284, "11-Titulo em Ser"}, {c400, 99, 218, "02-Entrada Confirmada"}});
}

TEST_F(Nordeste, RetornoDeOutraContaOuBanco) {
    b.NomeArqRetorno = "retorno.ret";
    // The file carries account 0045678, so reading must stop with an error before its titles are
    // taken as this beneficiary's.
    b.Cedente.SetConta("11111");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, RetornoNordeste({DetalheNordeste("02", std::string(77, '0'))})); }),
              "Agencia: 0123 \\ Conta: 0045678 do arquivo não correspondem aos dados do Cedente!");
    std::string outro = RetornoNordeste({DetalheNordeste("02", std::string(77, '0'))});
    // Offset 76 is position 77, the header's bank number. The test does not set the account back,
    // yet it expects the message about the bank, not the one about the account.
    outro.replace(76, 3, "237");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do Banco do Nordeste");
}

}  // namespace
