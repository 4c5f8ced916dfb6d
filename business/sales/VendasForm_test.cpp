#include "business/sales/VendasForm.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <tuple>

#include "common/Inicializacao.h"

#include "business/finance/UnitPagar.h"
#include "business/sales/ExcluirOrcamentosDialog.h"
#include "business/sales/FecharVendaForm.h"
#include "business/sales/GerarReceituarioAgronomicoDialog.h"
#include "business/sales/FiltrosEntregaTroca.h"
#include "business/sales/LotesPedidoDados.h"
#include "business/sales/UnitLotes.h"
#include "business/sales/ReceituarioAgronomicoDados.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitPesquisar.h"
#include "business/finance/ManutencaoContaDados.h"
#include "business/sales/filtroPedido.h"
#include "registers/FiltroCCustoFrame.h"
#include "business/sales/VendasPIXTeste.h"
#include "business/sales/VendasTeste.h"
#include "framework/DialogosEdicao.h"
#include "framework/InterfacesVendas.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPixCD.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using rtl::Currency;

namespace {

// The pictures of a run (none headless).
struct TFotos {
    std::string pasta;
    void operator()(ui::TCustomForm& f, const std::string& nome) const {
#ifdef QUARV_TESTE_QT
        if (pasta.empty()) return;
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, pasta + "/" + nome + ".png")) << nome;
#else
        (void)f;
        (void)nome;
#endif
    }
};

class FormVendas : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarFecharVendaForm();
        form = ui::New<TFormVendas>(nullptr, dm, false);
        form->Show();
    }
    void TearDown() override {
        ui::Free(form);
        teste::VendasTeste::TearDown();
    }
    TFormFecharVenda& Fechar(ui::TCustomForm& f) { return dynamic_cast<TFormFecharVenda&>(f); }
    void VenderAPrazoEExcluir(const TFotos& fotos);
    // The module and the window made again, as they open on the parameters
    // a test changed; a new sale of client 201 with a service item of two.
    void ReabrirComServico() {
        ui::Free(form);
        ui::Free(dm);
        dm = ui::New<TDMVendas>(nullptr, bd);
        form = ui::New<TFormVendas>(nullptr, dm, false);
        form->Show();
        NovaVenda(201, 1);
        NovoItem("SERV", 2);   // 200,00
        form->GrdDetalhe->SetFocus();
    }
    TFormVendas* form = nullptr;
};

// The whole road of a term sale through the windows: three of a product
// with 10 in stock, 10 % off, three instalments made in the closing window;
// a quotation of 20 that warns and moves nothing; the sale deleted with a
// receipt of its first instalment.
void FormVendas::VenderAPrazoEExcluir(const TFotos& fotos) {
    teste::Executar(*bd, {"update PARAMETROS set RECAUTOGEN = 0, ALTPARCVENDA = 'S' where EMPRESA = 1"});
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(2);
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P1");
    Item("QUANT").SetAsFloat(3);
    dm->TabelaDetalhe.Post();
    Cab("PDESCONTO").SetAsFloat(10);
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Currency(27));
    fotos(*form, "venda-a-prazo");
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [&](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        EXPECT_FALSE(f.tsAVista->TabVisible()) << "no down payment";
        EXPECT_TRUE(f.tsAPrazo->TabVisible());
        EXPECT_EQ(f.edTotalAPrazo->Font().Color, ui::clRed);
        f.btnAtualizarParcelas->Click();
        EXPECT_EQ(Cab("TOTAL_APRAZO").AsCurrency(), Currency(27));
        EXPECT_EQ(f.edTotalAPrazo->Font().Color, ui::clGreen);
        dm->TBPCVenda.Last();
        EXPECT_EQ(dm->Parc("NOME_DESTINATARIO").AsString(), "CLIENTE CARLOS") << "a new instalment shows its payee";
        dm->TBPCVenda.First();
        // F5 on the payee of an instalment: the people search.
        f.grdParcelas->SetSelectedField(dm->TBPCVenda.FieldByName("NOME_DESTINATARIO"));
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            pesquisa.Pesquisar();
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(201)));
            pesquisa.BtnOKClick();
        });
        ui::TKey tecla = ui::VK_F5;
        f.TeclaParcelas(tecla);
        EXPECT_EQ(dm->Parc("PESSOA").AsInteger(), 201);
        dm->TBPCVenda.Post();
        fotos(janela, "fechamento-a-prazo");
        f.btnFechar->Click();
    });
    // Without automatic instalments the save opens the closing window.
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const int n = Cab("NUMERO").AsInteger();
    const std::string num = std::to_string(n);
    ConferirVendaAPrazoDeTres(n);
    fotos(*form, "venda-gravada");

    // A quotation of 20 only warns; a user without the right to sell short
    // is asked for an authoriser to make it a sale.
    UsuarioComum();
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("TIPO").SetAsString("O");
    Cab("PRAZO").SetAsInteger(1);
    VendasTeste::dialogs->ExpectMessage("Estoque insuficiente!", ui::mrOk, ui::mtWarning);
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P1");
    Item("QUANT").SetAsFloat(20);
    dm->TabelaDetalhe.Post();
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const std::string orcamento = Cab("NUMERO").AsString();
    EXPECT_EQ(Estoque("P1"), 7) << "a quotation moves nothing";
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMFATURA = " + orcamento), "0");
    form->BtAlterar->Click();
    VendasTeste::dialogs->ExpectMessage("Estoque do produto P1 - CAL HIDRATADA 20KG insuficiente", ui::mrOk,
                                        ui::mtWarning);
    Autoriza(SemDireitos());
    EXPECT_THROW(Cab("TIPO").SetAsString("V"), rtl::Exception);
    ASSERT_FALSE(Pedidos.empty());
    EXPECT_NE(Pedidos.back().Texto.find("Quantidade: [20 UN] Estoque atual: [7 UN]"), std::string::npos)
        << Pedidos.back().Texto;
    form->BtDesistir->Click();
    Usuario.Master = 1;

    // Deleting the sale gives its stock back and takes its receivables and
    // their receipts with it.
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    teste::Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values ('" +
                          rtl::Format("%7.7d/01", {n}) + "', 1, current_date, 5, 1, 99999)"});
    VendasTeste::dialogs->ExpectMessage("Confirma a exclusão do registro?", ui::mrYes)
        .ExpectMessage("Há R$ 5,00 em 1 recebimentos para esta venda", ui::mrYes);
    form->BtExcluir->Click();
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = " + num), "0");
    EXPECT_EQ(Estoque("P1"), 10);
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMFATURA = " + num), "0");
    EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "0");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'E'"), "3");
}

TEST_F(FormVendas, ATermSaleClosedInTheWindowThenAQuotationThenTheSaleDeleted) { VenderAPrazoEExcluir({}); }

#ifdef QUARV_TESTE_QT
class FormVendasQt : public FormVendas {
protected:
    void SetUp() override {
        FormVendas::SetUp();
        ui::Free(form);
        pasta = ui::qt::InstallForTest(dialogs, "vendas");
        ui::Application().SetClock(std::make_shared<ui::TRealClock>());
        form = ui::New<TFormVendas>(nullptr, dm, false);
        form->Show();
    }
    std::string pasta;
};

TEST_F(FormVendasQt, ATermSaleClosedInTheWindowThenAQuotationThenTheSaleDeleted) { VenderAPrazoEExcluir({pasta}); }
#endif

TEST_F(FormVendas, ACashSaleClosesInTheClosingWindow) {
    form->BtNovo->Click();
    EXPECT_EQ(form->cbTipo->ItemIndex(), 0) << "Venda";
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P2");
    Item("QUANT").SetAsFloat(2);
    dm->TabelaDetalhe.Post();
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        EXPECT_TRUE(f.tsAVista->TabVisible());
        EXPECT_FALSE(f.tsAPrazo->TabVisible()) << "a cash term has no instalments";
        EXPECT_EQ(dm->AVista("VALOR_RECEBIDO").AsCurrency(), Currency(100));
        EXPECT_TRUE(f.btnConfirmar->Enabled());
        EXPECT_EQ(f.ActiveControl(), static_cast<ui::TWinControl*>(f.frmFormaAVista->edCodigo)) << "the first focus";
        // Amounts with their centavos, in the edits and the grid alike.
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency::FromDouble(97.5));
        EXPECT_EQ(f.edValorAVista->Text(), "97,50");
        EXPECT_EQ(f.edValorCredito->Text(), dm->AVista("VALOR_CREDITO").DisplayText());
        EXPECT_EQ(dm->AVista("VALOR_CREDITO").DisplayText(), "97,50");
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(100));
        // The payment method through its frame's search (F5).
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            pesquisa.Pesquisar();
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(10)));
            pesquisa.BtnOKClick();
        });
        f.frmFormaAVista->btnPesquisar->Click();
        EXPECT_EQ(f.frmFormaAVista->edNome->Text(), "CARTAO");
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(120));
        f.btnConfirmar->Click();
        EXPECT_EQ(Cab("TOTAL_TROCO").AsCurrency(), Currency(20)) << "change in cash";
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const std::string n = Cab("NUMERO").AsString();
    EXPECT_EQ(Numero("select VALOR_RECEBIDO from VENDA_AVISTA where NUMERO = " + n), 120);
    EXPECT_EQ(Numero("select VALOR_TROCO from VENDA_AVISTA where NUMERO = " + n), 20);
    EXPECT_EQ(Estoque("P2"), 98);
}

