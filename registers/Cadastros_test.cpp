#include "registers/Cadastros.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CentroCustoDados.h"
#include "registers/CentroCustoForm.h"
#include "registers/CidadesDados.h"
#include "registers/ConvenioDados.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"
#include "registers/PaisesDados.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

using quarv::teste::TModulo;

class CadastrosBasicos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        Executar(*bd, {"delete from GRUPO", "delete from DESPESA", "delete from CENTRO_CUSTO",
                       "insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRAÇÃO')",
                       "insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('VEN', 'VENDAS')",
                       "insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('PESSOAL', 'ADM')",
                       "insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('COMISSÕES', 'VEN')",
                       "insert into GRUPO (GRUPO) values ('DIVERSOS')",
                       "insert into DESPESA (DESPESA, GRUPO) values ('SALÁRIOS', 'PESSOAL')",
                       "insert into DESPESA (DESPESA, GRUPO) values ('PRÊMIOS', 'COMISSÕES')",
                       "insert into DESPESA (DESPESA) values ('TARIFAS')"});
    }
    template <class T>
    TModulo<T> Modulo() {
        return teste::NovoModulo<T>(*bd);
    }
    static std::string Itens(const ui::TComboBox& c) {
        std::string r;
        for (int i = 0; i < c.Items().Count(); ++i) r += (i ? "|" : "") + c.Items()[i];
        return r;
    }
    db::TIBDatabase* bd = nullptr;
};

TEST_F(CadastrosBasicos, AGroupTakesItsCostCentreByCodeOrDescription) {
    auto dm = Modulo<TDMGrupo>();
    ASSERT_TRUE(dm->Localizar("GRUPO", "PESSOAL"));
    EXPECT_EQ(dm->FDescricaoCentroCusto, "ADMINISTRAÇÃO");
    dm->PesquisarCentroCusto();   // browsing: no search window
    dm->Alterar();
    db::TField& centro = *dm->TabelaPrincipal.FieldByName("CENTRO_CUSTO");
    db::TField& descricao = *dm->TabelaPrincipal.FieldByName("DESCRICAO_CCUSTO");
    try {
        centro.SetAsString("XYZ");
        FAIL() << "unknown cost centre";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Centro de Custo 'XYZ' não encontrado");
    }
    centro.SetAsString("VEN");
    EXPECT_EQ(descricao.AsString(), "VENDAS");

    // A description that is not confirmed in the search window goes back.
    dialogs->ExpectModal("", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    descricao.SetAsString("nada disso");
    EXPECT_EQ(descricao.AsString(), "VENDAS");
    EXPECT_EQ(centro.AsString(), "VEN");
    descricao.SetAsString("vendas");   // the same text in another case: no search
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(*bd, "select CENTRO_CUSTO from GRUPO where GRUPO = 'PESSOAL'"), "VEN");

    dm->Novo();
    EXPECT_EQ(dm->FDescricaoCentroCusto, "");
    dm->Desistir();
}

TEST_F(CadastrosBasicos, ListsOfGroupsAndExpensesKeepTheChoice) {
    EXPECT_EQ(TDMGrupo::CentroCustoDoGrupo("COMISSÕES", bd), "VEN");
    EXPECT_EQ(TDMGrupo::CentroCustoDoGrupo("NENHUM", bd), "");
    EXPECT_EQ(TDMDespesa::GrupoDaDespesa("SALÁRIOS", bd), "PESSOAL");

    ui::TComboBox combo;
    PreencherCombo(combo, *TDMGrupo::ListaGrupos("", bd));
    EXPECT_EQ(combo.Items().Count(), 3);
    combo.SetItemIndex(combo.Items().IndexOf("DIVERSOS"));
    PreencherCombo(combo, *TDMGrupo::ListaGrupos("ADM", bd));
    EXPECT_EQ(combo.Items().Count(), 2) << "the centre's groups and those without one";
    EXPECT_TRUE(combo.Items().Contains("PESSOAL"));
    EXPECT_EQ(combo.Text(), "DIVERSOS") << "chosen again";

    ui::TComboBox despesas;
    PreencherCombo(despesas, *TDMDespesa::ListaDespesas("COMISSÕES", bd));
    EXPECT_TRUE(despesas.Items().Contains("PRÊMIOS"));
    EXPECT_TRUE(despesas.Items().Contains("TARIFAS"));
    EXPECT_FALSE(despesas.Items().Contains("SALÁRIOS"));
}

