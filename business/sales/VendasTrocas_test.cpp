// The exchange credit of a sale (one credit, one sale), the deliveries and
// what is left to deliver of it, and the return of a whole sale.
#include <gtest/gtest.h>

#include "business/purchases/DadosCompras.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "framework/AbrirCadastro.h"
#include "framework/FiltrosTeste.h"
#include "framework/Interfaces.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/Format.h"
#include "schema/EsquemaTeste.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

using teste::Reais;

void LimparTrocasVendas(db::TIBDatabase& bd) {
    Executar(bd, {"delete from ITTROCA", "delete from TROCAS", "delete from ITEM_ENTREGA", "delete from ENTREGA",
                  "delete from COMPRAS where TIPO = 'DV'"});
}

class TrocasVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        LimparTrocasVendas(teste::BaseVendas());
        teste::VendasTeste::SetUp();
    }
    void TearDown() override {
        LimparTrocasVendas(*bd);
        LimparRegistrosMenu();
        RegistrarCadastroModulo("EntradasCompras1", nullptr);
        teste::VendasTeste::TearDown();
    }
    // A pending "Devolução" exchange of client 202 worth the value.
    void TrocaPendente(int numero, double valor) {
        Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                       "TOTALCOMISSAO) values (" + std::to_string(numero) + ", current_date, 202, 101, 'P', 1, " +
                           std::to_string(valor) + ", 0)"});
    }
    // The sale's own windows are offered by the main menu.
    void MenuPrincipal() {
        teste::NovoMenuPrincipal();
        for (const char* item : {"EntradasCompras1", "rocas1", "Entregas2"})
            RegistrarTela(item, TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; },
                                      {}});
    }
    int Gravada() {
        EXPECT_TRUE(dm->Gravar());
        return Cab("NUMERO").AsInteger();
    }
    // The sale's cash rows: method (0, the row's own) and what each received.
    void Receber(std::initializer_list<std::pair<int, double>> linhas) {
        for (const auto& [forma, valor] : linhas) {
            dm->dstAVista.Append();
            if (forma) dm->dstAVista.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
            dm->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(Reais(valor));
            dm->dstAVista.FieldByName("CONTA")->SetAsInteger(99999);
            dm->dstAVista.Post();
        }
    }
};

TEST_F(TrocasVenda, UmCreditoUmaVenda) {
    TrocaPendente(701, 30);
    NovaVenda(201, 2);
    NovoItem("P2", 2);
    dm->AdicionarTroca(701);
    EXPECT_EQ(Cab("CREDITOTROCAS").AsCurrency(), Reais(30));
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(70));
    dialogs->ExpectMessage("Troca já adicionada a esta venda", ui::mrOk);
    dm->AdicionarTroca(701);
    EXPECT_EQ(dm->TBTrocasVenda.RecordCount(), 1);
    const int primeira = Gravada();
    EXPECT_EQ(Texto("select PEDIDO || '/' || SITUACAO from TROCAS where NUMERO = 701"),
              std::to_string(primeira) + "/E");
    EXPECT_EQ(Texto("select TOTALGERAL from VENDAS where NUMERO = " + std::to_string(primeira)), "70");

    // Another sale: the search lists only pending exchanges; taken by
    // number anyway, its save is refused and nothing is stored.
    NovaVenda(202, 2);
    NovoItem("P2", 1);
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TFormPesquisar&>(f);
        p.edPesquisa->SetText("");
        p.Pesquisar();
        EXPECT_TRUE(p.QyPesquisa().IsEmpty()) << "the exchange is no longer pending";
        p.SetModalResult(ui::mrCancel);
    });
    dm->AdicionarTroca(0);
    dm->AdicionarTroca(701);
    dialogs->ExpectMessage("Troca 0000701 já utilizada no pedido " + rtl::Format("%7.7d", {primeira}), ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Texto("select PEDIDO || '/' || SITUACAO from TROCAS where NUMERO = 701"),
              std::to_string(primeira) + "/E");

    // Back on the first sale: loading keeps its credit; taking the exchange
    // out and saving releases it.
    ASSERT_TRUE(dm->Localizar("NUMERO", std::to_string(primeira)));
    EXPECT_EQ(dm->TBTrocasVenda.RecordCount(), 1);
    EXPECT_EQ(Cab("CREDITOTROCAS").AsCurrency(), Reais(30));
    dm->Alterar();
    dm->TBTrocasVenda.Delete();
    EXPECT_EQ(Cab("CREDITOTROCAS").AsCurrency(), rtl::Currency());
    Gravada();
    EXPECT_EQ(Texto("select coalesce(PEDIDO, 0) || '/' || SITUACAO from TROCAS where NUMERO = 701"), "0/P");
}

