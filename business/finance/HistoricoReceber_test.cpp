/*
 * Drives the finance selection windows against a few seeded rows and checks what they print. Each
 * fixture registers its selection, imports the report templates, seeds its tables and registers
 * the test database as the main one; TearDown undoes the registration and deletes the rows. The
 * tests set controls, click BtImprimir and hand Conferir a sample name, the report title, the
 * texts that must appear and those that must not. Expected texts are written without blanks, so
 * adjacent amounts run together.
 */
#include "business/finance/UnitSEBoletos.h"
#include "business/finance/UnitSEHistoricoPagar.h"
#include "business/finance/UnitSEHistoricoReceber.h"
#include "business/finance/UnitSEReceberRelatorios.h"
#include "business/finance/filtroConta.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoNumero.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "platform/rtl/Exception.h"
#include "framework/filtroCampo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace teste_historico_receber {

// Receipts of two debtors under two revenues, one with an apostrophe; the
// two templates in the store.
class HistoricoReceber : public teste::TTesteModelosFinanceiro {
protected:
    // H1 is received in two parts, 60 in March and 40 in April, and H2 in one part of 50 in March,
    // so a period limited to March leaves 40 out. Old receipts are deleted before the receivables
    // they refer to.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarSelecaoHistoricoReceber();
        ImportarModelos({"Receber5", "Receber7"});
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, RECEITA, GRUPO) "
                       "values ('H1', 501, '2026-02-01', '2026-03-01', 100, 0, 'VENDAS', 'BALCAO')",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, RECEITA, GRUPO) "
                       "values ('H2', 502, '2026-02-01', '2026-03-01', 50, 0, 'D''AGUA', 'ALUGUEL')",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO) "
                       "values ('H1', 1, '2026-03-03', 60, 1, 99999, 1)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO) "
                       "values ('H1', 2, '2026-04-03', 40, 1, 99999, 1)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO) "
                       "values ('H2', 1, '2026-03-10', 50, 1, 99999, 1)"});
        // Comes after the seeding, so the windows opened by the tests read the rows above.
        RegistrarBancoPrincipal([this] { return bd; });
    }
    void TearDown() override {
        // The registered function captures this fixture, so it is dropped first; kept longer, it
        // would point to an object that no longer exists.
        RegistrarBancoPrincipal({});
        Executar(*bd, {"delete from MOVCONTAS where TIPOLANCTO = 'RC'", "delete from RECEBIMENTOS",
                       "delete from RECEBER", "delete from SITUACAO_RECEBER"});
        TTesteModelosFinanceiro::TearDown();
    }
};

// Each selection by what it prints: the groupings exclusive (both off
// groups by revenue and group), the revenue as a bound text (an apostrophe
// selects its rows), empty dates as no limit, the simplified template's
// totals; an invalid period runs nothing.
TEST_F(HistoricoReceber, TheSelection) {
    auto* f = ui::New<TFormSEHistoricoReceber>(nullptr);
    EXPECT_EQ(f->Caption(), "Histórico de contas a receber");
    // The debtor grouping is on at the start; turning either box on must turn the other off, which
    // is tried in both directions.
    EXPECT_TRUE(f->chkAgruparDevedor->Checked());
    f->chkAgruparReceitaGrupo->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparDevedor->Checked());
    f->chkAgruparDevedor->SetChecked(true);
    EXPECT_FALSE(f->chkAgruparReceitaGrupo->Checked());
    struct Caso {
        int de, ate;   // days of March 2026 (0: empty)
        int devedor;
        const char* receita;
        bool porDevedor, porReceita, simplificado;
        std::vector<std::string> tem, naoTem;
        // Without dates the receipts are 60 + 40 + 50 = 150,00, after two amounts of 0,00. The
        // last case limits debtor 501 to March, so the receipt of 40 from April falls out and
        // 60,00 remains; its simplified layout must not show the document H1.
        const char* amostra;
    } const casos[] = {
        {0, 0, 0, "", true, false, false, {"00501-CLIENTEUM", "00502-FORNECEDORDOIS", "Totaldoperíodo0,000,00150,00"}, {},
         "historico-receber-todos"},
        {1, 31, 0, "D'AGUA", true, false, false, {"H2", "50,00"}, {"H1"}, "historico-receber-apostrofo"},
        {1, 31, 0, "", false, false, false, {"VENDAS/BALCAO", "D'AGUA/ALUGUEL"}, {"00501-"}, "historico-receber-sem-grupos"},
        {1, 31, 501, "", false, true, true, {"VENDAS/BALCAO0,000,0060,00"}, {"H1", "D'AGUA"},
         "historico-receber-simplificado"},
    };
    for (const Caso& c : casos) {
        // Resets the window for each case, because zero dates and a zero debtor are skipped below
        // and would otherwise keep the values of the case before.
        f->NovaSelecao();
        if (c.de) f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, c.de));
        if (c.ate) f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, c.ate));
        if (c.devedor) f->FrameDevedor->SetCodigo(c.devedor);
        f->FrameReceita->cbCampo->SetText(c.receita);
        // Switching one grouping off does not switch the other on here, so the third case can
        // leave both off. No case asks for both, as the second call would undo the first.
        f->chkAgruparDevedor->SetChecked(c.porDevedor);
        f->chkAgruparReceitaGrupo->SetChecked(c.porReceita);
        f->rgTipoRelatorio->SetItemIndex(c.simplificado ? 1 : 0);
        f->BtImprimir->Click();
        Conferir(c.amostra, "Históricodecontasareceber", c.tem, c.naoTem);
    }
    PeriodoInvalidoNaoImprime(*f);
    ui::Free(f);
}

}  // namespace teste_historico_receber

