// The PIX charge of a sale's cash row against the fake PSP (mutual TLS on
// the loopback): the charge with its debtor followed by the charge window
// (here one that polls the fake as the program's does) until paid or
// confirmed by hand, refused at creation, cancelled and refunded from the
// closing window's operations, whose new state reaches a stored row at once.
#include <gtest/gtest.h>

#include <set>

#include "business/finance/ContasDados.h"
#include "business/finance/IntegracaoPIXCfgDialog.h"
#include "business/finance/ManutencaoContaDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/UnitContas.h"
#include "business/sales/CobrancasPIXForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasPIXTeste.h"
#include "business/sales/VendasTeste.h"
#include "common/ContasIntegracao.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPixCD.h"
#include "payments/pix/testing/PSPFalso.h"
#include "payments/pix/testing/ShipayFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::testepix::TPSPFalso;
using quarv::testepix::TShipayFalso;
using rtl::Currency;

namespace {

class CobrancaPIXVenda : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        teste::ConfigurarPIXVendas(*bd, fake);
        dm->Pausar = [this](int ms) { pausas.push_back(ms); };
    }
    void TearDown() override {
        teste::Executar(*bd, {"delete from CAIXA where CONTA = 501"});
        RegistrarJanelaCobrancaPIX(nullptr);
        teste::LimparPIXVendas(*bd);
        teste::VendasTeste::TearDown();
    }
    db::TField& AV(const char* c) { return dm->AVista(c); }
    // A cash sale of one P2 (50.00) paid by PIX, the row confirmed as in the
    // closing window.
    void VendaPIX(int cliente = 201, rtl::TDateTime dia = 0) {
        NovaVenda(cliente, 1);
        if (dia != 0) Cab("DATA").SetAsDateTime(dia);
        NovoItem("P2", 1);
        dm->dstAVista.Append();
        AV("FORMA_PAGAMENTO").SetAsInteger(12);
        AV("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
        dm->GravarPagamentoAVista();
    }
    // The charge window: each poll queries the fake once; true: confirmed
    // by hand.
    void JanelaConsultando(int consultas, bool manual = false) {
        RegistrarJanelaCobrancaPIX([=, this](const TCobrancaPIXJanela& c) {
            ++janelas;
            qr = c.QRCode;
            EXPECT_EQ(c.Valor, Currency(50));
            EXPECT_EQ(c.Favorecido, Texto("select RAZAOSOCIAL from PARAMETROS where EMPRESA = 1"));
            EXPECT_EQ(c.MaximoErrosConsulta, 5);
            for (int i = 0; i < consultas; ++i) EXPECT_TRUE(c.Cob->ConsultarCobrancaImediata(c.TxId, 0));
            return manual;
        });
    }
    std::string Armazenado(const std::string& numero, const char* coluna) {
        return Texto(std::string("select ") + coluna + " from VENDA_AVISTA where NUMERO = " + numero);
    }
    // A charge made at the provider as the counter makes it; its txid.
    std::string CobrancaNoPSP(Currency valor) {
        std::unique_ptr<TConfiguracaoPIX> cfg = GetConfiguracaoPIX(501, bd);
        EXPECT_TRUE(cfg);
        if (!cfg) return {};
        TDMIntegracaoPIX& pix = DMIntegracaoPIX(bd);
        pix.AtualizarConfiguracaoPIX_PSP(*cfg);
        TREZoPixEndPointCob& cob = pix.GetPIX().PSP()->epCob();
        cob.CobSolicitada.Clear();
        cob.CobSolicitada.Setchave(pix.GetPIX().PSP()->ChavePIX());
        cob.CobSolicitada.calendario.expiracao = 3600;
        cob.CobSolicitada.valor.original = valor;
        EXPECT_TRUE(cob.CriarCobrancaImediata());
        EXPECT_FALSE(cob.CobGerada.txId().empty());
        return cob.CobGerada.txId();
    }
    // A counter sale recorded with its charge unpaid, as the counter stores
    // it: its PIX row at state 1 with the charge's txid.
    void VendaBalcaoNaoPaga(int numero, const std::string& txid, int reais, const std::string& dia = "current_date",
                            int forma = 12, int situacao = 1) {
        const std::string n = std::to_string(numero), v = std::to_string(reais);
        teste::Executar(*bd, {"insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, TOTALGERAL) "
                              "values (" + n + ", 'V', " + dia + ", 201, 101, 1, " + v + ")",
                              "insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA, "
                              "RESPONSAVEL, PIX_SITUACAO, PIX_TXID) values (" + n + ", 1, 'VV', " +
                                  std::to_string(forma) + ", " + v + ", 501, 101, " + std::to_string(situacao) +
                                  ", '" + txid + "')"});
    }
    // The account's day closed as the cash maintenance closes it; the query
    // of the balance it was closed with.
    std::string FecharDia(TDMManutencaoConta& m, rtl::TDateTime dia) {
        this->dialogs->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
        m.FecharMovimento(501, 0, true, dia);
        return "select SALDO_FINAL from CAIXA where CONTA = 501 and DATA = " + teste::DataSQL(dia);
    }
    // "Cobranças PIX em aberto" opened from the main menu (under Qt a real
    // window, saved and its layout checked as it is shown).
    TFormCobrancasPIX* AbrirCobrancasEmAberto() {
        TMenuPrincipal* menu = teste::NovoMenuPrincipal([this] {
            RegistrarTela("CobrancasPIXemAberto1",
                          TTela{&typeid(TFormCobrancasPIX),
                                [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                    return new TFormCobrancasPIX(dono, bd);
                                },
                                {}});
        });
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(this->dialogs, "vendas");
#endif
        menu->Item("CobrancasPIXemAberto1")->Click();
        auto* f = ui::Screen().FindForm<TFormCobrancasPIX>();
        if (f) f->Pausar = [this](int ms) { pausas.push_back(ms); };
        return f;
    }
    json::TJSONObject UltimaCriacao() const {
        std::string ultimo;
        for (const auto& c : fake.Corpos())
            if (c.Esquema == "CobSolicitada") ultimo = c.Json;
        return json::TJSONObject::Parse(ultimo);
    }

    TPSPFalso fake;
    std::vector<int> pausas;
    std::string qr;
    int janelas = 0;
};

