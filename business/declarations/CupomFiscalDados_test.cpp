/*
 * Drives the coupon module against a shared company database, mostly by assigning dataset fields
 * as a form would and reading back what the module derived. Each test makes its own printer and
 * coupons through the fixture's helpers, then checks the item's figures, the spreading of
 * discounts, the Z reduction with the month's SPED file, or the one-time conversion of stored
 * coupons. The database outlives each test, so settings, versions and rows changed here are put
 * back or deleted by the test itself or by TearDown. Dialogs are scripted and must be queued
 * before the assignment that opens them.
 */
#include "business/declarations/CupomFiscalDados.h"

#include <gtest/gtest.h>

#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/ReducaoZDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/Format.h"
#include "business/tax/ImpFiscaisDados.h"
#include "framework/CadastroTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;

namespace {

// Amounts are written as text with a decimal point, so that a table of cases can hold them beside
// the strings it compares.
Currency R(const char* v) { return Currency::FromDouble(rtl::TextToNumber(v)); }

// Holds the borrowed database and the coupon counter. A new fixture object serves each test, so
// the numbering starts over while the database rows stay.
class CuponsFiscais : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
    }
    // The coupons and Z reductions of the printers the tests made go with
    // them: a day left without its reduction would stop the month's files.
    void TearDown() override {
        // Finds the printers by the serial number that NovaImpressora builds. A test whose
        // description does not begin with "CAIXA " would leave its coupons and reductions behind.
        const std::string impressoras =
            "(select IMPFISCAL_ID from IMPFISCAIS where NR_SERIE starting with 'SERIE-CAIXA ')";
        // Items go before coupons because they are found through their coupon's printer; once the
        // coupons were gone the sub-select would match nothing. The totals of the reductions
        // likewise go before the reductions. The printers themselves stay.
        teste::Executar(*bd, {"delete from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL in (select ID_CUPOMFISCAL from "
                              "CUPOM_FISCAL where IMPFISCAL_ID in " + impressoras + ")",
                              "delete from CUPOM_FISCAL where IMPFISCAL_ID in " + impressoras,
                              "delete from REDUCAOZ_TOTAIS where IMPFISCAL_ID in " + impressoras,
                              "delete from REDUCAOZ where IMPFISCAL_ID in " + impressoras});
        ui::UiTest::TearDown();
    }
    // A printer of the model given (its stored value), made in its register.
    int NovaImpressora(int Modelo, const std::string& Descricao) {
        auto dm = teste::NovoModulo<TDMImpFiscais>(*bd);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("MODELO")->SetAsInteger(Modelo);
        dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString(Descricao);
        dm->TabelaPrincipal.FieldByName("NR_SERIE")->SetAsString("SERIE-" + Descricao);
        // An EXPECT, since the ASSERT macros of Google Test return without a value and cannot
        // stand in a function that returns an int.
        EXPECT_TRUE(dm->Gravar());
        return dm->TabelaPrincipal.FieldByName("IMPFISCAL_ID")->AsInteger();
    }
    // Returns the coupon still being inserted and unsaved, so a test can add items and then save
    // or give it up. Its day is fixed at 10 March 2025, the day the Z reduction and the lookups by
    // day rely on.
    teste::TModulo<TDMCupomFiscal> NovoCupom(int ImpFiscal) {
        auto dm = teste::NovoModulo<TDMCupomFiscal>(*bd);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal);
        // The counter is raised before use: the first coupon of a test is 1001, and coo afterwards
        // holds the number of the latest coupon, which the expected C460 line reads.
        dm->TabelaPrincipal.FieldByName("COO")->SetAsInteger(++coo);
        dm->TabelaPrincipal.FieldByName("DATA_MOVIMENTO")->SetAsDateTime(EncodeDate(2025, 3, 10));
        return dm;
    }
    // An item of product 1001 with the price, CST and totaliser given.
    static void Item(TDMCupomFiscal& dm, const char* preco, const char* totalizador, const char* cst = "000") {
        // The product must come first, because it fills price, CST and totaliser itself; the
        // assignments after it replace those values with the case's own. Posting then brings the
        // item into the coupon's totals and leaves it as the current record.
        db::TDataSet& d = dm.TabelaDetalhe;
        d.Append();
        d.FieldByName("COD_ITEM")->SetAsString("1001");
        d.FieldByName("QUANTIDADE")->SetAsFloat(1);
        d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(R(preco));
        d.FieldByName("ICMS_CST")->SetAsString(cst);
        d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(totalizador);
        d.Post();
    }
    static std::string Rateios(TDMCupomFiscal& dm) {
        std::string r;
        db::TDataSet& d = dm.TabelaDetalhe;
        // Walks the items in dataset order and leaves the cursor past the last one, so a caller
        // must position it again before editing. Amounts print with four decimals, as in "6.6700
        // 3.3300".
        for (d.First(); !d.Eof(); d.Next())
            r += (r.empty() ? "" : " ") + rtl::CurrToDebugStr(d.FieldByName("RATEIO_DESCONTO")->AsCurrency());
        return r;
    }
    db::TIBDatabase* bd = nullptr;
    int coo = 1000;
};

