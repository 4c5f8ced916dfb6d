// QUARVERP's closing window charging a sale's PIX cash row through the
// point of sale's charge window ("Pagar com PIX"), as the program registers
// it, with the Qt windows offscreen against the fake PSP: the charge is
// followed until paid, both windows pass the layout check, and the paid row
// offers its refund; the money those windows move, refunded, confirmed,
// cancelled or on a card, booked on the day it moves.
#include <gtest/gtest.h>

#include <optional>

#include "business/banking/ServicosBanco.h"
#include "business/banking/UnitMovContas.h"
#include "business/finance/ManutencaoConta.h"
#include "business/sales/FecharVendaForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasPIXTeste.h"
#include "business/sales/VendasTeste.h"
#include "common/ContasIntegracao.h"
#include "common/MenuPrincipalTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/QrCodePIXForm.h"

using namespace quarv;
using quarv::testepix::TPSPFalso;

namespace {

class FecharVendaComPIX : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        pasta = ui::qt::InstallForTest(dialogs, "vendas");
        teste::ConfigurarPIXVendas(*bd, fake);
        RegistrarJanelaCobrancaPIX(pdv::MostrarCobrancaPIX);
    }
    void TearDown() override {
        RegistrarJanelaCobrancaPIX(nullptr);
        teste::LimparPIXVendas(*bd);
        teste::VendasTeste::TearDown();
    }
    TPSPFalso fake;
    std::string pasta;
};

TEST_F(FecharVendaComPIX, APIXCashRowIsPaidThroughTheChargeWindow) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    auto* fechar = ui::New<TFormFecharVenda>(nullptr, *dm);
    fechar->Show();
    dm->dstAVista.Append();
    dm->AVista("FORMA_PAGAMENTO").SetAsInteger(12);
    dm->AVista("VALOR_RECEBIDO").SetAsCurrency(rtl::Currency(50));
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    std::string qr;
    dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f) {
        auto& j = dynamic_cast<pdv::TFormQrCodePIX&>(f);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, pasta + "/FormQrCodePIX_venda.png"));
        EXPECT_EQ(j.lblSair->Caption(), "ESC - sair | F8 - Confirmar manualmente");
        qr = j.QRCode();
        j.tmrConsultaTimer();
        j.tmrConsultaTimer();   // paid: closes with OK
    });
    fechar->btnConfirmar->Click();
    EXPECT_FALSE(qr.empty());
    EXPECT_EQ(dm->AVista("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(dm->AVista("PIX_E2E").AsString().size(), 32u);
    EXPECT_TRUE(fechar->EstornarcobrancaPIX1->Enabled());
    EXPECT_TRUE(fechar->CancelarcobrancaPIX1->Enabled());
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*fechar, pasta + "/FormFecharVenda_PIX.png"));
    ui::Free(fechar);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + Cab("NUMERO").AsString()), "2");
}

