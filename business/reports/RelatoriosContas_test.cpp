// The paid and received accounts of March 2026: two payments of BRASA, one
// of a creditor known only by name; two receipts of ANTÔNIO, a customer.
#include "business/reports/RelatoriosContas.h"
#include "business/reports/RelatoriosCheques.h"
#include "business/finance/filtroConta.h"
#include "business/reports/RelatoriosMovimentos.h"
#include "business/reports/filtroBanco.h"
#include "business/reports/RelatoriosPagar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "business/finance/FluxoCaixaDados.h"
#include "business/finance/PagarDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/reports/RelatoriosCompras.h"
#include "business/reports/RelatoriosComprasTeste.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroFuncionarios.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Seeds three payables with one payment each and one title received in two parts, which the tests
// below count on. In March the payments are 100 + 2 interest = 102 and 50 - 5 discount = 45,
// together 147; the third, 80, is paid in April. The receipts are 200 and 103 including 3
// interest, 303 for a title of 300.
class RelatoriosContas : public teste::TTesteRelatoriosCompras {
protected:
    // The base SetUp comes first because the clock session and the statements need its database.
    // The rows are deleted before they are inserted, so leftovers of an interrupted run do not
    // collide with the fixed keys.
    void SetUp() override {
        TTesteRelatoriosCompras::SetUp();
        relogio.emplace(*bd);
        limpar();
        // The payment methods and the account are written with "update or insert" because limpar()
        // does not remove them, so they are still there at the next test. The payables and the
        // title are plain inserts, which limpar() has made room for.
        Executar(*bd, {
            "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9101, 'DIN', 'DINHEIRO') matching (CODIGO)",
            "update or insert into FORMA_PAGAMENTO (CODIGO, SIGLA, DESCRICAO) values (9103, 'CHQ', 'CHEQUE') matching (CODIGO)",
            "update or insert into CONTAS (CODIGO, DESCRICAO) values (9201, 'BANCO DA PRAÇA') matching (CODIGO)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, DESPESA) values "
            "(-93001, 'NF-1', '2026-03-01', '2026-03-01', '2026-03-10', 100, 5102, 'MERCADORIAS')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, JUROPAGO, FORMA_PAGAMENTO, CONTA) values "
            "(-93001, 1, '2026-03-10', 102, 2, 9101, 9201)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, DESPESA) values "
            "(-93002, 'NF-2', '2026-03-05', '2026-03-05', '2026-03-20', 50, 5102, 'FRETE')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, DESCONTO, FORMA_PAGAMENTO, CONTA) values "
            "(-93002, 1, '2026-03-18', 45, 5, 9103, 9201)",
            "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, NOME_CREDOR, DESPESA) values "
            "(-93003, 'LUZ', '2026-03-02', '2026-03-02', '2026-03-25', 80, 'COMPANHIA DE LUZ', 'ENERGIA')",
            "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, FORMA_PAGAMENTO, CONTA) values "
            "(-93003, 1, '2026-04-02', 80, 9101, 9201)",
            "insert into RECEBER (NUMDOC, DATAEMISSAO, DATALANCTO, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, FORMAPAGTO) values "
            "('T-93001', '2026-03-02', '2026-03-02', 5101, '2026-03-12', 300, 91001, 9103)",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
            "('T-93001', 1, '2026-03-12', 200, 0, 9101, 9201)",
            "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, JUROREC, FORMA_PAGAMENTO, CONTA) values "
            "('T-93001', 2, '2026-03-20', 103, 3, 9101, 9201)"});
    }
    // The reverse of SetUp: the rows go while the database is still open, and the clock session,
    // which was built on that database, ends before the base class takes it down.
    void TearDown() override {
        limpar();
        relogio.reset();
        TTesteRelatoriosCompras::TearDown();
    }
    // Optional because it can be built just when SetUp has a database to give it, and must be
    // destroyed in TearDown ahead of the base class.
    std::optional<teste::TSessaoNoRelogioDaLoja> relogio;

private:
    // The ranges are wider than the seed: -93009 to -93001 also covers the payable -93004 that a
    // later test adds, so that test needs no cleanup of its own.
    void limpar() {
        Executar(*bd, {"delete from PAGAR where ID between -93009 and -93001",
                       "delete from RECEBER where NUMDOC starting with 'T-9300'"});
    }
};