// A card whose money reached its account before today (on a day since
// closed, or one still open), cancelled afterwards (its row taken out of the
// sale or lessened, or the sale deleted): the acquirer takes the money back
// today, a debit of its own kind; the earlier day keeps its balance and the
// sale its movement. A card whose credit date is today or later has moved no
// money yet: taken today, it goes with its row; taken on an earlier day, the
// desk counts it back today, booked back on its credit date (nothing moves).
TEST_F(FormVendas, ACardCancelledAfterItsDayWasClosedIsTodaysDebit) {
    const rtl::TDateTime ontem = rtl::IncDay(rtl::Date(), -1);
    teste::Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (502, 1, 'B', current_date, '555-1', 'BANCO DO CARTAO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (14, 'DEBITO LOJA', 1, 0, 502, '04', 2, 0) "
                          "matching (CODIGO)",
                          // A card of another account, whose days stay open,
                          // and one credited two days after the sale.
                          "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (503, 1, 'B', current_date, '555-2', 'BANCO DO CREDITO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (15, 'CREDITO LOJA', 1, 0, 503, '03', 2, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (16, 'CREDITO 2 DIAS', 1, 0, 503, '03', 2, 2) "
                          "matching (CODIGO)"});
    auto vendaNoCartao = [&](rtl::TDateTime dia, int forma = 14) {
        form->BtNovo->Click();
        Cab("CLIENTE").SetAsInteger(201);
        Cab("PRAZO").SetAsInteger(1);
        Cab("DATA").SetAsDateTime(dia);
        dm->TabelaDetalhe.Append();
        Item("PRODUTO").SetAsString("P2");
        Item("QUANT").SetAsFloat(1);
        dm->TabelaDetalhe.Post();
        VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this, forma](ui::TCustomForm& janela) {
            TFormFecharVenda& f = Fechar(janela);
            dm->AVista("FORMA_PAGAMENTO").SetAsInteger(forma);
            f.btnConfirmar->Click();
            f.btnFechar->Click();
        });
        form->BtGravar->Click();
        EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        return Cab("NUMERO").AsString();
    };
    auto movimentos = [&](const std::string& n) {
        return Texto("select list(trim(TIPOLANCTO) || ':' || iif(CONTA_CREDITO is null, 'D', 'C') || ':' || "
                     "coalesce(CONTA_CREDITO, CONTA_DEBITO) || ':' || VALOR || ':' || "
                     "iif(DATA = current_date, 'hoje', iif(DATA = current_date - 1, 'ontem', "
                     "iif(DATA = current_date + 1, 'amanha', DATA))), ' ') "
                     "from (select * from MOVCONTAS where NUMVENDA = " + n + " order by NUMLANCTO)");
    };
    const std::string trocada = vendaNoCartao(ontem);
    const std::string excluida = vendaNoCartao(ontem);
    const std::string reduzida = vendaNoCartao(ontem);
    const std::string deHoje = vendaNoCartao(rtl::Date());
    const std::string abertaExcluida = vendaNoCartao(ontem, 15);
    const std::string abertaReduzida = vendaNoCartao(ontem, 15);
    const std::string aCreditar = vendaNoCartao(ontem, 16);
    const std::string abertaTrocada = vendaNoCartao(ontem, 15);
    EXPECT_EQ(movimentos(trocada), "VV:C:502:49.0000:ontem");
    EXPECT_EQ(movimentos(aCreditar), "VV:C:503:49.0000:amanha");
    TDMManutencaoConta m(bd);
    VendasTeste::dialogs->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
    m.FecharMovimento(502, 0, true, ontem);
    // The cash account's day closed too: the cash that replaces a card comes
    // in today.
    VendasTeste::dialogs->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
    m.FecharMovimento(99999, 0, true, ontem);
    const std::string fechamento =
        "select SALDO_FINAL from CAIXA where CONTA = 502 and DATA = " + teste::DataSQL(ontem);
    const std::string saldoFechado = Texto(fechamento);
    ASSERT_EQ(saldoFechado, "147");

    // The card taken out of the sale, paid in cash instead.
    ASSERT_TRUE(dm->Localizar("NUMERO", trocada));
    form->BtAlterar->Click();
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        f.btnRemoverParcela->Click();
        f.btnIncluirParcela->Click();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(movimentos(trocada), "VV:C:502:49.0000:ontem EC:D:502:49.0000:hoje RV:C:99999:50.0000:hoje");
    EXPECT_EQ(Texto("select HISTORICO from MOVCONTAS where TIPOLANCTO = 'EC' and NUMVENDA = " + trocada),
              "CANCELAMENTO DE CARTÃO DA VENDA " + rtl::Format("%7.7d", {std::stoi(trocada)}));

    // The other sale deleted.
    auto excluir = [&](const std::string& n) {
        ASSERT_TRUE(dm->Localizar("NUMERO", n));
        VendasTeste::dialogs->ExpectMessage("Confirma a exclusão do registro?", ui::mrYes);
        form->BtExcluir->Click();
        EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = " + n), "0");
    };
    excluir(excluida);
    EXPECT_EQ(movimentos(excluida), "VV:C:502:49.0000:ontem EC:D:502:49.0000:hoje");

    // The card lessened: 30 of it on the card, the rest in cash; the
    // difference goes back today.
    auto reduzir = [&](const std::string& n) {
        ASSERT_TRUE(dm->Localizar("NUMERO", n));
        form->BtAlterar->Click();
        VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
            TFormFecharVenda& f = Fechar(janela);
            dm->EditarPagamentoAVista();
            dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(30));
            f.btnConfirmar->Click();
            dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
            EXPECT_EQ(dm->AVista("VALOR_RECEBIDO").AsCurrency(), Currency(20));
            f.btnConfirmar->Click();
            f.btnFechar->Click();
        });
        form->BtGravar->Click();
        ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    };
    reduzir(reduzida);
    EXPECT_EQ(movimentos(reduzida), "VV:C:502:49.0000:ontem EC:D:502:19.6000:hoje RV:C:99999:20.0000:hoje");

    // A card whose money has not moved yet: taken today, it simply goes with
    // its sale; taken yesterday and credited tomorrow, it is booked back on
    // its credit date, so that nothing moves and yesterday's desk keeps it.
    excluir(deHoje);
    EXPECT_EQ(movimentos(deHoje), "");
    excluir(aCreditar);
    EXPECT_EQ(movimentos(aCreditar), "VV:C:503:49.0000:amanha EC:D:503:49.0000:amanha");
    EXPECT_EQ(Texto("select list((DATA_CAIXA - current_date) || ':' || VALOR_CAIXA, ' ') from (select * from "
                    "MOVCONTAS where NUMVENDA = " + aCreditar + " order by NUMLANCTO)"),
              "-1:50.0000 0:50.0000")
        << "counted by the desk yesterday and back today, as taken (before the fee)";

    // A card credited yesterday, a day still open, has moved its money all
    // the same: cancelled or lessened, the difference goes back today.
    excluir(abertaExcluida);
    EXPECT_EQ(movimentos(abertaExcluida), "VV:C:503:49.0000:ontem EC:D:503:49.0000:hoje");
    reduzir(abertaReduzida);
    EXPECT_EQ(movimentos(abertaReduzida), "VV:C:503:49.0000:ontem EC:D:503:19.6000:hoje RV:C:99999:20.0000:hoje");
    // The card's own row turned to cash: the card goes back today and the
    // cash comes in today.
    ASSERT_TRUE(dm->Localizar("NUMERO", abertaTrocada));
    form->BtAlterar->Click();
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        dm->EditarPagamentoAVista();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        EXPECT_EQ(dm->AVista("CONTA").AsInteger(), 99999);
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(movimentos(abertaTrocada), "VV:C:503:49.0000:ontem EC:D:503:49.0000:hoje RV:C:99999:50.0000:hoje");
    EXPECT_EQ(m.CalcularSaldo(503, 0, ontem), Currency::FromDouble(147)) << "yesterday keeps what it was credited";
    EXPECT_EQ(m.CalcularSaldo(503, 0, rtl::Date()), Currency::FromDouble(29.4));

    EXPECT_EQ(Texto(fechamento), saldoFechado);
    EXPECT_EQ(m.CalcularSaldo(502, 0, ontem), Currency::FromDouble(147));
    EXPECT_EQ(m.CalcularSaldo(502, 0, rtl::Date()), Currency::FromDouble(29.4));
    teste::Executar(*bd, {"delete from CAIXA where CONTA in (502, 503, 99999)", "delete from VENDAS",
                          "delete from MOVCONTAS where CONTA_CREDITO in (502, 503) or CONTA_DEBITO in (502, 503)",
                          "delete from FORMA_PAGAMENTO where CODIGO in (14, 15, 16)",
                          "delete from CONTAS where CODIGO in (502, 503)"});
}