namespace teste_historico_receber {

// Receivables by situation and receipts in a bank wallet, by what they
// select: the situation's code (none: any), the groupings, the wallet's
// pending, confirmed or all receipts.
class RelatoriosReceber : public HistoricoReceber {
protected:
    // The base SetUp must run first: it deletes all receivables and would remove H3 if called
    // later. Account 8 is written with "update or insert" because the TearDown used here does not
    // delete it, so it may already exist.
    void SetUp() override {
        HistoricoReceber::SetUp();
        RegistrarSelecoesReceber();
        ImportarModelos({"Receber3", "Receber4"});
        // H3 is worth 100 and has 10 unconfirmed and 20 confirmed on 24 March, both in wallet 1.
        // Its situation becomes 6 after both receipts are in, so that is the value the report
        // finds.
        Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(8, 1, 'B', '9876-5', '001') matching (CODIGO)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                       "values ('H3', 502, '2026-02-01', '2026-03-20', 100, 0)",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO, "
                       "CARTEIRA) values ('H3', 1, '2026-03-21', 10, 9, 8, 0, '1')",
                       "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, CONFIRMADO, "
                       "DATA_CONFIRMACAO, CARTEIRA) values ('H3', 2, '2026-03-22', 20, 9, 8, 1, '2026-03-24', '1')",
                       "update RECEBER set SITUACAO = 6 where NUMDOC = 'H3'"});
    }
};

TEST_F(RelatoriosReceber, BySituationAndInTheWallet) {
    auto* s = ui::New<TFormSEReceberSituacao>(nullptr);
    EXPECT_EQ(s->Caption(), "Contas a receber por situação - Seleção");
    // Index -1 means no situation chosen, and the first print must then list all three documents.
    EXPECT_EQ(s->cbSituacao->ItemIndex(), -1);
    s->BtImprimir->Click();
    Conferir("receber-situacao-todas", "ContasaReceberporSituação", {"H1", "H2", "H3"}, {});
    s->cbSituacao->SetItemIndex(3);   // "Em Carteira": code 6
    s->chkAgruparDevedor->SetChecked(true);
    s->BtImprimir->Click();
    // The three amounts run together are the value 100,00, the 10 + 20 = 30,00 received and the
    // 70,00 still open.
    Conferir("receber-situacao-em-carteira", "ContasaReceberporSituação", {"00502-FORNECEDORDOIS", "H3", "Total100,0030,0070,00"},
             {"H1", "H2"});
    ui::Free(s);

    auto* c = ui::New<TFormSEReceberEmCarteira>(nullptr);
    EXPECT_EQ(c->Caption(), "Contas recebidas em carteira - Seleção");
    EXPECT_EQ(c->cbSituacao->Text(), "Pendente");
    c->BtImprimir->Click();
    // "Pendente" is the initial choice, so just the receipt of 10 appears; 24/03/2026 is the
    // confirmation date of the other one and shows that it was left out. H1 has no wallet on its
    // receipts.
    Conferir("receber-carteira-pendentes", "ContasRecebidasemCarteira", {"H3", "Pendente", "10,00"}, {"24/03/2026", "H1"});
    // Item 0 takes pending and confirmed receipts together: 10 + 20 gives the total of 30,00.
    c->cbSituacao->SetItemIndex(0);
    c->FrameConta->SetConta(8);
    c->cbCarteira->SetText("1");
    c->BtImprimir->Click();
    Conferir("receber-carteira-todas", "ContasRecebidasemCarteira", {"Pendente", "24/03/2026", "Total30,00"}, {"H1"});
    ui::Free(c);
}

}  // namespace teste_historico_receber

