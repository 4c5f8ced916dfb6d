// The Inter layout: carteira 112 and the others, the CNAB 400 remittance with
// its e-mail and guarantor record and own file name, the return.
#include "payments/boleto/banks/REZoBancoInter.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Each test starts with Inter selected and the same beneficiary: agency 0001-9, account 12345678-9
// and CodigoCedente 1234567. The expected strings below are built from these values.
class Inter : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoInter);
        PreencherBeneficiario(b.Cedente, "0001", "9", "12345678", "9", "Comércio Ávila Ltda");
        b.Cedente.CodigoCedente = "1234567";
    }
    // Gives access to members only the Inter class has, such as NumeroRemessaAtual. The reference
    // cast throws std::bad_cast if another layout were selected, so a wrong setup can't go
    // unnoticed.
    TREZoBancoInter& Layout() { return dynamic_cast<TREZoBancoInter&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

// Handles a 109 title, a 112 title and the same 109 title again. The third round would fail if the
// 11-digit size of 112 stayed behind in the layout.
TEST_F(Inter, CodigoDeBarrasECamposPorCarteira) {
    TREZoTitulo& a = TituloComSacado(b, "112", "56789", "100,00");
    TREZoTitulo& o = TituloComSacado(b, "109", "1234", "100,00");
    // Each title keeps its carteira's size, whichever was handled last.
    struct Caso {
        TREZoTitulo* t;
        const char *nn, *impresso, *codigo;
    } casos[] = {
        {&o, "0000001234", "00019/109/0000001234-2", "07798972200000100000001109123456700000012342"},
        {&a, "00000056789", "00019/112/0000005678-9", "07791972200000100000001112123456700000056789"},
        {&o, "0000001234", "00019/109/0000001234-2", "07798972200000100000001109123456700000012342"},
    };
    // The 109 bar code reads as 0779, check digit 8, factor 9722, value 0000010000, agency 0001,
    // carteira 109, CodigoCedente 1234567 and 00000012342. The last digit, 2, is the same one
    // printed after the dash.
    for (const auto& c : casos) {
        EXPECT_EQ(c.t->GetNossoNumero(), c.nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(*c.t), c.impresso);
        EXPECT_EQ(b.Banco.MontarCodigoBarras(*c.t), c.codigo);
    }
    // The account is padded to its 9 digits, and its check digit 9 is not printed.
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(a), "00019/012345678");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
    // "0" passes the digits-only test, so this case exercises the other half of the check, the
    // value being zero.
    TREZoTitulo& z = TituloComSacado(b, "109", "0", "100,00");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(z); }), "Banco INTER Nosso Número não Informado");
}

