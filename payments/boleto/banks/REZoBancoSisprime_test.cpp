// The Sisprime layout: its CNAB 400 detail with the protest or negativation
// instruction, the message record and the return's agreement check.
#include "payments/boleto/banks/REZoBancoSisprime.h"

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

class Sisprime : public rtl::test::TempFolderTest {
protected:
    // The layouts are registered before a collection kind is selected. The agreement 778899 is the
    // company code that the return test later has to match.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoSisprime);
        PreencherBeneficiario(b.Cedente, "0123", "4", "1234567", "8", "Comercio Avila Ltda");
        b.Cedente.Convenio = "778899";
    }
    // Adds a title of carteira 09 worth 100,00 to the component's list and returns a reference to
    // it, so a test can go on changing the title before generating.
    TREZoTitulo& Titulo(const std::string& nn) { return TituloComSacado(b, "09", nn, "100,00"); }
    TREZoBoleto b;
};

// Both collection kinds must resolve to this one class. The bar code is checked without its due
// date factor, value and check digit: the first four digits are bank and currency, and the 25 from
// index 19 are agency, carteira, nosso número, account and a closing zero.
TEST_F(Sisprime, AsDuasCobrancasUsamOLayout) {
    for (TREZoTipoCobranca tipo : {cobBancoSisprime, cobUniprimeNortePR}) {
        b.Banco.SetTipoCobranca(tipo);
        EXPECT_NE(dynamic_cast<TREZoBancoSisprime*>(&b.Banco.Layout()), nullptr);
        // Each pass starts from an empty list, so the title of the first kind does not carry over
        // into the second.
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("123");
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09/00000000123-9");
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        EXPECT_EQ(cb.substr(0, 4), "0849");
        EXPECT_EQ(cb.substr(19), "0123" "09" "00000000123" "1234567" "0");
    }
}

// Each row sets the typed instruction, the kind of protest days and the offsets in days from the
// due date. A null `campo` means the day count must be refused. The rows include both limits, 5
// and 55, and their neighbours 4 and 56.
TEST_F(Sisprime, InstrucaoDeProtestoOuNegativacao) {
    auto& l = dynamic_cast<TREZoBancoSisprime&>(b.Banco.Layout());
    // A Friday makes the two ways of counting differ: 14 calendar days later is 10 working days,
    // hence "0210", and 3 days later is a Monday, just 1 working day, hence the error.
    const rtl::TDateTime sexta = EncodeDate(2024, 5, 17);
    struct Caso {
        const char* instrucao;
        int tipoDias, protesto, negativacao;
        const char* campo;
    } casos[] = {{"", 0, 10, 0, "0110"},  {"", 1, 14, 0, "0210"}, {"", 0, 0, 30, "0730"}, {"", 0, 0, 0, "0300"},
                 {"", 0, 5, 0, "0105"},   {"", 0, 55, 0, "0155"}, {"99", 0, 0, 0, "9900"}, {"5", 0, 0, 0, "0000"},
                 {"", 0, 4, 0, nullptr}, {"", 0, 56, 0, nullptr}, {"", 0, 0, 4, nullptr}, {"", 1, 3, 0, nullptr}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo("1");
        t.SetVencimento(sexta);
        t.Instrucao1 = c.instrucao;
        t.TipoDiasProtesto = static_cast<uint8_t>(c.tipoDias);
        // An offset of 0 leaves the date unset, which is how a row says that the title has no
        // protest or no negativation.
        if (c.protesto) t.SetDataProtesto(sexta + c.protesto);
        if (c.negativacao) t.SetDataNegativacao(sexta + c.negativacao);
        if (c.campo)
            EXPECT_EQ(l.InstrucaoProtestoNegativacao(t), c.campo) << c.protesto << "/" << c.negativacao;
        else
            EXPECT_EQ(MensagemDoErro([&] { l.InstrucaoProtestoNegativacao(t); }),
                      "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias")
                << c.protesto << "/" << c.negativacao;
    }
}