namespace teste_historico_receber {

// The history of payables: a registered creditor disables the typed name;
// the groupings are opposite; a typed name with an apostrophe selects its
// payables; the kinds of creditor; the row kind and date base come back as
// the next defaults.
class HistoricoPagar : public teste::TTesteModelosFinanceiro {
protected:
    // The two payables cover both kinds of creditor: LUZ names the registered 502, while FRETE has
    // a typed name and no code. Only LUZ is paid, 82 for a value of 80 with 2 of interest.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarSelecaoHistoricoPagar();
        ImportarModelos({"Pagar3"});
        // The stored settings of this window are deleted as well, since choices remembered from an
        // earlier run would change its initial state; TearDown removes those this test leaves.
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR",
                       "delete from CONFIGURACAO where NOME starting with 'financeiro.historico_pagar.'",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, "
                       "DESPESA) values (9301, 'LUZ', '2026-03-02', '2026-03-02', '2026-03-10', 80, 502, 'ENERGIA')",
                       "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, "
                       "DESPESA) values (9302, 'FRETE', '2026-03-03', '2026-03-04', '2026-03-12', 25, 'JOANA D''ARC', "
                       "'FRETES')",
                       "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, JUROPAGO, VALORPAGO, DESCONTO, FORMA_PAGAMENTO, "
                       "CONTA) values (9301, 1, '2026-03-10', 2, 82, 0, 1, 99999)"});
        RegistrarBancoPrincipal([this] { return bd; });
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Executar(*bd, {"delete from MOVCONTAS where TIPOLANCTO = 'PG'", "delete from PAGAMENTOS", "delete from PAGAR",
                       "delete from CONFIGURACAO where NOME starting with 'financeiro.historico_pagar.'"});
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(HistoricoPagar, TheSelection) {
    auto* f = ui::New<TFormSEHistoricoPagar>(nullptr);
    EXPECT_EQ(f->Caption(), "Histórico de contas a pagar - Seleção");
    // The typed name is available only while no registered creditor is set; code 0 clears the
    // creditor and enables it again.
    f->FrameCredor1->SetCodigo(502);
    EXPECT_FALSE(f->FrameCredor2->Enabled());
    f->FrameCredor1->SetCodigo(0);
    EXPECT_TRUE(f->FrameCredor2->Enabled());
    // Unlike the receivables window, switching one grouping off here switches the other on.
    f->chkAgruparCredor->SetChecked(false);
    EXPECT_TRUE(f->chkAgruparDespesaGrupo->Checked());
    f->BtImprimir->Click();
    // The totals are the values 80 + 25 = 105,00, then 2,00 of interest, 0,00 of discount and
    // 82,00 paid. The seeded payables have no group, hence the text in brackets.
    Conferir("pagar-historico-despesa", "HistóricodeContasaPagar", {"ENERGIA/(semgrupo)", "FRETES/(semgrupo)",
             "Totaldoperíodo105,002,000,0082,00"}, {});
    // One apostrophe here, two in the seeding statement, where SQL needs it doubled; both stand
    // for the same name.
    f->FrameCredor2->cbCampo->SetText("JOANA D'ARC");
    f->BtImprimir->Click();
    Conferir("pagar-historico-nome-credor", "HistóricodeContasaPagar", {"JOANAD'ARC", "FRETE"}, {"LUZ"});
    // The name typed for the previous print must no longer count: the expected row is now LUZ, of
    // creditor 502, the one paid with interest.
    f->chkAvulso->SetChecked(false);
    f->cbTipo->SetItemIndex(2);   // JUROS
    f->rgTipoData->SetItemIndex(1);
    f->BtImprimir->Click();
    Conferir("pagar-historico-juros", "HistóricodeContasaPagar", {"Lançamento:", "00502-FORNECEDORDOIS", "LUZ"},
             {"FRETE"});
    ui::Free(f);
    // A second window, opened after the first is freed, must start with the row kind and date base
    // chosen there, which shows that they are kept outside the window.
    auto* outra = ui::New<TFormSEHistoricoPagar>(nullptr);
    EXPECT_EQ(outra->cbTipo->ItemIndex(), 2);
    EXPECT_EQ(outra->rgTipoData->ItemIndex(), 1);
    PeriodoInvalidoNaoImprime(*outra);
    ui::Free(outra);
}

}  // namespace teste_historico_receber