TEST_F(RelatoriosContas, ContasPagas) {
    Modelos({"CtasPagas1", "CtasPagas2"});
    auto* f = Abrir<TFormSECtasPagas>("ContasPagas1", "Contas pagas - Seleção");
    ASSERT_NE(f, nullptr);
    // The exclusive family: the creditor after the account.
    f->agConta.Agrupar->SetChecked(true);
    // SetChecked is followed by the call the OnClick handler makes, with the ticked box as Sender
    // and the whole family, so the test goes through the same function as a real click.
    AplicarAgrupamento(f->agConta.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    // Ticked so that the expectations below prove something: ticking the creditor must clear this
    // box too, not merely disable it.
    f->agConta.Simplificado->SetChecked(true);
    f->agCredor.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agCredor.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    EXPECT_FALSE(f->agConta.Agrupar->Checked());
    EXPECT_FALSE(f->agConta.Simplificado->Enabled());
    EXPECT_FALSE(f->agConta.Simplificado->Checked());

    // Payments from 01/03 to 31/03 keep the two of March and leave out the one of 02/04.
    Periodo(*f->FramePagto, 3, 1, 3, 31);
    std::string texto = Imprimir(*f, "CtasPagas1");
    // The expected texts are written without spaces, as Imprimir returns them. The figures of a
    // line are interest, discount and amount paid: 2,00, 0,00 and 102,00. The total adds the
    // second payment, with 5 discount and 45 paid, giving 2,00, 5,00 and 147,00.
    Conter(texto, {"Credor:05102-BRASAFORNECEDORA", "10/03/2026NF-110/03/2026BRASAFORNECEDORADIN2,000,00102,00",
                   "TotalCredor:05102-BRASAFORNECEDORA-2pagamentos2,005,00147,00", "TotalGeral-2pagamentos2,005,00147,00"},
           "por credor");
    EXPECT_EQ(texto.find("LUZ"), std::string::npos) << "paid in April: " << texto;
    // The account grouping stays after a run; in short, on a landscape page.
    f->agConta.Agrupar->SetChecked(true);
    // The run reset the creditor grouping and the period, so just the account has to be chosen
    // again, and this time the April payment is not filtered out.
    AplicarAgrupamento(f->agConta.Agrupar, {f->agFP, f->agDespesaGrupo, f->agCredor, f->agConta});
    f->agConta.Simplificado->SetChecked(true);
    // Item 1 is the landscape page, which makes the window choose CtasPagas2.
    f->cbOrientacao->SetItemIndex(1);
    texto = Imprimir(*f, "CtasPagas2");
    EXPECT_TRUE(f->agConta.Agrupar->Checked());
    // Without a period the three payments count: 102 + 45 + 80 = 227.
    Conter(texto, {"Conta:09201-BANCODAPRAÇA-3pagamentos2,005,00227,00", "TotalGeral-3pagamentos"}, "por conta");
    EXPECT_EQ(texto.find("NF-1"), std::string::npos) << "simplified: " << texto;
    // Members only: none of these creditors is one.
    f->chkNaoCooperado->SetChecked(false);
    texto = Imprimir(*f, "CtasPagas1-cooperados");
    // With no payment selected the report still prints its total line, with a count of zero.
    Conter(texto, {"TotalGeral-0pagamentos"}, "cooperados");
    f->cbOrientacao->SetItemIndex(0);
    ui::Free(f);
}

TEST_F(RelatoriosContas, ContasRecebidas) {
    Modelos({"CtasRecebidas1", "CtasRecebidas2"});
    auto* f = Abrir<TFormSECtasRecebidas>("ContasRecebidas1", "Contas recebidas - Seleção");
    ASSERT_NE(f, nullptr);
    // With the setting at 1, or not set, the caption speaks of the payment method.
    EXPECT_EQ(f->agFPV.Agrupar->Caption(), "Agrupar por forma de pagamento");
    // No relationship: nothing runs.
    for (ui::TCheckBox* c : f->chkRelacionamento) c->SetChecked(false);
    // The job count is kept to show that the refusal comes before printing: the exception alone
    // would not prove that nothing reached the spooler.
    const size_t antes = spooler.trabalhos.size();
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception);
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    // The first item of the group's popup menu ticks every relationship again, which also puts the
    // window back in a state that can be printed.
    f->gbRelacionamento->PopupMenu()->Items().Items(0)->Click();   // "&Marcar todos"
    for (ui::TCheckBox* c : f->chkRelacionamento) EXPECT_TRUE(c->Checked());

    Periodo(*f->FrameRecebimento, 3, 1, 3, 31);
    f->agVendedor.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agVendedor.Agrupar, {f->agReceitaGrupo, f->agDevedor, f->agCobrador, f->agConta, f->agFPV,
                                               f->agVendedor, f->agIndicador});
    std::string texto = Imprimir(*f, "CtasRecebidas1");
    // The two receipts belong to one title and are listed by receipt, the first with no interest
    // and 200,00. The method shown is DIN, that of the receipt, although the title itself was
    // registered with CHQ. The total is 3,00 interest and 200 + 103 = 303,00.
    Conter(texto, {"Vendedor:05201-ANAVENDEDORA", "12/03/2026T-9300112/03/2026ANTÔNIODEVEDORDIN0,000,00200,00",
                   "TotalVendedor:05201-ANAVENDEDORA-2recebimentos3,000,00303,00", "TotalGeral-2recebimentos3,000,00303,00"},
           "por vendedor");
    // The title's document type, the customers only.
    GravarConfiguracao("relatorios.contas_recebidas.tipo_fp", TipoConfigInteiro, rtl::Variant(0));
    ui::Free(f);
    // A new window is needed because the constructor reads the setting for its captions; the one
    // already open would keep the old text.
    f = Abrir<TFormSECtasRecebidas>("ContasRecebidas1", "Contas recebidas - Seleção");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->agFPV.Agrupar->Caption(), "Agrupar por tipo de documento");
    f->agFPV.Agrupar->SetChecked(true);
    AplicarAgrupamento(f->agFPV.Agrupar, {f->agReceitaGrupo, f->agDevedor, f->agCobrador, f->agConta, f->agFPV,
                                          f->agVendedor, f->agIndicador});
    // Starts at 1, so just the first relationship stays ticked. The client of the seeded title has
    // it, which is why both receipts remain in the total.
    for (size_t i = 1; i < f->chkRelacionamento.size(); ++i) f->chkRelacionamento[i]->SetChecked(false);
    texto = Imprimir(*f, "CtasRecebidas1-tipo-documento");
    // Both receipts were paid in DIN, yet they are grouped under CHQ: with the setting at 0 the
    // report takes the method registered on the title, 9103.
    Conter(texto, {"Tipodedocumento:CHQ-CHEQUE", "TotalGeral-2recebimentos3,000,00303,00"}, "tipo de documento");
    // The setting is stored in the database and outlives the window, so it goes back to 1 for
    // whatever reads it next.
    GravarConfiguracao("relatorios.contas_recebidas.tipo_fp", TipoConfigInteiro, rtl::Variant(1));
    ui::Free(f);
}

}  // namespace

