// The purchases-and-sales chart and the client status tool, each opened
// modally from the main menu over the clients' database: the months of a
// range across a year end, returns netted from the loaded rows (a purchases
// bar below zero), the PNG and the printout kept; the clients moved to a
// situation with one change-log row each, and a refusal that changes nothing.
#include "business/reports/UnitGRComprasVendas.h"

#include <gtest/gtest.h>

#include "business/reports/AtualizarSituacaoClientes.h"
#include "business/reports/RelatoriosCadastrosTeste.h"
#include "framework/EdicaoNumero.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Fixture with a small set of purchases, sales and returns from November 2023 to March 2024,
// chosen so that each monthly total can be checked by hand.
class GraficoComprasVendas : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        // Clears leftovers of an interrupted run first, since the inserts below use fixed numbers
        // that would clash with them or add to the totals.
        Limpar();
        // The sales fill SUBTOTAL while the query sums TOTALGERAL, and the movement leaves out
        // VALOR_TOTAL, so the expected figures rely on the database deriving both. For the
        // movement that is 5 x 110 - 50 = 500.
        Executar(*bd, {
            "update or insert into UNIDADES (UNIDADE, DESCRICAO) values ('UN', 'UNIDADE') matching (UNIDADE)",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (7501, 'GRAFICO') matching (CODIGO)",
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO) values "
            "('GR-1', 'PRODUTO GRAFICO', 7501, 'UN', 7590) matching (CODIGO)",
            // November: purchases 1,000, sales 1,500 (one on the 30th), a customer return of 200.
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7501, 'CP', 7590, '2023-11-01', 1000)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
            "(1, 7511, 'V', '2023-11-30', 7501, 7590, 1500)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7502, 'DV', 7501, '2023-11-15', 200)",
            // December: nothing. January: purchases 300, a supplier return of 500 and 100 of it back ("RD").
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7503, 'CC', 7590, '2024-01-10', 300)",
            "insert into MOVIMENTO_PRODUTO (ID, TIPO, PRODUTO, QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO) values "
            "(7501, 7, 'GR-1', 5, 110, 50)",
            "insert into DEVOLUCAO_FORNECEDOR (ID, NUMERO, DATA, TIPO, FORNECEDOR) values (7501, 7501, '2024-01-20', "
            "7, 7590)",
            "insert into ITEM_DEVOLUCAO_FORNECEDOR (DEVOLUCAO_ID, MOVIMENTO_ID, ITEM) values (7501, 7501, 1)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TOTAL_NOTA) values "
            "(7504, 'RD', 7590, '2024-01-25', 100)",
            // February: a sale of 80 on the first day; March stays out of the range.
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
            "(1, 7512, 'V', '2024-02-01', 7502, 7590, 80)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values "
            "(1, 7513, 'V', '2024-03-01', 7502, 7590, 999)"});
    }
    void TearDown() override {
        // Runs before the base teardown because it still needs the database connection.
        Limpar();
        TTesteRelatoriosCadastros::TearDown();
    }
    void Limpar() {
        // The return's item goes first because it points to both the return and the movement
        // deleted after it. The number ranges are wider than the rows inserted, which leaves room
        // for more.
        Executar(*bd, {"delete from ITEM_DEVOLUCAO_FORNECEDOR where DEVOLUCAO_ID = 7501",
                       "delete from DEVOLUCAO_FORNECEDOR where ID = 7501", "delete from MOVIMENTO_PRODUTO where ID = 7501",
                       "delete from COMPRAS where NUMPEDIDO between 7501 and 7509",
                       "delete from VENDAS where NUMERO between 7501 and 7599"});
    }
};

