#include "business/declarations/ApuracaoIPIDados.h"

#include <gtest/gtest.h>

#include <map>

#include "business/declarations/MesFiscalTeste.h"
#include "business/purchases/DadosCompras.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/NumberText.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::Currency;

namespace {

Currency ReaisIPI(const char* v) { return Currency::FromDouble(rtl::TextToNumber(v)); }

class ApuracaoIPI : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        teste::MesFiscal(*dialogs);
        bd = &teste::BaseEmpresaSPED();
        teste::Executar(*bd, {"delete from APURACAO_IPI where DATA_INICIAL >= '2024-01-01' and DATA_INICIAL < '2025-01-01'"});
    }
    db::TIBDatabase* bd = nullptr;
};

// The consolidation's IPI goes to the debits (5, 6) or the credits (1, 2, 3)
// by the CFOP's first digit and moves with it; the adjustments to the other
// totals; the balance shows as IPI to pay or balance to carry.
TEST_F(ApuracaoIPI, TheTotalsFollowTheRowsAndTheBalanceSplits) {
    auto dm = teste::NovoModulo<TDMApuracaoIPI>(*bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("ANO")->SetAsInteger(2024);
    t.FieldByName("MES")->SetAsInteger(5);
    db::TDataSet& d = dm->TabelaDetalhe;
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(5102);
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("30.00"));
    d.Post();
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(7101);   // exports feed no total
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("99.00"));
    d.Post();
    auto totais = [&] {
        return rtl::CurrToDebugStr(t.FieldByName("TOTAL_DEBITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("TOTAL_CREDITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("OUTROS_DEBITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("OUTROS_CREDITOS")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("VALOR_RECOLHER")->AsCurrency()) + " " +
               rtl::CurrToDebugStr(t.FieldByName("SALDO_TRANSPORTAR")->AsCurrency());
    };
    EXPECT_EQ(totais(), "30.0000 0.0000 0.0000 0.0000 30.0000 0.0000");
    d.First();
    d.Edit();
    d.FieldByName("CFOP")->SetAsInteger(1102);
    d.Post();
    EXPECT_EQ(totais(), "0.0000 30.0000 0.0000 0.0000 0.0000 30.0000");
    db::TDataSet& a = dm->dstAjustes;
    a.Append();
    a.FieldByName("TIPO")->SetText("0 - Ajuste a débito");
    a.FieldByName("VALOR")->SetAsCurrency(ReaisIPI("50.00"));
    a.Post();
    EXPECT_EQ(a.FieldByName("TIPO")->Text(), "0 - Ajuste a débito");
    EXPECT_EQ(totais(), "0.0000 30.0000 50.0000 0.0000 20.0000 0.0000");
    // The IPI paid on an import is a credit.
    d.Append();
    d.FieldByName("CFOP")->SetAsInteger(3101);
    d.FieldByName("VALOR_IPI")->SetAsCurrency(ReaisIPI("12.00"));
    d.Post();
    EXPECT_EQ(totais(), "0.0000 42.0000 50.0000 0.0000 8.0000 0.0000");
    // Recalculating rebuilds the consolidation and keeps the adjustments.
    dm->RecalcularApuracao();
    EXPECT_TRUE(d.IsEmpty()) << "no documents in May 2024";
    EXPECT_EQ(totais(), "0.0000 0.0000 50.0000 0.0000 50.0000 0.0000");
    ASSERT_TRUE(dm->Gravar());
    // A second assessment of the month is refused while typing it.
    auto outra = teste::NovoModulo<TDMApuracaoIPI>(*bd);
    outra->Novo();
    // Off the new record's month first: in June its default is May already.
    outra->TabelaPrincipal.FieldByName("MES")->SetAsInteger(4);
    outra->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2024);
    EXPECT_EQ(teste::Erro([&] { outra->TabelaPrincipal.FieldByName("MES")->SetAsInteger(5); }),
              "Apuração do mês '5/2024' já está cadastrada");
    outra->Desistir();
}

// The fixture month's consolidation, rebuilt from its purchases and notes.
TEST_F(ApuracaoIPI, TheFixtureMonthIsConsolidatedByCFOP) {
    EXPECT_EQ(teste::Valor(*bd, "select list(D.CFOP || ':' || D.VALOR_CONTABIL, ' ') from (select CFOP, "
                                "VALOR_CONTABIL from APURACAO_IPI_DET where ID = (select ID from APURACAO_IPI where "
                                "DATA_INICIAL = '2025-01-01') order by CFOP) D"),
              "1556:300.00 2102:5265.00 2353:120.00 5102:941.57 6102:1586.00 6108:89.90");
}

// A purchase with IPI (2 × 2701 at 100,00, IPI 10 % on 200,00) in June: the
// IPI is a credit only where the shop pays IPI, an industry of the normal
// regime, in the product's cost and in the IPI assessment alike. By hand:
// the industry's entry gives 20,00 of IPI in its consolidation and in the
// month's credits (E510, E520), the retailer's none; the retailer's cost
// per unit carries the 10,00 of IPI the industry's credits.
TEST_F(ApuracaoIPI, APurchasesIPIIsACreditOnlyWhereTheShopPaysIPI) {
    const std::string ramo = teste::Valor(*bd, "select RAMOCOML from PARAMETROS where EMPRESA = 1");
    const std::string unidade = teste::Valor(*bd, "select DESCRICAO from UNIDADES where UNIDADE = 'UN'");
    int entrada = 0;
    // The company, the unit and the products as the other tests of the
    // month find them.
    struct TFim {
        db::TIBDatabase& bd;
        std::string ramo, unidade;
        int& entrada;
        ~TFim() {
            if (entrada) teste::ExcluirCompra(bd, entrada);
            teste::Executar(bd, {"update PARAMETROS set RAMOCOML = " + (ramo.empty() ? std::string("null") : "'" + ramo + "'") +
                                     " where EMPRESA = 1",
                                 "update UNIDADES set DESCRICAO = '" + unidade + "' where UNIDADE = 'UN'",
                                 "delete from APURACAO_IPI where DATA_INICIAL = '2025-06-01'",
                                 "delete from PRODUTO_CUSTO_AQUISICAO where CODIGO = '2701'",
                                 "delete from PRODUTOS where CODIGO = '2701'"});
        }
    } fim{*bd, ramo, unidade, entrada};
    const teste::TMesFiscal& mes = teste::MesFiscal(*dialogs);
    if (teste::Valor(*bd, "select count(*) from PRODUTOS where CODIGO = '2701'") == "0")
        teste::ProdutoDeVendaDoMes(*bd, {"2701", "PARAFUSADEIRA", "UN", "180.00", "01", nullptr, nullptr}, mes.Fornecedor);
    std::map<std::string, Currency> impostos;
    for (const auto& [atividade, ipi] : {std::pair{"I", "20.0000"}, std::pair{"A", "0.0000"}}) {
        SCOPED_TRACE(atividade);
        teste::Executar(*bd, {std::string("update PARAMETROS set RAMOCOML = '") + atividade + "' where EMPRESA = 1"});
        {
            auto dm = teste::NovoModulo<TDMCompras>(*bd);
            dm->Novo();
            auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
            auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
            const rtl::TDateTime dia = rtl::EncodeDate(2025, 6, 10);
            T("TIPO").SetAsString("CP");
            T("NATUREZA_BC_CREDITO").SetAsString("01");
            T("FORNECEDOR").SetAsInteger(mes.Fornecedor);
            T("TIPO_NOTA_FISCAL").SetAsInteger(1);
            T("DATAFATURA").SetAsDateTime(dia);
            T("DATAENTRADA").SetAsDateTime(dia);
            dm->TabelaDetalhe.Append();
            I("PRODUTO").SetAsString("2701");
            I("QUANT").SetAsFloat(2);
            I("VALORUNIT").SetAsCurrency(Currency(100));
            I("CFOP").SetAsInteger(2102);
            I("CST_ICMS").SetAsString("000");
            I("CFOP").SetAsInteger(2102);
            I("BASECALC_ICMS").SetAsCurrency(Currency(200));
            I("ICMS").SetAsFloat(12);
            I("ALIQ_ICMS").SetAsFloat(12);
            I("VALOR_ICMS").SetAsCurrency(Currency(24));
            I("CST_IPI").SetAsString("00");
            I("BASECALC_IPI").SetAsCurrency(Currency(200));
            I("IPI").SetAsFloat(10);
            I("VALOR_IPI").SetAsCurrency(Currency(20));
            dm->TabelaDetalhe.Post();
            T("MODELO").SetAsString("55");
            T("SERIE").SetAsString("1");
            T("NOTAFISCAL").SetAsInteger(5501);
            T("MODALIDADE_FRETE").SetAsString("9");   // the note's freight mode
            dm->RecalcularDadosFiscais(nullptr);
            dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, dia);
            ASSERT_TRUE(dm->Gravar());
            entrada = T("NUMPEDIDO").AsInteger();
        }
        impostos[atividade] = ReaisIPI(
            teste::Valor(*bd, "select replace(cast(IMPOSTOS as varchar(20)), ',', '.') from PRODUTOS where CODIGO = '2701'")
                .c_str());
        auto dm = teste::NovoModulo<TDMApuracaoIPI>(*bd);
        dm->Novo();
        teste::MesDaApuracao(dm->TabelaPrincipal, 2025, 6);
        dm->RecalcularApuracao();
        db::TDataSet& d = dm->TabelaDetalhe;
        ASSERT_TRUE(d.Locate("CFOP", rtl::Variant(2102)));
        EXPECT_EQ(rtl::CurrToDebugStr(d.FieldByName("VALOR_IPI")->AsCurrency()), ipi);
        EXPECT_EQ(rtl::CurrToDebugStr(dm->TabelaPrincipal.FieldByName("TOTAL_CREDITOS")->AsCurrency()), ipi);
        dm->Desistir();
        teste::ExcluirCompra(*bd, entrada);
        entrada = 0;
    }
    EXPECT_EQ(rtl::CurrToDebugStr(impostos["A"] - impostos["I"]), "10.0000");
}

}  // namespace