// Three titles give six lines: header, the 109 detail with its type 3 record, the 112 detail, a
// bare 109 detail and the trailer. Between them the titles cover the fixed, percentage and absent
// forms of fine and interest.
TEST_F(Inter, Remessa400) {
    b.NumeroArquivo = 3;
    // Carteira 109: a fixed fine, interest per day, a guarantor and an e-mail.
    TREZoTitulo& a = TituloComSacado(b, "109", "1234", "100,00");
    a.PercentualMulta = rtl::Currency::FromDouble(10.0);
    a.MultaValorFixo = true;
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    // Code 0 selects the amount, so 1.50 must appear as 150 in the 13-digit field and the rate
    // must stay 0000.
    a.CodigoMoraJuros = 0;
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    // Chosen because type and code differ: 2 has to be written as 4.
    a.TipoDesconto = 2;
    // Exactly 30 days, one of the two distances that are written. The other titles use 31 days
    // after and 30 days before, and both must give 00.
    a.DataLimitePagamento = a.GetVencimento() + 30;
    // The double blank and the accents are deliberate: the record must hold RUA SAO JOAO with
    // single blanks.
    a.Sacado().Logradouro = "Rua  São João";
    a.Sacado().Email = "jose@exemplo.com.br";
    a.Mensagem().Add("Linha um");
    a.Mensagem().Add("Linha dois");
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.Pessoa = pJuridica;
    av.NomeAvalista = "Garantia Ação";
    av.CNPJCPF = "11.444.777/0001-61";
    av.Logradouro = "Av. Brasil";
    av.Numero = "5";
    av.Bairro = "Centro";
    av.CEP = "88000-200";
    av.Cidade = "Palhoça";
    av.UF = "SC";
    // Carteira 112: the bank's number, a percent fine, a monthly rate, species NP.
    TREZoTitulo& c = TituloComSacado(b, "112", "56789", "50,00");
    c.PercentualMulta = rtl::Currency::FromDouble(2.0);
    c.ValorMoraJuros = rtl::Currency::FromDouble(2.5);
    // Any code but 0 selects the rate, so 2.50 is expected as 0250 with the 13-digit amount at
    // zero.
    c.CodigoMoraJuros = 1;
    c.EspecieDoc = "NP";
    c.DataLimitePagamento = c.GetVencimento() + 31;
    c.ValorDesconto = rtl::StrToCurr("1,00");   // no discount date
    // The detail must carry "01" even for this occurrence.
    c.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    TREZoTitulo& x = TituloComSacado(b, "109", "77", "10,00");
    // A single letter shows the blank padding on the left, " X".
    x.EspecieDoc = "X";
    x.DataLimitePagamento = x.GetVencimento() - 30;

    const auto r = Registros(RemessaComAmostra(b, "boleto/inter", "tres-titulos", 3));
    ASSERT_EQ(r.size(), 6u);
    // size() counts bytes, so this also shows that accented letters take one byte each, as in
    // Latin-1; in UTF-8 the header's name would make its line longer.
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, B(20)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "077"}, {80, 15, E("INTER", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 10, B(10)}, {111, 7, "0000003"},
                          {118, 277, B(277)}, {395, 6, "000001"}},
                   "header");
    // The address is already 41 characters up to the end of the city, so the 40-wide field stops
    // one letter short of FLORIANOPOLIS and the state does not fit.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 19, B(19)}, {21, 3, "109"}, {24, 4, "0001"}, {28, 10, "0123456789"},
                    {38, 25, E("SEU-1", 25)}, {63, 3, B(3)}, {66, 1, "1"}, {67, 13, D("1000", 13)}, {80, 4, "0000"},
                    {84, 6, "210524"}, {90, 11, "00000012342"}, {101, 8, B(8)}, {109, 2, "01"},
                    {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)}, {140, 2, "30"},
                    {142, 6, B(6)}, {148, 2, "01"}, {150, 1, "N"}, {151, 9, B(9)}, {160, 1, "1"},
                    {161, 13, D("150", 13)}, {174, 4, "0000"}, {178, 6, "210524"}, {184, 1, "4"},
                    {185, 13, D("500", 13)}, {198, 4, "0000"}, {202, 6, "150524"}, {208, 13, Z(13)}, {221, 2, "01"},
                    {223, 14, "00012345678909"}, {237, 40, E("JOSE DA SILVA", 40)},
                    {277, 40, E("RUA SAO JOAO 10 AP 1 CENTRO FLORIANOPOLIS", 40)}, {317, 8, "88000100"},
                    {325, 70, E("LINHA UM LINHA DOIS", 70)}, {395, 6, "000002"}},
                   "detalhe carteira 109");
    // The name has 13 letters, so 47 blanks come before it in the 60-wide field. D pads with
    // zeros, which replace turns into blanks. Name and street lose their accents, while the city
    // keeps its Ç.
    ConferirLayout(r[2], {{1, 1, "3"}, {2, 50, E("JOSE@EXEMPLO.COM.BR", 50)}, {52, 10, B(10)}, {62, 2, "02"},
                          {64, 14, "11444777000161"}, {78, 60, D("GARANTIA ACAO", 60).replace(0, 47, B(47))},
                          {138, 60, E("AV. BRASIL 5", 60)}, {198, 45, E("CENTRO", 45)}, {243, 8, "88000200"},
                          {251, 30, E(L1("PALHOÇA"), 30)}, {281, 2, "SC"}, {283, 112, B(112)}, {395, 6, "000003"}},
                   "e-mail e avalista");
    // Carteira 112: eleven zeros for the bank to fill, "01" whatever the
    // occurrence; a discount without a date writes zeros.
    ConferirCampos(r[3], {{21, "112"}, {66, "2" + Z(13) + "0200" + Z(6) + Z(11)}, {109, "01"}, {140, "00"},
                          {148, "NP"}, {160, "2" + Z(13) + "0250" + Z(6)}, {184, "0" + D("100", 13) + "0000" + Z(6)}},
                   "detalhe carteira 112");
    // The remittance changed the title itself: its 56789 is gone. MontarCodigoBarras would now
    // refuse this title, because its number is zero.
    EXPECT_EQ(c.GetNossoNumero(), Z(11));
    // With neither fine nor interest, each group is its kind 0, 17 zeros for amount and rate, and
    // six more for the date. Sequence 5 shows that the type 3 record took a number of its own.
    ConferirCampos(r[4], {{66, "0" + Z(17) + Z(6)}, {140, "00"}, {148, " X"}, {160, "0" + Z(17) + Z(6)}, {395, "000005"}},
                   "detalhe sem multa nem juros");
    // The count of 4 covers three details and one type 3 record.
    ConferirLayout(r[5], {{1, 1, "9"}, {2, 6, "000004"}, {8, 387, B(387)}, {395, 6, "000006"}}, "trailer");
    // The title keeps its messages; the file name follows the number.
    EXPECT_EQ(a.Mensagem().Count(), 2);
    b.DirArqRemessa = Path("rem");
    // A name set by the caller, to show that it is replaced by the one built from the number.
    b.NomeArqRemessa = "outro.rem";
    const std::string nome = b.GerarRemessa(15);
    EXPECT_EQ(nome, Path("rem/CI400_001_0000015.rem"));
    EXPECT_EQ(b.NomeArqRemessa, "CI400_001_0000015.rem");
    EXPECT_TRUE(rtl::FileExists(nome));
    EXPECT_EQ(Layout().NumeroRemessaAtual, 15);
}

