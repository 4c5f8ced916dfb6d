// The fiscal-entry frame on data sets of its own: panels by model, the
// observations and the pick lists.
#include "registers/EdicaoSintegraR50.h"

#include <gtest/gtest.h>

#include "common/UnitDados.h"
#include "framework/ModeloDFFrame.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace teste_r50 {

// The three data sets are fixture members, so they outlive the frame that each test creates and
// frees, and whose data sources point at them.
class SintegraR50 : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        // TIPO_DF is emptied first, so the model list holds just these three rows. The test later
        // picks "62 - NFCom", the code and description of the second one.
        teste::Executar(teste::BaseVariantes(),
                        {"delete from TIPO_DF", "insert into TIPO_DF (CODIGO, DESCRICAO) values ('55', 'NF-e')",
                         "insert into TIPO_DF (CODIGO, DESCRICAO) values ('62', 'NFCom')",
                         "insert into TIPO_DF (CODIGO, DESCRICAO) values ('06', 'Energia')"});
        RegistrarBancoPrincipal([] { return &teste::BaseVariantes(); });
        cab.FieldDefs().Add("ID_R50M", db::TFieldType::ftInteger);
        cab.FieldDefs().Add("MODELO", db::TFieldType::ftString, 2);
        cab.CreateDataSet();
        // Record 1 carries model 62 and record 2 model 06, so moving from one to the other loads a
        // different model.
        for (auto [id, modelo] : {std::pair{1, "62"}, {2, "06"}}) {
            cab.Append();
            cab.FieldByName("ID_R50M")->SetAsInteger(id);
            cab.FieldByName("MODELO")->SetAsString(modelo);
            cab.Post();
        }
        obs.FieldDefs().Add("ID_R50M", db::TFieldType::ftInteger);
        obs.FieldDefs().Add("TEXTO", db::TFieldType::ftInteger);
        obs.CreateDataSet();
        lista.FieldDefs().Add("CODIGO", db::TFieldType::ftInteger);
        lista.FieldDefs().Add("TITULO", db::TFieldType::ftString, 40);
        lista.CreateDataSet();
        for (auto [c, t] : {std::pair{7, "DIFERIMENTO"}, {8, "SUSPENSÃO"}}) {
            lista.Append();
            lista.FieldByName("CODIGO")->SetAsInteger(c);
            lista.FieldByName("TITULO")->SetAsString(t);
            lista.Post();
        }
    }
    void TearDown() override {
        ui::UiTest::TearDown();
        // Replaces the provider set in SetUp, so later tests do not inherit it.
        RegistrarBancoPrincipal({});
    }
    db::TClientDataSet cab, obs, lista;
};

TEST_F(SintegraR50, PaineisPeloModeloEObservacoes) {
    auto* f = ui::New<TframeSintegraR50>(nullptr);
    f->dsSintegraR50M.SetDataSet(&cab);
    f->dsObservacoes.SetDataSet(&obs);
    f->dsListaObservacoes.SetDataSet(&lista);
    // The loop in SetUp left the cursor on record 2. Going back to record 1 is what loads model
    // 62.
    cab.First();
    EXPECT_TRUE(f->pnlNFe->Visible()) << "model 62 loaded shows the DF-e key";
    // The same model 62 now comes from a choice instead of a load, and the expected result is the
    // opposite.
    f->frameModelo->cbModelo->UserSelect(f->frameModelo->cbModelo->Items().IndexOf("62 - NFCom"));
    EXPECT_FALSE(f->pnlNFe->Visible()) << "model 62 chosen hides it";
    // Drops what the choice may have left in edit, so that Next loads record 2 without carrying a
    // change along.
    cab.Cancel();
    cab.Next();
    EXPECT_TRUE(f->pnlEnergia->Visible());
    EXPECT_FALSE(f->pnlNFe->Visible());

    f->CarregarListaObservacoes();
    // Index 1 is the second text, code 8. The new row must therefore have TEXTO 8 and the ID_R50M
    // of the current header, 2.
    f->cbObservacao->SetItemIndex(1);
    f->btnIncluirClick();
    EXPECT_EQ(obs.RecordCount(), 1);
    EXPECT_EQ(obs.FieldByName("ID_R50M")->AsInteger(), 2);
    EXPECT_EQ(obs.FieldByName("TEXTO")->AsInteger(), 8);
    try {
        f->btnIncluirClick();
        // Reached only when the repeated text raises nothing.
        ADD_FAILURE() << "added twice";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Observação já está adicionada à lista");
    }
    // The answer is No, so the single row must survive.
    dialogs->ExpectMessage("Deseja remover todas as observações?", ui::mrNo);
    f->btnLimparObsClick();
    EXPECT_EQ(obs.RecordCount(), 1);
    ui::Free(f);
}

TEST_F(SintegraR50, ListasDeCST) {
    const auto ipi = ListaCSTIPIR50();
    EXPECT_EQ(ipi.size(), 14u);
    EXPECT_EQ(ipi.front(), "00 - Entrada com recuperação de crédito");
    EXPECT_EQ(ipi.back(), "99 - Outras saídas");
    const auto pis = ListaCSTPISR50();
    const auto cofins = ListaCSTCOFINSR50();
    EXPECT_EQ(pis.front(),
              "01 - Operação Tributável - Base de Cálculo = Valor da Operação Alíquota Normal (Cumulativo/Não "
              "Cumulativo)");
    // The COFINS list is four entries longer. Its code 01 stands at index 4, where the PIS list
    // has it at index 0.
    EXPECT_EQ(pis.size() + 4, cofins.size());
    EXPECT_EQ(cofins[4], "01 - Operação Tributável com Alíquota Básica");
    EXPECT_EQ(rtl::Copy(pis.back(), 1, 2), "99");
}

}  // namespace teste_r50