namespace {

// An open payable besides the paid ones: 60 of BRASA issued 10/03, due 28/03.
TEST_F(RelatoriosContas, ContasAPagarNaPosicao) {
    Modelos({"Pagar1"});
    // The ID lies inside the range limpar() deletes, so TearDown removes this row too.
    Executar(*bd, {"insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, DESPESA) "
                   "values (-93004, 'ALUG', '2026-03-10', '2026-03-10', '2026-03-28', 60, 5102, 'ALUGUEL')"});
    auto* f = Abrir<TFormSEPagar>("ContasaPagar2", "Contas a pagar - Seleção");
    ASSERT_NE(f, nullptr);
    // Document type against creditor and its summary.
    f->agCredor.Agrupar->SetChecked(true);
    // The handler is called directly after SetChecked, with the ticked box as Sender.
    f->chkAgruparClick(f->agCredor.Agrupar);
    f->agCredor.Simplificado->SetChecked(true);
    f->chkAgruparTipoDocumento->SetChecked(true);
    // The document type has no "Simplificado" but does belong to the exclusive groupings of this
    // window: ticking it must clear the creditor and also disable and untick the creditor's
    // summary.
    f->chkAgruparClick(f->chkAgruparTipoDocumento);
    EXPECT_FALSE(f->agCredor.Agrupar->Checked());
    EXPECT_FALSE(f->agCredor.Simplificado->Checked());
    EXPECT_FALSE(f->agCredor.Simplificado->Enabled());
    // Unticked again so that the first report is a plain list without groups.
    f->chkAgruparTipoDocumento->SetChecked(false);
    // Today: only the open title.
    std::string texto = Imprimir(*f, "Pagar1");
    // At today's position the three seeded payables are paid, and the new one of 60 is left.
    Conter(texto, {"28/03/2026ALUG10/03/2026BRASAFORNECEDORA", "60,000,0060,00", "TotalGeral-1títulos60,000,0060,00"},
           "hoje");
    // On 15/03 nothing of the last two was paid yet, the first was.
    f->edDataBase->SetData(rtl::EncodeDate(2026, 3, 15));
    // This grouping shows the category of every open title, so the two still unpaid on the base
    // date can be recognised by name.
    f->agDespesaGrupo.Agrupar->SetChecked(true);
    f->chkAgruparClick(f->agDespesaGrupo.Agrupar);
    texto = Imprimir(*f, "Pagar1-posicao");
    // On 15/03 the payable of 50, paid on 18/03, and the one of 80, paid on 02/04, are open, and
    // so is the new one of 60 issued on 10/03: 50 + 80 + 60 = 190. The seeded payables have no
    // group, hence "(semgrupo)".
    Conter(texto, {"Posiçãoem15/03/2026", "Despesa/grupo:ENERGIA/(semgrupo)", "Despesa/grupo:FRETE/(semgrupo)",
                   "TotalGeral-3títulos190,000,00190,00"},
           "em 15/03");
    EXPECT_EQ(texto.find("NF-1"), std::string::npos) << "paid on 10/03: " << texto;
    EXPECT_EQ(f->edDataBase->Data(), teste::DiaDaLojaDoTeste()) << "back to the shop's today";
    // A position that is no date.
    f->edDataBase->SetText("31/02/2026");
    // The text is set directly, since SetData takes a real date. February has no day 31, and the
    // window must refuse it rather than fall back to another date.
    EXPECT_THROW(f->VisualizaImprime(f->BtImprimir), rtl::Exception);
    ui::Free(f);
}

// Sale 91001 paid 300 in cash (320 handed, 20 change), 91002 with 20 down
// (25 handed, 5 change) and 150 in instalments: the reports count what was
// kept.
TEST_F(RelatoriosContas, VendasAPrazoEAVista) {
    Modelos({"VendasAPrazo1", "VendasAVista1"});
    // Each row holds what was handed over and the change: 320 - 20 = 300 for the cash sale and 25
    // - 5 = 20 for the down payment. Sale 91002 gets one instalment of 130, which with the 20
    // makes its 150.
    Executar(*bd, {"insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, FORMA_PAGAMENTO, "
                   "RESPONSAVEL) values (91001, 1, 'VV', 320, 20, 9101, 5202)",
                   "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, VALOR_TROCO, FORMA_PAGAMENTO) values "
                   "(91002, 1, 'EN', 25, 5, 9101)",
                   "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR) values (91002, 1, '2026-04-20', 130)"});
    auto* p = Abrir<TFormSEVendasAPrazo>("VendasaPrazo1", "Vendas a Prazo - Seleção");
    ASSERT_NE(p, nullptr);
    p->agVendedor.Agrupar->SetChecked(true);
    AplicarAgrupamento(p->agVendedor.Agrupar, {p->agVendedor, p->agCliente, p->agCidadeRegiao});
    p->agVendedor.Simplificado->SetChecked(true);
    p->agCliente.Agrupar->SetChecked(true);
    // The seller's summary was ticked just before, so its being disabled below comes from the
    // change of grouping and not from its initial state.
    AplicarAgrupamento(p->agCliente.Agrupar, {p->agVendedor, p->agCliente, p->agCidadeRegiao});
    EXPECT_FALSE(p->agVendedor.Simplificado->Enabled());
    p->agCliente.Agrupar->SetChecked(false);
    // The box was unticked by code, so there is no Sender; the call just brings the "Simplificado"
    // boxes into line before a report without groups.
    AplicarAgrupamento(nullptr, {p->agVendedor, p->agCliente, p->agCidadeRegiao});
    std::string texto = Imprimir(*p, "VendasAPrazo1");
    // The three figures are the sale, the part paid down and the rest: 150 - 20 = 130. Sale 91001
    // was paid in full at once and must not appear in a report of credit sales.
    Conter(texto, {"09100220/03/2026ANTÔNIODEVEDORBETOVENDEDOR150,0020,00130,00", "TotalGeral-1vendas150,0020,00130,00"},
           "a prazo");
    EXPECT_EQ(texto.find("091001"), std::string::npos) << "paid in cash: " << texto;
    // Another seller only.
    p->FVendedores.push_back(5201);
    // The vector holds the seller's code and the list box shows it; the test fills both, as
    // choosing a seller would. Sale 91002 belongs to another seller, so the report comes out with
    // zero sales.
    p->FrameVendedores->lbFuncionarios->Items().Add("05201");
    texto = Imprimir(*p, "VendasAPrazo1-vendedor");
    Conter(texto, {"TotalGeral-0vendas"}, "outro vendedor");
    ui::Free(p);

    auto* v = Abrir<TFormSEVendasAVista>("VendasVista1", "Vendas à vista - Seleção");
    ASSERT_NE(v, nullptr);
    // With neither cash sales nor down payments to show, the window must throw and send nothing to
    // the spooler. The boxes stay unticked afterwards, since the exception skips the reset that
    // follows a run.
    v->chkMostrarVV->SetChecked(false);
    v->chkMostrarEN->SetChecked(false);
    const size_t antes = spooler.trabalhos.size();
    EXPECT_THROW(v->VisualizaImprime(v->BtImprimir), rtl::Exception);
    EXPECT_EQ(spooler.trabalhos.size(), antes);
    EXPECT_FALSE(v->chkMostrarVV->Checked()) << "nothing reset";
    v->chkMostrarVV->SetChecked(true);
    v->chkMostrarEN->SetChecked(true);
    v->chkAgruparFPV->SetChecked(true);
    texto = Imprimir(*v, "VendasAVista1");
    // Both receipts were taken with method 9101 and fall in one group. The amounts are net of
    // change, 300 + 20 = 320; with the sums handed over the total would be 345.
    Conter(texto, {"Formadepagamento:DIN-DINHEIRO", "09100105/03/2026Àvista", "BETOVENDEDOR300,00",
                   "09100220/03/2026Entrada", "TotalGeral-2recebimentos320,00"},
           "a vista");
    // Leaves just the down payments, so the next report must say so in its heading and total 20.
    v->chkMostrarVV->SetChecked(false);
    texto = Imprimir(*v, "VendasAVista1-entradas");
    Conter(texto, {"sóentradas", "TotalGeral-1recebimentos20,00"}, "entradas");
    ui::Free(v);
}

}  // namespace