// A PIX recorded unpaid on a day since closed, its account's and the cash
// account's: the provider removed the charge, and the customer pays today,
// in cash first, then by card instead. Each change is money of today, the
// closed days keep the balances they were closed with, and the card is
// credited counting from today by its method's rule (one day, on the next
// working day).
TEST_F(FormVendas, APIXOfAClosedDayPaidInCashThenByCardIsBookedToday) {
    testepix::TPSPFalso fake;
    teste::ConfigurarPIXVendas(*bd, fake);
    struct TLimpar {
        db::TIBDatabase& bd;
        ~TLimpar() {
            RegistrarJanelaCobrancaPIX(nullptr);
            teste::LimparPIXVendas(bd);
        }
    } limpar{*bd};
    const rtl::TDateTime hoje = rtl::Date(), ontem = rtl::IncDay(hoje, -1);
    teste::Executar(*bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (504, 1, 'B', current_date, '555-4', 'BANCO DO CARTAO UTIL', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO, DATA_CREDITO_PROXIMO_DIA_UTIL) values (17, 'CREDITO DIA UTIL', 1, 0, "
                          "504, '03', 0, 1, 1) matching (CODIGO)"});
    // The charge window asks the provider once: the charge is still open.
    RegistrarJanelaCobrancaPIX([](const TCobrancaPIXJanela& c) {
        EXPECT_TRUE(c.Cob->ConsultarCobrancaImediata(c.TxId, 0));
        return false;
    });
    fake.RoteiroStatus = {"ATIVA"};
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    Cab("DATA").SetAsDateTime(ontem);
    NovoItem("P2", 1);
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(12);
        f.btnConfirmar->Click();
        EXPECT_EQ(dm->AVista("PIX_SITUACAO").AsInteger(), 1);
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const std::string n = Cab("NUMERO").AsString();
    auto movimentos = [&] {
        return Texto("select list(trim(TIPOLANCTO) || ':' || iif(CONTA_CREDITO is null, 'D', 'C') || ':' || "
                     "coalesce(CONTA_CREDITO, CONTA_DEBITO) || ':' || cast(VALOR as integer) || ':' || "
                     "iif(DATA = current_date, 'hoje', iif(DATA = current_date - 1, 'ontem', DATA)), ' ') "
                     "from (select * from MOVCONTAS where NUMVENDA = " + n + " order by NUMLANCTO)");
    };
    EXPECT_EQ(movimentos(), "") << "an unpaid charge brought nothing in";

    TDMManutencaoConta m(bd);
    for (int conta : {501, 99999, 504}) {
        VendasTeste::dialogs->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
        m.FecharMovimento(conta, 0, true, ontem);
    }
    const std::string fechados = "select list(CONTA || ':' || cast(SALDO_FINAL as integer), ' ') from (select * "
                                 "from CAIXA where DATA = " + teste::DataSQL(ontem) + " order by CONTA)";
    const std::string saldos = Texto(fechados);

    // Today the provider has removed it; asked from the closing window, then
    // paid in cash.
    fake.RoteiroStatus = {"REMOVIDA_PELO_PSP"};
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    form->BtAlterar->Click();
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        VendasTeste::dialogs->ExpectMessage("Cobrança PIX removida: o pagamento não foi recebido.", ui::mrOk);
        f.ConsultarcobrancaPIX1->Click();
        EXPECT_EQ(dm->AVista("PIX_SITUACAO").AsInteger(), 3);
        dm->EditarPagamentoAVista();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        EXPECT_EQ(dm->AVista("CONTA").AsInteger(), 99999);
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(movimentos(), "RV:C:99999:50:hoje");
    EXPECT_EQ(Texto("select HISTORICO from MOVCONTAS where NUMVENDA = " + n),
              "RECEBIMENTO DA VENDA " + rtl::Format("%7.7d", {std::stoi(n)}));

    // Then the customer pays by card after all: the cash goes out with the
    // row (it came in today), and the card is the account's on its credit
    // date, counted from today.
    form->BtAlterar->Click();
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        dm->EditarPagamentoAVista();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(17);
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    });
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    rtl::TDateTime credito = rtl::IncDay(hoje, 1);
    while (rtl::DayOfWeek(credito) == 1 || rtl::DayOfWeek(credito) == 7 || Feriado(credito))
        credito = rtl::IncDay(credito, 1);
    EXPECT_EQ(movimentos(), "VV:C:504:50:" + rtl::FormatDateTime("yyyy-mm-dd", credito));
    EXPECT_EQ(Texto("select DIAS_CREDITO from VENDA_AVISTA where NUMERO = " + n),
              std::to_string(static_cast<int>(credito - ontem)))
        << "kept as days after the sale's date";
    EXPECT_EQ(Texto(fechados), saldos) << "the closed days keep their balances";
    teste::Executar(*bd, {"delete from CAIXA where CONTA in (501, 504, 99999)", "delete from VENDAS",
                          "delete from MOVCONTAS where NUMVENDA is not null", "delete from FORMA_PAGAMENTO where CODIGO = 17",
                          "delete from CONTAS where CODIGO = 504"});
}

TEST_F(FormVendas, TheClosingWindowRegeneratesInstalmentsAndAsksAboutChange) {
    teste::Executar(*bd, {"update PARAMETROS set RECAUTOGEN = 0, LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 3);   // down payment + 30 days
    NovoItem("P2", 2);
    dm->dstAVista.Append();
    dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(40));
    dm->dstAVista.Post();
    EXPECT_EQ(dm->AVista("TIPO").AsString(), "EN");
    VendasTeste::dialogs->ExpectModal("FormFecharVenda", [this](ui::TCustomForm& janela) {
        TFormFecharVenda& f = Fechar(janela);
        EXPECT_TRUE(f.tsAVista->TabVisible()) << "the term has a down payment";
        EXPECT_TRUE(f.tsAPrazo->TabVisible());
        EXPECT_EQ(f.frmFormaAPrazo->GetCodigo(), 5);
        EXPECT_EQ(f.frmFormaAPrazo->Descricao(), "A PRAZO");
        EXPECT_EQ(f.frmDestinatario->Descricao(), "CLIENTE CARLOS");
        EXPECT_FALSE(f.frmPedido->Enabled());
        EXPECT_EQ(f.edTotalAPrazo->Font().Color, ui::clRed) << "nothing on term yet";
        f.btnAtualizarParcelas->Click();
        EXPECT_EQ(Cab("TOTAL_APRAZO").AsCurrency(), Currency(60));
        EXPECT_EQ(f.edTotalAPrazo->Font().Color, ui::clGreen);
        f.btnFechar->Click();
    });
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Numero("select VALOR from RECEBER where NUMFATURA = " + Cab("NUMERO").AsString()), 60);
}

TEST_F(FormVendas, TheClosingWindowClassifiesTheTermAndKeepsTheSplitterRatio) {
    teste::Executar(*bd, {"update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('LOJA', 'LOJA') matching (CODIGO)",
                          "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('VENDAS', 'LOJA') matching (GRUPO)",
                          "update or insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('FABRICA', 'FABRICA') "
                          "matching (CODIGO)",
                          "update or insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('OUTROS', 'FABRICA') matching (GRUPO)",
                          "update or insert into DESPESA (DESPESA, GRUPO) values ('CARNES', 'VENDAS') matching (DESPESA)",
                          "update or insert into DESPESA (DESPESA, GRUPO) values ('ALUGUEIS', 'OUTROS') matching (DESPESA)"});
    NovaVenda(201, 2);
    NovoItem("P2", 2);
    auto* f = ui::New<TFormFecharVenda>(nullptr, *dm);
    EXPECT_EQ(f->edReceita->Text(), "DUPLICATAS") << "the default revenue";
    EXPECT_GE(f->edReceita->Items().IndexOf("ALUGUEIS"), 0) << "every revenue while no group is chosen";
    f->edReceita->SetItemIndex(f->edReceita->Items().IndexOf("CARNES"));
    f->receitaAPrazoEscolhida();
    EXPECT_EQ(f->edGrupo->Text(), "VENDAS") << "the revenue's group";
    EXPECT_EQ(f->frmCentroCusto->GetCentroCusto(), "LOJA") << "the group's cost centre";
    EXPECT_LT(f->edReceita->Items().IndexOf("ALUGUEIS"), 0) << "only the group's revenues (and those of none)";
    EXPECT_LT(f->edGrupo->Items().IndexOf("OUTROS"), 0) << "only the cost centre's groups";
    f->btnAtualizarParcelas->Click();
    dm->TBPCVenda.First();
    EXPECT_EQ(dm->Parc("RECEITA").AsString(), "CARNES");
    EXPECT_EQ(dm->Parc("GRUPO").AsString(), "VENDAS");
    EXPECT_EQ(dm->Parc("CENTRO_CUSTO").AsString(), "LOJA");
    const int antes = f->FAPrazo.Proporcao;
    f->FAPrazo.Divisor->MoveBy(40);
    EXPECT_GT(f->FAPrazo.Proporcao, antes);
    const int guardada = f->FAPrazo.Proporcao;
    f->Close();
    ui::Free(f);
    f = ui::New<TFormFecharVenda>(nullptr, *dm);
    EXPECT_EQ(f->FAPrazo.Proporcao, guardada) << "read back from the user's INI";
    EXPECT_EQ(f->FAPrazo.Despesa->Width(), f->FAPrazo.Painel->Width() * guardada / 100);
    ui::Free(f);
    dm->Desistir();
}

