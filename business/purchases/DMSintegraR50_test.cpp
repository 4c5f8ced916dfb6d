// The fiscal records of an entry: the rebuild from the items, the grid and
// master sums by differences, the cross-check before saving, the master's
// rules and the records read back.
#include "business/purchases/DMSintegraR50.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/FigurasDialogo.h"
#include "business/purchases/ICMSDIFALEntradaDialog.h"
#include "business/purchases/ICMSSTEntradaDialog.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;

namespace teste_r50 {

// Amounts are written as text and compared as Currency, so an expected 85.60 is not matched
// against a binary double.
Currency C(const char* s) { return Currency::FromDouble(rtl::TextToNumber(s)); }

// The 43 digits give a weighted sum of 331, which is 30 x 11 + 1. Remainder 1 would make the digit
// 10, so it becomes 0. The key with its digit appended is used again in the master test below.
TEST(ChaveR50, CheckDigitAndModelText) {
    // Remainder 1 takes the digit 0, as remainder 0 does.
    EXPECT_EQ(DigitoChaveR50("3525011122233300018155001000000123000000009"), 0);
    EXPECT_EQ(DigitoChaveR50("352501112223330001815500100000012300000000"), -1) << "42 digits";
    // This text does have 43 characters, so it is the letter A and not the length that gives -1.
    EXPECT_EQ(DigitoChaveR50("35250111222333000181550010000001230000000A9"), -1);
    struct Caso {
        const char *modelo, *descricao;
    };
    // The cases sit on the edges of the rule: "1A" starts like a model of the "1x" kind but has no
    // digit, and "27" is one past the last model of the twenties.
    for (const Caso& c : {Caso{"01", "1"}, Caso{"06", "6"}, Caso{"18", "18"}, Caso{"1A", ""}, Caso{"21", "21"},
                          Caso{"27", ""}, Caso{"55", ""}, Caso{"", ""}})
        EXPECT_EQ(DescricaoModeloR50(c.modelo), c.descricao) << c.modelo;
}

class SintegraR50 : public teste::TesteProdutos {
protected:
    // The two products are inserted once per test run, behind a static flag, while entries,
    // records and settings are cleared before each test. The settings must go because a rebuild
    // can write "impostos." keys itself, and a key left by one test would decide the entry codes
    // of the next. The module is created last, since it reads settings at creation.
    void SetUp() override {
        TesteProdutos::SetUp();
        static bool feito = false;
        if (!feito) {
            feito = true;
            // R1 carries tax codes and R2 none, so the tests cover both a product with its own
            // codes and one that falls back.
            Executar(*bd, {"insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO, IPI_CST, PIS_CST, COFINS_CST) values ('R1', 'ARRUELA', 1, 'UN', 1, "
                           "7001, 2, 'A', 0, '50', '01', '01')",
                           "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                           "PCOMPRA, SITUACAO, TIPO) values ('R2', 'REBITE', 1, 'UN', 1, 7001, 1, 'A', 0)"});
        }
        Executar(*bd, {"delete from PAGAR", "delete from COMPRAS", "delete from SINTEGRA_R50M",
                       "delete from CONFIGURACAO where NOME starting with 'impostos.' or NOME = "
                       "'parametros.validar_dados_fiscais'",
                       "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'N'"});
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
    void TearDown() override {
        // The module is released before the log is cleaned and before the base fixture is torn
        // down.
        dm.reset();
        // The other entry tests count the change log of their own entries.
        Executar(*bd, {"delete from LOG_TABELAS where TABELA = 'COMPRAS'"});
        TesteProdutos::TearDown();
    }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    TDMSintegraR50& R() { return dm->SintegraR50(); }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }

    // Appends and posts one entry item. A null base or discount leaves that field as the data set
    // fills it. R1 alone gets PIS and COFINS rates, so the PIS and COFINS sums expected in the
    // tests come from R1 items.
    void Item(const char* produto, double quant, const char* unit, const char* cst, int cfop, double icms,
              const char* base = nullptr, const char* desconto = nullptr) {
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(produto);
        I("QUANT").SetAsFloat(quant);
        I("VALORUNIT").SetAsCurrency(C(unit));
        I("CST_ICMS").SetAsString(cst);
        I("CFOP").SetAsInteger(cfop);
        I("ICMS").SetAsFloat(icms);
        if (base) I("BASECALC_ICMS").SetAsCurrency(C(base));
        if (desconto) I("VDESCONTO").SetAsCurrency(C(desconto));
        if (std::string(produto) == "R1") {
            I("PIS").SetAsFloat(1.65);
            I("COFINS").SetAsFloat(7.6);
        }
        dm->TabelaDetalhe.Post();
    }
    // Two items at 1102 and 18 % (the second of situation 40), one at 12 %
    // with a discount the note's total takes off.
    void TresItens() {
        // Leaves the entry unsaved and still in edit, which Recalcular needs. The items come to
        // 100, 100 and 50 less 5, so the records total 245 while the header's subtotal is 250.
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        T("NOTAFISCAL").SetAsInteger(880);
        T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
        Item("R1", 10, "10.00", "000", 1102, 18, "80.00");
        Item("R2", 5, "20.00", "040", 1102, 18);
        Item("R2", 1, "50.00", "000", 1102, 12, nullptr, "5.00");
        dm->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 1, 10));
    }
    // The grid's rows as "cfop/rate: total base icms exempt other pis cofins".
    std::string Grade() {
        // Walks the grid to its end, so the current row is lost: a test that edits a grid row has
        // to position on it again. Rows appear in data set order and amounts with a decimal comma.
        std::string s;
        db::TDataSet& g = R().dstR50D;
        for (g.First(); !g.Eof(); g.Next()) {
            s += rtl::Format("%d/%s:", {g.FieldByName("CFOP")->AsInteger(), g.FieldByName("ALIQUOTA")->AsString()});
            for (const char* c : {"VALOR_TOTAL", "BASECALC_ICMS", "VALOR_ICMS", "ISENTA_NAOTRIBUTADA", "OUTRAS",
                                  "VALOR_PIS", "VALOR_COFINS"})
                s += " " + rtl::FormatFloat("0.00", g.FieldByName(c)->AsCurrency().ToDouble());
            s += ";";
        }
        return s;
    }
    // Takes the same columns in the same order as the grid text, so each master figure can be
    // checked as the sum of its grid column.
    std::string Mestre() {
        std::string s;
        for (const char* c : {"VALOR_TOTAL", "BASECALC_ICMS", "VALOR_ICMS", "ISENTA_NAOTRIBUTADA", "OUTRAS",
                              "VALOR_PIS", "VALOR_COFINS"})
            s += (s.empty() ? "" : " ") +
                 rtl::FormatFloat("0.00", R().dstR50M.FieldByName(c)->AsCurrency().ToDouble());
        return s;
    }
    teste::TModulo<TDMCompras> dm;
};