namespace {

// Received: 123 of JOÃO (bank 001, entered 02/03, due 30/03, 500) settled on
// 05/04; 124 of MARIA (756, 05/03, due 10/04, 200). Issued: 9001 from the
// bank account to BRASA (10/03, due 20/03, 150).
TEST_F(RelatoriosContas, Cheques) {
    Modelos({"ChequesRecebidos1", "ChequesEmitidos1"});
    // The delete covers 94001 to 94009, including the cheque 94004 added further down. Cheque
    // 94001 is already settled, on 05/04, and the other two are open.
    Executar(*bd, {"delete from CHEQUES where NUMLANCTO between 94001 and 94009",
                   "update or insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('11122233344', 'JOÃO EMITENTE') matching (CPFCNPJ)",
                   "insert into CHEQUES (NUMLANCTO, NUMCHEQUE, TIPO, NUMBANCO, EMITENTE, DATAENTRADA, DATAEMISSAO, DATAVENCTO, VALOR, "
                   "SITUACAO, DATA_SITUACAO, CLIENTE) values (94001, 123, 'R', '001', '11122233344', '2026-03-02', '2026-03-01', "
                   "'2026-03-30', 500, 1, '2026-04-05', 5101)",
                   "insert into CHEQUES (NUMLANCTO, NUMCHEQUE, TIPO, NUMBANCO, NOMEEMITENTE, DATAENTRADA, DATAEMISSAO, DATAVENCTO, VALOR, "
                   "SITUACAO) values (94002, 124, 'R', '756', 'MARIA', '2026-03-05', '2026-03-05', '2026-04-10', 200, 0)",
                   "insert into CHEQUES (NUMLANCTO, NUMCHEQUE, TIPO, CONTA, FAVORECIDO, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO) values "
                   "(94003, 9001, 'E', 9201, 'BRASA FORNECEDORA', '2026-03-10', '2026-03-20', 150, 0)"});
    auto* r = Abrir<TFormSEChequesRecebidos>("Recebidos1", "Cheques Recebidos - Seleção");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CBSituacao->Text(), "Normal");
    // The settlement period makes no sense for cheques in the normal situation, so it is offered
    // just after another situation is chosen.
    EXPECT_FALSE(r->FrameQuitacao->Enabled());
    // Typing the number looks up the bank's name and writes the window's FBanco, the value the
    // filter works with. The frame is cleared again below, otherwise the first report would lose
    // the cheque of bank 001.
    r->frameFiltroBanco->edNumBanco->SetText("756");
    EXPECT_EQ(r->frameFiltroBanco->edNomeBanco->Text(), "SICOOB");
    EXPECT_EQ(r->FBanco, "756");
    r->frameFiltroBanco->Limpar();
    // On 31/03 the settled one was still open.
    r->edDataBase->SetData(rtl::EncodeDate(2026, 3, 31));
    r->chkAgruparBanco->SetChecked(true);
    std::string texto = Imprimir(*r, "ChequesRecebidos1");
    // The position decides the situation: cheque 123 was settled on 05/04, so on 31/03 it still
    // prints as Normal. It was due on 30/03 and is 1 day overdue. The two open cheques add up to
    // 500 + 200 = 700.
    Conter(texto, {"Posiçãoem31/03/2026", "Banco:001-BANCODOBRASIL", "00012300102/03/202630/03/2026JOÃOEMITENTENormal1vencido500,00",
                   "Banco:756-SICOOB", "TotalGeral-2cheques700,00"},
           "em 31/03");
    // Today, settled in April; the listed number only.
    r->CBSituacao->SetItemIndex(2);
    // Called by hand after the index changes; this is what enables the settlement period.
    r->CBSituacaoChange();
    EXPECT_TRUE(r->FrameQuitacao->Enabled());
    // April covers the settlement of 05/04, and cheque 123 is the one cheque settled in it.
    r->FrameQuitacao->SetDataInicial(rtl::EncodeDate(2026, 4, 1));
    r->FrameQuitacao->SetDataFinal(rtl::EncodeDate(2026, 4, 30));
    texto = Imprimir(*r, "ChequesRecebidos1-quitados");
    Conter(texto, {"JOÃOEMITENTEQuitado", "TotalGeral-1cheques500,00"}, "quitados");
    r->edNumCheque->SetValor(124);
    r->btAddNumChequeClick();
    // The same number is added a second time to show that the list drops duplicates. It is held as
    // text padded to six digits, 124 becoming 000124.
    r->edNumCheque->SetValor(124);
    r->btAddNumChequeClick();
    EXPECT_EQ(r->LBNumCheque->Items().Count(), 1) << "a number once";
    EXPECT_EQ(r->LBNumCheque->Items()[0], "000124");
    texto = Imprimir(*r, "ChequesRecebidos1-numeros");
    Conter(texto, {"000124756", "MARIANormal", "TotalGeral-1cheques200,00"}, "numeros");
    // A number of more than six digits is matched whole: listed, it finds
    // its cheque; the six-digit number it begins with does not find it.
    Executar(*bd, {"insert into CHEQUES (NUMLANCTO, NUMCHEQUE, TIPO, NUMBANCO, NOMEEMITENTE, DATAENTRADA, DATAEMISSAO, "
                   "DATAVENCTO, VALOR, SITUACAO) values (94004, 1000124, 'R', '756', 'MARIA', '2026-03-05', '2026-03-05', "
                   "'2026-04-10', 90, 0)"});
    r->LBNumCheque->Clear();
    // Seven digits do not fit the six-digit padding, so the number must go into the list and into
    // the comparison whole, without being cut.
    r->edNumCheque->SetValor(1000124);
    r->btAddNumChequeClick();
    texto = Imprimir(*r, "ChequesRecebidos1-numero-longo");
    Conter(texto, {"1000124756", "TotalGeral-1cheques90,00"}, "numero longo");
    r->LBNumCheque->Clear();
    // 100012 is the first six digits of 1000124. If the comparison cut the cheque's number to six
    // digits, this entry would find it.
    r->edNumCheque->SetValor(100012);
    r->btAddNumChequeClick();
    texto = Imprimir(*r, "ChequesRecebidos1-prefixo");
    EXPECT_EQ(texto.find("1000124"), std::string::npos) << "prefix: " << texto;
    ui::Free(r);