TEST_F(CobrancaPIXVenda, ACashRowIsChargedFollowedUntilPaidAndRefunded) {
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    JanelaConsultando(2);
    VendaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    const std::string e2e = AV("PIX_E2E").AsString();
    ASSERT_EQ(e2e.size(), 32u);
    EXPECT_EQ(AV("PIX_TXID").AsString(), fake.UltimoTxId());
    EXPECT_EQ(AV("PIX_QRCODE").AsString(), qr);
    EXPECT_FALSE(qr.empty());
    const json::TJSONObject pedido = UltimaCriacao();
    ASSERT_NE(pedido.GetObject("devedor"), nullptr);
    EXPECT_EQ(pedido.GetObject("devedor")->GetString("cpf"), "11144477735");
    EXPECT_EQ(pedido.GetObject("devedor")->GetString("nome"), "CLIENTE CARLOS");
    EXPECT_EQ(pedido.GetObject("valor")->GetString("original"), "50.00");
    EXPECT_EQ(pedido.GetObject("infoAdicionais"), nullptr) << "items go only to the Shipay provider";
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO || '/' || PIX_E2E"), "2/" + e2e);

    // The refund, asked and refused without the right, then authorised.
    UsuarioComum();
    dm->Alterar();
    EXPECT_EQ(dm->dstAVista.RecordCount(), 1);
    this->dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    Autoriza(SemDireitos());
    try {
        dm->EstornarCobrancaPIX();
        ADD_FAILURE() << "refunded without rights";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Autorizador sem permissões suficientes");
    }
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    // Not made by the provider: the payment counts again, with its amount.
    this->dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    Autoriza(Supervisor());
    fake.RoteiroDevolucao = {"NAO_REALIZADO"};
    try {
        dm->EstornarCobrancaPIX();
        ADD_FAILURE() << "a refund not made reported as made";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "O estorno não foi realizado pelo PSP. O pagamento continua confirmado.\r\n"
                               "Motivo informado pelo PSP: Saldo insuficiente na conta para a devolucao");
    }
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "2/50");
    EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency(50));
    this->dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    Autoriza(Supervisor());
    fake.RoteiroDevolucao = {"EM_PROCESSAMENTO", "DEVOLVIDO"};
    this->dialogs->ExpectMessage("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", ui::mrYes);
    dm->EstornarCobrancaPIX();
    ASSERT_EQ(Pedidos.size(), 3u);
    EXPECT_EQ(Pedidos[2].Texto,
              rtl::Format("Estorno de cobrança PIX pedido nº %7.7d - R$ %.2f", {std::stoi(n), Currency(50)}));
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 4);
    std::string id = e2e;
    for (char& c : id)
        if (c == 'E') c = 'D';
    bool pedidoEstorno = false;
    for (const auto& r : fake.Recebidas())
        pedidoEstorno = pedidoEstorno || (r.Metodo == "PUT" && r.Caminho == "/api/v2/pix/" + e2e + "/devolucao/" + id);
    EXPECT_TRUE(pedidoEstorno) << "refund id " << id;
    // The refund not made was asked again under an id of its own, and its
    // own status decided.
    bool novoPedido = false;
    for (const auto& r : fake.Recebidas())
        novoPedido = novoPedido || (r.Metodo == "PUT" && r.Caminho == "/api/v2/pix/" + e2e + "/devolucao/" + id + "2");
    EXPECT_TRUE(novoPedido) << "refund id " << id << "2";
    // The provider refunded: giving up the edit keeps that on the row, which
    // paid nothing.
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO"), "4");
    EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency());
    dm->Desistir();
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "4/0");
    // Refunded: the guard asks nothing and the row may go.
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    dm->Alterar();
    EXPECT_NO_THROW(dm->dstAVista.Delete());
    dm->Desistir();
}

// A refunded PIX paid nothing, on every road that writes it, at both
// programs: its row keeps the charge's txid and no amount (the counter
// records it so, the sale window's refund and the charges' list write it so,
// an import inserting it so gets it so), so that every reader of what a
// sale's rows brought in (its totals, the reports, the fiscal and
// accounting files) counts it alike; a refund the provider did not make
// gives the amount back with the state. A row of another method keeps its
// amount whatever state an earlier charge left on it.
TEST_F(CobrancaPIXVenda, ARefundedPIXPaysNothingWhicheverRoadWritesIt) {
    const char* linha = "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer) || '/' || PIX_TXID";
    VendaBalcaoNaoPaga(9921, "TXA", 25, "current_date", 12, 2);
    GravarSituacaoPIXAVista(bd, 9921, 1, 4, 2);
    EXPECT_EQ(Armazenado("9921", linha), "4/0/TXA");
    ASSERT_TRUE(dm->Localizar("NUMERO", "9921"));
    EXPECT_EQ(Cab("TOTAL_AVISTA").AsCurrency(), Currency()) << "the sale's list";
    GravarSituacaoPIXAVista(bd, 9921, 1, 2, 4, "", Currency(25));
    EXPECT_EQ(Armazenado("9921", linha), "2/25/TXA");
    VendaBalcaoNaoPaga(9922, "TXB", 30, "current_date", 12, 4);
    EXPECT_EQ(Armazenado("9922", linha), "4/0/TXB");
    VendaBalcaoNaoPaga(9923, "TXC", 35, "current_date", 1, 4);
    EXPECT_EQ(Armazenado("9923", linha), "4/35/TXC");
    teste::Executar(*bd, {"delete from VENDAS where NUMERO between 9921 and 9923",
                          "delete from MOVCONTAS where NUMVENDA between 9921 and 9923"});
}

