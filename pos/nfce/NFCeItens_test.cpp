// The sale-item tax values of the NFC-e module, the module's versions and
// the once-a-day certificate warning (on a virtual clock).
#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "fiscal/nfe/REZoNFe.h"
#include "pos/TesteVenda.h"
#include "pos/nfce/NFCeDados.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::pdv::teste {
namespace {

using rtl::Currency;

// Each test gets its own TDMNFCe over the test database's connection, so the item settings and the
// clock that a test changes on the module do not reach the next one.
class ItensNFCe : public VendaTeste {
protected:
    std::unique_ptr<TDMNFCe> nfce;
    void SetUp() override {
        VendaTeste::SetUp();
        nfce = std::make_unique<TDMNFCe>(&dados->ConexaoQUARV);
    }
    void TearDown() override {
        // The module was built on the connection held by dados, so it is released before the base
        // fixture takes its own set-up down.
        nfce.reset();
        VendaTeste::TearDown();
    }
    // An item of product P1, quantity 1, at 18% ICMS. The CST has three digits: the origin, then
    // the two of the tax situation. Incidence "1" counts the item among the products and "2" among
    // the services; an empty one leaves it without a rule.
    static TItemVendaNFCe Item(const char* cst, double total, const char* incidencia = "1") {
        TItemVendaNFCe i;
        i.PRODUTO = "P1";
        i.ICMS_CST = cst;
        i.INCIDENCIA = incidencia;
        i.VALOR_TOTAL = Currency::FromDouble(total);
        i.QUANTIDADE = 1;
        i.ALIQUOTA = 18;
        return i;
    }
};

// With CRT 3 the reduction comes off the base before either rate applies: 100 less 40% is 60, of
// which 18% is 10.80 and the FCP's 2% is 1.20.
TEST_F(ItensNFCe, ICMSFCPEISSPorRegime) {
    TConfiguracaoItensNFCe& c = nfce->ConfigItens();
    c.CRT = 3;
    TItemVendaNFCe i = Item("020", 100);
    i.ICMS_REDUCAO_BC = 40;
    i.FCP = 2;
    EXPECT_EQ(nfce->BaseCalculoICMSItem(i), Currency(60));
    EXPECT_EQ(nfce->ValorICMSItem(i), Currency::FromDouble(10.80));
    EXPECT_EQ(nfce->ValorFCPItem(i), Currency::FromDouble(1.20));
    // ST, exempt and monophasic CSTs have no own base.
    for (const char* cst : {"030", "040", "041", "050", "051", "060", "002", "015", "053", "061"})
        EXPECT_EQ(nfce->BaseCalculoICMSItem(Item(cst, 100)), Currency()) << cst;
    // Without a rule for the state: ICMS base and the ISS total base, never
    // the ISS item base nor the products or services totals.
    const TItemVendaNFCe semRegra = Item("000", 50, "");
    EXPECT_EQ(nfce->BaseCalculoICMSItem(semRegra), Currency(50));
    EXPECT_EQ(nfce->BaseCalculoISSTotalItem(semRegra), Currency(50));
    EXPECT_EQ(nfce->BaseCalculoISSItem(semRegra), Currency());
    // One item of each kind: the 50 without a rule enters neither the products nor the services,
    // yet it adds to the ICMS base (50 + 10 = 60), while the service's 7 stays out of it.
    const auto t = nfce->Totais({semRegra, Item("000", 10), Item("000", 7, "2")});
    EXPECT_EQ(t.Produtos, Currency(10));
    EXPECT_EQ(t.Servicos, Currency(7));
    EXPECT_EQ(t.BaseCalculoICMS, Currency(60));
    // Simples Nacional: nothing of ICMS, FCP or ISS whatever the rule.
    c.CRT = 1;
    // The same item that gave a base of 60 above, so the zero comes from the CRT alone.
    EXPECT_EQ(nfce->BaseCalculoICMSItem(i), Currency());
    EXPECT_EQ(nfce->ValorFCPItem(i), Currency());
    EXPECT_EQ(nfce->ValorISSItem(Item("000", 7, "2")), Currency());
}

TEST_F(ItensNFCe, CFOPCSTECSOSN) {
    TConfiguracaoItensNFCe& c = nfce->ConfigItens();
    // Index 0 answers for item type 0 and index 1 for type 1, as the two substitution rows of the
    // table below show.
    c.CFOP_ST[0] = 5405;
    c.CFOP_ST[1] = 5401;
    struct Caso {
        int tipo;
        bool combustivel;
        const char* cst;
        int cfop;
    };
    // Fuel has its own codes, with type 1 apart from types 0 and 2. The configured substitution
    // codes serve types 0 and 1 only: type 7 with CST 060 still gives 5949, the same code as type
    // 99.
    for (const Caso& k : {Caso{0, true, "000", 5656}, Caso{1, true, "000", 5653}, Caso{2, true, "000", 5656},
                          Caso{0, false, "060", 5405}, Caso{1, false, "030", 5401}, Caso{0, false, "000", 5102},
                          Caso{4, false, "000", 5101}, Caso{7, false, "060", 5949}, Caso{99, false, "000", 5949},
                          Caso{8, false, "000", 5551}, Caso{9, false, "060", 5433}}) {
        TItemVendaNFCe i = Item(k.cst, 1);
        i.TIPO = k.tipo;
        i.COMBUSTIVEL = k.combustivel;
        EXPECT_EQ(nfce->CFOPItem(i, k.cst), k.cfop) << k.tipo << " " << k.cst;
    }
    // With both conversions on, the origin digit is kept and only the last two change: 115 becomes
    // 102 and 270 becomes 220. CST 060 passes through unchanged.
    c.ConverterCST_ST_CF = true;
    c.ConverterCST_ICMS_NC = true;
    for (auto [de, para] : std::vector<std::pair<const char*, const char*>>{
             {"060", "060"}, {"010", "000"}, {"115", "102"}, {"030", "041"}, {"270", "220"}, {"090", "041"}})
        EXPECT_EQ(nfce->CSTICMSItem(Item(de, 1)), para) << de;
    // The CSOSN follows the CST unless incompatible ones are allowed.
    TItemVendaNFCe i = Item("060", 1);
    // The item's own 201 does not fit CST 060, so the default drawn from the CST, 500, wins until
    // incompatible codes are allowed. Even then 201 is not used as it is: it becomes 102 while the
    // ST conversion is on and 202 once it is off.
    i.CSOSN = "201";
    EXPECT_EQ(nfce->CSOSNPadrao(i), "500");
    EXPECT_EQ(nfce->CSOSNItem(i), "500");
    c.PermitirCSOSNIncompativel = true;
    EXPECT_EQ(nfce->CSOSNItem(i), "102");
    c.ConverterCST_ST_CF = false;
    EXPECT_EQ(nfce->CSOSNItem(i), "202");
    for (auto [cst, csosn] : std::vector<std::pair<const char*, const char*>>{
             {"030", "103"}, {"040", "103"}, {"041", "400"}, {"000", "102"}})
        EXPECT_EQ(nfce->CSOSNPadrao(Item(cst, 1)), csosn) << cst;
}

TEST_F(ItensNFCe, PISECOFINS) {
    // The rate is stored under P1, the product that Item gives to its items, so the quantity-based
    // lines below find 0.5.
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('produtos.P1.pis_aliquota', 3, "
                "'0.5') matching (NOME)");
    TConfiguracaoItensNFCe& c = nfce->ConfigItens();
    c.CRT = 3;
    c.AliqPIS = 1.65;
    c.AbaterICMSBaseCalcPISCofins = true;
    // PIS CST 03 is charged by quantity: 2 units at 0.50 each give 1.00, and the item's total of
    // 10 plays no part.
    TItemVendaNFCe q = Item("040", 10);
    q.PIS_CST = "03";
    q.QUANTIDADE = 2;
    EXPECT_EQ(nfce->BaseCalculoPISItem(q), Currency(2));
    EXPECT_DOUBLE_EQ(nfce->AliquotaPISItem(q), 0.5);
    EXPECT_EQ(nfce->ValorPISItem(q), Currency(1));
    // A fraction of a unit is a quantity to four decimals, not cents: 0,333 L
    // at R$ 0,50 is 0,17 (0,1665), where a base of 0,33 gave 0,17 too but
    // declared 0,33 L; 2,125 L is 1,06 (1,0625), where 2,13 gave 1,07.
    q.QUANTIDADE = 0.333;
    EXPECT_EQ(nfce->BaseCalculoPISItem(q), Currency::FromDouble(0.333));
    q.QUANTIDADE = 2.125;
    EXPECT_EQ(nfce->BaseCalculoPISItem(q), Currency::FromDouble(2.125));
    EXPECT_EQ(nfce->ValorPISItem(q), Currency::FromDouble(1.06));
    // Back to 2 units, because the totals at the end of the test use this item again and expect 2
    // x 0.5 = 1.
    q.QUANTIDADE = 2;
    TItemVendaNFCe i = Item("000", 100);   // ICMS 18.00 taken off the base
    i.PIS_CST = "01";
    EXPECT_EQ(nfce->BaseCalculoPISItem(i), Currency(82));
    // A CST 01 item takes the company's rate, not the product's 0.5: 1.65% of 82 is 1.353, rounded
    // to 1.35.
    EXPECT_EQ(nfce->ValorPISItem(i), Currency::FromDouble(1.35));
    i.PIS_CST = "06";
    EXPECT_EQ(nfce->BaseCalculoPISItem(i), Currency());
    EXPECT_EQ(nfce->ValorPISItem(i), Currency());
    // No company rate: no PIS total, though products carry their own.
    c.AliqPIS = 0;
    EXPECT_EQ(nfce->Totais({q}).PIS, Currency());
    c.AliqPIS = 1.65;
    EXPECT_EQ(nfce->Totais({q}).PIS, Currency(1));
}

// The taxed quantity is 10 x 1.5 = 15, and 15 x 1.2345 = 18.5175 rounds to 18.52. The deferral is
// taken from that rounded value: 33.33% of 18.52 is 6.172716.
TEST_F(ItensNFCe, MonofasicoEArredondamento) {
    TItemVendaNFCe i = Item("053", 100);
    i.QUANTIDADE = 10;
    i.FATOR_CONVERSAO = 1.5;
    i.ALIQUOTA_ADREM = 1.2345;
    i.ICMS_DIFERIMENTO = 33.33;
    EXPECT_DOUBLE_EQ(nfce->BaseQtdICMSMonoItem(i), 15);
    EXPECT_EQ(nfce->ValorICMSMonoOpItem(i), Currency::FromDouble(18.52));   // 18.5175
    EXPECT_EQ(nfce->ValorICMSMonoDifItem(i), Currency::FromDouble(6.17));   // 6.172716
    EXPECT_DOUBLE_EQ(nfce->BaseQtdICMSMonoRetItem(i), 0);
    // Rounding goes to cents in one step: passing through three decimals would turn 1.2345 into
    // 1.235 and then 1.24. Halves move away from zero, for negative values too.
    EXPECT_EQ(ArredondarNFCe(Currency::FromDouble(1.2345)), Currency::FromDouble(1.23));
    EXPECT_EQ(ArredondarNFCe(Currency::FromDouble(1.235)), Currency::FromDouble(1.24));
    EXPECT_EQ(ArredondarNFCe(Currency::FromDouble(-1.235)), Currency::FromDouble(-1.24));
}

TEST_F(ItensNFCe, VersoesDoLeiauteEQRCode) {
    // A null xml or qr means that the setting has no row, which tests the default: layout 4.00
    // with QR code 3.00. The xml setting "1" gives layout 3.10, and there the QR code version is
    // 0.00.
    struct Caso {
        const char *xml, *qr;
        TpcnVersaoDF versao;
        TpcnVersaoQrCode qrcode;
    };
    for (const Caso& k : {Caso{"1", nullptr, ve310, veqr000}, Caso{nullptr, "1", ve400, veqr100},
                          Caso{nullptr, "3", ve400, veqr300}, Caso{nullptr, nullptr, ve400, veqr300}}) {
        // Both rows go first, so that a null in this case does not find the value left by the one
        // before.
        ExecutarSQL("delete from CONFIGURACAO where NOME in ('nfe.versao_xml', 'nfe.versao_qrcode')");
        if (k.xml)
            ExecutarSQL(std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.versao_xml', 0, '") +
                        k.xml + "')");
        if (k.qr)
            ExecutarSQL(std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.versao_qrcode', 0, '") +
                        k.qr + "')");
        // A new module for each case, as the fixture's own was built before these rows were
        // written.
        TDMNFCe m(&dados->ConexaoQUARV);
        EXPECT_EQ(m.NFE().Configuracoes().Geral().VersaoDF(), k.versao);
        EXPECT_EQ(m.NFE().Configuracoes().Geral().VersaoQRCode, k.qrcode);
        EXPECT_EQ(m.MascaraVersao(), "00.00;0");
        // A blank GTIN becomes the literal "SEM GTIN" in layout 4.00 and stays empty in 3.10.
        EXPECT_EQ(m.AjustarGTIN(" "), k.versao == ve400 ? "SEM GTIN" : "");
    }
}

// The warning once a day of the shop's clock (noon in Brasília, 15:00 UTC).
TEST_F(ItensNFCe, AvisoDoCertificadoUmaVezPorDia) {
    const rtl::TDateTime hoje = rtl::EncodeDate(2026, 3, 10);
    auto validade = [](rtl::TDateTime d) {
        ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                    "('nfe.certificado_digital.validade', 4, '" +
                    rtl::FormatDateTime("dd/mm/yyyy", d) + "') matching (NOME)");
    };
    // The last warning's day is kept in the ini file, outside the database, so a value left there
    // could silence the first warning expected here.
    GetIniFile().DeleteKey("Avisos", "UltimoAvisoValidadeCertificado");
    validade(hoje + 10);
    TDialogos d;
    // Sets the clock and drops the cached parameters before checking, so that the expiry just
    // written to the table is the one read.
    auto verificar = [&](rtl::TDateTime dia) {
        nfce->Agora = [dia] { return dia + 15.0 / 24; };
        LiberarParametros();
        nfce->VerificarCertificado();
    };
    d.script.ExpectMessage("O certificado digital em uso está prestes a expirar. 10 dias restantes", ui::mrOk);
    verificar(hoje);
    // 0.3 of a day after 15:00 UTC is 22:12 UTC, or 19:12 in Brasília, still the same date. No
    // message is scripted for this call.
    verificar(hoje + 0.3);   // the same day: nothing
    validade(hoje - 1);
    d.script.ExpectMessage("O certificado digital expirou! Nenhuma NFC-e pode ser emitida com ele, nem em contingência: "
                           "as vendas ficam com a NFC-e pendente, emitida na próxima abertura do PDV com o novo "
                           "certificado.\r\rAcesse o QUARV e carregue um novo certificado digital",
                           ui::mrOk);
    // The check moves on a day because a warning was already given on the first one.
    verificar(hoje + 1);
    validade(0);
    verificar(hoje + 2);   // no stored expiry: no check at all
}