TEST_F(GraficoComprasVendas, MesesDevolucoesEImpressao) {
    bool abriu = false;
    // The callback is queued now and runs when the menu call at the end opens the window modally.
    // The flag abriu shows that it really ran, as otherwise none of its checks would count.
    dialogs->ExpectModal("FormGRComprasVendas", [&](ui::TCustomForm& janela) {
        // Casting to a reference throws if the menu opened another form.
        auto& f = dynamic_cast<TFormGRComprasVendas&>(janela);
        abriu = true;
        EXPECT_EQ(f.Caption(), "Gráfico de compras e vendas");
        // Opened on the last thirteen months.
        EXPECT_EQ(f.Grafico.Labels.size(), 13u);
        // Two foot lines mean the rows were loaded on opening, as the constructor sets just one.
        EXPECT_EQ(f.Grafico.Foot.size(), 2u);
        // Typed backwards: the range is swapped.
        f.edMesInicial->SetText("02/2024");
        f.edMesFinal->SetText("11/2023");
        f.btnAtualizar->Click();
        // December has no rows in the fixture and still appears, and March's sale of 999 stays
        // out.
        EXPECT_EQ(f.Grafico.Labels, (std::vector<std::string>{"NOV/2023", "DEZ/2023", "JAN/2024", "FEV/2024"}));
        EXPECT_EQ(f.Grafico.Series[0].Values, (std::vector<double>{1000, 0, 300, 0}));
        // The 1500 is dated 30 November and the 80 is dated 1 February, so both edges of a month
        // are covered.
        EXPECT_EQ(f.Grafico.Series[1].Values, (std::vector<double>{1500, 0, 0, 80}));
        EXPECT_EQ(f.Grafico.Foot[0], "Período: nov/2023 a fev/2024");
        EXPECT_EQ(f.Grafico.Foot[1], "Abater devoluções: Não");
        // Net of returns from the rows loaded: January's supplier return of
        // 500 less the 100 that came back takes the bar below zero.
        Executar(*bd, {"delete from VENDAS where NUMERO = 7511"});
        // The state is set before the click because the handler reads it; the "Sim" expected below
        // confirms that the box is still ticked then.
        f.chkAbaterDevolucoes->SetChecked(true);
        f.chkAbaterDevolucoes->Click();
        EXPECT_EQ(f.Grafico.Series[0].Values, (std::vector<double>{1000, 0, -100, 0}));
        // November is 1500 - 200 = 1300 although its sale has just been deleted. Reading the
        // database again would have given -200.
        EXPECT_EQ(f.Grafico.Series[1].Values, (std::vector<double>{1300, 0, 0, 80})) << "the rows already loaded";
        EXPECT_EQ(f.Grafico.Foot[1], "Abater devoluções: Sim");
        f.chkMostrarValores->SetChecked(true);
        f.chkMostrarValores->Click();
        EXPECT_TRUE(f.Grafico.ShowMarks);
        ASSERT_FALSE(f.Png().empty());
        rtl::teste::GuardarAmostra("relatorios/compras-clientes", "grafico-compras-vendas.png", f.Png());
        // The printout goes through the preview.
        std::string pdf;
        // Queued inside the outer callback, before the button is clicked, because the preview
        // opens modally during that click. The PDF has to be rendered before Close, while the
        // preview still holds the report.
        dialogs->ExpectModal("", [&](ui::TCustomForm& v) {
            EXPECT_EQ(v.Caption(), "Visualizar impressão");
            pdf = report::RenderPdf(dynamic_cast<report::TFormVisualizaRelatorio&>(v).Relatorio());
            v.Close();
        });
        f.btnImprimir->Click();
        rtl::teste::GuardarAmostra("relatorios/compras-clientes", "grafico-compras-vendas.pdf", pdf);
        const std::string t = teste::TextoDoPdf(pdf, pasta);
        // The extracted text is compared without spaces. The two amounts are the values written on
        // the bars, which appear because "Mostrar valores" was ticked above.
        for (const char* p : {"Comprasevendas", "TotalR$", "NOV/2023", "FEV/2024", "-100,00", "1.300,00",
                              "Período:nov/2023afev/2024", "Abaterdevoluções:Sim"})
            EXPECT_NE(t.find(p), std::string::npos) << p << "\n" << t;
        // A month 13 or a blank year: the message, and the chart keeps its rows.
        for (const char* mes : {"13/2023", "01/    "}) {
            // The two entries fail at different steps: 13 is a number but EncodeDate rejects it as
            // a month, while the blank year already fails in StrToInt.
            f.edMesInicial->SetText(mes);
            dialogs->ExpectMessage("", ui::mrOk, ui::mtError);
            f.btnAtualizar->Click();
            // Four labels are those of November to February, still there from the last good load.
            EXPECT_EQ(f.Grafico.Labels.size(), 4u) << mes;
            EXPECT_TRUE(f.btnAtualizar->Enabled());
        }
        // The same month in both: one pair of bars.
        f.edMesInicial->SetText("01/2024");
        f.edMesFinal->SetText("01/2024");
        f.btnAtualizar->Click();
        // With equal months the recursion stops at its first row, as 2024-01-01 is not before
        // 2024-01-01.
        EXPECT_EQ(f.Grafico.Labels, (std::vector<std::string>{"JAN/2024"}));
        f.btnFechar->Click();
    });
    // Returns once the window has closed, so the two checks after it see the final state.
    Menu().Executar("CompraseVendas1");
    EXPECT_TRUE(abriu);
    EXPECT_EQ(ui::Screen().FindForm<TFormGRComprasVendas>(), nullptr) << "freed when closed";
}