// Money that moves after its sale's day was closed is a movement of the day
// it moves: a PIX sale of yesterday refunded today is today's debit of its
// account, and a charge left open yesterday and found paid today is today's
// credit; the closed day keeps the balance it was closed with, and the sale
// its own movement.
TEST_F(CobrancaPIXVenda, MoneyMovedAfterItsDayWasClosedIsBookedOnTheDayItMoves) {
    // Today read once: the day the program books on.
    const rtl::TDateTime hoje = DiaLoja(bd), ontem = rtl::IncDay(hoje, -1);
    const std::string diaHoje = teste::DataSQL(hoje), diaOntem = teste::DataSQL(ontem);
    auto movimentos = [&](const std::string& n) {
        return Texto("select list(trim(TIPOLANCTO) || ':' || iif(CONTA_CREDITO is null, 'D', 'C') || ':' || "
                     "coalesce(CONTA_CREDITO, CONTA_DEBITO) || ':' || cast(VALOR as integer) || ':' || "
                     "iif(DATA = " + diaHoje + ", 'hoje', iif(DATA = " + diaOntem + ", 'ontem', DATA)), ' ') "
                     "from (select * from MOVCONTAS where NUMVENDA = " + n + " order by NUMLANCTO)");
    };
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    JanelaConsultando(2);
    VendaPIX(201, ontem);
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    ASSERT_TRUE(dm->Gravar());
    const std::string paga = Cab("NUMERO").AsString();
    JanelaConsultando(1);
    VendaPIX(202, ontem);
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string aberta = Cab("NUMERO").AsString();
    EXPECT_EQ(movimentos(paga), "VV:C:501:50:ontem");
    EXPECT_EQ(movimentos(aberta), "") << "an unpaid charge brought nothing in";

    TDMManutencaoConta m(bd);
    const std::string fechamento = FecharDia(m, ontem);
    const std::string saldoFechado = Texto(fechamento);
    ASSERT_FALSE(saldoFechado.empty());

    // The refund, today: the PIX paid nothing, and the customer pays in cash.
    ASSERT_TRUE(dm->Localizar("NUMERO", paga));
    dm->Alterar();
    this->dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
    dm->EstornarCobrancaPIX();
    EXPECT_EQ(Armazenado(paga, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "4/0");
    EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency());
    dm->dstAVista.Post();
    EXPECT_EQ(Cab("TOTAL_AVISTA").AsCurrency(), Currency()) << "the sale is open again for the amount";
    dm->dstAVista.Append();
    EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency(50));
    dm->dstAVista.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(movimentos(paga), "VV:C:501:50:ontem EV:D:501:50:hoje RV:C:99999:50:hoje");

    // The open charge asked about today: paid.
    ASSERT_TRUE(dm->Localizar("NUMERO", aberta));
    dm->Alterar();
    this->dialogs->ExpectMessage("Pagamento PIX confirmado.", ui::mrOk);
    dm->ConsultarCobrancaPIX();
    EXPECT_EQ(Armazenado(aberta, "PIX_SITUACAO"), "2");
    EXPECT_EQ(Armazenado(aberta, "char_length(PIX_E2E)"), "32") << "kept for a refund";
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(movimentos(aberta), "RV:C:501:50:hoje");

    EXPECT_EQ(Texto(fechamento), saldoFechado);
    EXPECT_EQ(m.CalcularSaldo(501, 0, ontem), Currency(std::stoi(saldoFechado)));
    EXPECT_EQ(m.CalcularSaldo(501, 0, hoje) - m.CalcularSaldo(501, 0, ontem), Currency());
}

// A counter sale recorded with its charge unpaid (the counter stores the
// row at state 1 with the charge's txid) is looked at again in this
// program's sale: asked about, found paid, confirmed and booked today.
TEST_F(CobrancaPIXVenda, ACounterSaleRecordedUnpaidIsAskedAboutAndConfirmed) {
    // The charge the counter made at the provider, paid since.
    fake.RoteiroStatus = {"CONCLUIDA"};
    VendaBalcaoNaoPaga(9801, CobrancaNoPSP(Currency(50)), 50);
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where NUMVENDA = 9801"), "0");
    ASSERT_TRUE(dm->Localizar("NUMERO", "9801"));
    dm->Alterar();
    this->dialogs->ExpectMessage("Pagamento PIX confirmado.", ui::mrOk);
    dm->ConsultarCobrancaPIX();
    dm->Desistir();
    EXPECT_EQ(Armazenado("9801", "PIX_SITUACAO"), "2") << "written at once";
    EXPECT_EQ(Texto("select trim(TIPOLANCTO) || ':' || CONTA_CREDITO || ':' || cast(VALOR as integer) || ':' || "
                    "iif(DATA = current_date, 'hoje', DATA) from MOVCONTAS where NUMVENDA = 9801"),
              "RV:501:50:hoje");
}