// An exchange credit of 103,50 taken by a sale of 50,00 is refused saying
// why, nothing stored and the exchange still pending; a sale worth the
// credit is saved.
TEST_F(TrocasVenda, UmCreditoAcimaDaVendaEhRecusadoDizendoPorque) {
    TrocaPendente(702, 103.50);
    NovaVenda(201, 2);
    NovoItem("P2", 1);   // 50.00
    dm->AdicionarTroca(702);
    dialogs->ExpectMessage("O crédito das trocas (R$ 103,50) é superior ao valor da venda (R$ 50,00). Inclua itens "
                           "até o valor do crédito ou retire a troca da venda.",
                           ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from VENDAS"), "0");
    EXPECT_EQ(Texto("select SITUACAO from TROCAS where NUMERO = 702"), "P");
    NovoItem("P3", 1);   // 33.33
    NovoItem("P3", 1);
    EXPECT_EQ(Cab("VALORTOTAL").AsCurrency(), Reais(13.16));
    Gravada();
    EXPECT_EQ(Texto("select SITUACAO from TROCAS where NUMERO = 702"), "E");
}

TEST_F(TrocasVenda, ItensAEntregarEDevolucaoSoSemEntregaParcial) {
    MenuPrincipal();
    NovaVenda(201, 2);
    Cab("TIPO_ENTREGA").SetAsInteger(1);
    NovoItem("P2", 10);
    const int n = Gravada();
    const std::string num = std::to_string(n);
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    dm->AbrirEntregas();
    ASSERT_EQ(dm->QyItensAEntregar.RecordCount(), 1);
    EXPECT_EQ(dm->QyItensAEntregar.FieldByName("QTD_ENTREGAR")->AsFloat(), 10);
    // Never delivered: a return given up ("Desistência", kind 0).
    rtl::Variant tipo;
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        tipo = c.TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsVariant();
    });
    dm->GerarDevolucao();
    EXPECT_EQ(tipo.AsInteger(), 0);
    // 4 delivered: partial, refused.
    Executar(*bd, {"insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (-1, 1, 201)",
                   "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values "
                   "(-1, " + num + ", 1, 4, 'UN', 1)"});
    dm->AbrirEntregas();
    EXPECT_EQ(dm->QyEntregas.RecordCount(), 1);
    EXPECT_EQ(dm->QyItensAEntregar.FieldByName("QTD_ENTREGAR")->AsFloat(), 6);
    try {
        dm->GerarDevolucao();
        ADD_FAILURE() << "a partial delivery was returned";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Não é possível gerar a devolução para venda com entrega parcial", 0), 0u);
    }
    // All delivered: kind 1.
    Executar(*bd, {"update ITEM_ENTREGA set QUANTIDADE = 10 where ID = -1"});
    dm->AbrirEntregas();
    EXPECT_TRUE(dm->QyItensAEntregar.IsEmpty());
    dm->GerarDevolucao();
    EXPECT_EQ(tipo.AsInteger(), 1);
}