TEST_F(FormVendas, ColumnsColoursHintsTabsAndLaterButtons) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    dm->TabelaDetalhe.Edit();
    dm->Atribuir(Item("VALORNORMAL"), 62.5);
    dm->TabelaDetalhe.Post();
    EXPECT_EQ(form->DicaCelula(0), "Valor Unit. sem Promoção: R$ 62,50");
    ui::TColor fundo = ui::clWindow;
    ui::TFont fonte;
    dm->TabelaDetalhe.Edit();
    dm->Atribuir(Item("PERCPROM"), 10.0);
    dm->TabelaDetalhe.Post();
    form->GrdDetalhe->CellColors(0, 1, fundo, fonte);
    EXPECT_EQ(fonte.Color, ui::clPurple) << "on promotion";
    EXPECT_EQ(form->GrdDetalhe->Columns()[1]->FieldName(), "PRODUTO") << "IDPROVENDA 'C'";
    form->tsItens->SetActivePageIndex(5);
    form->TrocarAba(true);
    EXPECT_EQ(form->tsItens->ActivePageIndex(), 0) << "the service-order tab is refused, wrapping to Itens";
    form->TrocarAba(false);
    EXPECT_EQ(form->tsItens->ActivePageIndex(), 5);
    dm->Desistir();
}

// The sale window as the menu opens it, making its own module: its item
// columns follow the settings the shop saved before opening it (the
// commission by value, the executors or teams of services, the product's
// identification by bar code), and its tabs show the module's rows.
TEST_F(FormVendas, TheWindowTheMenuOpensFollowsTheSavedSettings) {
    struct TCaso {
        const char* Nome;
        std::string Gravar, Desfazer;
        std::vector<const char*> Mostradas, Escondidas;
    };
    const std::string porValor = "comissao.lancar_comissao_por_valor";
    // The program's own connection, which a window's module takes.
    struct TPrincipal {
        std::function<db::TIBDatabase*()> antes = BancoPrincipalRegistrado();
        explicit TPrincipal(db::TIBDatabase* b) { RegistrarBancoPrincipal([b] { return b; }); }
        ~TPrincipal() { RegistrarBancoPrincipal(antes); }
    } principal{bd};
    const TCaso casos[] = {
        {"as installed", "", "", {"PRODUTO", "COMISSAO"},
         {"VALOR_COMISSAO", "FUNCIONARIO", "NOME_EXECUTOR", "EQUIPE_FUNCIONARIOS", "COMISSAO_EXECUTOR"}},
        {"commission by value",
         "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + porValor + "', 1, '1') matching (NOME)",
         "delete from CONFIGURACAO where NOME = '" + porValor + "'", {"VALOR_COMISSAO"}, {"COMISSAO"}},
        {"executors", "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 1 where EMPRESA = 1",
         "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0 where EMPRESA = 1",
         {"FUNCIONARIO", "NOME_EXECUTOR", "COMISSAO_EXECUTOR"}, {"EQUIPE_FUNCIONARIOS", "NOME_EQUIPE"}},
        {"teams", "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 2 where EMPRESA = 1",
         "update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0 where EMPRESA = 1",
         {"EQUIPE_FUNCIONARIOS", "NOME_EQUIPE", "COMISSAO_EXECUTOR"}, {"FUNCIONARIO", "NOME_EXECUTOR"}},
        {"bar code", "update PARAMETROS set IDPROVENDA = 'B' where EMPRESA = 1",
         "update PARAMETROS set IDPROVENDA = 'C' where EMPRESA = 1", {"CODIGO_BARRAS"}, {"PRODUTO"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        struct TDesfazer {
            db::TIBDatabase* bd;
            const std::string& sql;
            ~TDesfazer() {
                if (!sql.empty()) teste::Executar(*bd, {sql});
            }
        } desfazer{bd, c.Desfazer};
        if (!c.Gravar.empty()) teste::Executar(*bd, {c.Gravar});
        auto* janela = new TFormVendas(nullptr);   // as the menu makes it
        janela->Show();
        auto coluna = [&](const char* campo) -> ui::TColumn* {
            for (int i = 0; i < janela->GrdDetalhe->Columns().Count(); ++i)
                if (janela->GrdDetalhe->Columns()[i]->FieldName() == campo) return janela->GrdDetalhe->Columns()[i];
            return nullptr;
        };
        for (const char* campo : c.Mostradas) EXPECT_TRUE(coluna(campo) && coluna(campo)->Visible()) << campo;
        for (const char* campo : c.Escondidas) EXPECT_FALSE(coluna(campo) && coluna(campo)->Visible()) << campo;
        // The tabs' rows: the referral, the deliveries and their items, the
        // exchanges, the service order and its object.
        TDMVendas* modulo = janela->DMVendas();
        if (!modulo) {
            ADD_FAILURE() << "the window made no module";
            ui::Free(janela);
            continue;
        }
        const std::pair<db::TDataSource*, db::TDataSet*> abas[] = {
            {&janela->dsIndicacao, &modulo->dstIndicacao},   {&janela->dsEntregas, &modulo->QyEntregas},
            {&janela->dsItensAEntregar, &modulo->QyItensAEntregar}, {&janela->dsTrocasVenda, &modulo->TBTrocasVenda},
            {&janela->dsOS, &modulo->dstOS},                 {&janela->dsObjetoOS, &modulo->dstObjetoOS}};
        for (const auto& [fonte, dados] : abas) EXPECT_EQ(fonte->DataSet(), dados) << dados->Name;
        ui::Free(janela);
    }
}

// F5 in the seller box lists the active sellers only: an employee who does
// not sell (BETO) is not offered.
TEST_F(FormVendas, TheSellerSearchListsActiveSellersOnly) {
    NovaVenda(201, 1);
    Cab("FUNCIONARIO").Clear();
    std::vector<int> listados;
    VendasTeste::dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& p) {
        auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
        pesquisa.Pesquisar();
        auto& q = pesquisa.QyPesquisa();
        for (q.First(); !q.Eof(); q.Next()) listados.push_back(q.FieldByName("CODIGO")->AsInteger());
        ASSERT_TRUE(q.Locate("CODIGO", rtl::Variant(101)));
        pesquisa.BtnOKClick();
    });
    form->edVendedor->SetFocus();
    ui::TKey tecla = ui::VK_F5;
    form->OnKeyDown(form, tecla, 0);
    EXPECT_EQ(std::count(listados.begin(), listados.end(), 102), 0) << "not a seller";
    EXPECT_EQ(Cab("FUNCIONARIO").AsInteger(), 101);
    dm->Desistir();
}

// The item grid's keys as a clerk meets them, the grid focused: F4 on the
// discount (or its ellipsis) and on the commission in money asks for a
// percentage of the item; F5 on the executor's code or name searches the
// active employees. A product that takes no executor opens no search.
TEST_F(FormVendas, TheItemGridsPercentageAndExecutorKeys) {
    teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 1, ALTERACOMI = 'S' where EMPRESA = 1",
                          "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                          "('comissao.lancar_comissao_por_valor', 1, '1') matching (NOME)"});
    struct TRestaurar {
        db::TIBDatabase* bd;
        ~TRestaurar() {
            teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0, ALTERACOMI = 'N' where EMPRESA = 1",
                                  "delete from CONFIGURACAO where NOME = 'comissao.lancar_comissao_por_valor'"});
        }
    } restaurar{bd};
    ReabrirComServico();
    auto tecla = [&](const char* coluna, ui::TKey k) {
        form->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName(coluna));
        ui::SendKey(form, k);
    };
    auto percentual = [&](const char* digitado) {
        VendasTeste::dialogs->ExpectModal("FormCalcula", [digitado](ui::TCustomForm& j) {
            auto& c = dynamic_cast<TFormCalcula&>(j);
            ui::TypeText(c.edPercentual, digitado);
            c.btnOk->Click();
        });
    };
    percentual("10");
    tecla("VDESCONTO", ui::VK_F4);
    EXPECT_EQ(Item("VDESCONTO").AsCurrency(), Currency(20));
    percentual("5");
    form->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("VDESCONTO"));
    form->GrdDetalhe->OnEditButtonClick(form->GrdDetalhe);
    EXPECT_EQ(Item("VDESCONTO").AsCurrency(), Currency(10)) << "the ellipsis";
    percentual("2,5");
    tecla("VALOR_COMISSAO", ui::VK_F4);
    EXPECT_EQ(Item("VALOR_COMISSAO").AsCurrency(), Currency::FromDouble(4.75)) << "2,5 % of 190,00";
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();

    for (const auto& [coluna, codigo] : {std::pair{"FUNCIONARIO", 101}, std::pair{"NOME_EXECUTOR", 102}}) {
        SCOPED_TRACE(coluna);
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [codigo = codigo](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            pesquisa.Pesquisar();
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(codigo)));
            pesquisa.BtnOKClick();
        });
        tecla(coluna, ui::VK_F5);
        EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
        EXPECT_EQ(Item("FUNCIONARIO").AsInteger(), codigo);
        EXPECT_EQ(Item("NOME_EXECUTOR").AsString(), codigo == 101 ? "VENDEDORA ANA" : "GERENTE BETO");
    }
    dm->TabelaDetalhe.Post();
    NovoItem("P1", 1);
    // A product takes no executor: its column is passed, never held for F5.
    form->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("FUNCIONARIO"));
    ASSERT_NE(form->GrdDetalhe->SelectedField(), nullptr);
    EXPECT_NE(form->GrdDetalhe->SelectedField()->FieldName(), "FUNCIONARIO");
    EXPECT_TRUE(VendasTeste::dialogs->Shown().empty());
    dm->Desistir();
}