// Follows one entry through a rebuild, an item change, a save and a reading by a second module. It
// covers the chain from item row to grid row to master sum, and the links stored between entry
// items and records.
TEST_F(SintegraR50, ARebuildGivesTheGridAndSumsWorkedByHandAndARateChangeMovesThem) {
    TresItens();
    ASSERT_FALSE(T("ID_R50M").IsNull()) << "a new entry gets its record";
    // PIS is 1.65 % of 85.60 = 1.4124, shown as 1.41, and COFINS 7.6 % = 6.5056, shown as 6.51.
    // Item 2 has situation 40, so its 100 goes to the exempt column with no ICMS, although it
    // shares the 18 % row. Item 3 gives 50 - 5 = 45 and 12 % of it, 5.40.
    R().Recalcular();
    // Item 1: base 80 of 100 (20 other), ICMS 14.40, PIS/COFINS on 100 - 14.40.
    EXPECT_EQ(Grade(), "1102/18: 200,00 80,00 14,40 100,00 20,00 1,41 6,51;"
                       "1102/12: 45,00 45,00 5,40 0,00 0,00 0,00 0,00;");
    // Column by column the two grid rows add up: 200 + 45 = 245, 80 + 45 = 125 and 14.40 + 5.40 =
    // 19.80.
    EXPECT_EQ(Mestre(), "245,00 125,00 19,80 100,00 20,00 1,41 6,51");
    db::TDataSet& r54 = R().dstR54;
    ASSERT_EQ(r54.RecordCount(), 3);
    r54.First();
    EXPECT_EQ(r54.FieldByName("CST_IPI")->AsString(), "00") << "exit code 50 without a key: its entry pair";
    // The IPI base is the item's full 100, unlike the ICMS base of 80 and the PIS base, which has
    // the ICMS taken off.
    EXPECT_EQ(r54.FieldByName("BASECALC_IPI")->AsCurrency(), Currency(100));
    EXPECT_EQ(r54.FieldByName("BASECALC_PIS")->AsCurrency(), C("85.60"));
    // The rebuild also stores the pair it fell back on as a setting, under entry type CP and exit
    // code 50.
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'impostos.ipi.cst_entrada_CP_50'"), "00");
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        EXPECT_FALSE(I("ID_R54").IsNull());

    // The third item's rate to 18 %: its amounts move, its old row stays at zero.
    dm->TabelaDetalhe.Last();
    dm->TabelaDetalhe.Edit();
    // No rebuild is called here: posting the item is enough. Its 45 leaves the 12 % row and joins
    // the 18 % row, with ICMS now 8.10 instead of 5.40, so that row goes from 14.40 to 22.50.
    I("ICMS").SetAsFloat(18);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(Grade(), "1102/18: 245,00 125,00 22,50 100,00 20,00 1,41 6,51;"
                       "1102/12: 0,00 0,00 0,00 0,00 0,00 0,00 0,00;");
    // The master's total and base stay as they were, because the amounts moved between grid rows.
    // ICMS alone changes: 19.80 - 5.40 + 8.10 = 22.50.
    EXPECT_EQ(Mestre(), "245,00 125,00 22,50 100,00 20,00 1,41 6,51");

    // The user may neither add nor remove item rows, nor remove grid rows.
    EXPECT_THROW(r54.Append(), rtl::EAbort);
    EXPECT_THROW(R().dstR50D.Delete(), rtl::EAbort);

    ASSERT_TRUE(dm->Gravar());
    const std::string numero = T("NUMPEDIDO").AsString();
    const std::string id = T("ID_R50M").AsString();
    // The emptied 12 % row is saved along with the other one.
    EXPECT_EQ(Texto("select count(*) from SINTEGRA_R50D where ID_R50M = " + id), "2");
    // The join proves that the item rows point at R54 rows of this very record, not just that
    // three rows exist.
    EXPECT_EQ(Texto("select count(*) from ITCOMPRA I join SINTEGRA_R54 R on R.ID_R54 = I.ID_R54 where "
                    "R.ID_R50M = " + id + " and I.NUMPEDIDO = " + numero),
              "3");
    // The test sets neither model nor series, so both reach the record without being typed on it.
    EXPECT_EQ(Texto("select MODELO || '|' || trim(SERIE) from SINTEGRA_R50M where ID_R50M = " + id), "55|1");

    // Read back by another module.
    auto outro = teste::NovoModulo<TDMCompras>(*bd);
    // A second module has data sets of its own, so what it shows was read from the database and
    // not from the first module's cached updates.
    ASSERT_TRUE(outro->Localizar("NUMPEDIDO", numero));
    TDMSintegraR50& lido = outro->SintegraR50();
    EXPECT_EQ(lido.dstR50M.FieldByName("ID_R50M")->AsString(), id);
    EXPECT_EQ(lido.dstR50M.FieldByName("VALOR_ICMS")->AsCurrency(), C("22.50"));
    // RecordCount counts the rows fetched so far, so the set is fetched to its end before
    // counting.
    lido.dstR54.FetchAll();
    EXPECT_EQ(lido.dstR54.RecordCount(), 3);
    // R2 has no PIS code of its own: its items keep their "other operations"
    // (99), which has no base, where a blank code took the items' value.
    EXPECT_EQ(lido.dstR50M.FieldByName("BASECALC_PIS")->AsCurrency(), C("85.60")) << "R1's alone";
    lido.dstR54.Last();
    EXPECT_EQ(lido.dstR54.FieldByName("CST_PIS")->AsString(), "99");
}