TEST_F(TrocasVenda, DevolucaoDescontaOTrocadoERepartePagamentos) {
    MenuPrincipal();
    // 10 P2 at 50.00 less 10 %, on 30/60 with nothing down.
    NovaVenda(201, 4);
    NovoItem("P2", 10);
    Cab("PDESCONTO").SetAsFloat(10);
    const int n = Gravada();
    const std::string num = std::to_string(n);
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (702, current_date, 201, 101, 'P', 1, 0, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (702, " + num +
                       ", 1, 4, 'UN', 1)"});
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    std::vector<std::string> itens, pagamentos;
    rtl::Currency total;
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool fechar) {
        EXPECT_FALSE(fechar) << "the window stays after a save";
        db::TDataSet& cab = c.TabelaPrincipal;
        EXPECT_EQ(cab.FieldByName("TIPO")->AsString(), "DV");
        EXPECT_EQ(cab.FieldByName("FORNECEDOR")->AsInteger(), 201);
        EXPECT_EQ(cab.FieldByName("OBSERVACOES")->AsString(),
                  "Devolução de venda referente ao pedido nº " + rtl::Format("%.7d", {n}));
        total = cab.FieldByName("TOTALGERAL")->AsCurrency();
        auto& compras = dynamic_cast<TDMCompras&>(c);
        db::TDataSet& d = compras.TabelaDetalhe;
        for (d.First(); !d.Eof(); d.Next())
            itens.push_back(d.FieldByName("QUANT")->AsString() + "/" + d.FieldByName("VALORTOTAL")->AsString() + "/" +
                            d.FieldByName("VDESCONTO")->AsString() + "/" + d.FieldByName("PEDIDO_ITEM")->AsString());
        db::TDataSet& p = compras.dstParcelamento;
        for (p.First(); !p.Eof(); p.Next())
            pagamentos.push_back(p.FieldByName("TIPO")->AsString() + "/" + p.FieldByName("VALOR")->AsString() + "/" +
                                 p.FieldByName("NUMERO_DOC")->AsString());
    });
    dm->GerarDevolucao();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0], "6/300/30/1") << "60 % of the value and of the discount";
    EXPECT_EQ(total, Reais(270));
    const std::string doc = rtl::Format("%7.7d", {n});
    EXPECT_EQ(pagamentos, (std::vector<std::string>{"1/135/" + doc + "/01", "1/135/" + doc + "/02"}));
}

// A cash sale's return: each cash row comes back as a cash payment of the
// entry in the proportion of what is returned, net of its change.
TEST_F(TrocasVenda, DevolucaoDeVendaAVistaReparteOsRecebimentos) {
    MenuPrincipal();
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 1);
    NovoItem("P2", 10);   // 500.00
    Receber({{0, 250.0}, {10, 260.0}});
    const int n = Gravada();
    const std::string num = std::to_string(n);
    EXPECT_EQ(Texto("select sum(VALOR_TROCO) from VENDA_AVISTA where NUMERO = " + num), "10")
        << "the cash row gives the change";
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (703, current_date, 201, 101, 'P', 1, 0, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (703, " + num +
                       ", 1, 4, 'UN', 1)"});
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    std::vector<std::string> pagamentos;
    rtl::Currency total;
    const double estoque = Estoque("P2");
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        total = c.TabelaPrincipal.FieldByName("TOTALGERAL")->AsCurrency();
        db::TDataSet& p = dynamic_cast<TDMCompras&>(c).dstParcelamento;
        for (p.First(); !p.Eof(); p.Next())
            pagamentos.push_back(p.FieldByName("TIPO")->AsString() + "/" + p.FieldByName("VALOR")->AsString() + "/" +
                                 p.FieldByName("FORMA_PAGAMENTO")->AsString() + "/" +
                                 p.FieldByName("NUMERO_DOC")->AsString());
        c.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(9002);
        c.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
        EXPECT_TRUE(c.Gravar()) << "saved as the user saves it";
    });
    dm->GerarDevolucao();
    EXPECT_EQ(total, Reais(300)) << "6 of 10 returned";
    // Saved: the six come back to stock and the cash rows are the entry's.
    EXPECT_EQ(Estoque("P2"), estoque + 6);
    EXPECT_EQ(Texto("select count(*) || '/' || sum(VALOR) from PCCOMPRA P join COMPRAS C on C.NUMPEDIDO = P.NUMPEDIDO "
                    "where C.TIPO = 'DV' and P.TIPO = 0"),
              "2/300.0000");
    const std::string doc = rtl::Format("%7.7d", {n});
    ASSERT_EQ(pagamentos.size(), 2u);
    EXPECT_EQ(pagamentos[0].substr(0, 6), "0/144/") << "240 net of the change, at 60 %: " << pagamentos[0];
    EXPECT_EQ(pagamentos[1], "0/156/10/" + doc);
    EXPECT_EQ(pagamentos[0].substr(pagamentos[0].size() - doc.size()), doc);
}