    auto* e = Abrir<TFormSEChequesEmitidos>("Emitidos1", "Cheques emitidos - Seleção");
    ASSERT_NE(e, nullptr);
    // The order and the report type are both changed here because they behave differently after
    // the run: the order is kept and the type returns to the first item.
    e->rgOrdenacao->SetItemIndex(2);
    e->rgTipoRelatorio->SetItemIndex(1);
    texto = Imprimir(*e, "ChequesEmitidos1");
    // The simplified report gives one line per account, so the payee of the cheque must not be
    // found in the text.
    Conter(texto, {"Conta:09201-BANCODAPRAÇA-1cheques150,00", "TotalGeral-1cheques150,00"}, "emitidos");
    EXPECT_EQ(texto.find("BRASAFORNECEDORA"), std::string::npos) << "simplified: " << texto;
    EXPECT_EQ(e->rgOrdenacao->ItemIndex(), 2) << "the order stays";
    EXPECT_EQ(e->rgTipoRelatorio->ItemIndex(), 0);
    ui::Free(e);
    Executar(*bd, {"delete from CHEQUES where NUMLANCTO between 94001 and 94009"});
}

}  // namespace

namespace {

// On the bank account 9202: 80 out for ENERGIA (05/03, reconciled on 06/03),
// 300 in for VENDAS (08/03), 50 sent to the cash desk (09/03).
TEST_F(RelatoriosContas, MovimentacaoDeContasEDespesas) {
    Modelos({"MovContas1", "MovContas4", "MovDespesas1", "MovDespesas2", "MovDespesas3"});
    // The three movements cover the cases: money out that is already reconciled, money in, and a
    // transfer, which has both a debit and a credit account. The range is deleted first so the
    // fixed numbers are free.
    Executar(*bd, {"delete from MOVCONTAS where NUMLANCTO between 95001 and 95009",
                   "update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (9202, 'BANCO TESTE', 'B') matching (CODIGO)",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, DESPESA, GRUPO, VALOR, HISTORICO, DEBITO_CONCILIADO, "
                   "DEBITO_DATA_CONCILIACAO) values (95001, '2026-03-05', 9202, 'ENERGIA', 'FIXAS', 80, 'CONTA DE LUZ', 1, '2026-03-06')",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, DESPESA, VALOR, HISTORICO) values "
                   "(95002, '2026-03-08', 9202, 'VENDAS', 300, 'DEPOSITO')",
                   "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, DESPESA, VALOR, HISTORICO) values "
                   "(95003, '2026-03-09', 9202, 99999, 'TRANSF', 50, 'PARA O CAIXA')"});
    auto* c = Abrir<TFormSEMovContas>("PorConta1", "Movimentação de contas - Seleção");
    ASSERT_NE(c, nullptr);
    c->FrameConta->SetConta(9202);
    // Leaves out the movement of 80, which has DEBITO_CONCILIADO set; the deposit and the transfer
    // remain.
    c->chkConciliados->SetChecked(false);
    std::string texto = Imprimir(*c, "MovContas1");
    // The total line reads balance, out and in: 300 - 50 = 250, then 50 and 300.
    Conter(texto, {"Conta:09202-BANCOTESTE", "08/03/2026DEPOSITO300,00", "09/03/2026PARAOCAIXA50,00",
                   "Totaldaconta-saldodoperíodo250,0050,00300,00"},
           "nao conciliados");
    EXPECT_EQ(texto.find("LUZ"), std::string::npos) << "reconciled: " << texto;
    // By reconciliation date the hidden boxes count for nothing.
    c->FrameConta->SetConta(9202);
    c->rgTipoData->SetItemIndex(1);
    // Called by hand after the date type changes; it hides the boxes that choose between
    // reconciled and unreconciled.
    c->AtualizarVisibilidade();
    EXPECT_FALSE(c->gbMostrar->Visible());
    // Unticked while hidden. If the hidden box still counted, the reconciled movement of 80 would
    // be dropped and the report would be empty.
    c->chkConciliados->SetChecked(false);
    c->rgTipoRelatorio->SetItemIndex(1);
    texto = Imprimir(*c, "MovContas4");
    // Just the movement reconciled on 06/03 is left: balance -80,00, out 80,00, in 0,00.
    Conter(texto, {"09202-BANCOTESTE-saldo-80,0080,000,00"}, "conciliacao");
    ui::Free(c);

    auto* d = Abrir<TFormSEMovDespesas>("PorDespesa1", "Movimentação de Despesas - Seleção");
    ASSERT_NE(d, nullptr);
    // With the cash desk and the other accounts off, the bank account is what remains, so the
    // payments and receipts seeded on account 9201 stay out of the figures below.
    d->chkCaixa->SetChecked(false);
    d->chkOutras->SetChecked(false);
    Periodo(*d->FramePeriodo, 3, 1, 3, 31);
    texto = Imprimir(*d, "MovDespesas3");
    // Seen from the bank account the transfer counts as money out: 80 + 50 = 130 against 300 in, a
    // balance of 170.
    Conter(texto, {"Despesa:ENERGIA", "Grupo:FIXAS", "05/03/202609202-BANCOTESTECONTADELUZ80,00", "Despesa:TRANSF",
                   "TotalGeral-saldo170,00300,00130,00"},
           "completo");
    EXPECT_FALSE(d->chkCaixa->Checked()) << "kept for this database";
    // In short without balance, the transfers left out.
    d->RGTipoRel->SetItemIndex(2);
    // Called by hand after the type changes; the box that leaves out transfers is shown for this
    // type.
    d->RGTipoRelClick();
    EXPECT_TRUE(d->chkIgnorarTransferencias->Visible());
    // The period is typed again because the previous run reset it, while the account boxes were
    // kept.
    Periodo(*d->FramePeriodo, 3, 1, 3, 31);
    texto = Imprimir(*d, "MovDespesas1");
    // Two movements are left: 300 in and 80 out. The 50 of the transfer is in neither figure.
    Conter(texto, {"TotalGeral2300,0080,00"}, "sem transferencias");
    EXPECT_EQ(texto.find("TRANSF"), std::string::npos) << texto;
    // The choice of accounts is kept for the database, beyond this window, so both boxes are
    // ticked again and one more report is run before the window closes.
    d->chkCaixa->SetChecked(true);
    d->chkOutras->SetChecked(true);
    Imprimir(*d, "MovDespesas3-todas");
    ui::Free(d);
    Executar(*bd, {"delete from MOVCONTAS where NUMLANCTO between 95001 and 95009"});
}