// A clerk moving along an item's row with Enter: the executor's and team's
// columns (and the executor's rate) of a product that is no service are
// passed as Enter passes a column, the row ending there; a service's item,
// or a product's where the shop takes executors on products, stops on the
// first of them.
TEST_F(FormVendas, EnteringAnExecutorColumnOfAProductActsAsEnter) {
    struct TRestaurar {
        db::TIBDatabase* bd;
        ~TRestaurar() {
            teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0 where EMPRESA = 1"});
            ExcluirConfiguracao("vendas.habilitar_executor_produto", bd);
        }
    } restaurar{bd};
    const struct {
        int Comissao;            // by executor (1) or by team (2)
        const char* Produto;
        bool ExecutorEmProdutos;
        const char* Parada;      // the column Enter stops on ("" the row passed)
    } casos[] = {
        {1, "P1", false, ""},
        {2, "P1", false, ""},
        {1, "SERV", false, "FUNCIONARIO"},
        {2, "SERV", false, "EQUIPE_FUNCIONARIOS"},
        {1, "P1", true, "FUNCIONARIO"},
        {2, "P1", true, "EQUIPE_FUNCIONARIOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.Comissao) + " " + c.Produto + (c.ExecutorEmProdutos ? " executor em produtos" : ""));
        teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = " + std::to_string(c.Comissao) +
                              " where EMPRESA = 1"});
        GravarConfiguracao("vendas.habilitar_executor_produto", TipoConfigBooleano,
                           rtl::Variant(c.ExecutorEmProdutos ? 1 : 0), bd);
        ReabrirComServico();
        if (std::string(c.Produto) != "SERV") NovoItem(c.Produto, 1);
        const int itens = dm->TabelaDetalhe.RecordCount();
        // The visible column before the first of the executor's or team's.
        ui::TDBGrid& g = *form->GrdDetalhe;
        int antes = -1;
        for (int i = 0; i < g.Columns().Count(); ++i) {
            const std::string n = g.Columns()[i]->FieldName();
            if (n == "FUNCIONARIO" || n == "EQUIPE_FUNCIONARIOS") break;
            if (g.Columns()[i]->Visible() && !g.Columns()[i]->ReadOnly) antes = i;
        }
        ASSERT_GE(antes, 0);
        g.SetSelectedIndex(antes);
        ui::SendKey(&g, ui::VK_RETURN);
        const std::string parada = g.SelectedField() ? g.SelectedField()->FieldName() : "";
        if (*c.Parada) {
            EXPECT_EQ(parada, c.Parada);
        } else {
            for (const char* n : {"FUNCIONARIO", "NOME_EXECUTOR", "EQUIPE_FUNCIONARIOS", "NOME_EQUIPE", "COMISSAO_EXECUTOR"})
                EXPECT_NE(parada, n);
            // the row done: on to a new one
            EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsInsert);
            EXPECT_TRUE(Item("PRODUTO").IsNull());
            EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), itens);   // (the new row not yet among them)
        }
        dm->Desistir();
    }
}

// What a clerk types into the item grid's executor and team columns: a code
// that is no employee's, or an inactive employee's, is refused naming it
// and the item keeps its executor; an active one brings its name; a name
// typed searches the active employees; a team's code brings its name and a
// team's name typed searches the teams; the executor's rate typed is the
// rate of its commission row.
TEST_F(FormVendas, AnExecutorOrATeamTypedIntoTheGridIsChecked) {
    teste::Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values "
                          "(108, 'EXECUTOR INATIVO', 1) matching (CODIGO)",
                          "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values "
                          "(108, 'INATIVO', 'N', 'N', 0) matching (CODIGO)",
                          "update or insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values (31, 'EQUIPE AZUL') "
                          "matching (CODIGO)",
                          "update or insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values (32, 'EQUIPE VERDE') "
                          "matching (CODIGO)"});
    struct TRestaurar {
        db::TIBDatabase* bd;
        ~TRestaurar() {
            teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = 0 where EMPRESA = 1",
                                  "delete from FUNCIONARIOS where CODIGO = 108", "delete from PESSOAS where CODIGO = 108",
                                  "delete from EQUIPES_FUNCIONARIOS where CODIGO in (31, 32)"});
        }
    } restaurar{bd};
    // The sale window as it opens with commissions by executor (1) or by
    // team (2), a service item in edit.
    auto abrir = [&](int tipo) {
        teste::Executar(*bd, {"update PARAMETROS set TIPO_COMISSAO_SERVICOS = " + std::to_string(tipo) +
                              " where EMPRESA = 1"});
        ReabrirComServico();
    };
    abrir(1);
    // The text typed into the column and the cell left: the refusal's text.
    auto digitar = [&](const char* coluna, const char* texto) -> std::string {
        form->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName(coluna));
        ui::TypeText(form->GrdDetalhe, texto);
        try {
            form->GrdDetalhe->UpdateCell();
        } catch (const rtl::Exception& e) {
            ui::SendKey(form->GrdDetalhe, ui::VK_ESCAPE);   // the text typed dropped, as the clerk does
            return e.Message();
        }
        return "";
    };
    auto executor = [&] { return Item("FUNCIONARIO").AsString() + " " + Item("NOME_EXECUTOR").AsString(); };
    const struct {
        const char* Digitado;
        const char* Recusa;
        const char* Executor;
    } codigos[] = {
        {"101", "", "101 VENDEDORA ANA"},
        {"99999", "Código do executor '99999' não cadastrado", "101 VENDEDORA ANA"},
        {"108", "Funcionário 108 está inativado", "101 VENDEDORA ANA"},
        {"102", "", "102 GERENTE BETO"},
    };
    for (const auto& c : codigos) {
        EXPECT_EQ(digitar("FUNCIONARIO", c.Digitado), c.Recusa) << c.Digitado;
        EXPECT_EQ(executor(), c.Executor) << c.Digitado;
    }
    // A name typed opens the search of the active employees on it (the
    // inactive one is not offered); the one chosen is the executor, and a
    // search closed puts the executor's name back.
    auto escolher = [this](int codigo) {
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [codigo](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            pesquisa.Pesquisar();
            EXPECT_FALSE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(108)));
            if (codigo == 0) return p.SetModalResult(ui::mrCancel);
            ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(codigo)));
            pesquisa.BtnOKClick();
        });
    };
    escolher(101);
    EXPECT_EQ(digitar("NOME_EXECUTOR", "VENDEDORA"), "");
    EXPECT_EQ(executor(), "101 VENDEDORA ANA");
    escolher(0);
    EXPECT_EQ(digitar("NOME_EXECUTOR", "EXECUTOR"), "");
    EXPECT_EQ(executor(), "101 VENDEDORA ANA");
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    // The executor's commission row follows; its rate typed is the row's.
    ASSERT_TRUE(dm->ExecutorNoItem(101));
    EXPECT_EQ(digitar("COMISSAO_EXECUTOR", "7,5"), "");
    ASSERT_TRUE(dm->ExecutorNoItem(101));
    EXPECT_DOUBLE_EQ(dm->dstItensVendaComissao.FieldByName("COMISSAO")->AsFloat(), 7.5);

    dm->Desistir();

    abrir(2);
    auto equipe = [&] { return Item("EQUIPE_FUNCIONARIOS").AsString() + " " + Item("NOME_EQUIPE").AsString(); };
    EXPECT_EQ(digitar("EQUIPE_FUNCIONARIOS", "31"), "");
    EXPECT_EQ(equipe(), "31 EQUIPE AZUL");
    EXPECT_EQ(digitar("EQUIPE_FUNCIONARIOS", "39"), "Equipe '39' não cadastrado");
    EXPECT_EQ(equipe(), "31 EQUIPE AZUL");
    VendasTeste::dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) {
        auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
        pesquisa.Pesquisar();
        ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(32)));
        pesquisa.BtnOKClick();
    });
    EXPECT_EQ(digitar("NOME_EQUIPE", "EQUIPE VER"), "");
    EXPECT_EQ(equipe(), "32 EQUIPE VERDE");
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    dm->Desistir();
}