// Goes through the three values of the setting on one module. The changes take effect without a
// new module, so this setting is read when the check runs and not at creation.
TEST_F(SintegraR50, TheCrossCheckFollowsItsSettingAndTheLateBookingDate) {
    TresItens();
    R().Recalcular();
    // A grid figure typed by hand no longer matches its items.
    R().dstR50D.First();
    R().dstR50D.Edit();
    R().dstR50D.FieldByName("VALOR_TOTAL")->SetAsCurrency(Currency(210));
    R().dstR50D.Post();
    // The message lists just the column that differs, total 200 against 210, and leaves out those
    // that agree.
    const std::string esperado =
        "DADOS FISCAIS\r\n\rAlgum dos valores informados na grade sintética não conferem com a soma dos itens:\r\n\r\n"
        "Valor Total: Valor calculado: 200,00. Valor informado: 210,00";
    // 0 refuses: the message, the save cancelled.
    dialogs->ExpectMessage(esperado, ui::mrOk);
    // SetUp deleted the setting, so this also shows that a missing setting refuses like 0.
    EXPECT_FALSE(dm->Gravar());
    EXPECT_TRUE(dm->GravacaoCancelada());
    EXPECT_EQ(Texto("select count(*) from COMPRAS"), "0");
    // 2 checks nothing.
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('parametros.validar_dados_fiscais', 0, '2') matching (NOME)"});
    EXPECT_NO_THROW(R().ValidarValores());
    // 1 warns and the save goes on; a late booking in the entry's month is reported too.
    Executar(*bd, {"update CONFIGURACAO set VALOR = '1' where NOME = 'parametros.validar_dados_fiscais'"});
    // 31 May is later than the entry of 20 May but in the same month, which is not enough for a
    // late booking.
    const rtl::TDateTime entrada = rtl::EncodeDate(2026, 5, 20);
    T("DATAENTRADA").SetAsDateTime(entrada);
    R().dstR50M.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->SetAsDateTime(rtl::EncodeDate(2026, 5, 31));
    // Both findings come in one message, separated by a blank line, and with setting 1 the save
    // still goes through.
    dialogs->ExpectMessage(esperado + "\r\n\r\nData de escrituração (extemporânea): Em caso de escrituração "
                                      "extemporânea a data de escrituração deve estar em mês posterior",
                           ui::mrOk);
    EXPECT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from COMPRAS"), "1");

    // Only the late date now: an earlier year is reported, the next month's first day passes.
    Executar(*bd, {"update CONFIGURACAO set VALOR = '0' where NOME = 'parametros.validar_dados_fiscais'"});
    dm->Alterar();
    // The rebuild replaces the typed 210 with the items' 200, so the grid agrees again and the
    // date is the one thing left to report.
    R().Recalcular();
    // December 2025 has a higher month number than May 2026, so comparing months without the year
    // would let it pass.
    R().dstR50M.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->SetAsDateTime(rtl::EncodeDate(2025, 12, 1));
    try {
        R().ValidarValores();
        ADD_FAILURE() << "an earlier year passed";
    } catch (const rtl::Exception& e) {
        // The search is anchored at position 0, so this is a "starts with" test: the date text
        // follows the title directly, with no grid mismatch before it.
        EXPECT_EQ(std::string(e.what()).rfind("DADOS FISCAIS\r\n\rData de escrituração (extemporânea)", 0), 0u)
            << e.what();
    }
    R().dstR50M.FieldByName("DATA_ESCRITURACAO_EXTEMPORANEA")->SetAsDateTime(rtl::EncodeDate(2026, 6, 1));
    EXPECT_NO_THROW(R().ValidarValores());
    dm->Desistir();
}