// A product fills the item: price, CST, rate, the printer's totaliser, the
// CFOP of its type, the ICMS, PIS and COFINS amounts; the saved coupon
// totals its items and a coupon saved without items is cancelled.
TEST_F(CuponsFiscais, AProductFillsTheItemAndTheCouponTotalsIt) {
    // The stored printer model 1 is a different value from the coupon's MODELO, which must read
    // "2D", the document code that the SPED registers repeat.
    const int ecf = NovaImpressora(1, "CAIXA A");
    auto dm = NovoCupom(ecf);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DESCRICAO_ECF")->AsString(), "CAIXA A");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("MODELO")->AsString(), "2D");
    db::TDataSet& d = dm->TabelaDetalhe;
    d.Append();
    d.FieldByName("COD_ITEM")->SetAsString("1001");
    d.FieldByName("QUANTIDADE")->SetAsFloat(3);
    EXPECT_EQ(d.FieldByName("DESCRICAO")->AsString(), "ARROZ TIPO 1 5KG");
    EXPECT_EQ(d.FieldByName("UNIDADE")->AsString(), "UN");
    // The product's price is 27.90, and 3 × 27.90 gives 83.70. The total has to appear before the
    // item is posted.
    EXPECT_EQ(d.FieldByName("VALOR_TOTAL")->AsCurrency(), R("83.70"));
    EXPECT_EQ(rtl::Trim(d.FieldByName("ICMS_CST")->AsString()), "000");
    EXPECT_EQ(rtl::Trim(d.FieldByName("CODIGO_TOTALIZADOR")->AsString()), "T2000");
    EXPECT_EQ(d.FieldByName("CFOP")->AsInteger(), 5102);
    EXPECT_EQ(d.FieldByName("ICMS_BASECALC")->AsCurrency(), R("83.70"));
    // 20 % of 83.70 is 16.74. PIS and COFINS start from the same 83.70, without the ICMS taken
    // off: 1.65 % gives 1.38105 and 7.6 % gives 6.3612, each then brought to cents.
    EXPECT_EQ(d.FieldByName("VALOR_ICMS")->AsCurrency(), R("16.74"));
    EXPECT_EQ(d.FieldByName("PIS_BASECALC")->AsCurrency(), R("83.70"));
    EXPECT_EQ(d.FieldByName("VALOR_PIS")->AsCurrency(), R("1.38"));      // 1.38105
    EXPECT_EQ(d.FieldByName("VALOR_COFINS")->AsCurrency(), R("6.36"));   // 6.3612
    d.Post();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_TOTAL")->AsCurrency(), R("83.70"));
    // A typed description searches the products: a cancelled search keeps
    // the item's own description, a chosen product replaces the item's.
    d.Edit();
    // Queued ahead of the assignment because setting DESCRICAO opens the search modally inside the
    // call; the next line returns only after the form has closed.
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    d.FieldByName("DESCRICAO")->SetAsString("FEIJAO");
    EXPECT_EQ(d.FieldByName("DESCRICAO")->AsString(), "ARROZ TIPO 1 5KG");
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "1002"));
    d.FieldByName("DESCRICAO")->SetAsString("FEIJAO");
    EXPECT_EQ(d.FieldByName("COD_ITEM")->AsString(), "1002");
    EXPECT_EQ(d.FieldByName("DESCRICAO")->AsString(), "FEIJAO CARIOCA 1KG");
    // Drops the change to product 1002, so the coupon saved next still holds three units of 1001
    // and totals 83.70.
    d.Cancel();
    ASSERT_TRUE(dm->Gravar());
    const std::string id = dm->TabelaPrincipal.FieldByName("ID_CUPOMFISCAL")->AsString();
    EXPECT_EQ(teste::Valor(*bd, "select VALOR_TOTAL || ' ' || SITUACAO from CUPOM_FISCAL where ID_CUPOMFISCAL = " + id),
              "83.70 0");
    EXPECT_EQ(dm->LocalizarECFPorSerie("SERIE-CAIXA A"), ecf);
    // An unknown serial number gives 0 and no exception, so callers have to test for 0 before
    // using the result as a printer.
    EXPECT_EQ(dm->LocalizarECFPorSerie("NENHUMA"), 0);

    auto vazio = NovoCupom(ecf);
    ASSERT_TRUE(vazio->Gravar());
    EXPECT_EQ(vazio->TabelaPrincipal.FieldByName("SITUACAO")->AsInteger(), 1) << "a zero total is cancelled";
    // The cancelled state comes from the total and is not final: reopening the saved coupon and
    // posting an item of 10.00 must turn SITUACAO back to 0 before the next save.
    vazio->Alterar();
    Item(*vazio, "10.00", "T2000");
    EXPECT_EQ(vazio->TabelaPrincipal.FieldByName("SITUACAO")->AsInteger(), 0) << "an item makes it normal again";
    ASSERT_TRUE(vazio->Gravar());

    // Both coupons of this test share the printer and the day, so one call must remove the two of
    // them. The items are checked apart, through the first coupon's id.
    dm->ExcluirCuponsDia(ecf, EncodeDate(2025, 3, 10));
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from CUPOM_FISCAL where IMPFISCAL_ID = " + std::to_string(ecf)), "0");
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL = " + id), "0");
}