// A month posted through payables and receivables, not typed movements: the
// rent (2.000,00, ALUGUEL/FIXAS, cost centre LOJA) paid from the bank
// account on 10/03 and a title of 546,00 (VENDAS/BALCAO) received on 12/03.
// Each movement carries its bill's or title's category, and "Movimentação de
// Despesas" lists each under it.
TEST_F(RelatoriosContas, MovimentosDosTitulosComSuasCategorias) {
    Modelos({"MovDespesas3"});
    // The test writes just the bill, the title and their settlements, and no MOVCONTAS row. The
    // movements it checks are the ones the database makes from PAGAMENTOS and RECEBIMENTOS.
    Executar(*bd, {"update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (9203, 'BANCO DO MES', 'B') "
                   "matching (CODIGO)",
                   "delete from PAGAR where ID = 96001", "delete from RECEBER where NUMDOC = 'RC-96001'",
                   "insert into PAGAR (ID, FORNECEDOR, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA, GRUPO, "
                   "CENTRO_CUSTO) values (96001, 5102, '2026-03-01', '2026-03-01', '2026-03-10', 2000, 'ALUGUEL', "
                   "'FIXAS', 'LOJA')",
                   "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values "
                   "(96001, 1, '2026-03-10', 2000, 9203)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA, "
                   "GRUPO) values ('RC-96001', 5101, '2026-03-02', '2026-03-02', '2026-03-12', 546, 0, 'VENDAS', "
                   "'BALCAO')",
                   "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('RC-96001', 1, '2026-03-12', 546, 1, 9203)"});
    // Every receipt's and payment's movement against its own title's or
    // bill's category, read from the tables alone.
    ASSERT_EQ(teste::Valor(*bd, "select count(*) from VW_MOVCONTAS where CONTA = 9203 and TIPOLANCTO in ('RC', 'PG')"),
              "2");
    // Counts the movements whose category differs from their origin, so zero is the right answer.
    // A movement joins either a title or a bill, and coalesce takes the side that matched. "is
    // distinct from" is needed because these columns can be null: with <> a null on one side would
    // give null, and the row would slip through uncounted.
    EXPECT_EQ(teste::Valor(*bd,
                           "select count(*) from MOVCONTAS M left join RECEBER R on (R.NUMDOC = M.RECNUMDOC) "
                           "left join PAGAR P on (P.ID = M.PAGAR_ID) where M.TIPOLANCTO in ('RC', 'PG') and "
                           "(M.DESPESA is distinct from coalesce(R.RECEITA, P.DESPESA) or M.GRUPO is distinct from "
                           "coalesce(R.GRUPO, P.GRUPO) or M.CENTRO_CUSTO is distinct from coalesce(R.CENTRO_CUSTO, "
                           "P.CENTRO_CUSTO) or M.FICHA_PESSOA is distinct from coalesce(R.FICHA_PESSOA, P.FICHA_PESSOA))"),
              "0");
    auto* d = Abrir<TFormSEMovDespesas>("PorDespesa1", "Movimentação de Despesas - Seleção");
    ASSERT_NE(d, nullptr);
    d->chkCaixa->SetChecked(false);
    d->chkOutras->SetChecked(false);
    Periodo(*d->FramePeriodo, 3, 1, 3, 31);
    const std::string texto = Imprimir(*d, "MovDespesas3-titulos");
    // The rent and the title must each print under their own category and group, with the full
    // amounts of 2.000,00 and 546,00.
    Conter(texto, {"Despesa:ALUGUEL", "Grupo:FIXAS", "2.000,00", "Despesa:VENDAS", "Grupo:BALCAO", "546,00"},
           "titulos");
    // "(semdespesa)" is the heading of movements without a category; finding it would mean that
    // one had lost the category of its bill or title.
    EXPECT_EQ(texto.find("(semdespesa)"), std::string::npos) << texto;
    ui::Free(d);
    Executar(*bd, {"delete from PAGAR where ID = 96001", "delete from RECEBER where NUMDOC = 'RC-96001'"});
}

}  // namespace

