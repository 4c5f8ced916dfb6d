/*
 * Seeds a small change history once for the suite and checks three ways of reading it: the query
 * of the data module, the static lookup of the last change, and the modal window over them. The
 * cases share the rows written by the suite set-up and only read them, so they can run in any
 * order.
 */
#include "framework/HistoricoAlteracoes.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "framework/PesquisaTeste.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::BasePesquisa;

namespace {

class Historico : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    static void SetUpTestSuite() {
        // The upserts and the delete let the suite run again on the same database without piling
        // up rows. The order of the SP_GERALOG calls matters: the 'X' row is logged after the 'A'
        // row but carries an earlier time, so order by id and order by time differ.
        teste::ExecutarSQL(BasePesquisa(), {
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (901, 'Usuária Um') matching (CODIGO)",
            "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (902, 'Supervisor Dois') matching (CODIGO)",
            "delete from LOG_TABELAS where TABELA = 'HISTO_TESTE'",
            "select ID_LOG from SP_GERALOG('HISTO_TESTE', 'I', '7~A', 901, null, 'caixa1', '2026-01-01 10:00:00', null)",
            "select ID_LOG from SP_GERALOG('HISTO_TESTE', 'A', '7~A', 901, 902, 'caixa2', '2026-01-03 09:00:00', 'j')",
            "select ID_LOG from SP_GERALOG('HISTO_TESTE', 'X', '7~A', 901, null, 'caixa1', '2026-01-02 08:00:00', null)",
            "select ID_LOG from SP_GERALOG('HISTO_TESTE', 'E', '8~A', 902, null, 'caixa1', '2026-01-05 08:00:00', 'x')",
        });
    }
};

TEST_F(Historico, LinhasDoRegistroPorDataComTipoENomes) {
    TDMHistoricoAlteracoes dm(nullptr, "HISTO_TESTE", "7~A", &BasePesquisa());
    db::TIBQuery& q = dm.QyHistoAlt;
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.FieldByName("NOMEUSUARIO")->DisplayLabel(), "Nome do usuário");
    std::vector<std::string> tipos, supervisores;
    for (q.First(); !q.Eof(); q.Next()) {
        // The description exists only in the display text; the supervisor below is read as the
        // stored value, empty where the log row was given null.
        tipos.push_back(q.FieldByName("TIPO")->DisplayText());
        supervisores.push_back(q.FieldByName("NOMESUPERVISOR")->AsString());
        EXPECT_EQ(q.FieldByName("NOMEUSUARIO")->AsString(), "Usuária Um");
    }
    // Ordered by time; a type other than I, A, E shows nothing.
    EXPECT_EQ(tipos, (std::vector<std::string>{"Inclusão", "", "Alteração"}));
    EXPECT_EQ(supervisores, (std::vector<std::string>{"", "", "Supervisor Dois"}));
    EXPECT_EQ(TDMHistoricoAlteracoes::DescricaoTipo("E"), "Exclusão");
}

TEST_F(Historico, UltimaAlteracaoEhADoMaiorIdOuZero) {
    // The newest row by id, whatever its time.
    EXPECT_DOUBLE_EQ(TDMHistoricoAlteracoes::UltimaAlteracao("HISTO_TESTE", "7~A", &BasePesquisa()),
                     rtl::EncodeDateTime(2026, 1, 2, 8, 0, 0, 0));
    EXPECT_DOUBLE_EQ(TDMHistoricoAlteracoes::UltimaAlteracao("HISTO_TESTE", "9~Z", &BasePesquisa()), 0);
    // The quotes must reach the query as part of the value: the key then equals no stored key and
    // the result is 0.
    EXPECT_DOUBLE_EQ(TDMHistoricoAlteracoes::UltimaAlteracao("HISTO_TESTE", "x' or '1'='1", &BasePesquisa()), 0);
}

TEST_F(Historico, JanelaMostraAsColunasEFechaComEsc) {
    auto* f = ui::New<TFormHistoricoAlt>(nullptr, "HISTO_TESTE", "8~A", &BasePesquisa());
    EXPECT_EQ(f->Caption(), "Histórico de alterações");
    ASSERT_EQ(f->GrdHistorico->Columns().Count(), 7);
    EXPECT_EQ(f->GrdHistorico->Columns()[0]->FieldName(), "TIPO");
    EXPECT_EQ(f->GrdHistorico->Columns()[0]->Width(), 63);
    EXPECT_EQ(f->GrdHistorico->Columns()[5]->TitleCaption(), "Nome do supervisor");
    EXPECT_EQ(f->GrdHistorico->RowCount(), 1);
    EXPECT_EQ(f->GrdHistorico->CellText(0, 0), "Exclusão");
    // Registered before ShowModal, which does not return until the form closes; the handler's Esc
    // is what ends it.
    dialogs->ExpectModal("FormHistoricoAlt", [](ui::TCustomForm& form) { ui::SendKey(&form, ui::VK_ESCAPE); });
    f->ShowModal();
    rtl::TIniFile ini(ArquivoIniUsuario());
    // The default of 0 makes a width that was never saved fail the check.
    EXPECT_EQ(ini.ReadInteger("FormHistoricoAlt", "Largura", 0), 542);
    ui::Free(f);
}

}  // namespace
