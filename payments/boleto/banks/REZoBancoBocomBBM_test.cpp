/*
 * Drives the two layouts through TREZoBoleto from end to end: a fixture picks the bank and fills
 * in the beneficiary, helpers add titles and write the remittance to memory, and the tests compare
 * the resulting records column by column, counted from 1. Banco has to run before Titulo or
 * Remessa, since it registers the layouts and selects the one that b will use. Other tests feed
 * hand-made return lines to the reader or check the code tables, along with the bank name and
 * number left after a read.
 */
#include "payments/boleto/banks/REZoBancoBocomBBM.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;

namespace {

class SobreBradesco : public rtl::test::TempFolderTest {
protected:
    void Banco(TREZoTipoCobranca tipo) {
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(tipo);
        PreencherBeneficiario(b.Cedente, "1234", "5", "12345", "6", "Comercio Avila Ltda");
        b.Cedente.Convenio = "4567890";
        b.Cedente.CodigoCedente = "998877";
    }
    TREZoTitulo& Titulo(const std::string& nn) {
        TREZoTitulo& t = TituloComSacado(b, "9", nn, "100,00");
        t.Mensagem().Add("Não receber após o vencimento");
        return t;
    }
    // The 3 is the remittance number that the Athena header test finds again as 0000003. The
    // sample is stored after the remittance was generated, so a layout that throws leaves no
    // sample behind.
    std::vector<std::string> Remessa(const std::string& nome) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(3, m);
        const std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/bradesco", nome + ".rem", texto);
        return Registros(texto);
    }
    TREZoBoleto b;
};

TEST_F(SobreBradesco, BocomBBMRemessa400) {
    Banco(cobBancoBocomBBM);
    EXPECT_EQ(b.Banco.OrientacoesBanco().Text(),
              "Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.\r\n");
    TREZoTitulo& t = Titulo("1");
    t.SeuNumero.clear();
    t.NumeroDocumento = "123";
    t.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    t.Mensagem().Add("Segunda linha ção");
    TREZoTitulo& u = Titulo("2");
    u.NumeroDocumento.clear();
    u.SeuNumero = "S2";
    u.Sacado().SacadoAvalista().NomeAvalista = "Avalista Ávila";
    u.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
    const auto r = Remessa("remessa-bocombbm-cnab400");
    // Title t has two messages and no guarantor, so it adds a type 2 record; title u has one
    // message and a guarantor, so it adds a type 7 instead.
    ASSERT_EQ(r.size(), 6u);   // header, 1 + 2, 1 + 7, trailer
    ConferirCampos(r[0], {{1, "01REMESSA01COBRANCA"}, {27, D("998877", 20)}, {47, E("COMERCIO AVILA LTDA", 30)},
                          {77, "237BRADESCO"}, {101, B(8) + "MX"}},
                   "cabeçalho");
    // SeuNumero was cleared, so column 38 falls back on the document number 123; in r[3] the
    // reverse happens and S2 fills column 111.
    ConferirCampos(r[1], {{38, E("123", 25)}, {63, "237"}, {94, "N"}, {105, "  "}, {111, E("123", 10)},
                          {161, D("150", 13)}, {327, "88000100"}, {335, Z(15) + B(2) + B(43)}},
                   "detalhe sem avalista");
    // The messages go as they are; the record is upper-cased (letters a to z).
    EXPECT_EQ(r[2].substr(0, 1), "2");
    EXPECT_EQ(L1("SEGUNDA LINHA ÇÃO"), r[2].substr(1, 17));
    ConferirCampos(r[3], {{38, E("S2", 25)}, {111, E("S2", 10)}, {335, "011222333000181" + B(2) + E(L1("AVALISTA ÁVILA"), 43)}},
                   "detalhe com avalista");
    EXPECT_EQ(r[4].substr(0, 1), "7");
    b.LayoutRemessa = c240;
    try {
        Remessa("nao-gravada");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Não permitido para o layout deste banco.");
    }
}