// Fixture for the client status tool: four clients whose last purchases were 10, 200, 0 and 200
// days ago, so a limit in days splits them clearly.
class SituacaoClientes : public teste::TTesteRelatoriosCadastros {
protected:
    void SetUp() override {
        TTesteRelatoriosCadastros::SetUp();
        // The order counts: the motive of 7502 is written after the update that clears it for
        // three clients. Sale dates are relative to current_date, so the ages hold on whatever day
        // the test runs.
        Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599",
                       "delete from LOG_TABELAS where TABELA = 'PESSOAS'",
                       "update CLIENTES set SITUACAO = 'P', MOTIVO = null where CODIGO in (7501, 7502, 7504)",
                       "update CLIENTES set MOTIVO = 'SEM CONTATO' where CODIGO = 7502",
                       "update CLIENTES set SITUACAO = 'I' where CODIGO = 7506",
                       "update PESSOAS set SITUACAO = 1 where CODIGO = 7506",
                       // 7501 bought 10 days ago, 7502 and 7506 200 days ago, 7504 today.
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values "
                       "(1, 7501, 'V', current_date - 10, 7501, 7590)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values "
                       "(1, 7502, 'V', current_date - 200, 7502, 7590)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values "
                       "(1, 7503, 'V', current_date - 200, 7506, 7590)",
                       "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values "
                       "(1, 7504, 'V', current_date, 7504, 7590)"});
    }
    void TearDown() override {
        // The general reset comes before the one for 7502, which must end as 'V' and not 'P'.
        Executar(*bd, {"delete from VENDAS where NUMERO between 7501 and 7599",
                       "update CLIENTES set SITUACAO = 'P', MOTIVO = null where CODIGO in (7501, 7502, 7504)",
                       "update CLIENTES set SITUACAO = 'V' where CODIGO = 7502",
                       "update CLIENTES set SITUACAO = 'I' where CODIGO = 7506",
                       "update PESSOAS set SITUACAO = 1 where CODIGO = 7506"});
        TTesteRelatoriosCadastros::TearDown();
    }
    // The dialog from the menu, filled and confirmed (or not).
    void Rodar(int dias, int situacao, const std::string& motivo, bool inativos, ui::TModalResult resposta,
               const char* depois = nullptr) {
        // Everything the dialog will ask is queued before btnOk is clicked, because the answers
        // are consumed during that click. The situation is chosen by its position in the list: in
        // these tests 4 stores 'I' and 1 stores 'P'.
        dialogs->ExpectModal("FAtualizarSituacaoClientes", [&](ui::TCustomForm& janela) {
            auto& d = dynamic_cast<TFAtualizarSituacaoClientes&>(janela);
            EXPECT_EQ(d.Caption(), "Atualizar Situação de Clientes");
            EXPECT_EQ(d.CBSituacaoCliente->Text(), "Com Restrições");
            d.edDias->SetValor(dias);
            d.CBSituacaoCliente->SetItemIndex(situacao);
            d.edMotivo->SetText(motivo);
            d.chkIncluirInativos->SetChecked(inativos);
            dialogs->ExpectMessage("registros a atualizar.", resposta, ui::mtConfirmation);
            // The error message is expected just when the caller passes its text, as in the
            // refused run.
            if (depois) dialogs->ExpectMessage(depois, ui::mrOk, ui::mtError);
            d.btnOk->Click();
            // After a refusal the dialog remains open, and without this cancel the modal call
            // would not return.
            if (d.ModalResult() != ui::mrOk) d.btnCancelar->Click();
        });
        Menu().Executar("AtualizarSituaodeClientes1");
    }
    std::string Estado() {
        // The motive needs coalesce because joining a null would make the client's whole entry
        // null and drop it from the list.
        return Valor(*bd, "select list(CL.CODIGO || ':' || CL.SITUACAO || ':' || coalesce(CL.MOTIVO, '') || ':' || "
                          "PE.SITUACAO, ' ') from CLIENTES CL join PESSOAS PE on PE.CODIGO = CL.CODIGO "
                          "where CL.CODIGO in (7501, 7502, 7504, 7506)");
    }
};