// The list of open charges, from the menu: every PIX row whose charge is
// still open, of any sale, the counter's recorded unpaid included, and no
// other. Asked about, one found paid is confirmed and booked today although
// its sale's day was closed; one still open stays listed until cancelled at
// the provider; one confirmed by hand is booked today likewise.
TEST_F(CobrancaPIXVenda, TheListOfOpenChargesAsksConfirmsAndCancelsEach) {
    const rtl::TDateTime ontem = rtl::IncDay(rtl::Date(), -1);
    fake.RoteiroStatus = {"ATIVA"};
    VendaBalcaoNaoPaga(9811, CobrancaNoPSP(Currency(50)), 50, teste::DataSQL(ontem));
    VendaBalcaoNaoPaga(9812, CobrancaNoPSP(Currency(30)), 30);
    VendaBalcaoNaoPaga(9813, "", 20, "current_date", 12, 2);      // paid
    VendaBalcaoNaoPaga(9814, "TXIDANTIGO", 15, "current_date", 1, 1);   // cash now: an old charge's state
    TDMManutencaoConta m(bd);
    const std::string fechamento = FecharDia(m, ontem);
    const std::string saldoFechado = Texto(fechamento);
    ASSERT_FALSE(saldoFechado.empty());

    TFormCobrancasPIX* f = AbrirCobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    auto listadas = [&] {
        std::string r;
        const db::TBookmark marca = f->qyCobrancas.GetBookmark();
        for (f->qyCobrancas.First(); !f->qyCobrancas.Eof(); f->qyCobrancas.Next())
            r += (r.empty() ? "" : " ") + f->qyCobrancas.FieldByName("NUMERO")->AsString();
        if (f->qyCobrancas.BookmarkValid(marca)) f->qyCobrancas.GotoBookmark(marca);
        return r;
    };
    EXPECT_EQ(listadas(), "9811 9812");
    EXPECT_EQ(f->lblTotal->Caption(), "2 cobrança(s) em aberto, R$ 80,00");
    auto movimentos = [&](const std::string& n) {
        return Texto("select list(trim(TIPOLANCTO) || ':' || CONTA_CREDITO || ':' || cast(VALOR as integer) || ':' || "
                     "iif(DATA = current_date, 'hoje', DATA), ' ') from MOVCONTAS where NUMVENDA = " + n);
    };

    // The counter's sale of yesterday, paid since.
    f->qyCobrancas.First();
    fake.RoteiroStatus = {"CONCLUIDA"};
    this->dialogs->ExpectMessage("Pagamento PIX confirmado.", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(Armazenado("9811", "PIX_SITUACAO || ':' || char_length(PIX_E2E)"), "2:32");
    EXPECT_EQ(movimentos("9811"),
              "RV:501:50:hoje");
    EXPECT_EQ(Texto(fechamento), saldoFechado) << "the closed day stays as closed";
    EXPECT_EQ(listadas(), "9812");

    // Still open: asked, it stays; cancelled at the provider, it goes.
    fake.RoteiroStatus = {"ATIVA"};
    this->dialogs->ExpectMessage("Cobrança PIX ainda não paga.", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(listadas(), "9812");
    this->dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    f->btnCancelar->Click();
    EXPECT_EQ(Armazenado("9812", "PIX_SITUACAO"), "3");
    EXPECT_EQ(pausas, std::vector<int>{1000});
    std::set<std::string> naPSP;
    for (const auto& c : fake.Cobrancas()) naPSP.insert(c.Valor + ":" + c.Status);
    EXPECT_EQ(naPSP, (std::set<std::string>{"30.00:REMOVIDA_PELO_USUARIO_RECEBEDOR", "50.00:CONCLUIDA"}));
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where NUMVENDA = 9812"), "0") << "no money moved";
    EXPECT_EQ(listadas(), "");
    EXPECT_EQ(f->lblTotal->Caption(), "Nenhuma cobrança PIX em aberto.");
    EXPECT_FALSE(f->btnConsultar->Enabled());
    EXPECT_FALSE(f->btnCancelar->Enabled());
    EXPECT_FALSE(f->btnConfirmarManual->Enabled());

    // Another counter sale of yesterday recorded unpaid, confirmed by hand
    // with the charge window's own authorisation: a user without the right
    // needs a supervisor who has it; then it is received today.
    VendaBalcaoNaoPaga(9815, CobrancaNoPSP(Currency(25)), 25, teste::DataSQL(ontem));
    f->btnAtualizar->Click();
    EXPECT_EQ(listadas(), "9815");
    UsuarioComum();
    Autoriza(SemDireitos());
    try {
        f->btnConfirmarManual->Click();
        ADD_FAILURE() << "confirmed by hand without the right";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Usuário sem permissões suficientes para esta operação");
    }
    ASSERT_EQ(Pedidos.size(), 1u);
    EXPECT_EQ(Pedidos.back().Texto, "Confirmar cobrança PIX manualmente");
    EXPECT_EQ(Armazenado("9815", "PIX_SITUACAO"), "1");
    EXPECT_EQ(listadas(), "9815");
    TUsuario quemPodeEstornar = SemDireitos();
    quemPodeEstornar.EstornarCobrancaPIX = 1;
    Autoriza(quemPodeEstornar);
    f->btnConfirmarManual->Click();
    EXPECT_EQ(Armazenado("9815", "PIX_SITUACAO"), "6");
    EXPECT_EQ(movimentos("9815"),
              "RV:501:25:hoje");
    EXPECT_EQ(Texto(fechamento), saldoFechado) << "the closed day stays as closed";
    EXPECT_EQ(listadas(), "");
    f->Close();
    ui::Free(f);
}

// Refunds left in processing are followed from the list of open charges:
// asked again, one the PSP returned leaves the list with its row refunded,
// and one it did not make gives the row its payment back, booked today,
// with the PSP's reason.
TEST_F(CobrancaPIXVenda, RefundsLeftInProcessingAreAskedAgainUntilTheyEnd) {
    auto vendaEstornada = [&] {
        fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
        JanelaConsultando(2);
        VendaPIX();
        EXPECT_TRUE(dm->Gravar());
        const std::string n = Cab("NUMERO").AsString();
        dm->Alterar();
        fake.RoteiroDevolucao = {"EM_PROCESSAMENTO"};
        this->dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
        this->dialogs->ExpectMessage("Consulta do estorno: EM PROCESSAMENTO. Tentar consultar novamente?", ui::mrNo);
        dm->EstornarCobrancaPIX();
        // Given up, the edit keeps the refund on the stored row.
        dm->Desistir();
        EXPECT_EQ(Armazenado(n, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "4/0");
        return n;
    };
    const std::string devolvida = vendaEstornada(), recusada = vendaEstornada();
    TFormCobrancasPIX* f = AbrirCobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    auto listadas = [&] {
        std::string r;
        for (f->qyCobrancas.First(); !f->qyCobrancas.Eof(); f->qyCobrancas.Next())
            r += (r.empty() ? "" : " ") + f->qyCobrancas.FieldByName("NUMERO")->AsString() + ":" +
                 f->qyCobrancas.FieldByName("PENDENCIA")->AsString();
        return r;
    };
    EXPECT_EQ(listadas(), devolvida + ":Estorno em andamento " + recusada + ":Estorno em andamento");
    EXPECT_FALSE(f->btnCancelar->Enabled());
    EXPECT_FALSE(f->btnConfirmarManual->Enabled());
    auto ir = [&](const std::string& n) {
        ASSERT_TRUE(f->qyCobrancas.Locate("NUMERO", rtl::Variant(std::stoi(n))));
    };
    // Still in processing: asked, it stays.
    ir(devolvida);
    this->dialogs->ExpectMessage("O estorno do PIX de R$ 50,00 continua em processamento no PSP.", ui::mrOk);
    f->btnConsultar->Click();
    // Returned: it leaves the list, the row refunded.
    fake.RoteiroDevolucao = {"DEVOLVIDO"};
    ir(devolvida);
    this->dialogs->ExpectMessage("Estorno do PIX confirmado pelo PSP.", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(Armazenado(devolvida, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "4/0");
    EXPECT_EQ(listadas(), recusada + ":Estorno em andamento");
    // Not made: the payment counts again, booked today.
    fake.RoteiroDevolucao = {"NAO_REALIZADO"};
    ir(recusada);
    this->dialogs->ExpectMessage("O PSP não realizou o estorno do PIX de R$ 50,00. O pagamento continua recebido e "
                                 "foi lançado no caixa de hoje.\r\nMotivo informado pelo PSP: Saldo insuficiente na "
                                 "conta para a devolucao",
                                 ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(Armazenado(recusada, "PIX_SITUACAO || '/' || cast(VALOR_RECEBIDO as integer)"), "2/50");
    EXPECT_EQ(listadas(), "");
    f->Close();
    ui::Free(f);
}

// The charge of a receivables' settlement given up is listed with the open
// charges: asked about and cancelled there; one paid is given back to the
// payer once the user confirms, its refund followed as any other.
TEST_F(CobrancaPIXVenda, ASettlementsChargeLeftByASettlementGivenUpIsListed) {
    teste::Executar(*bd, {"delete from RECEBIMENTOS", "delete from RECEBER"});
    int janelas = 0;
    RegistrarJanelaCobrancaPIX([&](const TCobrancaPIXJanela&) {
        ++janelas;
        return false;
    });
    // A settlement whose charge is left open and given up.
    auto desistida = [&](const std::string& numdoc) {
        teste::Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, "
                              "FORMAPAGTO) values ('" + numdoc + "', 201, current_date, current_date, 40, 0, 5)"});
        TDMQuitacaoReceber q(nullptr, bd);
        q.NovaQuitacao();
        TFiltroQuitacao filtro;
        filtro.Cliente = 201;
        q.AdicionarTitulos(0, filtro);
        fake.RoteiroStatus = {"ATIVA"};
        this->dialogs->ExpectMessage("Pagamento PIX não confirmado. Continuar mesmo assim?", ui::mrNo);
        EXPECT_THROW(q.Executar(12, 501, 101, "", false, false), rtl::Exception);
        q.NovaQuitacao();
        teste::Executar(*bd, {"delete from RECEBER where NUMDOC = '" + numdoc + "'"});
        return fake.UltimoTxId();
    };
    const std::string aberta = desistida("QP1");
    TFormCobrancasPIX* f = AbrirCobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    auto listadas = [&] {
        std::string r;
        for (f->qyCobrancas.First(); !f->qyCobrancas.Eof(); f->qyCobrancas.Next())
            r += (r.empty() ? "" : " ") + f->qyCobrancas.FieldByName("PIX_TXID")->AsString() + ":" +
                 f->qyCobrancas.FieldByName("PENDENCIA")->AsString();
        return r;
    };
    EXPECT_EQ(listadas(), aberta + ":Quitação não gravada");
    EXPECT_FALSE(f->btnConfirmarManual->Enabled());
    this->dialogs->ExpectMessage("Cobrança PIX ainda não paga.", ui::mrOk);
    f->btnConsultar->Click();
    this->dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    f->btnCancelar->Click();
    EXPECT_EQ(listadas(), "");
    bool cancelada = false;
    for (const auto& c : fake.Cobrancas()) cancelada = cancelada || (c.TxId == aberta && c.Status == "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    EXPECT_TRUE(cancelada);

    // Paid after the settlement was given up: given back.
    const std::string paga = desistida("QP2");
    f->btnAtualizar->Click();
    EXPECT_EQ(listadas(), paga + ":Quitação não gravada");
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.RoteiroDevolucao = {"DEVOLVIDO"};
    this->dialogs->ExpectMessage("foi paga, mas a quitação que a gerou não foi gravada. Estornar o pagamento ao "
                                 "pagador?",
                                 ui::mrYes);
    this->dialogs->ExpectMessage("Estorno do PIX confirmado pelo PSP.", ui::mrOk);
    f->btnConsultar->Click();
    EXPECT_EQ(listadas(), "");
    int devolucoes = 0;
    for (const auto& c : fake.Cobrancas()) devolucoes += c.TxId == paga ? c.Devolucoes : 0;
    EXPECT_EQ(devolucoes, 1);
    EXPECT_EQ(janelas, 2);
    f->Close();
    ui::Free(f);
}

// The list of open charges acts only on what it listed and on answers for
// the charge it asked: a row another station refunded since it was listed
// is not confirmed by hand (nothing booked, the provider not asked); an
// answer for another txid, or one paying 0,01 of a 25,00 charge, records
// nothing. A charge confirmed by hand is removed at the provider, so that
// the customer cannot pay it as well.
TEST_F(CobrancaPIXVenda, TheListActsOnlyOnWhatItListedAndOnAnswersForTheChargeAsked) {
    fake.RoteiroStatus = {"ATIVA"};
    const std::string txRefundada = CobrancaNoPSP(Currency(25));
    const std::string txConsultada = CobrancaNoPSP(Currency(25));
    VendaBalcaoNaoPaga(9821, txRefundada, 25);
    VendaBalcaoNaoPaga(9822, txConsultada, 25);
    TFormCobrancasPIX* f = AbrirCobrancasEmAberto();
    ASSERT_NE(f, nullptr);
    auto linha = [&](const std::string& n) { ASSERT_TRUE(f->qyCobrancas.Locate("NUMERO", rtl::Variant(std::stoi(n)))); };
    auto erro = [&](db::TIBDatabase*, const std::function<void()>& acao) {
        try {
            acao();
        } catch (const rtl::Exception& e) {
            return std::string(e.what());
        }
        return std::string("(nenhum erro)");
    };
    auto nada = [&](const std::string& n) {
        return Texto("select count(*) from MOVCONTAS where NUMVENDA = " + n);
    };

    // Another station confirmed and refunded 9821 meanwhile.
    teste::Executar(*bd, {"update VENDA_AVISTA set PIX_SITUACAO = 4 where NUMERO = 9821"});
    linha("9821");
    EXPECT_EQ(erro(bd, [&] { f->btnConfirmarManual->Click(); }),
              "A situação do PIX da venda 0009821 mudou em outra estação: agora é \"Cobrança estornada\". Nada foi "
              "gravado.");
    EXPECT_EQ(Armazenado("9821", "PIX_SITUACAO"), "4");
    EXPECT_EQ(nada("9821"), "0");
    for (const auto& c : fake.Cobrancas())
        if (c.TxId == txRefundada) {
            EXPECT_EQ(c.Status, "ATIVA") << "the provider was not asked";
        }

    // Answers that are not of the charge asked, or pay less than it.
    auto resposta = [&](const std::string& txid, const std::string& pago) {
        fake.Proxima(testepix::RespostaJSON(
            200, "{\"calendario\":{\"criacao\":\"2026-12-16T10:00:00.000-03:00\",\"expiracao\":3600},\"txid\":\"" +
                     txid + "\",\"revisao\":0,\"status\":\"CONCLUIDA\",\"valor\":{\"original\":\"25.00\"},"
                     "\"chave\":\"11222333000181\",\"pix\":[{\"endToEndId\":\"E12345678202612161000abcdefghijk\","
                     "\"txid\":\"" + txid + "\",\"valor\":\"" + pago + "\","
                     "\"horario\":\"2026-12-16T10:00:00.000-03:00\"}]}"));
    };
    f->btnAtualizar->Click();
    linha("9822");
    resposta("OutraCobrancaQualquer0000000001", "25.00");
    EXPECT_EQ(erro(bd, [&] { f->btnConsultar->Click(); }),
              "A resposta do PSP é de outra cobrança: txid consultado " + txConsultada +
                  ", txid da resposta OutraCobrancaQualquer0000000001. Nada foi gravado.");
    linha("9822");
    resposta(txConsultada, "0.01");
    EXPECT_EQ(erro(bd, [&] { f->btnConsultar->Click(); }),
              "O PSP informou a cobrança " + txConsultada +
                  " paga com R$ 0,01, mas o valor cobrado é R$ 25,00. Nada foi gravado.");
    EXPECT_EQ(Armazenado("9822", "PIX_SITUACAO"), "1");
    EXPECT_EQ(nada("9822"), "0");

    // Confirmed by hand: received today, and removed at the provider.
    linha("9822");
    f->btnConfirmarManual->Click();
    EXPECT_EQ(Armazenado("9822", "PIX_SITUACAO"), "6");
    EXPECT_EQ(nada("9822"), "1");
    for (const auto& c : fake.Cobrancas())
        if (c.TxId == txConsultada) {
            EXPECT_EQ(c.Status, "REMOVIDA_PELO_USUARIO_RECEBEDOR");
        }
    f->Close();
    ui::Free(f);
}

// A sale being edited here while another station settles its charge: the
// save would write back the state it read, so it is refused, and the
// charge keeps what the other station wrote (its money booked once).
TEST_F(CobrancaPIXVenda, ASaleSavedOverAChargeSettledElsewhereIsRefused) {
    fake.RoteiroStatus = {"ATIVA"};
    JanelaConsultando(1);
    VendaPIX();
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    dm->Alterar();
    GravarSituacaoPIXAVista(bd, std::stoi(n), 1, 2, 1, "E12345678202612161000abcdefghijk");
    dm->dstAVista.Edit();
    AV("RECEITA").SetAsString("BALCAO");
    dm->dstAVista.Post();
    this->dialogs->ExpectMessage("A situação do PIX da venda " + rtl::Format("%7.7d", {std::stoi(n)}) +
                                     " mudou em outra estação: agora é \"Confirmado\". Nada foi gravado.",
                                 ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO"), "2");
    EXPECT_EQ(Texto("select list(trim(TIPOLANCTO) || ':' || cast(VALOR as integer), ' ') from MOVCONTAS where "
                    "NUMVENDA = " + n),
              "RV:50") << "confirmed by the other station, booked once";
}

// A cash row that once held a PIX charge, cancelled and paid in cash
// instead: it forgets the charge and its money is in the cash; a row of a
// method that is no PIX counts whatever state an older charge left on it.
TEST_F(CobrancaPIXVenda, ACashRowThatWasOnceACancelledPIXIsInTheCash) {
    auto caixa = [&](const std::string& n) {
        return Texto("select list(trim(TIPOLANCTO) || ':' || CONTA_CREDITO || ':' || cast(VALOR as integer), ' ') "
                     "from MOVCONTAS where NUMVENDA = " + n);
    };
    fake.RoteiroStatus = {"ATIVA"};
    JanelaConsultando(1);
    VendaPIX();
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    this->dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    dm->CancelarCobrancaPIX();
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 3);
    dm->dstAVista.Edit();
    AV("FORMA_PAGAMENTO").SetAsInteger(1);
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 0);
    EXPECT_EQ(AV("PIX_TXID").AsString(), "");
    EXPECT_EQ(AV("CONTA").AsInteger(), 99999);
    dm->dstAVista.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();
    EXPECT_EQ(caixa(n), "VV:99999:50");
    // As an older program left one: the cash row still in state 3.
    teste::Executar(*bd, {"update VENDA_AVISTA set PIX_SITUACAO = 3, VALOR_RECEBIDO = 40 where NUMERO = " + n});
    EXPECT_EQ(caixa(n), "VV:99999:40");
}

TEST_F(CobrancaPIXVenda, AnOpenChargeIsKeptGuardedAndCancelledForGood) {
    // The operator leaves the window with the charge still open (after query
    // errors): the row keeps it.
    JanelaConsultando(1);
    fake.RoteiroStatus = {"ATIVA"};
    VendaPIX(202);
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    EXPECT_EQ(UltimaCriacao().GetObject("devedor"), nullptr) << "a client without a document";
    ASSERT_TRUE(dm->Gravar());
    const std::string n = Cab("NUMERO").AsString();

    dm->Alterar();
    dm->dstAVista.Edit();
    EXPECT_THROW(AV("VALOR_RECEBIDO").SetAsCurrency(Currency(40)), rtl::Exception);
    dm->dstAVista.Cancel();
    // Confirming the row again shows the same charge: nothing new is created.
    const std::string txid = AV("PIX_TXID").AsString();
    dm->dstAVista.Edit();
    dm->CobrarPIX();
    EXPECT_EQ(AV("PIX_TXID").AsString(), txid);
    dm->dstAVista.Cancel();
    EXPECT_EQ(janelas, 2);
    int criacoes = 0;
    for (const auto& r : fake.Recebidas()) criacoes += r.Metodo == "POST" && r.Caminho == "/api/v2/cob";
    EXPECT_EQ(criacoes, 1);

    try {
        dm->EstornarCobrancaPIX();
        ADD_FAILURE() << "an open charge refunded";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum End2End para ser estornado");
    }
    this->dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrNo);
    dm->CancelarCobrancaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    this->dialogs->ExpectMessage("Deseja realmente cancelar a cobrança?", ui::mrYes);
    dm->CancelarCobrancaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 3);
    EXPECT_EQ(pausas, std::vector<int>{1000});
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO"), "3") << "written at once";
    dm->Desistir();
    EXPECT_EQ(Armazenado(n, "PIX_SITUACAO"), "3");
    ASSERT_TRUE(dm->Localizar("NUMERO", n));
    dm->Alterar();
    try {
        dm->CancelarCobrancaPIX();
        ADD_FAILURE() << "cancelled twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Pagamento não gerado ou já processado. Não é possível cancelar");
    }
    dm->Desistir();
}

// The operator leaves the window before any query answered: the charge
// created at the PSP stays generated, so it can still be cancelled.
TEST_F(CobrancaPIXVenda, AChargeLeftWithoutAnAnswerStaysGenerated) {
    JanelaConsultando(0);
    VendaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    EXPECT_FALSE(rtl::Trim(AV("PIX_TXID").AsString()).empty());
    dm->dstAVista.Post();
    EXPECT_TRUE(dm->Gravar());
}

// A charge left generated and paid twice after its window: confirming the
// row again records the payment of what was charged, with no new charge,
// and the second payment is given back through the PSP's refund of it.
TEST_F(CobrancaPIXVenda, AChargePaidTwiceIsRecordedOnceAndTheExcessGivenBack) {
    JanelaConsultando(0);
    VendaPIX();
    ASSERT_EQ(AV("PIX_SITUACAO").AsInteger(), 1);
    const std::string txid = AV("PIX_TXID").AsString();
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.PagaDuasVezes = true;
    dm->EditarPagamentoAVista();
    dm->GravarPagamentoAVista();
    EXPECT_EQ(janelas, 1) << "charged again";
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(AV("PIX_TXID").AsString(), txid);
    EXPECT_EQ(AV("VALOR_RECEBIDO").AsCurrency(), Currency(50));
    const std::string primeiro = rtl::Trim(AV("PIX_E2E").AsString());
    ASSERT_EQ(primeiro.size(), 32u);
    std::string devolucao;
    for (const auto& r : fake.Recebidas())
        if (r.Metodo == "PUT" && r.Caminho.find("/devolucao/") != std::string::npos) {
            EXPECT_EQ(devolucao, "") << "refunded twice";
            devolucao = r.Caminho;
            EXPECT_EQ(json::TJSONObject::Parse(r.Corpo).GetString("valor"), "50.00");
        }
    ASSERT_NE(devolucao, "");
    EXPECT_EQ(devolucao.find("/api/v2/pix/" + primeiro + "/"), std::string::npos) << "the sale's own payment refunded";
    dm->dstAVista.Post();
    EXPECT_TRUE(dm->Gravar());
}

TEST_F(CobrancaPIXVenda, AChargeConfirmedByHandIsState6) {
    fake.RoteiroStatus = {"ATIVA"};
    JanelaConsultando(1, true);
    VendaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 6);
    EXPECT_TRUE(AV("PIX_E2E").AsString().empty()) << "no payment received";
    dm->dstAVista.Post();
    // The row opened again (a double click in the closing window) and
    // confirmed, as leaving the window does: it is not charged once more.
    dm->EditarPagamentoAVista();
    dm->GravarPagamentoAVista();
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 6);
    EXPECT_TRUE(dm->Gravar());
}

