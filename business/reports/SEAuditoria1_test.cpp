// The audit report from the menu: the tables that have log rows, the kinds
// as a bound list, a table typed with a quote in it, both dates empty.
#include "business/reports/SEAuditoria1.h"

#include <gtest/gtest.h>

#include "business/reports/RelatoriosCadastrosTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class Auditoria : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        Executar(*bd, {"delete from LOG_TABELAS",
                       "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, TERMINAL, JUSTIFICATIVA) "
                       "values (1, 'PESSOAS', '7501', 'I', '2026-03-02 10:00', 7590, 'CAIXA1', 'CADASTRO NOVO')",
                       "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, TERMINAL, JUSTIFICATIVA) "
                       "values (2, 'PESSOAS', '7502', 'A', '2026-03-05 11:00', 7590, 'CAIXA1', 'TELEFONE NOVO')",
                       "insert into LOG_TABELAS (ID, TABELA, CHAVE, TIPO, DATAHORA, USUARIO, TERMINAL, JUSTIFICATIVA) "
                       "values (3, 'CLIENTES', '7503', 'E', '2026-04-01 09:00', 7591, 'BALCAO', 'DUPLICADO')"});
    }
    void TearDown() override {
        Executar(*bd, {"delete from LOG_TABELAS"});
        TTesteRelatoriosCadastros::TearDown();
    }
};

TEST_F(Auditoria, TabelasTiposEPeriodo) {
    Modelos({"Auditoria1"});
    auto* f = AbrirPeloMenu<TFSEAuditoria1>("Auditoria1", "Auditoria - Seleção");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->cbTabela->Items().Count(), 3);
    EXPECT_EQ(f->cbTabela->Items()[0], "");
    EXPECT_EQ(f->cbTabela->Items()[1], "CLIENTES");
    EXPECT_EQ(f->cbTabela->Items()[2], "PESSOAS");
    EXPECT_EQ(f->ListaTipos(), "I\nE\nA\n");
    // Everything: both dates empty cover the whole log.
    std::string t = Imprimir(*f, "Auditoria1");
    Conter(t, {"Auditoria", "Tabela:CLIENTES", "Exclusão7503", "DUPLICADO", "Tabela:PESSOAS", "Inclusão7501",
               "Alteração7502", "2registros", "Total:3registros"},
           "tudo");
    // Changes and deletions of March, of a table typed in lower case.
    f->chkInclusao->SetChecked(false);
    EXPECT_EQ(f->ListaTipos(), "E\nA\n");
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 31));
    f->cbTabela->SetText("pessoas");
    t = Imprimir(*f, "Auditoria1-marco");
    Conter(t, {"Alteração7502", "Total:1registros"}, "março");
    // A quote in a typed name is a value; no kind ticked lists nothing.
    f->cbTabela->SetText("X' or '1'='1");
    for (ui::TCheckBox* c : {f->chkInclusao, f->chkExclusao, f->chkAlteracao}) c->SetChecked(false);
    EXPECT_EQ(f->ListaTipos(), "");
    t = Imprimir(*f, "Auditoria1-nada");
    Conter(t, {"Total:0registros"}, "nada");
    // An unreadable period runs nothing.
    f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 5, 1));
    f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 4, 1));
    dialogs->ExpectMessage("", ui::mrOk);
    const size_t n = spooler.trabalhos.size();
    f->BtImprimir->Click();
    EXPECT_EQ(spooler.trabalhos.size(), n);
}

}  // namespace