// After a login the sale in edit of the sale window takes the new user as
// its seller where the shop chose so ("Atualizar vendedor do pedido atual ao
// alterar usuário"); otherwise it keeps the seller it had.
TEST_F(FormVendas, ALoginMakesTheNewUserTheSellerOfTheOpenSaleWhereChosen) {
    RegistrarServicosVendasModulo();
    teste::Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values "
                          "(107, 'VENDEDOR CAIO', 0) matching (CODIGO)",
                          "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values "
                          "(107, 'CAIO', 'S', 'S', 0) matching (CODIGO)"});
    NovaVenda(201, 1);
    Cab("FUNCIONARIO").SetAsInteger(101);
    for (const bool escolhido : {false, true}) {
        SCOPED_TRACE(escolhido ? "on" : "off");
        teste::Executar(*bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                          "('vendas.atualizar_vendedor_ao_trocar_usuario', 0, '") +
                              (escolhido ? "1" : "0") + "') matching (NOME)"});
        Usuario.Codigo = 107;
        Usuario.Nome = "VENDEDOR CAIO";
        ServicosVendas().AtualizarVendedorVenda();
        EXPECT_EQ(Cab("FUNCIONARIO").AsInteger(), escolhido ? 107 : 101);
        EXPECT_EQ(Cab("NOMEFUNCIONARIO").AsString(), escolhido ? "VENDEDOR CAIO" : "VENDEDORA ANA");
    }
    dm->Desistir();
    teste::Executar(*bd, {"delete from FUNCIONARIOS where CODIGO = 107", "delete from PESSOAS where CODIGO = 107"});
}

// The people's balance in the sale's client and seller searches follows the
// user of the last login: masked for one without the right to the financial
// history, shown again for one with it, where the search kept the rights of
// the user who first opened it.
TEST_F(FormVendas, TheClientAndSellerSearchesOfTheSaleMaskTheBalanceForTheUserOfTheLastLogin) {
    RegistrarServicosVendasModulo();
    const TUsuario antes = Usuario;
    NovaVenda(201, 1);
    struct TBusca {
        const char* nome;
        int codigo;
        void (TDMVendas::*abrir)();
    };
    for (const TBusca& b : {TBusca{"client", 201, &TDMVendas::PesquisarCliente},
                            TBusca{"seller", 101, &TDMVendas::PesquisarVendedor}}) {
        for (const bool pode : {true, false, true}) {
            SCOPED_TRACE(std::string(b.nome) + (pode ? " may see" : " may not see"));
            Usuario.Master = 0;
            Usuario.ConsultarOutrosClientes = 1;
            Usuario.ConsultarOutrosVendedores = 1;
            Usuario.VisualizarHistoricoFinanceiro = pode;
            ServicosVendas().AplicarRestricoesVenda();
            VendasTeste::dialogs->ExpectModal("FormPesquisar", [pode, b](ui::TCustomForm& p) {
                auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
                pesquisa.Pesquisar();
                ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(b.codigo)));
                const db::TField& saldo = *pesquisa.QyPesquisa().FieldByName("SALDO");
                EXPECT_EQ(saldo.ValueHidden(), !pode);
                if (!pode) {
                    EXPECT_EQ(saldo.DisplayText(), "********");
                }
                p.SetModalResult(ui::mrCancel);
            });
            (dm->*b.abrir)();
            EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
        }
    }
    Usuario = antes;
    dm->Desistir();
}

// Who of the client's authorised buyers made the purchase: F5 in its code
// opens "Autorizado em Vendas" over the client's buyers; a name typed starts
// that search with it, and a search given up puts the buyer's name back. The
// sale keeps the buyer chosen.
TEST_F(FormVendas, TheAuthorisedBuyerFromItsSearchOrItsTypedName) {
    teste::Executar(*bd, {"delete from AUTORIZADOS where CLIENTE = 201",
                          "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (201, 1, 'MARIA COMPRADORA')",
                          "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME) values (201, 2, 'JOSE COMPRADOR')"});
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(2);
    NovoItem("P1", 1);
    form->tsItens->SetActivePageIndex(5);
    auto* codigo = form->Find<ui::TDBEdit>("edAutorizado");
    auto* nome = form->Find<ui::TDBEdit>("edNomeAutorizado");
    ASSERT_TRUE(codigo && nome);
    auto escolher = [&](std::optional<int> numero, std::string inicial) {
        VendasTeste::dialogs->ExpectModal("FormPesquisar", [numero, inicial](ui::TCustomForm& p) {
            auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
            EXPECT_EQ(pesquisa.edPesquisa->Text(), inicial);
            pesquisa.Pesquisar();
            auto& q = pesquisa.QyPesquisa();
            if (!numero) {
                p.SetModalResult(ui::mrCancel);
                return;
            }
            ASSERT_TRUE(q.Locate("NUMORDEM", rtl::Variant(*numero)));
            pesquisa.BtnOKClick();
        });
    };
    codigo->SetFocus();
    escolher(2, "");
    ui::SendKey(form, ui::VK_F5);
    EXPECT_EQ(Cab("AUTORIZADO").AsInteger(), 2);
    EXPECT_EQ(Cab("NOMEAUTDO").AsString(), "JOSE COMPRADOR");

    nome->SetFocus();
    escolher(1, "MARIA");
    nome->SelectAll();
    ui::TypeText(nome, "MARIA");
    codigo->SetFocus();
    EXPECT_EQ(Cab("AUTORIZADO").AsInteger(), 1);
    EXPECT_EQ(Cab("NOMEAUTDO").AsString(), "MARIA COMPRADORA");

    nome->SetFocus();
    escolher(std::nullopt, "NINGUEM");
    nome->SelectAll();
    ui::TypeText(nome, "NINGUEM");
    codigo->SetFocus();
    EXPECT_EQ(Cab("AUTORIZADO").AsInteger(), 1);
    EXPECT_EQ(Cab("NOMEAUTDO").AsString(), "MARIA COMPRADORA") << "given up";
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();

    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Texto("select AUTORIZADO from VENDAS where NUMERO = " + Cab("NUMERO").AsString()), "1");
    teste::Executar(*bd, {"delete from AUTORIZADOS where CLIENTE = 201"});
}

// F5 in the service order's object lists the client's objects: the one
// chosen becomes the order's object.
TEST_F(FormVendas, F5InTheObjectChoosesOneOfTheClientsObjects) {
    teste::Executar(*bd, {"delete from OBJETO_OS where ID = 9911",
                          "insert into OBJETO_OS (ID, DESCRICAO, CLIENTE) values (9911, 'TRATOR', 201)"});
    NovaVenda(201, 1, "S");
    form->tsItens->SetActivePageIndex(form->tsItens->PageCount() - 1);
    ASSERT_TRUE(form->edObjetoOS->CanFocus());
    form->edObjetoOS->SetFocus();
    VendasTeste::dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& p) {
        auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
        pesquisa.Pesquisar();
        ASSERT_TRUE(pesquisa.QyPesquisa().Locate("ID", rtl::Variant(9911)));
        pesquisa.BtnOKClick();
    });
    ui::SendKey(form, ui::VK_F5);
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    EXPECT_EQ(dm->dstOS.FieldByName("OBJETO_ID")->AsInteger(), 9911);
    dm->Desistir();
    teste::Executar(*bd, {"delete from OBJETO_OS where ID = 9911"});
}

// A term sale of 24,50 made in the window, its seller chosen in the
// seller search: the seller's commission (24,50 x 5,020 %) is a payable in
// cents, as the payables window shows it and as it is stored, which the
// seller can be paid exactly.
TEST_F(FormVendas, ATermSaleOf24_50GivesItsSellerACommissionPayableInCents) {
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("FUNCIONARIO").Clear();
    VendasTeste::dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& p) {
        auto& pesquisa = dynamic_cast<TFormPesquisar&>(p);
        pesquisa.Pesquisar();
        ASSERT_TRUE(pesquisa.QyPesquisa().Locate("CODIGO", rtl::Variant(101)));
        pesquisa.BtnOKClick();
    });
    form->edVendedor->SetFocus();
    ui::TKey tecla = ui::VK_F5;
    form->OnKeyDown(form, tecla, 0);
    ASSERT_EQ(Cab("FUNCIONARIO").AsInteger(), 101);
    Cab("PRAZO").SetAsInteger(2);
    dm->TabelaDetalhe.Append();
    Item("PRODUTO").SetAsString("P1");
    Item("QUANT").SetAsFloat(2.45);
    dm->TabelaDetalhe.Post();
    ASSERT_EQ(Cab("VALORTOTAL").AsCurrency(), Currency::FromDouble(24.5));
    EXPECT_EQ(Cab("TOTALVCOM").AsCurrency(), Currency::FromDouble(1.23)) << "the items' commissions";
    form->BtGravar->Click();
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    const std::string id = Texto("select COMISSAO_PAGAR_ID from VENDAS where NUMERO = " + Cab("NUMERO").AsString());
    ASSERT_FALSE(id.empty()) << "no commission payable";

    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTela<TFormPagar>("Lanamento1"); });
    menu->Item("Lanamento1")->Click();
    auto* pagar = ui::Screen().FindForm<TFormPagar>();
    ASSERT_NE(pagar, nullptr);
    ASSERT_TRUE(pagar->GetDM()->Localizar("ID", id));
    db::TDataSet& t = pagar->GetDM()->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("FORNECEDOR")->AsInteger(), 101) << "the seller's";
    EXPECT_EQ(pagar->edValor->Text(), "1,23");
    EXPECT_EQ(t.FieldByName("VALOR")->AsCurrency(), Currency::FromDouble(1.23)) << t.FieldByName("VALOR")->AsString();
    EXPECT_EQ(t.FieldByName("DEVIDO")->AsCurrency(), Currency::FromDouble(1.23));
    pagar->Close();
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
    EXPECT_EQ(Texto("select cast(VALOR as varchar(20)) from PAGAR where ID = " + id), "1.2300");
}