TEST_F(CobrancaPIXVenda, ARefusedChargeIsRetriedGivenUpOrCancelled) {
    net::teste::TRespostaTeste recusa;
    recusa.Status = 400;
    recusa.ContentType = "application/json";
    recusa.Corpo = R"({"type":"x","title":"Cobranca invalida","status":400,"detail":"valor"})";
    fake.Proxima(recusa);
    this->dialogs->ExpectMessage("Erro ao criar cobrança", ui::mrCancel);
    bool focou = false;
    dm->FocarFormaPagamentoAVista = [&] { focou = true; };
    try {
        VendaPIX();
        ADD_FAILURE() << "the cancel went on";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Operação cancelada pelo usuário");
    }
    EXPECT_TRUE(focou);
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 5);
    EXPECT_TRUE(db::InEditModes(dm->dstAVista.State()));
    fake.Proxima(recusa);
    this->dialogs->ExpectMessage("Erro ao criar cobrança", ui::mrNo);
    dm->GravarPagamentoAVista();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 0);
    // Retried after the refusal: created and shown.
    fake.Proxima(recusa);
    this->dialogs->ExpectMessage("Erro ao criar cobrança", ui::mrYes);
    fake.RoteiroStatus = {"CONCLUIDA"};
    dm->dstAVista.Edit();
    JanelaConsultando(1);
    dm->GravarPagamentoAVista();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_TRUE(dm->Gravar());
}