// A partial return: the user lowers the quantity the entry proposes (ten of
// the sale's ten, then four) and the refund the sale's two receipts make
// follows the entry's new total row by row, so the entry is saved with it.
TEST_F(TrocasVenda, APartialReturnsRefundFollowsTheQuantitiesTheUserLeaves) {
    MenuPrincipal();
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 1);
    NovoItem("P2", 10);   // 500.00
    Receber({{0, 150.0}, {10, 350.0}});
    const int n = Gravada();
    ASSERT_TRUE(dm->Localizar("NUMERO", std::to_string(n)));
    std::string proposto, seguido;
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        auto& compras = dynamic_cast<TDMCompras&>(c);
        auto linhas = [&] {
            std::string r;
            db::TDataSet& p = compras.dstParcelamento;
            for (p.First(); !p.Eof(); p.Next()) r += (r.empty() ? "" : " ") + p.FieldByName("VALOR")->AsString();
            return r;
        };
        proposto = linhas();
        db::TDataSet& item = compras.TabelaDetalhe;
        item.First();
        item.Edit();
        item.FieldByName("QUANT")->SetAsFloat(4);
        item.Post();
        seguido = linhas();
        c.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(9005);
        c.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
        EXPECT_TRUE(c.Gravar()) << "saved with the refund of what is returned";
    });
    dm->GerarDevolucao();
    EXPECT_EQ(proposto, "150 350");
    EXPECT_EQ(seguido, "60 140") << "four of ten: 40 % of each receipt";
    EXPECT_EQ(Texto("select count(*) || '/' || sum(P.VALOR) from PCCOMPRA P join COMPRAS C on C.NUMPEDIDO = "
                    "P.NUMPEDIDO where C.TIPO = 'DV'"),
              "2/200.0000");
    EXPECT_EQ(Texto("select sum(QUANT) from ITCOMPRA I join COMPRAS C on C.NUMPEDIDO = I.NUMPEDIDO where C.TIPO = "
                    "'DV'"),
              "4");
}

// A term sale, part of it exchanged and the credit spent on a sale, the
// rest returned and one of its refunds paid: after each step the client's
// balance, the statement's running sum and what its open titles owe (the
// receivables less what is owed back, by a query of the test's own) agree,
// and a term sale against a limit of 500,00 is accepted or refused as that
// sum says.
TEST_F(TrocasVenda, TheBalanceAndTheLimitFollowASaleItsExchangeItsReturnAndItsRefund) {
    MenuPrincipal();
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1",
                          "update CLIENTES set LIMITE = 500 where CODIGO = 201"});
    const auto ler = [&] { return teste::SaldoExtratoTitulos(*bd, 201); };
    ASSERT_EQ(ler(), "0.00 0.00 0.00") << "the client starts owing nothing";
    NovaVenda(201, 4);   // 30/60, nothing down
    NovoItem("P2", 5);   // 250.00
    const int n = Gravada();
    const std::string num = std::to_string(n);
    EXPECT_EQ(ler(), "-250.00 -250.00 -250.00") << "the term sale";
    // Two of the five exchanged, the credit spent on a sale of as much.
    Executar(*bd, {"insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
                   "TOTALCOMISSAO) values (704, current_date, 201, 101, 'P', 1, 100, 0)",
                   "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) values (704, " + num +
                       ", 1, 2, 'UN', 1)"});
    NovaVenda(201, 1);
    NovoItem("P2", 2);
    dm->AdicionarTroca(704);
    Gravada();
    EXPECT_EQ(Texto("select SITUACAO from TROCAS where NUMERO = 704"), "E");
    EXPECT_EQ(ler(), "-250.00 -250.00 -250.00") << "the exchange's credit spent";
    // The other three returned: 150,00 owed back in two refunds.
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        c.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(9004);
        c.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
        EXPECT_TRUE(c.Gravar());
    });
    dm->GerarDevolucao();
    const std::string entrada = Texto("select NUMPEDIDO from COMPRAS where TIPO = 'DV'");
    ASSERT_FALSE(entrada.empty()) << "the return was saved";
    EXPECT_EQ(Texto("select count(*) || '/' || sum(VALOR) from PAGAR where COMPRA = " + entrada), "2/150.0000");
    EXPECT_EQ(ler(), "-100.00 -100.00 -100.00") << "the return";
    // One refund paid.
    Executar(*bd, {"insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, FORMA_PAGAMENTO, CONTA) select min(ID), "
                   "1, current_date, 75, 1, 99999 from PAGAR where COMPRA = " + entrada});
    EXPECT_EQ(ler(), "-175.00 -175.00 -175.00") << "the refund";
    // 175,00 owed: a term sale of 300,00 is within the limit, one more of
    // 50,00 passes it.
    UsuarioComum();
    NovaVenda(201, 4);
    NovoItem("P2", 6);
    ASSERT_TRUE(dm->Gravar()) << "within the limit: no message, no release";
    EXPECT_TRUE(Pedidos.empty());
    EXPECT_EQ(ler(), "-475.00 -475.00 -475.00");
    NovaVenda(201, 4);
    NovoItem("P2", 1);
    VendasTeste::dialogs->ExpectMessage("Limite de crédito ultrapassado\rSaldo Atual: R$ -525,00", ui::mrOk,
                                        ui::mtWarning);
    Autoriza(SemDireitos());
    VendasTeste::dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    teste::Executar(*bd, {"update CLIENTES set LIMITE = 0 where CODIGO = 201"});
}