TEST_F(CuponsFiscais, TheCSTChoosesTheCFOPAndTheTotalIsRoundedByTheSetting) {
    auto dm = NovoCupom(NovaImpressora(1, "CAIXA B"));
    db::TDataSet& d = dm->TabelaDetalhe;
    d.Append();
    d.FieldByName("COD_ITEM")->SetAsString("1001");
    // All codes are tried on one item, so the CFOP must follow in both directions: from 5405 back
    // to 5102 for "000", to 5933 for a blank CST, and to 5405 again.
    const std::pair<const char*, int> cfops[] = {{"060", 5405}, {"045", 5405}, {"000", 5102}, {"", 5933},
                                                 {"030", 5405}, {"099", 5405}};
    for (const auto& [cst, cfop] : cfops) {
        d.FieldByName("ICMS_CST")->SetAsString(cst);
        EXPECT_EQ(d.FieldByName("CFOP")->AsInteger(), cfop) << "CST '" << cst << "'";
    }
    struct Caso {
        const char* forma;
        double quantidade;
        const char* preco;
        const char* total;
    };
    // With "1" the product is truncated: 3 × 0.3333 = 0.9999 gives 0.99 and 0.015 gives 0.01. With
    // "0" it is rounded: 0.9999 gives 1.00, while 0.005 is expected as 0.00 and 0.015 as 0.02.
    const Caso casos[] = {{"1", 3, "0.3333", "0.99"}, {"0", 3, "0.3333", "1.00"}, {"0", 0.5, "0.01", "0.00"},
                          {"0", 1.5, "0.01", "0.02"}, {"1", 1.5, "0.01", "0.01"}};
    for (const Caso& c : casos) {
        // The setting changes in the database while the module stays open, so each case also shows
        // that the module sees the new value when it next computes a total. The row is inserted if
        // it does not exist yet.
        teste::Executar(*bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                          "('vendas.forma_calculo_valor_total', 0, '") +
                                  c.forma + "') matching (NOME)"});
        // Setting the quantity to 0 first makes the last assignment a real change in each case.
        // The first two cases share quantity and price, and without this step nothing but the
        // setting would differ between them.
        d.FieldByName("QUANTIDADE")->SetAsFloat(0);
        d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(R(c.preco));
        d.FieldByName("QUANTIDADE")->SetAsFloat(c.quantidade);
        EXPECT_EQ(rtl::CurrToDebugStr(d.FieldByName("VALOR_TOTAL")->AsCurrency()),
                  rtl::CurrToDebugStr(R(c.total)))
            << c.forma << " " << c.quantidade << " × " << c.preco;
    }
    // The row stays in the shared database after the test, so it is left at "1", truncation,
    // whichever case ran last.
    teste::Executar(*bd, {"update CONFIGURACAO set VALOR = '1' where NOME = 'vendas.forma_calculo_valor_total'"});
    d.Cancel();
}