// Both directions refuse the 240 layout, and a refused remittance must leave no file behind. The
// reader is given no lines at all, so it throws without looking at its input.
TEST_F(Inter, SemCNAB240) {
    TituloComSacado(b, "109", "1", "10,00");
    b.LayoutRemessa = c240;
    b.DirArqRemessa = Path("rem");
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "Não permitido para o layout deste banco.");
    EXPECT_FALSE(rtl::FileExists(Path("rem/CI400_001_0000001.rem")));
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240({}); }), "Não permitido para o layout deste banco.");
}

TEST_F(Inter, Retorno400) {
    // Builds a detail line by 1-based positions. Everything but the carteira, occurrence code and
    // nosso número is the same in both lines, so differences in the results come from those three.
    auto detalhe = [](const std::string& carteira, const std::string& codigo, const std::string& nn) {
        return Linha(400).Em(1, "1").Em(24, "0001").Em(28, "0123456789").Em(38, E("SEU-1", 25)).Em(71, nn)
            .Em(87, carteira).Em(90, codigo).Em(92, "210524").Em(98, E("NF123", 10)).Em(119, "200524")
            .Em(125, D("10000", 13)).Em(160, D("10150", 13)).Em(173, "220524").Em(182, E("JOSE DA SILVA", 40))
            .Em(227, "12345678909   ").Em(241, E("CEP INVALIDO", 140)).s;
    };
    // One rejected 109 title and one paid 112 title between header and trailer. The 109 number is
    // sent with its check digit 2, so the two reading modes give different results.
    const std::string texto = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA LTDA").Em(77, "077")
                                  .Em(95, "210524").s + "\r\n" + detalhe("109", "03", "00000012342") + "\r\n" +
                              detalhe("112", "06", "00000056789") + "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA LTDA");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& r = *b.ListadeBoletos[0];
    // The default reading drops the check digit.
    EXPECT_EQ(r.GetNossoNumero(), "0000001234");
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    ASSERT_EQ(r.DescricaoMotivoRejeicaoComando().Count(), 1);
    // The text is kept with its trailing blanks, all 140 characters. It goes to the description
    // list only, so the list of reasons checked next stays empty.
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], E("CEP INVALIDO", 140));
    EXPECT_EQ(r.MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(r.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(r.ValorRecebido, rtl::StrToCurr("101,50"));
    EXPECT_EQ(r.DataCredito, EncodeDate(2024, 5, 22));
    // The document is sent in 14 positions with three trailing blanks, which must be trimmed.
    EXPECT_EQ(r.Sacado().CNPJCPF, "12345678909");
    TREZoTitulo& l = *b.ListadeBoletos[1];
    EXPECT_EQ(l.GetNossoNumero(), "00000056789");
    EXPECT_EQ(l.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    // This line carries the same CEP INVALIDO text, and it must be ignored because the title was
    // paid.
    EXPECT_EQ(l.DescricaoMotivoRejeicaoComando().Count(), 0);
    // The whole nosso número on request, also for other carteiras.
    b.LerNossoNumeroCompleto = true;
    // Reading again clears the list and fills it anew, so the title is fetched from the list once
    // more instead of through r.
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "00000012342");
    // Checks that the reader restored the size and lowered its flag. This line must come before
    // the next, since CalcularTamanhoMaximoNossoNumero itself stores 10 as the size.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 11);
    EXPECT_EQ(b.Banco.CalcularTamanhoMaximoNossoNumero("109", {}, {}), 10);
    b.NomeArqRetorno = "ret.ret";
    // Another bank's number in positions 77 to 79 is enough for the file to be refused.
    const std::string outro = Linha(400).Em(77, "341").s;
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400(DividirLinhas(outro)); }),
              "ret.retnão é um arquivo de retorno do INTER");
}