TEST_F(CadastrosBasicos, IncomeStatementGroupsComeFromTheSettings) {
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'dre.'"});
    auto grupos = TDMDespesa::ListaGruposDRE(bd);
    ASSERT_GT(grupos->Count(), 1);
    EXPECT_EQ((*grupos)[0], "");
    EXPECT_EQ((*grupos)[1], "RECEITA OPERACIONAL") << "quotes removed";
    auto sub = TDMDespesa::ListaSubgruposDRE(bd);
    EXPECT_EQ(sub->Count(), 12);
    EXPECT_EQ((*sub)[11], "Despesas financeiras");
}

TEST_F(CadastrosBasicos, NewRowsOfTheSmallRegisters) {
    auto despesa = Modulo<TDMDespesa>();
    despesa->Novo();
    EXPECT_EQ(despesa->TabelaPrincipal.FieldByName("DESPESA_OPERACIONAL")->AsInteger(), 1);
    despesa->TabelaPrincipal.FieldByName("DESPESA")->SetAsString("ALUGUEL");
    ASSERT_TRUE(despesa->Gravar());
    EXPECT_EQ(Valor(*bd, "select DESPESA_OPERACIONAL from DESPESA where DESPESA = 'ALUGUEL'"), "1");

    auto centro = Modulo<TDMCentroCusto>();
    centro->Novo();
    EXPECT_EQ(centro->TabelaPrincipal.FieldByName("DATA_INCLUSAO")->AsDateTime(), rtl::Date());
    centro->TabelaPrincipal.FieldByName("CODIGO")->SetAsString("PRD");
    ASSERT_TRUE(centro->Gravar());

    Executar(*bd, {"delete from PAISES where CODIGO = 9999"});
    auto paises = Modulo<TDMPaises>();
    paises->Novo();
    paises->TabelaPrincipal.FieldByName("CODIGO")->SetAsInteger(9999);
    paises->TabelaPrincipal.FieldByName("NOME")->SetAsString("PAÍS DE TESTE");
    paises->TabelaPrincipal.FieldByName("NACIONALIDADE")->SetAsString("testense");
    ASSERT_TRUE(paises->Gravar());
    EXPECT_EQ(Valor(*bd, "select NACIONALIDADE from PAISES where CODIGO = 9999"), "testense");
    EXPECT_EQ(paises->TabelaPrincipal.FieldByName("CODIGO")->DisplayText(), "09999");
}

TEST_F(CadastrosBasicos, AgreementPartnersAreListedFromThePeopleRegister) {
    const std::string cidade = Valor(*bd, "select first 1 CODIGO from CIDADES");
    Executar(*bd, {"delete from CONVENIO",
                   "delete from PESSOAS where CODIGO = 9001",
                   "delete from ENDERECOS where ID = 9001",
                   "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
                   "(9001, 'RUA A', '10', 'CENTRO', '70.000-001', " + cidade + ")",
                   "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO) values (9001, 'ADMINISTRADORA X', 9001)",
                   "insert into CONVENIO (CODIGO, TIPO, BANDEIRA) values (9001, 1, '99')"});
    auto dm = Modulo<TDMConvenio>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "9001"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("ENDERECO")->AsString(), "RUA A, 10");
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TIPO_CONVENIO")->AsInteger(), 1);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO_PROMOCIONAL")->AsInteger(), -1);
    EXPECT_TRUE(dm->TabelaPrincipal.ReadOnly) << "a list only";
}

TEST_F(CadastrosBasicos, CityCodeByNameAndState) {
    Executar(*bd, {"delete from CIDADES where CODIGO = 9001",
                   "insert into CIDADES (CODIGO, CIDADE, UF) values (9001, 'SÃO JOSÉ', 'SC')"});
    EXPECT_EQ(CodigoCidade("SÃO JOSÉ", "SC", bd), 9001);
    EXPECT_EQ(CodigoCidade("SÃO JOSÉ", "SP", bd), 0);
    EXPECT_EQ(CodigoCidade("O'HIGGINS", "EX", bd), 0) << "a quote in the name is only data";
}

TEST_F(CadastrosBasicos, TheScreensAreOfferedToTheMainMenu) {
    LimparRegistrosMenu();
    EXPECT_FALSE(TelaDisponivel("Bancos1"));
    RegistrarTelasCadastrosBasicos();
    for (const char* item : {"Bancos1", "Prazos1", "Pases1", "CentrosdeCusto1", "Despesas1", "GruposdeDespesas1"})
        EXPECT_TRUE(TelaDisponivel(item)) << item;
    EXPECT_EQ(FormCentroCustoPermitido(), nullptr) << "no main window, no menu item to allow it";
    LimparRegistrosMenu();
}

}  // namespace