namespace {

// A month of a shop posted through its payables and its receivables, on the
// shop's day and the account 9207: the rent (2.000,00, cost centre LOJA) and
// the energy (388,95) under FIXAS DA LOJA, the supplier's bill (502,50, paid
// in two parts) under MERCADORIAS, and two titles of services received
// (546,00 at the cost centre LOJA, 120,00). The cash flow by category and by
// group, its cost centre, and "Movimentação de Despesas" in short list each
// payment and receipt under its bill's or title's own category and group, as
// the bills and titles read alone sum them.
class MesPeloPagarEReceber : public RelatoriosContas {
protected:
    // Runs on top of the March data of the parent fixture but keeps to account 9207 and documents
    // starting with MES-, so the two sets do not mix. limparMes() comes before the account is
    // written, while hoje is read last, once the database is ready.
    void SetUp() override {
        RelatoriosContas::SetUp();
        limparMes();
        Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values "
                       "(9207, 1, 'B', '9207-0', 'BANCO DO MES') matching (CODIGO)",
                       "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('LOJA', 'LOJA') matching (CODIGO)"});
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        hoje = DiaLoja(bd);
        // The bills fall due on the shop's first working day from today: a
        // due date on a Saturday, Sunday or holiday is warned of as it is
        // typed.
        vencimento = hoje;
        // DayOfWeek counts from Sunday as 1, so 1 and 7 are the weekend. A loop is needed because
        // one step may land on another closed day: from a holiday on a Friday it passes Saturday
        // and Sunday and stops on Monday, if that is no holiday.
        while (rtl::DayOfWeek(vencimento) == 1 || rtl::DayOfWeek(vencimento) == 7 || Feriado(vencimento))
            vencimento = rtl::IncDay(vencimento, 1);
    }
    void TearDown() override {
        limparMes();
        RelatoriosContas::TearDown();
    }
    // A bill typed in the payables and paid from the account in the parts given.
    void Conta(const char* numero, const char* despesa, const char* grupo, const char* centro, double valor,
               std::initializer_list<double> partes) {
        // Goes through the payables module instead of plain SQL, so the bill and its payments are
        // saved the way the program saves them.
        auto dm = teste::NovoModulo<TDMPagar>(*bd);
        dm->Novo();
        db::TDataSet& t = dm->TabelaPrincipal;
        t.FieldByName("NUMERO_DOCUMENTO")->SetAsString(numero);
        t.FieldByName("NOME_CREDOR")->SetAsString(std::string("CREDOR ") + numero);
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(valor));
        t.FieldByName("DATAVENCTO")->SetAsDateTime(vencimento);
        t.FieldByName("DESPESA")->SetAsString(despesa);
        t.FieldByName("GRUPO")->SetAsString(grupo);
        // An empty cost centre is not written at all, which leaves the field as Novo() set it.
        if (*centro) t.FieldByName("CENTRO_CUSTO")->SetAsString(centro);
        ASSERT_TRUE(dm->Gravar()) << numero;
        // The ID is needed to find the bill again for its payments and is read back by document
        // number, so the bill has to be saved first and the number has to be unique.
        const std::string id = teste::Valor(*bd, std::string("select ID from PAGAR where NUMERO_DOCUMENTO = '") + numero + "'");
        // Each part is a separate edit of the saved bill: locate it, open it for change, append
        // one payment and save. Parts of 300 and 202,50 thus leave two PAGAMENTOS rows and two
        // movements.
        for (double parte : partes) {
            ASSERT_TRUE(dm->Localizar("ID", id)) << numero;
            dm->Alterar();
            db::TDataSet& p = dm->TabelaDetalhe;
            p.Append();
            p.FieldByName("DATAPAGTO")->SetAsDateTime(hoje);
            p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            p.FieldByName("CONTA")->SetAsInteger(9207);   // after the method, which proposes its own
            p.FieldByName("VALORPAGO")->SetAsCurrency(rtl::Currency::FromDouble(parte));
            p.Post();
            ASSERT_TRUE(dm->Gravar()) << numero;
        }
    }
    // A title of the client, received in the settlement into the account.
    void Titulo(const char* numdoc, const char* receita, const char* grupo, const char* centro, const char* valor) {
        // The title itself is written by SQL and its receipt goes through the settlement below. An
        // empty cost centre becomes an unquoted null, and valor is pasted as it stands, so it must
        // be a number with a decimal point.
        Executar(*bd, {std::string("insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, "
                                   "SITUACAO, FORMAPAGTO, RECEITA, GRUPO, CENTRO_CUSTO) values ('") +
                       numdoc + "', 5101, " + sqlHoje() + ", " + sqlHoje() + ", " + sqlHoje() + ", " + valor +
                       ", 0, 9101, '" + receita + "', '" + grupo + "', " + (*centro ? "'" + std::string(centro) + "'" : "null") +
                       ")"});
        // The order matters: the settlement is opened and dated before the title is added, and
        // Executar then receives it into account 9207 with method 9101.
        TDMQuitacaoReceber q(nullptr, bd);
        q.NovaQuitacao();
        q.ValidarDataQuitacao(hoje);
        q.AdicionarTitulo(numdoc);
        q.Executar(9101, 9207, 7, "", false, false);
    }
    std::string sqlHoje() const { return "'" + rtl::FormatDateTime("yyyy-mm-dd", hoje) + "'"; }
    // The line's total in the cash flow ("0.00"), or "-" when it has none.
    static std::string Linha(TDMFluxoCaixa& dm, int tipo, const std::string& titulo) {
        // Starts from the first row whatever the cursor's position and returns the first line that
        // matches both type and title, so lines of another type with the same title are passed
        // over.
        db::TClientDataSet& d = dm.cdsFluxoCaixa;
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName("TPLINHA")->AsInteger() == tipo && d.FieldByName("TITULO")->AsString() == titulo)
                return rtl::FormatCurr("0.00", d.FieldByName("TOTAL")->AsCurrency());
        return "-";
    }
    // The rows of a query of text columns joined by "|", one a line (the
    // query's own order).
    std::vector<std::vector<std::string>> Linhas(const std::string& sql) {
        std::vector<std::vector<std::string>> r;
        // teste::Valor returns a single value, so the rows are packed into one text by list() and
        // split again. A null column makes the whole joined row null, and list() skips it, so the
        // columns must have values for the row to count.
        const std::string t = teste::Valor(*bd, "select list(L, ascii_char(10)) from (" + sql + ")");
        if (t.empty()) return r;
        for (const std::string& l : rtl::SplitString(t, "\n")) r.push_back(rtl::SplitString(l, "|"));
        return r;
    }
    // The queries give sums in whole cents so that no decimal separator has to be read: "38895"
    // becomes 388,95.
    static rtl::Currency Centavos(const std::string& c) { return rtl::Currency::FromDouble(std::stoll(c) / 100.0); }
    // What the bills paid and the titles received of the day in the account
    // sum by their own category or group (the column C or G; 'D' paid, 'R'
    // received; the sum in cents), of one cost centre when given, read from
    // them alone.
    std::vector<std::vector<std::string>> DosTitulos(const char* coluna, const std::string& centro = "") {
        // The test on the cost centre does two jobs. With no centre, '' is in the list and every
        // row passes, even those whose CC is null; with 'LOJA' a row passes just when its CC is
        // LOJA.
        return Linhas(std::string("select X.K || '|' || X.") + coluna + " || '|' || cast(sum(X.V) * 100 as bigint) L "
                      "from (" + Pagos() + ") X where '" + centro + "' in ('', X.CC) group by X.K, X." + coluna);
    }
    // Reads bills, titles and their settlements and leaves MOVCONTAS out, so the expected figures
    // do not depend on the rows under test.
    std::string Pagos() const {
        return "select 'D' K, P.DESPESA C, P.GRUPO G, P.CENTRO_CUSTO CC, PG.VALORPAGO V from PAGAMENTOS PG "
               "join PAGAR P on P.ID = PG.ID where PG.CONTA = 9207 and PG.DATAPAGTO = " + sqlHoje() +
               " union all select 'R', R.RECEITA, R.GRUPO, R.CENTRO_CUSTO, RC.VALORREC from RECEBIMENTOS RC "
               "join RECEBER R on R.NUMDOC = RC.NUMDOC where RC.CONTA = 9207 and RC.DATAREC = " + sqlHoje();
    }
    // Payments go before their bills and receipts before their titles. The movements are found by
    // account on either side; coalesce turns an empty side into 0, which is not 9207.
    void limparMes() {
        Executar(*bd, {"delete from PAGAMENTOS where ID in (select ID from PAGAR where NUMERO_DOCUMENTO starting with 'MES-')",
                       "delete from PAGAR where NUMERO_DOCUMENTO starting with 'MES-'",
                       "delete from RECEBIMENTOS where NUMDOC starting with 'MES-'",
                       "delete from RECEBER where NUMDOC starting with 'MES-'", "delete from MOVCONTAS where 9207 in "
                       "(coalesce(CONTA_CREDITO, 0), coalesce(CONTA_DEBITO, 0))"});
    }
    rtl::TDateTime hoje, vencimento;
};

