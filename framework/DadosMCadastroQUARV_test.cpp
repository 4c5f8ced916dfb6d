/*
 * Checks the justification and highlighting rules by running real deletions against a test
 * database with scripted dialogs. Each case stores its settings first and creates the module
 * afterwards, because the module copies them while it is being created. Results are then read back
 * from the tables, the change log and the module's fields.
 */
#include "framework/DadosMCadastroQUARV.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {


class Justificativa : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseVariantes();
        // Settings and log rows left by an earlier case would change the prompts and counts
        // expected below, so they go before the two known rows are inserted.
        Executar(*bd, {"delete from VAR_ITEM", "delete from VAR_PEDIDO", "delete from VAR_SIMPLES",
                       "delete from LOG_TABELAS where TABELA in ('VAR_PEDIDO', 'VAR_SIMPLES')",
                       "delete from CONFIGURACAO where NOME starting with 'parametros.' or NOME starting with "
                       "'cadastros.campos_destacados.'",
                       "insert into VAR_PEDIDO (CODIGO, NOME) values (1, 'PRIMEIRO')",
                       "insert into VAR_SIMPLES (CODIGO, NOME) values ('001', 'SIMPLES UM')"});
    }
    // Call this before Modulo: a module that already exists keeps the values it read.
    void Configurar(bool justificar, int minimo) {
        GravarConfiguracao("parametros.justificar_exclusao", TipoConfigBooleano, justificar ? 1 : 0, bd);
        GravarConfiguracao("parametros.qtd_minima_caracteres_justificativa_exclusao", TipoConfigInteiro, minimo, bd);
    }
    template <class T>
    TModulo<T> Modulo() {
        return teste::NovoModulo<T>(*bd);
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    db::TIBDatabase* bd = nullptr;
};

TEST_F(Justificativa, SettingsAreReadFromTheModulesConnection) {
    Configurar(true, 12);
    auto pedido = Modulo<TDMPedidoTeste>();
    auto simples = Modulo<TDMSimplesTeste>();
    // Both register variants must read the same pair, so the same checks run over each.
    for (auto [justificar, minimo] : {std::pair{pedido->FJustificarExclusao, pedido->FQtdMinimaJustificativa},
                                      std::pair{simples->FJustificarExclusao, simples->FQtdMinimaJustificativa}}) {
        EXPECT_TRUE(justificar);
        EXPECT_EQ(minimo, 12);
    }
}

TEST_F(Justificativa, ShortTextIsRefusedUntilLongEnough) {
    Configurar(true, 10);
    auto dm = Modulo<TDMPedidoTeste>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    // "curto" has 5 characters against a minimum of 10, so the error appears and the prompt
    // returns; the second text passes and ends in the log row.
    dialogs->ExpectInput("Informe o motivo da exclusão", "curto")
        .ExpectMessage("Justificativa deve ter no mínimo 10 caracteres", ui::mrOk, ui::mtError)
        .ExpectInput("Informe o motivo da exclusão", "exclusão pedida")   // 15 characters, 16 bytes
        ;
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(dialogs->Shown().front().Caption, "Justificativa");
    EXPECT_EQ(Texto("select count(*) from VAR_PEDIDO"), "0");
    EXPECT_EQ(Texto("select JUSTIFICATIVA from LOG_TABELAS where TABELA = 'VAR_PEDIDO' and TIPO = 'E'"),
              "exclusão pedida");
}

TEST_F(Justificativa, CancelAbandonsTheDeletion) {
    Configurar(true, 0);
    auto dm = Modulo<TDMSimplesTeste>();
    ASSERT_TRUE(dm->Localizar("CODIGO", "001"));
    // std::nullopt plays the Cancel button. The exception this raises surfaces as an error message
    // and a false result from Excluir, with the row and the log unchanged.
    dialogs->ExpectInput("Informe o motivo da exclusão", std::nullopt)
        .ExpectMessage("Operação cancelada pelo usuário", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from VAR_SIMPLES"), "1");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VAR_SIMPLES'"), "0");
}

TEST_F(Justificativa, NoPromptWhenOffOrWithoutChangeLog) {
    // The minimum of 10 is set on purpose: with the switch off it must not cause a prompt by
    // itself.
    Configurar(false, 10);
    auto simples = Modulo<TDMSimplesTeste>();
    ASSERT_TRUE(simples->Localizar("CODIGO", "001"));
    ASSERT_TRUE(simples->Excluir());
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VAR_SIMPLES' and TIPO = 'E'"), "1");

    Configurar(true, 10);
    auto pedido = Modulo<TDMPedidoTeste>();
    // Cleared after creation, when the module has already read the setting as on, so the empty
    // table name alone is what suppresses the prompt.
    pedido->TabelaLog.clear();
    ASSERT_TRUE(pedido->Localizar("CODIGO", "1"));
    ASSERT_TRUE(pedido->Excluir());   // no dialog expected
    EXPECT_EQ(Texto("select count(*) from VAR_PEDIDO"), "0");
}

TEST_F(Justificativa, HighlightedFieldsFromTheSettings) {
    GravarConfiguracao("cadastros.campos_destacados.VAR_PEDIDO", TipoConfigTexto, std::string(" NOME ; CODIGO"), bd);
    auto dm = Modulo<TDMPedidoTeste>();   // read at creation
    EXPECT_EQ(dm->FCamposDestacados, (TCampoDestacadoArray{"NOME", "CODIGO"}));
    dm->TabelaLog.clear();
    // The list filled at creation is emptied too; otherwise the old entries would hide whether the
    // next call added anything.
    dm->FCamposDestacados.clear();
    dm->CarregarCamposDestacados();
    EXPECT_TRUE(dm->FCamposDestacados.empty()) << "only registers with a change log";
}

TEST_F(Justificativa, TheCurrentUserIsTaken) {
    TUsuario anterior = Usuario;
    Usuario.Codigo = 42;
    Usuario.Nome = "JOANA";
    auto dm = Modulo<TDMSimplesTeste>();
    // Usuario is shared by the whole process, so it is put back before the checks, which also
    // shows that the module kept its own copy of 42 and "JOANA".
    Usuario = anterior;
    EXPECT_EQ(dm->FUsuario, 42);
    EXPECT_EQ(dm->FNomeUsuario, "JOANA");
}

}  // namespace