// The money of the PIX, card and cash rows as the windows move it, on its
// own day: yesterday two PIX sales made in the sale window, one paid in the
// charge window and one left open (the provider out of reach), and
// yesterday closed for the PIX account in the account movements window;
// today, from the closing window of each sale, the paid one refunded (and
// not charged again when the window is left) and the open one asked about
// and found paid: a debit and a credit of today, the closed day as it was
// closed. Then a PIX charge cancelled and the row paid in cash instead (its
// money in the cash), and a card row credited on its credit date net of its
// fee.
TEST_F(FecharVendaComPIX, MoneyMovedThroughTheWindowsIsBookedOnItsOwnDay) {
    teste::Executar(*bd, {"delete from CAIXA where CONTA in (99999, 501)",
                          "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, "
                          "ANALITICA) values (502, 1, 'B', current_date, '555-1', 'BANCO DO CARTAO', 1, 0) "
                          "matching (CODIGO)",
                          "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE, "
                          "TAXA_ADM, DIAS_CREDITO) values (13, 'CREDITO LOJA', 1, 0, 502, '03', 2.5, 30) "
                          "matching (CODIGO)"});
    const rtl::TDateTime ontem = rtl::IncDay(rtl::Date(), -1);
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal([] {
        RegistrarTelasVendas();
        RegistrarBanco();
    });
    menu->Item("SadasVendas1")->Click();
    auto* vendas = ui::Screen().FindForm<TFormVendas>();
    ASSERT_NE(vendas, nullptr);
    auto& dv = dynamic_cast<TDMVendas&>(*vendas->GetDM());
    db::TDataSet& av = dv.dstAVista;
    // The charge window as the operator meets it: paid after two polls
    // (it closes by itself); the provider unreachable for five polls, left
    // without confirmation; or left with ESC, the charge cancelled.
    enum TCobranca { Paga, SemResposta, Cancelada };
    auto janelaPIX = [&](TCobranca como) {
        dialogs->ExpectModal("FormQrCodePIX", [this, como](ui::TCustomForm& f) {
            auto& j = dynamic_cast<pdv::TFormQrCodePIX&>(f);
            if (como == Paga) {
                j.tmrConsultaTimer();
                j.tmrConsultaTimer();
            } else if (como == SemResposta) {
                net::teste::TRespostaTeste fora;
                fora.Status = 503;
                for (int i = 0; i < 5; ++i) fake.Proxima(fora);
                dialogs->ExpectMessage("Não foi possível consultar o pagamento", ui::mrYes)
                    .ExpectMessage("Cancelar a cobrança?", ui::mrNo);
                for (int i = 0; i < 5; ++i) j.tmrConsultaTimer();
            } else {
                j.tmrConsultaTimer();
                dialogs->ExpectMessage("Cancelar a cobrança?", ui::mrYes);
                ui::SendKeyDown(j.ActiveControl() ? j.ActiveControl() : &j, ui::VK_ESCAPE, 0);
            }
            EXPECT_NE(j.ModalResult(), ui::mrNone);
        });
    };
    // A sale of one P2 (50,00) of the day given, its cash row of the method
    // given typed in the closing window the save opens (a PIX followed for
    // the polls given); its number.
    auto vender = [&](rtl::TDateTime dia, int forma, std::optional<TCobranca> cobranca,
                      const std::function<void(TFormFecharVenda&)>& noFechamento) {
        vendas->BtNovo->Click();
        dv.TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(201);
        dv.TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(dia);
        dv.TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(1);
        dv.TabelaDetalhe.Append();
        dv.TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("P2");
        dv.TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(1);
        dv.TabelaDetalhe.Post();
        dialogs->ExpectModal("FormFecharVenda", [&](ui::TCustomForm& janela) {
            auto& f = dynamic_cast<TFormFecharVenda&>(janela);
            if (av.IsEmpty()) av.Append();
            else av.Edit();
            dv.AVista("FORMA_PAGAMENTO").SetAsInteger(forma);
            dv.AVista("VALOR_RECEBIDO").SetAsCurrency(rtl::Currency(50));
            if (cobranca) janelaPIX(*cobranca);
            f.btnConfirmar->Click();
            if (noFechamento) noFechamento(f);
            f.btnFechar->Click();
        });
        vendas->BtGravar->Click();
        EXPECT_EQ(dv.TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        return dv.TabelaPrincipal.FieldByName("NUMERO")->AsString();
    };
    // The closing window of a stored sale, opened from "Parcelamento".
    auto noFechamento = [&](const std::string& numero, const std::function<void(TFormFecharVenda&)>& passo) {
        ASSERT_TRUE(dv.Localizar("NUMERO", numero));
        vendas->BtAlterar->Click();
        dialogs->ExpectModal("FormFecharVenda", [&](ui::TCustomForm& janela) {
            auto& f = dynamic_cast<TFormFecharVenda&>(janela);
            av.First();
            f.AtualizarEstado();
            passo(f);
            f.btnFechar->Click();
        });
        vendas->btnParcelamento->Click();
        // The save of a cash sale shows its closing window once more.
        dialogs->ExpectModal("FormFecharVenda", [](ui::TCustomForm& janela) {
            dynamic_cast<TFormFecharVenda&>(janela).btnFechar->Click();
        });
        vendas->BtGravar->Click();
        EXPECT_EQ(dv.TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    };
    auto movimentos = [&](const std::string& n) {
        return Texto("select list(trim(TIPOLANCTO) || ':' || iif(CONTA_CREDITO is null, 'D', 'C') || ':' || "
                     "coalesce(CONTA_CREDITO, CONTA_DEBITO) || ':' || VALOR || ':' || "
                     "iif(DATA = current_date, 'hoje', iif(DATA = current_date - 1, 'ontem', DATA - current_date)), "
                     "' ') from (select * from MOVCONTAS where NUMVENDA = " + n + " order by NUMLANCTO)");
    };

    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
const std::string paga = vender(ontem, 12, Paga, {});
    fake.RoteiroStatus = {"ATIVA"};
const std::string aberta = vender(ontem, 12, SemResposta, {});
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + paga), "2");
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + aberta), "1");
    EXPECT_EQ(movimentos(paga), "VV:C:501:50.0000:ontem");
    EXPECT_EQ(movimentos(aberta), "");

    // Yesterday closed for the PIX account.
    menu->Item("ControleBancrio1")->Click();
    auto* contas = ui::Screen().FindForm<TFormMovContas>();
    ASSERT_NE(contas, nullptr);
    dialogs->ExpectModal("FormManutencaoConta", [&](ui::TCustomForm& janela) {
        auto& m = dynamic_cast<TFormManutencaoConta&>(janela);
        m.SetConta(501);
        m.edData->SetText(rtl::FormatDateTime("dd/mm/yyyy", ontem));
        dialogs->ExpectMessage("Confirma o fechamento do movimento?", ui::mrYes);
        m.BTOKClick();
    });
    contas->btnManutencaoCaixa->Click();
    contas->Close();
    ui::Application().ProcessMessages();
    const std::string fechamento =
        "select SITUACAO || ':' || SALDO_FINAL from CAIXA where CONTA = 501 and DATA = current_date - 1";
    const std::string fechado = Texto(fechamento);
    ASSERT_EQ(fechado.substr(0, 2), "1:") << fechado;

    // Today: the paid one refunded from its closing window's PIX menu.
    fake.RoteiroDevolucao = {"DEVOLVIDO"};
    noFechamento(paga, [&](TFormFecharVenda& f) {
        ASSERT_TRUE(f.EstornarcobrancaPIX1->Enabled());
        dialogs->ExpectMessage("Deseja realmente ESTORNAR a cobrança?", ui::mrYes);
        f.EstornarcobrancaPIX1->Click();
    });
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + paga), "4");
    EXPECT_EQ(movimentos(paga), "VV:C:501:50.0000:ontem EV:D:501:50.0000:hoje");
    // The open one asked about: paid meanwhile.
    fake.RoteiroStatus = {"CONCLUIDA"};
    noFechamento(aberta, [&](TFormFecharVenda& f) {
        ASSERT_TRUE(f.ConsultarcobrancaPIX1->Enabled());
        dialogs->ExpectMessage("Pagamento PIX confirmado.", ui::mrOk);
        f.ConsultarcobrancaPIX1->Click();
    });
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + aberta), "2");
    EXPECT_EQ(movimentos(aberta), "RV:C:501:50.0000:hoje");
    EXPECT_EQ(Texto(fechamento), fechado) << "the closed day as it was closed";

    // A charge cancelled in the charge window, the row paid in cash
    // instead: it forgets the charge, and its money is in the cash.
    fake.RoteiroStatus = {"ATIVA"};
    const std::string dinheiro = vender(rtl::Date(), 12, Cancelada, [&](TFormFecharVenda& f) {
        ASSERT_EQ(dv.AVista("PIX_SITUACAO").AsInteger(), 3);
        if (!db::InEditModes(av.State())) av.Edit();
        dv.AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        f.btnConfirmar->Click();
    });
    EXPECT_EQ(Texto("select FORMA_PAGAMENTO || ':' || coalesce(PIX_SITUACAO, 0) || ':' || coalesce(PIX_TXID, '-') "
                    "from VENDA_AVISTA where NUMERO = " + dinheiro),
              "1:0:-");
    EXPECT_EQ(movimentos(dinheiro), "VV:C:99999:50.0000:hoje");

    // A card row: on its credit date, 30 days on, less its 2,5 % fee.
    const std::string cartao = vender(rtl::Date(), 13, std::nullopt, {});
    EXPECT_EQ(movimentos(cartao), "VV:C:502:48.7500:30");

    vendas->Close();
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
    teste::Executar(*bd, {"delete from CAIXA where CONTA in (99999, 501)", "delete from VENDAS",
                          "delete from FORMA_PAGAMENTO where CODIGO = 13", "delete from CONTAS where CODIGO = 502"});
}

}  // namespace