// The expected values are computed from the bills and titles by SQL, and then both the cash flow
// and the expenses report are held against them.
TEST_F(MesPeloPagarEReceber, TheCashFlowAndTheExpensesReportListEachUnderItsBillsAndTitlesOwnCategory) {
    Modelos({"MovDespesas1"});
    Conta("MES-ALUGUEL", "ALUGUEL DO PONTO", "FIXAS DA LOJA", "LOJA", 2000, {2000});
    Conta("MES-ENERGIA", "ENERGIA ELETRICA", "FIXAS DA LOJA", "", 388.95, {388.95});
    Conta("MES-NF502", "MERCADORIAS", "COMPRAS DE REVENDA", "", 502.50, {300, 202.50});
    Titulo("MES-R1", "SERVICOS PRESTADOS", "RECEITAS DA LOJA", "LOJA", "546");
    Titulo("MES-R2", "SERVICOS PRESTADOS", "RECEITAS AVULSAS", "", "120");
    // One payment for the rent, one for the energy and two for the supplier's bill, plus two
    // receipts, make 6. A different count would make the comparisons below misleading, so the test
    // stops here.
    ASSERT_EQ(teste::Valor(*bd, "select count(*) from MOVCONTAS where 9207 in (coalesce(CONTA_CREDITO, 0), coalesce(CONTA_DEBITO, 0))"),
              "6");

    // The cash flow of the day on the account, by category, by group, and
    // of the cost centre: each line what the bills and titles sum, and no
    // line without a title.
    TDMFluxoCaixa fluxo(bd);
    fluxo.SetDataAtual(hoje);
    fluxo.SetTipo(3);
    fluxo.SetDataInicial(hoje);
    fluxo.SetDataFinal(hoje);
    fluxo.SetConta(9207);
    // The grouping number and the column go together: 0 is by category (C), 1 by group (G). Both
    // are tried for the whole account and for the cost centre LOJA.
    struct {
        int agrupamento;
        const char* coluna;
        const char* centro;
    } vistas[] = {{0, "C", ""}, {1, "G", ""}, {0, "C", "LOJA"}, {1, "G", "LOJA"}};
    for (const auto& v : vistas) {
        fluxo.SetAgrupamento(v.agrupamento);
        fluxo.SetCentroCusto(v.centro);
        // Must follow the setters, since Linha reads the lines that this builds.
        fluxo.Atualizar();
        const auto esperado = DosTitulos(v.coluna, v.centro);
        // With no expected row the loop below would check nothing and pass.
        ASSERT_FALSE(esperado.empty());
        for (const auto& e : esperado) {
            ASSERT_EQ(e.size(), 3u);
            const bool paga = e[0] == "D";
            // Paid sums are negative in the cash flow. By group, FIXAS DA LOJA is 2000 + 388,95
            // and must read -2388.95; for the cost centre LOJA just the rent counts, -2000.00. The
            // two receipts share one category, 546 + 120 = 666.00, but lie in two groups.
            EXPECT_EQ(Linha(fluxo, paga ? lfcDespesa : lfcReceita, e[1]),
                      rtl::FormatCurr("0.00", paga ? -Centavos(e[2]) : Centavos(e[2])))
                << v.coluna << " " << v.centro << " " << e[1];
        }
        // The other direction: a line with an empty title would hold money that lost its category
        // or group, and the loop above would not look for it.
        EXPECT_EQ(Linha(fluxo, lfcDespesa, ""), "-") << v.coluna << " " << v.centro;
        EXPECT_EQ(Linha(fluxo, lfcReceita, ""), "-") << v.coluna << " " << v.centro;
    }

    // "Movimentação de Despesas" of the day, in short: each category's
    // groups with their count, in and out, as the bills and titles give them.
    auto* d = Abrir<TFormSEMovDespesas>("PorDespesa1", "Movimentação de Despesas - Seleção");
    ASSERT_NE(d, nullptr);
    d->RGTipoRel->SetItemIndex(2);
    d->RGTipoRelClick();
    d->chkCaixa->SetChecked(false);
    d->chkOutras->SetChecked(false);
    d->FramePeriodo->SetDataInicial(hoje);
    d->FramePeriodo->SetDataFinal(hoje);
    const std::string texto = Imprimir(*d, "MovDespesas1-pagar-receber");
    std::map<std::string, std::string> blocos;
    // One row per category and group with the count, the sum received and the sum paid, each sum
    // being zero on the side that does not apply. The sorting by group matters because the rows
    // are appended in this order to match the printed one.
    for (const auto& e : Linhas("select X.C || '|' || X.G || '|' || count(*) || '|' || "
                                "cast(sum(iif(X.K = 'R', X.V, 0)) * 100 as bigint) || '|' || "
                                "cast(sum(iif(X.K = 'D', X.V, 0)) * 100 as bigint) L from (" + Pagos() +
                                ") X group by X.C, X.G order by X.C, X.G")) {
        ASSERT_EQ(e.size(), 5u);
        std::string& b = blocos[e[0]];
        // The first group of a category opens the block with the heading; later groups are
        // appended to it. The supplier's bill gives "MERCADORIAS" with its group, 2 movements,
        // 0,00 in and 502,50 out.
        if (b.empty()) b = "Despesa:" + e[0];
        b += e[1] + e[2] + rtl::FormatCurr("###,###,##0.00", Centavos(e[3])) +
             rtl::FormatCurr("###,###,##0.00", Centavos(e[4]));
    }
    // Rent, energy, goods and services: the two titles share a category and therefore one block
    // with two groups.
    ASSERT_EQ(blocos.size(), 4u);
    for (auto& [categoria, bloco] : blocos) {
        // The printed text has no spaces, so they are removed from the expected block as well.
        // Ending the search with the total's caption proves that no further group follows the last
        // one expected in that category.
        std::erase(bloco, ' ');
        EXPECT_NE(texto.find(bloco + "Totaldadespesa"), std::string::npos) << bloco << "\n" << texto;
    }
    EXPECT_EQ(texto.find("(semdespesa)"), std::string::npos) << texto;
    ui::Free(d);
}

}  // namespace