// A sale by weight typed key by key into the items' grid: "0.500" is half a
// kilo at half the price, and "1.250" a kilo and a quarter (not 500 and 1.250
// kilos).
TEST_F(FormVendas, AQuantidadeDigitadaComPontoNaGradeDeItensEDecimal) {
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    for (const auto& [digitado, quantidade] :
         {std::pair{"0.500", 0.5}, std::pair{"1.250", 1.25}, std::pair{"2.50", 2.5}}) {
        dm->TabelaDetalhe.Append();
        Item("PRODUTO").SetAsString("P1");
        form->GrdDetalhe->SetFocus();
        form->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("QUANT"));
        ui::TypeText(form->GrdDetalhe, digitado);
        form->GrdDetalhe->UpdateCell();
        EXPECT_DOUBLE_EQ(Item("QUANT").AsFloat(), quantidade) << digitado;
        EXPECT_EQ(Item("VALORTOTAL").AsCurrency(), Currency::FromDouble(10 * quantidade)) << digitado;
        dm->TabelaDetalhe.Cancel();
    }
    dm->Desistir();
}

// A new sale's items typed as a user types them: the grid entered, a
// product's code typed at once and Enter, twice; each row goes on the
// product column (the item number the sale's own), and both items stay,
// where the code typed became the first row's item number and the row
// vanished at Enter.
TEST_F(FormVendas, ONovoItemComecaPeloProduto) {
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    form->GrdDetalhe->SetFocus();
    for (const char* produto : {"P1", "P2"}) {
        SCOPED_TRACE(produto);
        ASSERT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsInsert);
        ASSERT_NE(form->GrdDetalhe->SelectedField(), nullptr);
        EXPECT_EQ(form->GrdDetalhe->SelectedField()->FieldName(), "PRODUTO");
        ui::TypeText(form->GrdDetalhe, produto);
        ui::SendKey(form->GrdDetalhe, ui::VK_RETURN);
        EXPECT_EQ(Item("PRODUTO").AsString(), produto);
        // Enter on to the row's last column, then the next row.
        for (int i = 0; i < 40 && !Item("PRODUTO").AsString().empty(); ++i)
            ui::SendKey(form->GrdDetalhe, ui::VK_RETURN);
    }
    dm->TabelaDetalhe.Cancel();
    std::vector<std::string> itens;
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        itens.push_back(Item("ITEM").AsString() + ":" + Item("PRODUTO").AsString());
    EXPECT_EQ(itens, (std::vector<std::string>{"1:P1", "2:P2"}));
    dm->Desistir();
}

// "Importar orçamento" and "Repetir pedido" show by their settings;
// "Excluir orçamentos antigos" proposes the server date minus the quotation
// validity and deletes nothing when the confirmation is refused.
TEST_F(FormVendas, SettingsShowTheImportButtonsAndThePurgeAsksFirst) {
    dm->Novo();
    EXPECT_FALSE(form->btnImportarOrcamento->Visible());
    EXPECT_FALSE(form->btnRepetirPedido->Visible());
    dm->Desistir();
    GravarConfiguracao("vendas.importar_orcamento.habilitar", TipoConfigBooleano, rtl::Variant(1), bd);
    GravarConfiguracao("vendas.repetir_pedido.habilitar", TipoConfigBooleano, rtl::Variant(1), bd);
    GravarConfiguracao("vendas.permitir_pesquisa_item", TipoConfigBooleano, rtl::Variant(0), bd);
    NovaVenda(201, 1);
    EXPECT_TRUE(form->btnImportarOrcamento->Visible() && form->btnImportarOrcamento->Enabled());
    EXPECT_TRUE(form->btnRepetirPedido->Enabled()) << "no items yet";
    EXPECT_FALSE(form->btnInsercaoMultipla->Enabled()) << "item search is off";
    NovoItem("P2", 1);
    form->AtualizaBotoes();
    EXPECT_FALSE(form->btnRepetirPedido->Enabled()) << "the sale has items";
    dm->Desistir();

    teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO) values (9401, 'O', " +
                          teste::DataSQL(rtl::IncDay(rtl::Date(), -40)) + ", 201, 101, 1)"});
    const rtl::TDateTime proposta = rtl::IncDay(rtl::Date(), -10);   // VALORC 10
    dialogs->ExpectModal("dlgExcluirOrcamentos", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgExcluirOrcamentos&>(f);
        EXPECT_EQ(rtl::DateOf(d.GetData()), rtl::DateOf(proposta));
        EXPECT_EQ(d.lblQtdOrcamentos->Caption(), "1");
        d.btnOk->Click();
    });
    dialogs->ExpectMessage("Confirma a exclusão de orçamentos ANTERIORES a " +
                               rtl::FormatDateTime("dd/mm/yyyy", proposta) +
                               "?\r\rATENÇÃO: Este processo é IRREVERSÍVEL!",
                           ui::mrNo);
    form->btnExcluirOrcamentos->Click();
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = 9401"), "1");
    teste::Executar(*bd, {"delete from VENDAS where NUMERO = 9401"});
}

#ifdef QUARV_TESTE_QT
class FormVendasJanela : public ui::qt::QtUiTest {};

// The sale window and the closing window as real windows: the layout check
// and their pictures.
TEST_F(FormVendasJanela, Screenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVendas();
    teste::Executar(bd, {"delete from RECEBER", "delete from PAGAR", "delete from VENDAS"});
    LimparUsuario(Usuario);
    Usuario.Codigo = 101;
    Usuario.Master = 1;
    auto* dm = ui::New<TDMVendas>(nullptr, &bd);
    auto* form = ui::New<TFormVendas>(nullptr, dm, false);
    form->Show();
    dm->Novo();
    dm->Cab("CLIENTE").SetAsInteger(201);
    dm->Cab("PRAZO").SetAsInteger(2);
    for (const char* p : {"P1", "P2"}) {
        dm->TabelaDetalhe.Append();
        dm->Item("PRODUTO").SetAsString(p);
        dm->Item("QUANT").SetAsFloat(3);
        dm->TabelaDetalhe.Post();
    }
    dm->Cab("PDESCONTO").SetAsFloat(10);
    dm->GerarParcelas(5, 201, false, "", "", "DUPLICATAS", "");
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas.png"));
    // Every other tab but the service order's (a sale's has no row), and the
    // quotation and service-order kinds.
    for (int aba = 1; aba + 1 < form->tsItens->PageCount(); ++aba) {
        form->tsItens->SetActivePageIndex(aba);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas_aba" + std::to_string(aba) + ".png"));
    }
    // A sale to deliver shows its deliveries and what is left; an exchange
    // brought in shows on its tab.
    dm->Cab("TIPO_ENTREGA").SetAsInteger(1);
    form->tsItens->SetActivePageIndex(1);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(form->pnEntregas->Visible());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas_entrega.png"));
    teste::Executar(bd, {"delete from ITTROCA", "delete from TROCAS",
                         "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                         "TOTALCOMISSAO) values (801, current_date, 201, 101, 'P', 1, 5, 0)"});
    dm->AdicionarTroca(801);
    form->tsItens->SetActivePageIndex(2);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(form->btnAdicionarTroca->Enabled());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas_trocas.png"));
    dm->TBTrocasVenda.Delete();
    teste::Executar(bd, {"delete from TROCAS"});
    dm->Cab("TIPO_ENTREGA").SetAsInteger(0);
    form->tsItens->SetActivePageIndex(0);
    for (const char* tipo : {"O", "S", "V"}) {
        if (std::string(tipo) == "V")
            dialogs->ExpectMessage("Deseja alterar a data da venda para a data atual?", ui::mrNo);
        dm->Cab("TIPO").SetAsString(tipo);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas_" + tipo + ".png"));
        if (std::string(tipo) != "S") continue;
        // The service order's own tab.
        form->tsItens->SetActivePageIndex(6);
        ui::Application().ProcessMessages();
        EXPECT_EQ(form->tsItens->ActivePageIndex(), 6);
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, OutputDir() + "/FormVendas_S_ordem.png"));
        form->tsItens->SetActivePageIndex(0);
    }
    auto* fechar = ui::New<TFormFecharVenda>(nullptr, *dm);
    fechar->pcPagamentos->SetActivePage(fechar->tsAPrazo);
    fechar->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*fechar, OutputDir() + "/FormFecharVenda.png"));
    // The cash page too (shown here only for the picture and the check).
    fechar->tsAVista->SetTabVisible(true);
    fechar->pcPagamentos->SetActivePage(fechar->tsAVista);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*fechar, OutputDir() + "/FormFecharVenda_AVista.png"));
    EXPECT_TRUE(std::filesystem::exists(OutputDir() + "/FormFecharVenda.png"));
    ui::Free(fechar);
    // The prescription dialog of an agrochemical item, on each of its pages.
    auto* receituario = ui::New<TDMReceituarioAgronomico>(nullptr, &bd);
    receituario->Novo();
    receituario->TabelaPrincipal.FieldByName("ITEM")->SetAsInteger(2);
    receituario->TabelaPrincipal.FieldByName("NOME_PRODUTOR")->SetAsString("FAZENDA BOA VISTA LTDA");
    auto* gerar = ui::New<TdlgGerarReceituarioAgronomico>(nullptr, *receituario);
    gerar->Show();
    for (int pagina = 0; pagina < gerar->pcDados->PageCount(); ++pagina) {
        gerar->pcDados->SetActivePageIndex(pagina);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*gerar, OutputDir() + "/dlgGerarReceituarioAgronomico" +
                                                       std::to_string(pagina) + ".png"));
    }
    ui::Free(gerar);
    receituario->Desistir();
    ui::Free(receituario);
    // The order batches' window and its report selection by city.
    auto* lotes = ui::New<TDMLotesPedido>(nullptr, &bd);
    auto* janelaLotes = ui::New<TFormLotes>(nullptr, lotes, false);
    janelaLotes->Show();
    janelaLotes->BtNovo->Click();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*janelaLotes, OutputDir() + "/FormLotes.png"));
    auto* porCidade = ui::New<TFormSELotesCidade>(nullptr);
    porCidade->SetLote(25);
    porCidade->NovaSelecao();
    porCidade->Show();
    ui::Application().ProcessMessages();
    EXPECT_EQ(porCidade->FrameLote->GetLote(), 25);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*porCidade, OutputDir() + "/FormSELotesCidade.png"));
    ui::Free(porCidade);
    lotes->Desistir();
    ui::Free(janelaLotes);
    ui::Free(lotes);
    dm->Desistir();
    ui::Free(form);
    ui::Free(dm);
    LimparUsuario(Usuario);
}
#endif

}  // namespace