// Covers the rules of the master row while it is edited and posted, then the life of the record:
// saved without items, reopened without being duplicated, and dropped once the note is the
// company's own.
TEST_F(SintegraR50, TheMasterRulesTheKeyAndARecordWithoutGridRows) {
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    T("NOTAFISCAL").SetAsInteger(881);
    T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
    db::TDataSet& m = R().dstR50M;
    db::TField& chave = *m.FieldByName("CHAVE_NFE");
    // Bad keys are refused and change nothing.
    EXPECT_THROW(
        {
            try {
                // SetText takes the key as a user types it, dots included. Without them this one
                // has 43 digits, one short.
                chave.SetText("3525.0111.2223.3300.0181.5500.1000.0001.2300.0000.009");
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Chave deve ter 44 caracteres");
                throw;
            }
        },
        rtl::Exception);
    EXPECT_TRUE(chave.IsNull());
    // The length is right here, but the last digit is 1 where the first 43 digits call for 0.
    EXPECT_THROW(chave.SetText("35250111222333000181550010000001230000000091"), rtl::Exception);
    EXPECT_TRUE(chave.IsNull());
    // The model is set before the key because a key is kept only for a model that has one.
    m.FieldByName("MODELO")->SetAsString("55");
    chave.SetText("3525.0111.2223.3300.0181.5500.1000.0001.2300.0000.0090");
    // The dots are stripped, so the field holds the bare 44 digits.
    EXPECT_EQ(chave.AsString(), "35250111222333000181550010000001230000000090");
    EXPECT_EQ(m.FieldByName("DESCRICAO_MODELO")->AsString(), "");
    // A model that has no key drops it when posted; the text follows the model.
    m.FieldByName("MODELO")->SetAsString("06");
    m.FieldByName("TIPO_ASSINANTE")->SetAsInteger(1);
    // The model text changes at once, while the key and the subscriber type are cleared when the
    // row is posted.
    EXPECT_EQ(m.FieldByName("DESCRICAO_MODELO")->AsString(), "6");
    m.Post();
    EXPECT_TRUE(chave.IsNull());
    EXPECT_TRUE(m.FieldByName("TIPO_ASSINANTE")->IsNull());
    // Saved with no grid rows (the entry of the record's model), the record
    // still reads back.
    T("MODELO").SetAsString("06");
    ASSERT_TRUE(dm->Gravar());
    const std::string id = T("ID_R50M").AsString();
    const std::string numero = T("NUMPEDIDO").AsString();
    auto outro = teste::NovoModulo<TDMCompras>(*bd);
    ASSERT_TRUE(outro->Localizar("NUMPEDIDO", numero));
    EXPECT_FALSE(outro->SintegraR50().dstR50M.IsEmpty());
    // Putting the entry in edit is where a second record could arise if the empty grid were taken
    // for a missing record.
    outro->Alterar();
    EXPECT_EQ(outro->TabelaPrincipal.FieldByName("ID_R50M")->AsString(), id) << "no second record";
    outro->Desistir();
    EXPECT_EQ(Texto("select count(*) from SINTEGRA_R50M"), "1");

    // An own note keeps no record.
    dm->Alterar();
    // Type 0 marks a note the company issues itself: the save deletes the record and clears the
    // entry's link to it.
    T("TIPO_NOTA_FISCAL").SetAsInteger(0);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_TRUE(T("ID_R50M").IsNull());
    EXPECT_EQ(Texto("select count(*) from SINTEGRA_R50M"), "0");
}