TEST_F(SobreBradesco, BocomBBMCodigos) {
    Banco(cobBancoBocomBBM);
    ConferirOcorrencias(b, {{c400, 10, 118, "10-Baixado Conforme Instruções da Agência"},
                            {c400, 11, 218, ""},
                            {c240, 32, 202, "32-Instrução Rejeitada"},
                            {c400, 35, 174, "35-Desagendamento do débito automático"}});
    TREZoBancoClass& l = b.Banco.Layout();
    EXPECT_EQ(l.TipoOcorrenciaToCod(218), "");
    b.LayoutRemessa = c240;
    // Bradesco's own table gives kind 11 the code 10 in CNAB 240 and 18 in CNAB 400.
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(11), "18");   // the CNAB 400 code in every layout
    // Among these are differences from Bradesco's tables: tariff reason 110 and PIX reason P1 have
    // texts there but get the generic one here, and 98 of kind 137 is listed here alone.
    struct Motivo { TREZoTipoOcorrencia tipo; const char* codigo; const char* texto; } motivos[] = {
        {120, "10", "10-Baixa comandada pelo cliente"},
        {126, "07", "07-Agencia/Conta/Digito invalidos"},
        {137, "98", "98-Inclusão Bloqueada face a determinação Judicial"},
        {173, "110", "110 - Outros Motivos"},
        {246, "P1", "P1 - Outros Motivos"},
        {247, "48", "CEP invalido"},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
}

TEST_F(SobreBradesco, BocomBBMLeRetornoComSeuNumeroERestauraONome) {
    // The header names bank 107, yet BRADESCO and 237 are expected afterwards: a read must leave
    // the layout ready for the next remittance, even when it ends in an exception.
    Banco(cobBancoBocomBBM);
    std::string texto;
    for (const Linha& l :
         {Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("998877", 20)).Em(47, "COMERCIO AVILA LTDA").Em(77, "107")
              .Em(95, "200524").Em(109, "00042").Em(395, "000001"),
          Linha(400).Em(1, "102").Em(4, "11222333000181").Em(22, "009").Em(25, "01234").Em(30, "0012345")
              .Em(37, "6").Em(71, "000000000019").Em(109, "10").Em(111, "200524").Em(147, "200524")
              .Em(153, "0000000010000").Em(395, "000002"),
          Linha(400).Em(1, "9").Em(395, "000003")})
        texto += l.s + "\r\n";
    rtl::TMemoryStream m;
    m.WriteString(texto);
    b.LerRetorno(&m);
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 118);
    EXPECT_EQ(b.Banco.Nome(), "BRADESCO");
    EXPECT_EQ(b.Banco.Numero(), 237);
    b.LayoutRemessa = c240;
    rtl::TMemoryStream v;
    v.WriteString(std::string(240, '0') + "\r\n");
    EXPECT_THROW(b.LerRetorno(&v), rtl::Exception);
    EXPECT_EQ(b.Banco.Nome(), "BRADESCO");
}

TEST_F(SobreBradesco, AthenaSoODetalheSemConta) {
    Banco(cobBancoAthenaBradesco);
    TREZoTitulo& t = Titulo("1");
    t.Mensagem().Add("segunda");
    t.Mensagem().Add("terceira");
    t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    t.Sacado().SacadoAvalista().CNPJCPF = "11222333000181";
    const auto r = Remessa("remessa-athena-cnab400");
    // Three messages and a guarantor would give Bradesco's layout a type 2 and a type 7 record;
    // here header, detail and trailer are the whole file.
    ASSERT_EQ(r.size(), 3u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, D("998877", 20)},
                    {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "000"}, {80, 15, E("ATHENABANCO", 15)},
                    {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 7, B(7)}, {108, 3, " MX"},
                    {111, 7, "0000003"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "cabeçalho");
    // Columns 21 to 37 are where Bradesco's detail puts a zero, carteira, agency, account and
    // account digit: 1 + 3 + 5 + 7 + 1 = 17 characters, zeros here.
    ConferirCampos(r[1], {{1, "1"}, {21, Z(17)}, {38, E("SEU-1", 25)}, {395, "000002"}}, "detalhe");
    EXPECT_EQ(r[2].substr(0, 1), "9");
}

}  // namespace