// The return made from the sale window and saved there: the entry stores its
// items (the stock comes back), its cash payment and its instalments (the
// payables to the client); a second return of the same sale, made before
// the window read the sale again, offers nothing more of what went back.
TEST_F(TrocasVenda, DevolucaoGravadaPelaJanelaDaVenda) {
    MenuPrincipal();
    teste::Executar(*bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1"});
    NovaVenda(201, 4);   // 30/60, nothing down
    NovoItem("P2", 4);   // 200.00
    const int n = Gravada();
    const std::string num = std::to_string(n);
    ASSERT_TRUE(dm->Localizar("NUMERO", num));
    const double estoque = Estoque("P2");
    auto* form = ui::New<TFormVendas>(nullptr, dm, false);
    form->Show();
    int aberturas = 0, itens = 0;
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        ++aberturas;
        itens = dynamic_cast<TDMCompras&>(c).TabelaDetalhe.RecordCount();
        if (itens > 0) {
            // The user completes and saves the entry in its window.
            c.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(9001);
            c.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
            EXPECT_TRUE(c.Gravar());
        }
    });
    ASSERT_TRUE(form->btnGerarDevolucao->Enabled());
    form->btnGerarDevolucao->Click();
    ASSERT_EQ(aberturas, 1);
    const std::string entrada = Texto("select NUMPEDIDO from COMPRAS where TIPO = 'DV'");
    ASSERT_FALSE(entrada.empty()) << "the return was saved";
    EXPECT_EQ(Estoque("P2"), estoque + 4) << "the stock came back";
    EXPECT_EQ(Texto("select sum(QUANT) || '/' || sum(VALORTOTAL) from ITCOMPRA where NUMPEDIDO = " + entrada),
              "4.0000/200.00");
    EXPECT_EQ(Texto("select list(TIPO || ':' || VALOR || ':' || NUMERO_DOC, ' ') from (select * from PCCOMPRA where "
                    "NUMPEDIDO = " + entrada + " order by PARCELA)"),
              rtl::Format("1:100.0000:%7.7d/01 1:100.0000:%7.7d/02", {n, n}))
        << "the instalments of the sale, in proportion";
    EXPECT_EQ(Texto("select count(*) || '/' || sum(VALOR) from PAGAR where COMPRA = " + entrada), "2/200.0000")
        << "owed back to the client";
    // The sale's items are read again: nothing is left to return.
    form->btnGerarDevolucao->Click();
    EXPECT_EQ(itens, 0) << "what went back is not offered again";
    EXPECT_EQ(Texto("select count(*) from COMPRAS where TIPO = 'DV'"), "1");
    ui::Free(form);
}

}  // namespace