// Clearing empties the records but leaves the entry itself intact and able to be saved. The save
// also takes it out of edit, which sets up the refusal at the end.
TEST_F(SintegraR50, ClearingUnlinksTheItemsAndAnEntryNotInEditIsRefused) {
    TresItens();
    R().Recalcular();
    R().Limpar();
    EXPECT_TRUE(R().dstR50D.IsEmpty());
    EXPECT_TRUE(R().dstR54.IsEmpty());
    EXPECT_EQ(Mestre(), "0,00 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(R().dstR50M.FieldByName("MODELO")->AsString(), "");
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        EXPECT_TRUE(I("ID_R54").IsNull());
    ASSERT_TRUE(dm->Gravar());
    // 250 is 100 + 100 + 50, before the discount of 5.
    EXPECT_EQ(T("SUBTOTAL").AsCurrency(), Currency(250)) << "the header's sums untouched";
    try {
        R().Recalcular();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Dados não estão em modo de edição");
    }
}

// The worksheets are tested as plain dialogs, so this fixture uses the interface base class and no
// database.
class PlanilhasEntrada : public ui::UiTest {};

TEST_F(PlanilhasEntrada, DIFALAndICMSSTWorkedAsByHand) {
    auto* d = ui::New<TdlgICMSDIFALEntrada>(nullptr);
    d->SetValor(Currency(1000));
    d->SetValorFrete(Currency());
    d->SetAliqICMSItem(12);
    d->SetAliqICMSInterno(18);
    // 12 % of 1000 is 120. The internal base is the value without that ICMS, 880, divided by 1 -
    // 0.18, and 18 % of 1073.17 less the 120 leaves 73.17.
    EXPECT_EQ(d->GetValorICMSItem(), Currency(120));
    EXPECT_EQ(d->GetBaseCalcICMSInterno(), C("1073.17")) << "880 / 0.82";
    EXPECT_EQ(d->GetValorICMSInterno(), C("193.17"));
    EXPECT_EQ(d->GetValorICMSDIFAL(), C("73.17"));
    // Typed, the rate recomputes; a credit above the debit shows 0.
    d->edAliqICMSInterno->Edit->SetText("10");
    // At 10 % the base is 880 / 0.90 = 977.78 and its ICMS 97.78, below the credit of 120, so the
    // difference stops at zero.
    EXPECT_EQ(d->GetValorICMSDIFAL(), Currency());
    // 100 % or more has no base and is refused by OK.
    d->edAliqICMSInterno->Edit->SetText("100");
    // At 100 % the divisor 1 - rate would be zero, so the base is given as 0 instead of being
    // divided.
    EXPECT_EQ(d->GetBaseCalcICMSInterno(), Currency());
    dialogs->ExpectMessage("A alíquota do ICMS interno deve ser menor que 100%", ui::mrOk);
    d->btnOk->Click();
    // The result stays mrNone, so the refused OK leaves the dialog open for correction.
    EXPECT_EQ(d->ModalResult(), ui::mrNone);
    ui::Free(d);

    auto* s = ui::New<TdlgICMSSTEntrada>(nullptr);
    EXPECT_EQ(s->GetTipoFrete(), tfCIF);
    s->SetValor(Currency(1000));
    s->SetTipoFrete(tfFOB);
    s->SetValorFrete(Currency(100));
    s->SetMargemICMSST(40);
    s->SetAliqICMSST(18);
    s->SetCreditoICMS(Currency(120));
    struct Esperado {
        int tipo;
        const char *total, *margem, *base, *st, *recolher;
    };
    // Only FOB adds the freight of 100 to the value. With FOB, 1100 + 40 % = 1540, 18 % of it is
    // 277.20, and less the credit of 120 that leaves 157.20. Changing the freight type alone
    // recomputes the whole sheet.
    for (const Esperado& e : {Esperado{tfFOB, "1100", "440", "1540", "277.20", "157.20"},
                              Esperado{tfCIF, "1000", "400", "1400", "252", "132"}}) {
        s->SetTipoFrete(e.tipo);
        EXPECT_EQ(s->GetValorTotal(), C(e.total)) << e.tipo;
        EXPECT_EQ(s->GetValorMargemICMSST(), C(e.margem));
        EXPECT_EQ(s->GetBaseCalcICMSST(), C(e.base));
        EXPECT_EQ(s->GetValorICMSST(), C(e.st));
        EXPECT_EQ(s->GetValorICMSRecolher(), C(e.recolher));
    }
    // The credit typed above the ST value: a negative amount to pay.
    s->edCreditoICMS->Edit->SetText("300,00");
    // The loop ended on CIF, so the ST value is 252 and 252 - 300 = -48. Unlike the DIFAL sheet,
    // this one does not stop at zero.
    EXPECT_EQ(s->GetValorICMSRecolher(), C("-48"));
    ui::Free(s);
}

// Takes one item through both worksheets and checks what each writes into it, when stored figures
// are offered again or reloaded, and what the entry's save keeps. The steps build on one another,
// so their order matters.
TEST_F(SintegraR50, TheWorksheetsOfAnItemAreStoredAndCarriedIntoIt) {
    Executar(*bd, {"update or insert into PRODUTO_ICMS_ST (EMPRESA_ID, PRODUTO, MARGEM_ICMS_ST, ALIQ_ICMS_ST) "
                   "values (1, 'R2', 40, 18) matching (EMPRESA_ID, PRODUTO)"});
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    T("NOTAFISCAL").SetAsInteger(882);
    T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
    Item("R2", 10, "100.00", "000", 2102, 12);
    dm->TabelaDetalhe.Edit();
    I("ALIQ_ICMS").SetAsFloat(12);
    I("VALOR_FRETE").SetAsCurrency(Currency(100));
    dm->TabelaDetalhe.Post();

    // DIFAL: the interstate rate from the item, the internal rate typed.
    dialogs->ExpectModal("dlgICMSDIFALEntrada", [](ui::TCustomForm& f) {
        // The cast is to a reference, so any other dialog class opening here would throw instead
        // of being read wrongly.
        auto& d = dynamic_cast<TdlgICMSDIFALEntrada&>(f);
        EXPECT_EQ(d.GetValor(), Currency(1000)) << "the freight is not in the note's total";
        EXPECT_DOUBLE_EQ(d.edAliqICMSFrete->Numero(), 0);
        d.SetAliqICMSInterno(18);
        EXPECT_EQ(d.GetBaseCalcICMSInterno(), C("1195.12")) << "(1000 - 120 + 100) / 0.82";
        d.btnOk->Click();
    });
    dm->EditarDIFALItem();
    // 18 % of 1195.12 is 215.12, less the 120 of the item's ICMS.
    EXPECT_EQ(I("VALOR_ICMS_DIFAL").AsCurrency(), C("95.12"));

    // ICMS ST, FOB (the note leaves the freight out): margin and rate of the product.
    dialogs->ExpectModal("dlgICMSSTEntrada", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgICMSSTEntrada&>(f);
        EXPECT_EQ(d.GetTipoFrete(), tfFOB);
        EXPECT_EQ(d.GetCreditoICMS(), Currency(120));
        // FOB starts from 1000 + 100 of freight, the same 1100 as in the dialog test above, so the
        // amounts match that test.
        EXPECT_EQ(d.GetValorICMSRecolher(), C("157.20"));
        d.btnOk->Click();
    });
    dm->EditarICMSSTItem();
    EXPECT_EQ(I("VALOR_ICMS_ST").AsCurrency(), C("277.20")) << "an item with an ICMS rate takes the ST value";
    // Unchanged, the stored figures show without a question.
    dialogs->ExpectModal("dlgICMSSTEntrada", [](ui::TCustomForm& f) {
        EXPECT_EQ(dynamic_cast<TdlgICMSSTEntrada&>(f).GetValorICMSST(), C("277.20"));
        f.SetModalResult(ui::mrCancel);
    });
    dm->EditarICMSSTItem();
    // The item's value changed: asked; kept as stored when not reloaded.
    dm->TabelaDetalhe.Edit();
    // The item is now worth 1100 while the stored sheet was worked on 1000, and that difference
    // brings up the question.
    I("VALORUNIT").SetAsCurrency(C("110.00"));
    dm->TabelaDetalhe.Post();
    dialogs->ExpectMessage("Dados alterados desde o último cálculo. Recarregar valores?", ui::mrNo);
    dialogs->ExpectModal("dlgICMSSTEntrada", [](ui::TCustomForm& f) {
        EXPECT_EQ(dynamic_cast<TdlgICMSSTEntrada&>(f).GetValor(), Currency(1000));
        f.SetModalResult(ui::mrCancel);
    });
    dm->EditarICMSSTItem();
    // No ICMS rate: the amount to pay.
    dm->TabelaDetalhe.Edit();
    I("ICMS").SetAsFloat(0);
    // The item switches to the amount to pay as soon as the rate is set, before the row is posted.
    EXPECT_EQ(I("VALOR_ICMS_ST").AsCurrency(), C("157.20"));
    dm->TabelaDetalhe.Post();
    // With the ICMS ST in the note's total the item keeps its value.
    T("AD_ICM_TNOTA").SetAsString("S");
    // Answering yes reloads the sheet from the item as it now stands, so the total includes the
    // 157.20 of ST the item already holds.
    dialogs->ExpectMessage("Dados alterados desde o último cálculo. Recarregar valores?", ui::mrYes);
    dialogs->ExpectModal("dlgICMSSTEntrada", [](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgICMSSTEntrada&>(f);
        EXPECT_EQ(d.GetValor(), C("1257.20")) << "1100 + the item's ICMS ST";
        d.btnOk->Click();
    });
    dm->EditarICMSSTItem();
    // The sheet now works out 342.01, yet the item keeps 157.20. The sheet's value already
    // includes the item's ST, so writing the result back would raise the value it started from.
    EXPECT_EQ(I("VALOR_ICMS_ST").AsCurrency(), C("157.20"));
    dm->GerarParcelas(5, 1, "", "", "COMPRAS", 7001, 30, rtl::EncodeDate(2027, 1, 10));
    ASSERT_TRUE(dm->Gravar());
    // With the freight the base is 1357.20 x 1.40 = 1900.08, and 18 % of it is 342.01.
    EXPECT_EQ(Texto("select VALOR_CONTABIL || '|' || TIPO_FRETE || '|' || VALOR_ICMS_RECOLHER from ITCOMPRA_ICMS_ST "
                    "where NUMERO = " + T("NUMPEDIDO").AsString() + " and ITEM = 1"),
              "1257.20|1|342.01") << "FOB: 1357.20 + 40 %, 18 %, no credit without an ICMS rate";
}

}  // namespace teste_r50