TEST_F(SituacaoClientes, MoveOsSemCompraComUmRegistroCada) {
    // The snapshot holds both situations and the motive of the four clients, so one comparison
    // covers the refused run.
    const std::string antes = Estado();
    // Refused: nothing changes, the dialog stays until cancelled.
    Rodar(30, 4, "SEM COMPRAS", true, ui::mrNo, "Processo interrompido pelo usuário");
    EXPECT_EQ(Estado(), antes);
    // SetUp emptied these log rows, so zero means that the refusal logged nothing.
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PESSOAS'"), "0");
    // Inactive included: 7502 and 7506 become inactive, with the motive joined.
    Rodar(30, 4, "SEM COMPRAS", true, ui::mrYes);
    // The new motive follows the old one after a space, and the final 1 is the person's own
    // situation, changed along with the client's.
    EXPECT_EQ(Valor(*bd, "select CL.SITUACAO || ':' || CL.MOTIVO || ':' || PE.SITUACAO from CLIENTES CL join PESSOAS "
                         "PE on PE.CODIGO = CL.CODIGO where CL.CODIGO = 7502"),
              "I:SEM CONTATO SEM COMPRAS:1");
    // With no earlier motive to join, the new text stands alone, without a leading space.
    EXPECT_EQ(Valor(*bd, "select CL.SITUACAO || ':' || CL.MOTIVO from CLIENTES CL where CL.CODIGO = 7506"),
              "I:SEM COMPRAS");
    // Ten days is within the limit of 30, so this client is left out.
    EXPECT_EQ(Valor(*bd, "select CL.SITUACAO from CLIENTES CL where CL.CODIGO = 7501"), "P") << "bought 10 days ago";
    // The inner query sorts by key so that the joined list comes out in a fixed order.
    EXPECT_EQ(Valor(*bd, "select list(CHAVE || '/' || TIPO || '/' || JUSTIFICATIVA, '|') from (select CHAVE, TIPO, "
                         "JUSTIFICATIVA from LOG_TABELAS where TABELA = 'PESSOAS' order by CHAVE)"),
              "7502/A/Atualização de situação para 'I', com o motivo 'SEM COMPRAS'|"
              "7506/A/Atualização de situação para 'I', com o motivo 'SEM COMPRAS'");
    // Back to "Padrão" after 0 days: whoever bought before today, the motive
    // already there kept once, the person active again; today's buyer stays.
    Rodar(0, 1, "SEM COMPRAS", true, ui::mrYes);
    EXPECT_EQ(Valor(*bd, "select CL.SITUACAO || ':' || CL.MOTIVO || ':' || PE.SITUACAO from CLIENTES CL join PESSOAS "
                         "PE on PE.CODIGO = CL.CODIGO where CL.CODIGO = 7502"),
              "P:SEM CONTATO SEM COMPRAS:0");
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PESSOAS' and CHAVE = '7504'"), "0");
    // Two rows come from the first confirmed run and three from this one: 7501, 7502 and 7506.
    // Client 7501 is logged although it already was 'P'.
    EXPECT_EQ(Valor(*bd, "select count(*) from LOG_TABELAS where TABELA = 'PESSOAS'"), "5");
}

}  // namespace
