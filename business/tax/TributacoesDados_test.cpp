#include "business/tax/TributacoesDados.h"

#include <gtest/gtest.h>

#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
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