// The certificate ends at an instant: a minute after it, on its last day,
// it has expired (the day's midnight is no longer its end); a minute
// before, it is still valid, with the day it ends as its last.
TEST_F(ItensNFCe, OCertificadoVencePeloInstante) {
    xml::teste::TOpcoesCertificadoTeste o;
    o.DiasValidade = 2;
    const xml::teste::TCertificadoTeste c = xml::teste::GerarCertificadoTeste(o);
    auto& cert = nfce->NFE().Configuracoes().Certificados();
    cert.SetDadosPFX(c.Pkcs12);
    cert.SetSenha(c.Senha);
    const rtl::TDateTime vencimento = nfce->NFE().SSL().CertDataVenc();
    // The stored row carries only the day, so the two cases below, a minute either side of the
    // end, can differ only through the loaded certificate's own instant.
    ExecutarSQL("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('nfe.certificado_digital.validade', "
                "4, '" + rtl::FormatDateTime("dd/mm/yyyy", vencimento) + "') matching (NOME)");
    TDialogos d;
    // A TDateTime counts in days, so a minute is 1/1440.
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    for (const auto& [agora, mensagem] :
         {std::pair{vencimento + minuto, std::string("O certificado digital expirou! Nenhuma NFC-e pode ser emitida "
                                                      "com ele, nem em contingência")},
          std::pair{vencimento - minuto, std::string("O certificado digital em uso está prestes a expirar. ")}}) {
        SCOPED_TRACE(rtl::FormatDateTime("dd/mm/yyyy hh:nn", agora) + " UTC");
        // Both instants can fall on one date, and the once-a-day rule would then hold back the
        // second message.
        GetIniFile().DeleteKey("Avisos", "UltimoAvisoValidadeCertificado");
        d.script.ExpectMessage(mensagem, ui::mrOk, ui::mtWarning);
        nfce->Agora = [agora] { return agora; };
        LiberarParametros();
        nfce->VerificarCertificado();
    }
}

}  // namespace
}  // namespace quarv::pdv::teste
