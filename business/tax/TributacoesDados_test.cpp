#include "business/tax/TributacoesDados.h"

#include <gtest/gtest.h>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "framework/FiltrosTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class Tributacoes : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
};

TEST_F(Tributacoes, ANewRuleIsANationalICMSRuleAndItsObservationTextGoesWithIt) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"update or insert into TEXTOS (CODIGO, TITULO, TEXTO, SITUACAO) values (801, 'DIFERIMENTO', "
                  "'Diferido conforme regulamento', 1) matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("INCIDENCIA")->AsString(), "1");
    EXPECT_EQ(t.FieldByName("ICMS_TIPO")->AsString(), "00");
    EXPECT_EQ(t.FieldByName("ICMS_MODALIDADE_BC")->AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("ICMS_MODALIDADE_BC_ST")->AsInteger(), 4);
    EXPECT_EQ(dm->GetTipoImposto(), tiICMS);
    EXPECT_THROW(t.FieldByName("TEXTO")->SetAsInteger(99999), rtl::Exception);
    t.FieldByName("TEXTO")->SetAsInteger(801);
    EXPECT_EQ(t.FieldByName("TITULO")->AsString(), "DIFERIMENTO");
    t.FieldByName("ALIQUOTA")->SetAsFloat(12);
    ASSERT_TRUE(dm->Gravar());
    const std::string cod = t.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(bd, "select TEXTO from TRIBUTACOES_OBSFISCAL where CODIGO = " + cod), "801");
    EXPECT_EQ(Valor(bd, "select ICMS_CST from TRIBUTACOES where CODIGO = " + cod), "000");
    dm->Alterar();
    t.FieldByName("TEXTO")->Clear();
    t.FieldByName("INCIDENCIA")->SetAsString("2");
    EXPECT_EQ(dm->GetTipoImposto(), tiISS);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select count(*) from TRIBUTACOES_OBSFISCAL where CODIGO = " + cod), "0");
    dm->Alterar();
    t.FieldByName("INCIDENCIA")->SetAsString("3");
    EXPECT_THROW(dm->GetTipoImposto(), rtl::Exception);
    dm->Desistir();
}

}  // namespace

namespace {

// A new rule starts at index 1 in every printer; the adjustment codes offered
// are the company's state's valid ones plus the rule's own, expired or not.
TEST_F(Tributacoes, ANewRuleIsIndexedInEveryPrinterAndOffersItsAdjustmentCodes) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    const std::string uf = TParametros(&bd).GetUF();
    const std::string outra = uf == "GO" ? "MT" : "GO";
    Executar(bd, {"delete from IMPFISCAIS", "delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZZ'",
                  "insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_CAIXA) values (71, 1, 'CAIXA A', 1)",
                  "insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_CAIXA) values (72, 4, 'CAIXA B', 2)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZZ000001', '" + uf +
                      "', current_date - 1)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZZ000002', '" + uf +
                      "', current_date - 1)",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF) values ('ZZ000003', '" + uf + "')",
                  "insert into TIPO_AJUSTE_ICMS (CODIGO, UF) values ('ZZ000004', '" + outra + "')"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        EXPECT_EQ(dm->TabelaDetalhe.FieldByName("SEQUENCIA")->AsInteger(), 1);
    dm->TabelaPrincipal.FieldByName("COD_AJUSTE")->SetAsString("ZZ000001");
    ASSERT_TRUE(dm->Gravar());
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    EXPECT_EQ(Valor(bd, "select list(IMPFISCAL_ID || ':' || SEQUENCIA) from (select * from IMPFISCAL_TRIBUTACOES "
                        "where TRIBUTACAO = " + codigo + " order by IMPFISCAL_ID)"),
              "71:1,72:1");
    dm->FiltrarAjustesICMS();
    std::vector<std::string> oferecidos;
    for (dm->tblAjustesICMS.First(); !dm->tblAjustesICMS.Eof(); dm->tblAjustesICMS.Next()) {
        const std::string c = rtl::Trim(dm->tblAjustesICMS.FieldByName("CODIGO")->AsString());
        if (c.rfind("ZZ", 0) == 0) oferecidos.push_back(c);
    }
    EXPECT_EQ(oferecidos, (std::vector<std::string>{"ZZ000001", "ZZ000003"}));
    Executar(bd, {"delete from TRIBUTACOES where CODIGO = " + codigo, "delete from IMPFISCAIS",
                  "delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZZ'"});
}

}  // namespace

namespace {

TEST_F(Tributacoes, TheObservationIsPickedInTheTextsSearch) {
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (802, 1, 'ISENCAO', "
                  "'Isento conforme regulamento', 1) matching (CODIGO)"});
    auto dm = teste::NovoModulo<TDMTributacoes>(bd);
    dm->Novo();
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    dm->PesquisarObservacaoFiscal();
    EXPECT_TRUE(dm->TabelaPrincipal.FieldByName("TEXTO")->IsNull()) << "cancelled: nothing chosen";
    dialogs->ExpectModal("FormPesquisar", teste::EscolherNaPesquisa("CODIGO", "802"));
    dm->PesquisarObservacaoFiscal();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TEXTO")->AsInteger(), 802);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TITULO")->AsString(), "ISENCAO");
    dm->Desistir();
}

}  // namespace