namespace teste_historico_receber {

// The boleto report: linked and stand-alone boletos, a wallet typed as a
// bound text, the nosso número range, the linked titles shown; both list
// options off refused with nothing run.
class RelatorioBoletos : public teste::TTesteModelosFinanceiro {
protected:
    // BL-1 has wallet 17, number 101 and a link to the receivable BT1; BL-2 has wallet 18, number
    // 205 and no link. Every filter in the test can thus separate the two. Links are deleted
    // before the boletos they refer to.
    void SetUp() override {
        TTesteModelosFinanceiro::SetUp();
        RegistrarSelecaoBoletos();
        ImportarModelos({"Boletos1"});
        Executar(*bd, {"delete from BOLETOS_RECEBER", "delete from BOLETOS_BANCARIOS",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(8, 1, 'B', '9876-5', '001') matching (CODIGO)",
                       "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, DATA_DOCUMENTO, NUMERO_DOCUMENTO, "
                       "NOSSO_NUMERO, CONTA, CARTEIRA, SACADO, LOCAL_PAGAMENTO, VALOR_DOCUMENTO) values (9401, "
                       "'2026-03-10', '2026-03-01', 'BL-1', 101, 8, '17', 501, 'QUALQUER BANCO', 100)",
                       "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, DATA_DOCUMENTO, NUMERO_DOCUMENTO, "
                       "NOSSO_NUMERO, CONTA, CARTEIRA, SACADO, LOCAL_PAGAMENTO, VALOR_DOCUMENTO) values (9402, "
                       "'2026-03-20', '2026-03-01', 'BL-2', 205, 8, '18', 502, 'QUALQUER BANCO', 40)",
                       "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) "
                       "values ('BT1', 501, '2026-03-01', '2026-03-10', 100, 0)",
                       "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR) values (9401, 'BT1', 100)"});
        RegistrarBancoPrincipal([this] { return bd; });
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Executar(*bd, {"delete from BOLETOS_RECEBER", "delete from BOLETOS_BANCARIOS", "delete from RECEBER"});
        TTesteModelosFinanceiro::TearDown();
    }
};

TEST_F(RelatorioBoletos, TheSelection) {
    auto* f = ui::New<TFormSEBoletos>(nullptr);
    EXPECT_EQ(f->Caption(), "Boletos - Seleção");
    f->chkMostrarTitulosVinculados->SetChecked(true);
    f->BtImprimir->Click();
    // Both boletos appear, 100 + 40 = 140,00, and the linked title BT1 is named because its option
    // is on.
    Conferir("boletos-todos", "RelatóriodeBoletos", {"BL-1", "BL-2", "Títulos:BT1", "Total140,00"}, {});
    f->chkMostrarVinculados->SetChecked(false);
    f->BtImprimir->Click();
    Conferir("boletos-avulsos", "RelatóriodeBoletos", {"BL-2"}, {"BL-1"});
    // The expected rows depend on what is set since the last print: wallet 17 finds the linked
    // BL-1 although linked boletos were switched off for the print before, and the number range
    // below finds BL-2 although its wallet is 18.
    f->cbCarteira->SetText("17");
    f->BtImprimir->Click();
    Conferir("boletos-carteira", "RelatóriodeBoletos", {"BL-1"}, {"BL-2"});
    // From 200 upward 205 is in and 101 is out, so BL-2 alone remains, under its payer's heading.
    f->edNossoNumeroInicial->SetValor(200);
    f->chkAgruparPagador->SetChecked(true);
    f->BtImprimir->Click();
    Conferir("boletos-nosso-numero", "RelatóriodeBoletos", {"00502-FORNECEDORDOIS", "BL-2"}, {"BL-1"});
    // The number of print jobs is noted before the refused attempt and compared afterwards, which
    // proves that nothing was printed and not merely that a message was raised.
    const size_t trabalhos = spooler.trabalhos.size();
    f->chkMostrarVinculados->SetChecked(false);
    f->chkMostrarAvulsos->SetChecked(false);
    try {
        f->BtImprimir->Click();
        // Reached only if the click returns normally; the failure is recorded and the test goes on
        // to compare the job count and free the window.
        ADD_FAILURE() << "ran without a list option";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Selecione ao menos uma opção no quadro Vinculados / Avulsos");
    }
    EXPECT_EQ(spooler.trabalhos.size(), trabalhos);
    ui::Free(f);
}

}  // namespace teste_historico_receber