// The coupon's discount spread over its items, totaliser by totaliser.
TEST_F(CuponsFiscais, TheDiscountIsSpreadByTotaliser) {
    // Two printer models are needed because the rule for items without a CST depends on the model:
    // 4 lets them share the discount, 1 does not.
    const int comum = NovaImpressora(1, "CAIXA C"), daruma = NovaImpressora(4, "CAIXA D");
    struct Item_ {
        const char* preco;
        const char* totalizador;
        const char* cst;
    };
    struct Caso {
        const char* nome;
        int ecf;
        std::vector<Item_> itens;
        const char* desconto;
        const char* rateios;
    };
    // In the first case 10.00 splits 100 to 50 into 6.666 and 3.333, and the shares must still add
    // up to exactly 10.00. A single cent cannot be divided, so the first of two equal items takes
    // it. With 60.00 and 40.00, a discount of 6.00 goes whole to the first item when the blank CST
    // is left out, and as 3.60 and 2.40 when it takes part.
    const Caso casos[] = {
        {"two totalisers, the rest to the largest", comum, {{"100.00", "T1800", "000"}, {"50.00", "T0700", "000"}},
         "10.00", "6.6700 3.3300"},
        {"one cent to the first item", comum, {{"50.00", "T1800", "000"}, {"50.00", "T1800", "000"}}, "0.01",
         "0.0100 0.0000"},
        {"items of net 0 take nothing", comum, {{"0.00", "T1800", "000"}, {"0.00", "T1800", "000"}}, "5.00",
         "0.0000 0.0000"},
        {"no CST takes no share", comum, {{"60.00", "T1800", "000"}, {"40.00", "S0500", ""}}, "6.00",
         "6.0000 0.0000"},
        {"a Daruma printer shares with them", daruma, {{"60.00", "T1800", "000"}, {"40.00", "S0500", ""}}, "6.00",
         "3.6000 2.4000"},
    };
    for (const Caso& c : casos) {
        auto dm = NovoCupom(c.ecf);
        for (const Item_& i : c.itens) Item(*dm, i.preco, i.totalizador, i.cst);
        // Assigning the coupon's discount is enough to spread it over the items already posted; no
        // apportionment method is called here. Reading the field back below proves that spreading
        // leaves the discount itself as typed, even where no item could take a share.
        dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->SetAsCurrency(R(c.desconto));
        EXPECT_EQ(Rateios(*dm), c.rateios) << c.nome;
        EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->AsCurrency(), R(c.desconto)) << c.nome;
        // Gives the coupon up unsaved, so the cases leave no rows of their own.
        dm->Desistir();
    }
    // The shares lower the ICMS base; a cancelled item keeps its share.
    auto dm = NovoCupom(comum);
    Item(*dm, "100.00", "T1800");
    Item(*dm, "50.00", "T0700");
    dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->SetAsCurrency(R("10.00"));
    db::TDataSet& d = dm->TabelaDetalhe;
    // The first item's share is 6.67, so its base falls from 100.00 to 93.33.
    d.First();
    EXPECT_EQ(d.FieldByName("ICMS_BASECALC")->AsCurrency(), R("93.33"));
    d.Last();
    d.Edit();
    d.FieldByName("CANCELADO")->SetAsInteger(1);
    d.Post();
    EXPECT_EQ(d.FieldByName("ICMS_BASECALC")->AsCurrency(), Currency());
    // The new discount is spread over the active items alone, so the first one takes the whole
    // 4.00. The cancelled item's 3.33 from the earlier spreading stays, and the shares on record
    // then add up to more than the coupon's discount.
    dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->SetAsCurrency(R("4.00"));
    EXPECT_EQ(Rateios(*dm), "4.0000 3.3300");
    ASSERT_TRUE(dm->Gravar());
    // The coupon's total is the gross of its active items: the discount of 4.00 is not taken off,
    // and the cancelled 50.00 is left out.
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_TOTAL")->AsCurrency(), R("100.00"))
        << "the cancelled item counts for nothing";
}