// Two titles, one with a message and one without, must give five records: header, detail, message,
// detail and trailer.
TEST_F(Sisprime, Remessa400) {
    TREZoTitulo& a = Titulo("123");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.ValorDescontoPorDia = rtl::StrToCurr("0,50");   // not in this layout's detail
    a.ValorIOF = rtl::StrToCurr("0,01");               // nor this
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    // Ten calendar days after the due date, so positions 157 to 160 of the detail must read
    // "0110".
    a.SetDataProtesto(a.GetVencimento() + 10);
    a.Mensagem().Add("única linha");
    Titulo("124");
    const std::string texto = RemessaComAmostra(b, "boleto/sisprime", "dois-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 5u);
    ConferirCampos(r[0], {{77, "084SISPRIME       "}}, "header");
    // The entries are position, length and text, and they follow one another without a gap from 1
    // to 400, so a field that changes width shows up here.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 19, B(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "00123"}, {30, 7, "1234567"},
         {37, 1, "8"}, {38, 25, E("SEU-1", 25)}, {63, 3, "084"}, {66, 1, "2"}, {67, 4, "0200"},
         {71, 11, "00000000123"}, {82, 1, "9"}, {83, 10, B(10)}, {93, 1, "2"}, {94, 15, B(15)}, {109, 2, "01"},
         {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)}, {140, 8, B(8)},
         {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0110"}, {161, 13, Z(13)}, {174, 6, Z(6)},
         {180, 13, Z(13)}, {193, 13, B(13)}, {206, 13, D("100", 13)}, {219, 2, "01"},
         {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10 AP 1", 40)},
         {315, 12, B(12)}, {327, 8, "88000-10"}, {335, 20, E("CENTRO", 20)}, {355, 38, E(L1("FLORIANÓPOLIS"), 38)},
         {393, 2, "SC"}, {395, 6, "000002"}},
        "detalhe");
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E(L1("ÚNICA LINHA"), 80)}, {82, 80, B(80)}, {162, 80, B(80)},
                          {242, 80, B(80)}, {322, 73, B(73)}, {395, 6, "000003"}},
                   "mensagem");
    // The second detail is number 4 because the first title's message record took number 3. With
    // no protest or negativation its instruction is "0300".
    ConferirCampos(r[3], {{157, "0300"}, {395, "000004"}}, "sem mensagem");
    EXPECT_EQ(r[4].substr(0, 1), "9");
    // A day count out of range stops the remittance: no file is written.
    b.ListadeBoletos[1]->SetDataProtesto(b.ListadeBoletos[1]->GetVencimento() + 60);
    b.DirArqRemessa = Path("rem");
    b.NomeArqRemessa = "sisprime.rem";
    EXPECT_THROW(b.GerarRemessa(1), EREZoBoleto);
    EXPECT_FALSE(rtl::FileExists(Path("rem/sisprime.rem")));
}

TEST_F(Sisprime, RetornosComOConvenio) {
    b.NomeArqRetorno = "retorno.ret";
    // Builds a three-line return with the given company code, zero-filled to 20 digits, at
    // position 27 of the header. The detail is filled with '0' instead of blanks, which is where
    // the "0000" at the end of the expected name comes from.
    auto retorno = [](const std::string& codigo) {
        std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D(codigo, 20)).Em(77, "084").Em(395, "000001").s;
        t += "\r\n" + Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(26, "0123").Em(30, "12345678")
                          .Em(38, E("COOPERADO LTDA", 25)).Em(71, "00000000123").Em(109, "02").s;
        return t + "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    };
    // 445566 differs from the agreement 778899, so the file is refused.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, retorno("445566")); }), "Código da Empresa do arquivo inválido");
    // With this flag on, the beneficiary's name and code are taken from the file, as the next
    // checks show.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, retorno("778899"));
    // The name is what the first detail carries from position 30 on.
    EXPECT_EQ(b.Cedente.Nome, "12345678COOPERADO LTDA           0000");
    EXPECT_EQ(b.Cedente.CodigoCedente, D("778899", 20));
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 246);
    // CNAB 240 goes through the engine's reader with this layout's codes.
    std::string h = Linha(240).Em(1, "084").Em(19, "11222333000181").s;
    // Index 142 is position 143 of the CNAB 240 file header, where '2' marks a return.
    h[142] = '2';
    const std::string t = Linha(240, '0').Em(1, "08400013").Em(14, "T").Em(16, "46").Em(38, "00000000123").s;
    LerRetornoTexto(b, h + "\r\n" + t + "\r\n" + Linha(240).s + "\r\n");
    // Still one title after a second read: the new return replaces the earlier list and does not
    // add to it.
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 242);
    auto& l = b.Banco.Layout();
    // The same motive number can mean different things under different kinds, so each lookup
    // passes the kind as well as the code.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 27), "27-Valor/taxa de juros mora inválido");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 45), "Nome do pagador nao informado");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(173, 13), "13-Tarifa titulo pago no banco cedente");
}

}  // namespace