namespace {
// The program ended while a sale is being made, after an authorisation the
// seller did not get (the discount put back): the sale's window asks once
// whether to keep its changes, before the program's own question, and
// nothing more comes up as the windows go (no authorisation asked again, no
// data-set error). Answered "Não", nothing of the sale is stored.
TEST_F(FormVendas, OFimDoProgramaDuranteUmaVendaPerguntaUmaVez) {
    UsuarioComum();
    Usuario.LimiteDescVenda = 0;
    form->Show();
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    NovoItem("P2", 2);
    dm->TabelaDetalhe.Append();   // the next item begun
    Autoriza(SemDireitos());
    VendasTeste::dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    form->edPDesconto->SetFocus();
    ui::TypeText(form->edPDesconto, "10");
    form->SelectNext(form->edPDesconto, true, true);
    ASSERT_EQ(Cab("PDESCONTO").AsFloat(), 0) << "the discount put back";
    ASSERT_EQ(Pedidos.size(), 1u);

    VendasTeste::dialogs->ExpectMessage("Confirma alterações?", ui::mrNo, ui::mtConfirmation)
        .ExpectMessage("Confirma a saída do sistema?", ui::mrYes);
    EXPECT_TRUE(PodeSairDoSistema());
    EXPECT_FALSE(dm->EmEdicao());
    ui::Free(form);
    form = nullptr;
    EXPECT_EQ(VendasTeste::dialogs->Shown().size(), 3u);
    EXPECT_EQ(Pedidos.size(), 1u) << "no authorisation asked again";
    EXPECT_EQ(Texto("select count(*) from VENDAS"), "0");
}

// The sale header's discount typed by an employee who is not master and
// may give none (LIMDESCVENDA 0), through the sale window: the supervisor
// dialog the program shows opens, and the discount applies after an
// authoriser whose limit covers it, or the user is told why it did not.
class DescontoNaJanela : public FormVendas {
protected:
    static constexpr const char* kSenha = "desc10";
    void SetUp() override {
        FormVendas::SetUp();
        teste::Executar(*bd, {
            "update or insert into GRUPOS (CODIGO, DESCRICAO, LIMDESCVENDA) values ('7', 'DESCONTO 15', 15) "
            "matching (CODIGO)",
            "update or insert into GRUPOS (CODIGO, DESCRICAO, LIMDESCVENDA) values ('8', 'DESCONTO 5', 5) "
            "matching (CODIGO)"});
        for (const auto& [codigo, matricula, grupo] :
             {std::tuple{990501, "GERENTE", "7"}, std::tuple{990502, "FISCAL", "8"}}) {
            const std::string c = std::to_string(codigo);
            teste::Executar(*bd, {
                "update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c + ", 'F', '" +
                    matricula + "') matching (CODIGO)",
                "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" + c + ", '" +
                    matricula + "', '" + GerarHashSenha(kSenha, 1000) + "', 'S', 0) matching (CODIGO)",
                "update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (" + c + ", '" + grupo +
                    "') matching (FUNCIONARIO, GRUPO)"});
        }
        // The dialog the program itself shows, not the tests' stand-in.
        RegistrarDialogoAutorizacaoVenda(nullptr);
        UsuarioComum();
        Usuario.LimiteDescVenda = 0;
        form->BtNovo->Click();
        Cab("CLIENTE").SetAsInteger(201);
        Cab("PRAZO").SetAsInteger(1);
    }
    void Itens() {
        dm->TabelaDetalhe.Append();
        Item("PRODUTO").SetAsString("P2");
        Item("QUANT").SetAsFloat(2);   // 100,00
        dm->TabelaDetalhe.Post();
    }
    // The authoriser typed in the supervisor dialog, or the dialog cancelled.
    void Autorizador(const char* matricula) {
        VendasTeste::dialogs->ExpectModal("FormAcesso", [matricula](ui::TCustomForm& janela) {
            auto& a = dynamic_cast<TFormAcesso&>(janela);
            EXPECT_EQ(a.Caption(), "Autorização");
            EXPECT_NE(a.Info.find("Alteração de desconto na venda"), std::string::npos) << a.Info;
            if (!matricula) return a.BtCancelar->Click();
            ui::TypeText(a.edMatricula, matricula);
            ui::TypeText(a.edSenha, kSenha);
            a.BtOK->Click();
        });
    }
    // Typed in the edit and left with Tab, as a user does.
    void Digitar(ui::TWinControl* edit, const char* texto) {
        edit->SetFocus();
        if (auto* e = dynamic_cast<ui::TCustomEdit*>(edit)) e->SelectAll();
        ui::TypeText(edit, texto);
        // On the loop, as a key comes: what the exit raises is shown.
        ui::Application().Post([edit] { ui::SendKey(edit, ui::VK_TAB, 0); });
        ui::Application().ProcessMessages();
    }
};

TEST_F(DescontoNaJanela, TenPercentAppliesAfterAnAuthorisationOrTheUserIsToldWhy) {
    struct Caso {
        const char* autorizador;   // nullptr: the dialog cancelled
        const char* mensagem;      // nullptr: applied
    } const casos[] = {
        {"GERENTE", nullptr},
        {"FISCAL", "Autorizador sem permissões suficientes"},
        {nullptr, "Desconto acima do limite do usuário e nenhum supervisor autorizou"},
    };
    Itens();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.autorizador ? c.autorizador : "cancelado");
        Autorizador(c.autorizador);
        if (c.mensagem) VendasTeste::dialogs->ExpectMessage(c.mensagem, ui::mrOk, ui::mtInformation);
        Digitar(form->edPDesconto, "10");
        EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
        if (c.mensagem) {
            EXPECT_EQ(form->edPDesconto->Text(), "0%");
            EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Currency());
            continue;
        }
        EXPECT_EQ(form->edPDesconto->Text(), "10%");
        EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Currency(10));
        EXPECT_EQ(Item("VDESCONTO").AsCurrency(), Currency(10)) << "spread over the item";
        EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Currency(90));
        // Back to no discount for the next case (no authorisation lowers it).
        Digitar(form->edPDesconto, "0");
    }
}

// A percentage typed before the first item waits for the items and is
// spread over them; an amount typed then is refused saying why.
TEST_F(DescontoNaJanela, ADiscountTypedBeforeTheFirstItem) {
    Autorizador("GERENTE");
    Digitar(form->edPDesconto, "10");
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    Itens();
    EXPECT_EQ(Cab("PDESCONTO").AsFloat(), 10);
    EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Currency(10));
    EXPECT_EQ(Item("VDESCONTO").AsCurrency(), Currency(10));
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Currency(90));

    form->BtDesistir->Click();
    form->BtNovo->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    VendasTeste::dialogs->ExpectMessage("o subtotal ainda é 0,00", ui::mrOk);
    Digitar(form->edVDesconto, "5");
    EXPECT_EQ(VendasTeste::dialogs->Pending(), 0u) << VendasTeste::dialogs->PendingDescription();
    EXPECT_EQ(Cab("VDESCONTO").AsCurrency(), Currency());
}

}  // namespace