// One Z reduction per printer and day; a day's coupons count in the ICMS
// debits only once their printer's reduction of that day is written.
TEST_F(CuponsFiscais, ADayIsReducedOnceAndOnlyReducedCouponsAreDebits) {
    const int ecf = NovaImpressora(1, "CAIXA Z");
    auto dm = NovoCupom(ecf);
    Item(*dm, "50.00", "T2000");   // product 1001 at 20 %
    // An item cancelled on the printer: no debit, no summary, its quantity
    // cancelled in its C470.
    Item(*dm, "30.00", "T2000");
    // The item just posted is still the current record, so this edit cancels the 30.00 and not the
    // 50.00.
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("CANCELADO")->SetAsInteger(1);
    dm->TabelaDetalhe.Post();
    const rtl::TDateTime inicio = EncodeDate(2025, 3, 1), fim = EncodeDate(2025, 3, 31);
    // The baseline has to be taken before the coupon is saved. Afterwards, and until the reduction
    // exists, the same call throws. Other documents of March may already contribute to it, which
    // is why the later check compares a difference.
    const Currency semReducao = CalcularDebitosICMS(taOperacoesProprias, "", inicio, fim, bd).Total;
    ASSERT_TRUE(dm->Gravar());
    // Before its Z reduction the day's coupon is not left out: the
    // recalculation stops, naming the printer and the day.
    EXPECT_EQ(teste::Erro([&] { CalcularDebitosICMS(taOperacoesProprias, "", inicio, fim, bd); }),
              "Não há redução Z do ECF CAIXA Z (série SERIE-CAIXA Z) em 10/03/2025\r\rOs cupons do dia são declarados "
              "pela sua redução Z: lance-a em Movimentação > Reduções Z e recalcule a apuração.");
    auto z = teste::NovoModulo<TDMReducaoZ>(*bd);
    z->Novo();
    // The reduction carries 50.00 in T2000, the active item alone; the cancelled 30.00 is no part
    // of it.
    teste::PreencherReducaoZ(*z, ecf, EncodeDate(2025, 3, 10), 1, {{"T2000", R("50.00")}});
    EXPECT_EQ(z->TabelaPrincipal.FieldByName("DESCRICAO_ECF")->AsString(), "CAIXA Z");
    EXPECT_EQ(z->TabelaPrincipal.FieldByName("VENDA_BRUTA")->AsCurrency(), R("50.00"));
    ASSERT_TRUE(z->Gravar());
    // 50.00 at 20 % adds exactly 10.00 to the debits taken before.
    EXPECT_EQ(CalcularDebitosICMS(taOperacoesProprias, "", inicio, fim, bd).Total - semReducao, R("10.00"));
    auto outra = teste::NovoModulo<TDMReducaoZ>(*bd);
    outra->Novo();
    // The printer is set before the date because the duplicate is looked up by the pair. The
    // refusal comes from the assignment of DATA itself, long before any save.
    outra->TabelaPrincipal.FieldByName("IMPFISCAL_ID")->SetAsInteger(ecf);
    EXPECT_EQ(teste::Erro([&] { outra->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(EncodeDate(2025, 3, 10)); }),
              "Redução Z já lançada para esta combinação ECF (" + std::to_string(ecf) + ") / Data (10/03/2025)");
    outra->Desistir();

    // The month's file lists the printer, its reduction with the totaliser and
    // the item summary, the coupon with its item (profile A) and the day's
    // analytic total, whose ICMS is among E110's debits.
    // March brings forward the credit balance January's purchases left
    // (its assessment proposed it), which the coupon's 10,00 does not use
    // up: nothing to pay, no obligation.
    const std::string pasta = rtl::CreateTempDir({}, "quarv-cupons-");
    const std::string arquivo = pasta + "/" + NomeArquivoSPEDFiscal("12.345.678/0001-95", inicio);
    {
        TDMSPED sped(nullptr, bd);
        sped.SetDataInicial(inicio);
        sped.SetDataFinal(fim);
        sped.SetFinalidade("0");
        sped.SetPerfil('A');
        sped.SetNomeArquivo(arquivo);
        ASSERT_TRUE(sped.GerarArquivo());
    }
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    rtl::teste::GuardarAmostra("sped", "cupons-" + rtl::ExtractFileName(arquivo), bytes);
    std::vector<std::string> linhas;
    // Splits at CR LF and keeps the lines of the C4xx registers. Text after the last line end
    // would be ignored.
    for (size_t i = 0, j; (j = bytes.find("\r\n", i)) != std::string::npos; i = j + 2)
        if (bytes.compare(i, 3, "|C4") == 0) linhas.push_back(bytes.substr(i, j - i));
    // PIS on 50.00 is 0.825, written 0,83, and COFINS is 3,8. The cancelled item appears in its
    // own C470 with quantity 1 and cancelled quantity 1, its PIS and COFINS at 0, and is absent
    // from the C425 and from the C490, whose base is 50 and ICMS 10.
    EXPECT_EQ(linhas, (std::vector<std::string>{"|C400|2D|CAIXA Z|SERIE-CAIXA Z|1|",
                                                "|C405|10032025||1||0|50|",
                                                "|C410|0,83|3,8|",
                                                "|C420|T2000|50|0||",
                                                "|C425|1001|1|UN|50|0,83|3,8|",
                                                "|C460|2D|00|" + std::to_string(coo) + "|10032025|50|0,83|3,8|||",
                                                "|C470|1001|1|0|UN|50|000|5102|20|0,83|3,8|",
                                                "|C470|1001|1|1|UN|30|000|5102|20|0|0|",
                                                "|C490|000|5102|20|50|50|10||"}));
    // The balance brought forward, 296,67, less the debit of 10 leaves 286,67 to carry on, so no
    // E116 obligation may follow.
    EXPECT_NE(bytes.find("\r\n|E110|10|0|0|0|0|0|0|0|296,67|0|0|0|286,67|0|\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\r\n|E116|"), std::string::npos);
    int codigo = 0;
    const std::string saida = teste::VerificarSPED(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    rtl::DeleteTree(pasta);
    teste::Executar(*bd, {"delete from ICMS_RECOLHER where ID in (select ID from APURACAO_ICMS where DATA_INICIAL = "
                          "'2025-03-01')"});
    // The coupons go before their reduction: a coupon left without one would make the assessment
    // of March stop.
    dm->ExcluirCuponsDia(ecf, EncodeDate(2025, 3, 10));
    teste::Executar(*bd, {"delete from REDUCAOZ where IMPFISCAL_ID = " + std::to_string(ecf)});
}

// Coupons stored in the older form (no shares, no bases or amounts) are
// converted once, when a module gets a database of version 2.6: a second
// start changes nothing, a conversion another station runs now is left to
// it, and one that stopped mid-way (its mark not renewed) or failed goes on
// after the last coupon it committed, leaving the coupons before untouched.
TEST_F(CuponsFiscais, StoredCouponsAreConvertedOnceAndAStoppedConversionGoesOn) {
    const int ecf = NovaImpressora(1, "CAIXA V");
    std::vector<std::string> ids;
    // Three coupons with the same items and discounts of 10.00, 3.00 and none, saved in ascending
    // order of id, so that a conversion can be stopped between them.
    for (const char* desconto : {"10.00", "3.00", "0.00"}) {
        auto dm = NovoCupom(ecf);
        Item(*dm, "100.00", "T1800");
        Item(*dm, "50.00", "T0700");
        dm->TabelaPrincipal.FieldByName("VALOR_DESCONTO")->SetAsCurrency(R(desconto));
        ASSERT_TRUE(dm->Gravar());
        ids.push_back(dm->TabelaPrincipal.FieldByName("ID_CUPOMFISCAL")->AsString());
    }
    const std::string lista = ids[0] + ", " + ids[1] + ", " + ids[2];
    // Puts a coupon's item figures and its PIS and COFINS totals into one string, so a single
    // comparison covers them all. The inner select orders the items, since the list would
    // otherwise follow whatever order the rows are read in.
    auto itens = [&](const std::string& id) {
        return teste::Valor(*bd, "select list(ITEM || ':' || RATEIO_DESCONTO || '/' || ICMS_BASECALC || '/' || "
                                 "VALOR_ICMS || '/' || PIS_BASECALC || '/' || VALOR_PIS || '/' || VALOR_COFINS, ';') "
                                 "from (select * from ITEM_CUPOMFISCAL where ID_CUPOMFISCAL = " + id +
                                     " order by ITEM)") +
               " " + teste::Valor(*bd, "select VALOR_TOTAL_PIS || '/' || VALOR_TOTAL_COFINS from CUPOM_FISCAL "
                                       "where ID_CUPOMFISCAL = " + id);
    };
    // Every stored coupon, this program's own included, as the module keeps it.
    const std::string todos = "select list(ID_CUPOMFISCAL || ':' || ITEM || ':' || RATEIO_DESCONTO || '/' || "
                              "VALOR_ICMS || '/' || VALOR_PIS || '/' || VALOR_COFINS, ';') from (select * from "
                              "ITEM_CUPOMFISCAL order by ID_CUPOMFISCAL, ITEM)";
    // Taken before anything is blanked, over all the coupons in the database, to show later that
    // converting changes no coupon that was already right.
    const std::string certos = teste::Valor(*bd, todos);
    std::vector<std::string> antes;
    for (const std::string& id : ids) antes.push_back(itens(id));
    // ICMS uses the product's 20 % although the totaliser is T1800: 93.33 gives 18.67 and 46.67
    // gives 9.33. PIS adds 1.54 and 0.77 to 2.31, COFINS 7.09 and 3.55 to 10.64.
    EXPECT_EQ(antes[0], "1:6.67/93.33/18.67/93.33/1.54/7.09;2:3.33/46.67/9.33/46.67/0.77/3.55 2.31/10.64");
    // Imitates the older form by zeroing the items' shares, bases and amounts. The coupon's own
    // discount stays, and from it the conversion can work out the shares again.
    const std::string velho =
        "update ITEM_CUPOMFISCAL set RATEIO_DESCONTO = 0, RATEIO_ACRESCIMO = 0, ICMS_BASECALC = 0, VALOR_ICMS = 0, "
        "PIS_BASECALC = 0, VALOR_PIS = 0, COFINS_BASECALC = 0, VALOR_COFINS = 0 where ID_CUPOMFISCAL in (" + lista + ")";
    const std::string versao = teste::Valor(*bd, "select VERSAO_BANCO from GERAL");
    const std::string chaves = "delete from CONFIGURACAO where NOME starting with 'cuponsfiscais.dados.'";
    const std::string registro = PastaUsuario() + "ATUALIZAR_CF_VERSAO_2_6.sql";
    auto chave = [&](const char* nome) {
        return teste::Valor(*bd, std::string("select VALOR from CONFIGURACAO where NOME = 'cuponsfiscais.dados.") +
                                     nome + "'");
    };
    // Making the module is all it takes: the conversion runs as it receives the database, and the
    // temporary module is released at once.
    auto abrir = [&] { teste::NovoModulo<TDMCupomFiscal>(*bd); };
    // Batches of two split the three coupons into two and one, so the conversion has to cross a
    // commit.
    TDMCupomFiscal::CuponsPorLoteConversao() = 2;

    // Version 1.0 of this program's databases: no conversion.
    teste::Executar(*bd, {velho, chaves});
    abrir();
    EXPECT_NE(itens(ids[0]), antes[0]);
    // A database of version 2.6 converts, once.
    rtl::DeleteFile(registro);
    teste::Executar(*bd, {"update GERAL set VERSAO_BANCO = '2.6'"});
    abrir();
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(itens(ids[i]), antes[i]) << ids[i];
    EXPECT_EQ(teste::Valor(*bd, todos), certos);
    EXPECT_EQ(chave("versao_atualizada"), "2.6.0.0");
    EXPECT_EQ(chave("atualizando"), "0");
    EXPECT_EQ(chave("convertido_ate"), "");
    EXPECT_NE(rtl::ReadFileBytes(registro).find("where ID_CUPOMFISCAL = " + ids[1] + " and ITEM = 2;"),
              std::string::npos);
    // Blanks the same coupons again but keeps the settings. The stored version alone must hold the
    // conversion back, so the zeros have to remain.
    teste::Executar(*bd, {velho});
    abrir();
    EXPECT_NE(itens(ids[0]), antes[0]) << "converted once";

    // Another station's conversion whose mark is renewed is left to it; once
    // its mark is old, the next start goes on after its last coupon.
    const std::string agora = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHoraServidor(bd));
    // Both times come from the server's clock, which stations share. An hour without renewal must
    // count as a stopped conversion.
    const std::string velha = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::IncMinute(DataHoraServidor(bd), -60));
    teste::Executar(*bd, {chaves});
    // These four settings stand for a conversion begun at another station that has already
    // committed the first coupon.
    GravarConfiguracao("cuponsfiscais.dados.atualizando", TipoConfigTexto, rtl::Variant(std::string("1")), bd);
    GravarConfiguracao("cuponsfiscais.dados.atualizando_estacao", TipoConfigTexto, rtl::Variant(std::string("OUTRA-ESTACAO")), bd);
    GravarConfiguracao("cuponsfiscais.dados.atualizando_momento", TipoConfigTexto, rtl::Variant(std::string(agora)), bd);
    GravarConfiguracao("cuponsfiscais.dados.convertido_ate", TipoConfigTexto, rtl::Variant(std::string(ids[0])), bd);
    abrir();
    EXPECT_NE(itens(ids[1]), antes[1]) << "running elsewhere";
    EXPECT_EQ(chave("atualizando"), "1");
    // Only the time of the mark changes, so the different outcome below can come from nothing but
    // its age.
    GravarConfiguracao("cuponsfiscais.dados.atualizando_momento", TipoConfigTexto, rtl::Variant(std::string(velha)), bd);
    abrir();
    EXPECT_NE(itens(ids[0]), antes[0]) << "committed before the stop: not converted again";
    EXPECT_EQ(itens(ids[1]), antes[1]);
    EXPECT_EQ(itens(ids[2]), antes[2]);
    EXPECT_EQ(chave("versao_atualizada"), "2.6.0.0");
    EXPECT_EQ(chave("atualizando"), "0");
    EXPECT_EQ(chave("convertido_ate"), "");

    // A batch that fails keeps the batches committed before it, and the
    // error reaches the caller; the next start goes on after them.
    TDMCupomFiscal::CuponsPorLoteConversao() = 1;
    teste::Executar(*bd, {velho, chaves});
    teste::Executar(*bd, {"create exception E_TESTE_CONVERSAO 'falha no lote'"});
    // Fails the update of the third coupon's items. With batches of one, the first two coupons are
    // already committed when it strikes. The exception has to exist before the trigger naming it,
    // and is dropped after it.
    teste::Executar(*bd, {"create trigger TR_TESTE_CONVERSAO for ITEM_CUPOMFISCAL before update as begin "
                          "if (new.ID_CUPOMFISCAL = " + ids[2] + ") then exception E_TESTE_CONVERSAO; end"});
    EXPECT_ANY_THROW(abrir());
    teste::Executar(*bd, {"drop trigger TR_TESTE_CONVERSAO"});
    teste::Executar(*bd, {"drop exception E_TESTE_CONVERSAO"});
    EXPECT_EQ(itens(ids[0]), antes[0]);
    EXPECT_EQ(itens(ids[1]), antes[1]);
    EXPECT_NE(itens(ids[2]), antes[2]);
    // After a failure the progress stays and the running mark is released, while the version
    // remains unset. That combination lets the next start resume at once instead of waiting for
    // the mark to grow old.
    EXPECT_EQ(chave("convertido_ate"), ids[1]);
    EXPECT_EQ(chave("atualizando"), "0");
    EXPECT_EQ(chave("versao_atualizada"), "");
    // A deliberate wrong value as a probe: converting the first coupon again would repair it, so
    // its survival shows that the resumed run began after the second coupon.
    teste::Executar(*bd, {"update ITEM_CUPOMFISCAL set VALOR_ICMS = 0 where ID_CUPOMFISCAL = " + ids[0]});
    abrir();
    EXPECT_NE(itens(ids[0]), antes[0]) << "committed before the failure: not converted again";
    EXPECT_EQ(itens(ids[2]), antes[2]);
    EXPECT_EQ(chave("versao_atualizada"), "2.6.0.0");

    // The batch size is static and outlives this test, so it is set back for whatever runs later
    // in the same process.
    TDMCupomFiscal::CuponsPorLoteConversao() = 200;
    teste::Executar(*bd, {"update GERAL set VERSAO_BANCO = '" + versao + "'", chaves,
                          "delete from CUPOM_FISCAL where ID_CUPOMFISCAL in (" + lista + ")"});
}

}  // namespace