// Quotes and backslashes in a description stay valid JSON; numbers carry a
// point and at most four decimals.
TEST(ItemShipay, OneLineWithTheMembersInOrder) {
    const std::string i = ItemShipayJSON("7891234567895", "CAL \"20KG\" \\ SACO", 2.5, "UN", 10);
    EXPECT_EQ(i, R"({"ean": "7891234567895", "item_title": "CAL \"20KG\" \\ SACO", "quantity": 2.5, "sku": "UN", )"
                 R"("unit_price": 10})");
    const json::TJSONValue v = json::ParseJSON(i);
    EXPECT_EQ(v.AsObject().GetString("item_title"), "CAL \"20KG\" \\ SACO");
    const std::string fim = R"("quantity": 0.1235, "sku": "KG", "unit_price": 1.2346})";
    const std::string outro = ItemShipayJSON("", "X", 0.12346, "KG", 1.23456);
    EXPECT_EQ(outro.substr(outro.size() - fim.size()), fim);
}

// The Shipay provider: the order's reference is the sale's own (its number
// after the date and time) and carries each item.
class CobrancaShipayVenda : public CobrancaPIXVenda {
protected:
    void SetUp() override {
        CobrancaPIXVenda::SetUp();
        teste::Executar(*bd, {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('parametros.pix.shipay.url_sandbox', 0, '" + shipay.Host() + "')"});
        TConfiguracaoPIX c;
        shipay.PreencherConfiguracao(c);
        c.Gravar(501, bd);
        LiberarDMIntegracaoPIX();
        DMIntegracaoPIX(bd).Shipay.HttpSend().AddTrustedAuthorities(TShipayFalso::AutoridadePem());
    }
    TShipayFalso shipay;
};

TEST_F(CobrancaShipayVenda, TheOrderReferenceIsTheSalesAndCarriesItsItems) {
    shipay.StatusConsulta = "approved";
    JanelaConsultando(1);
    VendaPIX();
    EXPECT_EQ(AV("PIX_SITUACAO").AsInteger(), 2);
    ASSERT_EQ(shipay.Orders().size(), 1u);
    const json::TJSONObject o = json::TJSONObject::Parse(shipay.Orders().back());
    const std::string ref = o.GetString("order_ref");
    EXPECT_TRUE(rtl::EndsStr("-" + Cab("NUMERO").AsString() + "-rezo", ref)) << ref;
    EXPECT_EQ(ref.size(), std::string("yymmddhhnnss").size() + 1 + Cab("NUMERO").AsString().size() + 5) << ref;
    const json::TJSONArray& itens = *o.GetArray("items");
    ASSERT_EQ(itens.Count(), 1);
    EXPECT_EQ(itens[0].AsObject().GetString("item_title"), "ARGAMASSA");
    EXPECT_EQ(itens[0].AsObject().Get("quantity").ToJSON(), "1");
    EXPECT_EQ(itens[0].AsObject().Get("unit_price").ToJSON(), "50");
}

// A PIX into an account with no PSP is paid to the shop's own key: the desk
// takes it once the account's "Integração PIX" holds that key, typed by the
// user in the accounts window, and refuses it again when the key is taken
// away, as the counter does.
class PIXNaChaveDaLoja : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        antes = BancoPrincipalRegistrado();
        RegistrarBancoPrincipal([this] { return bd; });
        RegistrarIntegracaoContas();
        teste::Executar(*bd, {
            "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) "
            "values (502, 1, 'B', current_date, '502-1', 'BANCO DA CHAVE', 1, 0) matching (CODIGO)",
            "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, TIPO_CONTA, CONTA, TIPO_NFCE) "
            "values (13, 'PIX NA CHAVE', 1, 0, '9', 502, '17') matching (CODIGO)",
            "delete from CONFIGURACAO where NOME starting with 'contas.integracao_pix.502.'"});
    }
    void TearDown() override {
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'contas.integracao_pix.502.'"});
        RegistrarBancoPrincipal(std::move(antes));
        teste::VendasTeste::TearDown();
    }
    // The key typed in the account's "Integração PIX" (PSP "(nenhum)"),
    // through the accounts window's button.
    void ChaveNaJanela(const std::string& chave) {
        auto contas = teste::NovoModulo<TDMContas>(*bd);
        ASSERT_TRUE(contas->Localizar("CODIGO", "502"));
        auto* janela = ui::New<TFormContas>(nullptr, contas.get(), false);
        janela->Show();
        this->dialogs->ExpectModal("dlgIntegracaoPIXCfg", [chave](ui::TCustomForm& f) {
            auto& d = static_cast<TdlgIntegracaoPIXCfg&>(f);
            EXPECT_EQ(d.PSP(), pspNenhum);
            d.edChavePIX->SetText(chave);
            d.btnOk->Click();
        });
        this->dialogs->ExpectMessage("Configurações salvas", ui::mrOk, ui::mtInformation);
        janela->btnIntegracaoPIX->Click();
        EXPECT_EQ(this->dialogs->Pending(), 0u);
        ui::Free(janela);
    }
    // A cash sale of one P2 (50.00) by the PIX to the key; the refusal of
    // its row, empty when taken.
    std::string VendaPIX() {
        NovaVenda(201, 1);
        NovoItem("P2", 1);
        dm->dstAVista.Append();
        dm->AVista("FORMA_PAGAMENTO").SetAsInteger(13);
        dm->AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
        try {
            dm->GravarPagamentoAVista();
        } catch (const rtl::Exception& e) {
            dm->CancelarPagamentoAVista();
            dm->Desistir();
            return e.Message();
        }
        return {};
    }
    std::function<db::TIBDatabase*()> antes;
};

TEST_F(PIXNaChaveDaLoja, ADeskPIXIsTakenOnlyWhereTheAccountHoldsTheShopsKey) {
    const std::string recusa =
        "Pagamento PIX em PIX NA CHAVE: a conta 502 não tem integração com um PSP nem a chave PIX da loja, e o PIX "
        "não pode ser recebido. No QUARVERP, em Cadastros -> Contas, botão \"Integração PIX\" da conta, escolha o "
        "PSP ou, para receber na chave PIX da loja, deixe o PSP \"(nenhum)\" e informe a chave";
    EXPECT_EQ(VendaPIX(), recusa);
    ChaveNaJanela("+5511987654321");
    ASSERT_EQ(VendaPIX(), "");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(CONTA_CREDITO || ':' || cast(VALOR as integer)) from MOVCONTAS where NUMVENDA = " +
                    Cab("NUMERO").AsString()),
              "502:50");
    ChaveNaJanela("");
    EXPECT_EQ(VendaPIX(), recusa);
}

}  // namespace