// Follows each code to its kind, then back to a code and a text. Codes 0 and 14 have no row, so
// both become 302 and come back as "02", not as themselves.
TEST_F(Inter, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    struct Caso {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char *volta, *texto;
    } casos[] = {{2, 246, "02", "02-Entrada Confirmada"}, {3, 247, "03", "03-Entrada Rejeitada"},
                 {6, 205, "06", "06-Liquidação Normal"}, {7, 127, "07", "07-Baixa Simples"},
                 {0, 302, "02", "02-Entrada Confirmada"}, {14, 302, "02", "02-Entrada Confirmada"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.volta) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    // A kind of the bank's list without a text of its own.
    EXPECT_EQ(l.TipoOcorrenciaToCod(295), "14");
    // Kind 295 has the code "14" but no text is stored for it, so the description is empty and not
    // the default one.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(295), "");
    // The cases cover the texts found in the shared table and the fallback. Reason 1313 has a text
    // for kind 97 but none for 201, where the fallback shows only its last two digits.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {
        {97, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
        {193, 4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
        {247, 4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
        {133, 35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO "
                  "(\"CHEQUE UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
        {246, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
        {246, 2, "02 - Outros Motivos"},
        {201, 1313, "13 - Outros Motivos"},
        {200, 1, "01 - Outros Motivos"},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(2), oc::toRemessaBaixar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(47), 32);
    // Code 3 is not in the remittance table, so it falls back to registering.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(3), oc::toRemessaRegistrar);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(oc::toRemessaBaixar), "01");
}

}  // namespace
