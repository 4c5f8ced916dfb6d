// A day of a shop's cash through both programs' windows, on a new database
// made by the schema: a cash sale with change at the counter (PDVQUARV's
// sale screen and payment window); in QUARVERP a cash sale with change, a
// sale with a down payment and a cash sale that is then deleted (the sale
// window and its closing window), two payables paid from the cash (the
// settlement window), a purchase paid in cash (the purchases window), a
// cash sale returned with its refund in cash (the sale window's return,
// saved in the purchases window), and the day closed at the cashier's desk. The desk's
// summary and the closing's final balance are the balance worked out by
// hand from what the day received and paid.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "business/banking/UnitQtPagar.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ServicosCompras.h"
#include "business/purchases/UnitCompras.h"
#include "business/sales/FecharVendaForm.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasForm.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "registers/GruposDados.h"
#include "erp/CentralCaixaForm.h"
#include "platform/db/TestDatabase.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using rtl::Currency;

namespace {

class DiaDeCaixa : public ui::UiTest {
protected:
    void SetUp() override {
        (void)pdv::teste::Ambiente();
        UiTest::SetUp();
        pdv::teste::CriarCadastrosVenda();
        // The day's cashier, who logs in at the counter and in QUARVERP; the
        // two bills of the supplier, due today.
        pdv::teste::CriarOperador(711, "CAIXA1", "CAIXA UM", GerarHashSenha("1"), 1);
        for (const char* sql :
             {"insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, "
              "NOME_CREDOR, QUITADO) values (9201, 'LUZ', current_date, current_date, current_date, 45, 900, "
              "'FORNECEDOR', 'N')",
              "insert into PAGAR (ID, NUMERO_DOCUMENTO, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, FORNECEDOR, "
              "NOME_CREDOR, QUITADO) values (9202, 'AGUA', current_date, current_date, current_date, 12.5, 900, "
              "'FORNECEDOR', 'N')",
              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
              "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0') matching (NOME)",
              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.bloquear_ncm_invalido', 1, '0') "
              "matching (NOME)",
              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.usar_tela_inteira', 1, '0') "
              "matching (NOME)",
              "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('central_caixa.intervalo_atualizacao', "
              "1, '0') matching (NOME)"})
            pdv::teste::ExecutarSQL(sql);
    }
    void TearDown() override {
        UiTest::TearDown();
        LimparUsuario(Usuario);
    }
    std::string Valor(const std::string& sql) { return pdv::teste::ValorSQL(sql); }
    int ComprarEDevolver(TMenuPrincipal& menu);

    // PDVQUARV: the operator logs in, types two of P1 (10,00 each) and
    // closes the sale with 50,00 in cash: 30,00 of change.
    void VendaNoBalcao() {
        dev::teste::TImpressoraVirtual impressora{1};
        impressora.Iniciar();
        pdv::TConfiguracoes& c = pdv::Configuracoes();
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = impressora.PortaTcp();
        c.Gravar();
        LimparUsuario(Usuario);
        LiberarParametros();
        auto dados = std::make_unique<pdv::TDMDados>();
        LiberarParametros();
        auto venda = std::make_unique<pdv::TDMVenda>(*dados);
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<pdv::TFAcesso&>(f);
            a.edMatricula->SetText("CAIXA1");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
        auto* t = ui::New<pdv::TFTelaPrinc>(&ui::Application());
        t->Venda = venda.get();
        auto digitar = [t](const std::string& texto) {
            t->EDProduto->SetText(texto);
            char32_t enter = U'\r';
            t->EDProdutoKeyPress(enter);
        };
        digitar("2*P1");
        ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1);
        dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
            pdv::teste::PagarNaJanela(*venda, static_cast<pdv::TFFecharVenda&>(f), 1, Currency(50));
        });
        digitar("");
        EXPECT_EQ(t->EstadoVenda, pdv::evVendaFechada);
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        ui::Free(t);
        venda.reset();
        dados.reset();
        c.INF_Tipo = pdv::tcSerial;
        c.Gravar();
        pdv::LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
};

// QUARVERP's menu: four of ABC bought from the supplier for 10,00, paid in
// cash in the purchases window; then twenty of ABC sold for 50,00 in cash in
// the sale window and returned whole from it ("Gerar devolução"), the
// return completed and saved in the purchases window it opens, its refund
// the entry's cash payment. The returned sale's number.
int DiaDeCaixa::ComprarEDevolver(TMenuPrincipal& menu) {
    menu.Item("EntradasCompras1")->Click();
    auto* compras = ui::Screen().FindForm<TFormCompras>();
    EXPECT_NE(compras, nullptr);
    if (!compras) return 0;
    auto& dc = dynamic_cast<TDMCompras&>(*compras->GetDM());
    compras->BtNovo->Click();
    dialogs->ExpectMessage("deve ser marcado como fornecedor. Continuar?", ui::mrYes, ui::mtConfirmation);
    dc.TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(900);
    dc.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(7301);
    dc.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
    dc.TabelaDetalhe.Append();
    dc.TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("ABC");
    dc.TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(4);
    dc.TabelaDetalhe.FieldByName("VALORUNIT")->SetAsCurrency(Currency::FromDouble(2.5));
    dc.TabelaDetalhe.Post();
    // One instalment paid at once from the cash: the method "1", the
    // entry's whole amount.
    compras->tsItensParcelamento->SetActivePage(compras->tsParcelamento);
    dc.EditarParcelas();
    dc.dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
    EXPECT_EQ(dc.dstParcelamento.FieldByName("VALOR")->AsCurrency(), Currency(10));
    EXPECT_EQ(dc.dstParcelamento.FieldByName("CONTA")->AsInteger(), 99999);
    compras->btnConfirmarParcela->Click();
    if (db::InEditModes(dc.dstParcelamento.State())) dc.dstParcelamento.Cancel();   // the new empty one
    compras->BtGravar->Click();
    EXPECT_FALSE(dc.EmEdicao()) << "the purchase was saved";
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    compras->Close();
    ui::Application().ProcessMessages();

    // The sale, from the menu, paid in cash in its closing window.
    menu.Item("SadasVendas1")->Click();
    auto* vendas = ui::Screen().FindForm<TFormVendas>();
    EXPECT_NE(vendas, nullptr);
    if (!vendas) return 0;
    auto& dv = dynamic_cast<TDMVendas&>(*vendas->GetDM());
    vendas->BtNovo->Click();
    dv.TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(201);
    dv.TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(1);
    dv.TabelaDetalhe.Append();
    dv.TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("ABC");
    dv.TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(20);
    dv.TabelaDetalhe.Post();
    dialogs->ExpectModal("FormFecharVenda", [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormFecharVenda&>(janela);
        if (dv.dstAVista.IsEmpty()) dv.dstAVista.Append();
        else dv.dstAVista.Edit();
        dv.AVista("FORMA_PAGAMENTO").SetAsInteger(1);
        dv.AVista("VALOR_RECEBIDO").SetAsCurrency(Currency(50));
        dv.dstAVista.Post();
        f.btnConfirmar->Click();
        f.btnFechar->Click();
    });
    // The print window offered after the sale: closed without printing.
    dialogs->ExpectModal("FormImpressaoRapida", [](ui::TCustomForm& janela) { janela.SetModalResult(ui::mrCancel); });
    vendas->BtGravar->Click();
    EXPECT_EQ(dv.TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    const int numero = dv.TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    // Returned whole: the purchases window opens on the return entry, whose
    // cash payment gives the 50,00 back; the user types the note and saves.
    dialogs->ExpectModal("FormCompras", [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormCompras&>(janela);
        auto& d = dynamic_cast<TDMCompras&>(*f.GetDM());
        EXPECT_EQ(d.TabelaPrincipal.FieldByName("TIPO")->AsString(), "DV");
        EXPECT_EQ(d.dstParcelamento.RecordCount(), 1);
        EXPECT_EQ(d.dstParcelamento.FieldByName("TIPO")->AsInteger(), 0);
        EXPECT_EQ(d.dstParcelamento.FieldByName("VALOR")->AsCurrency(), Currency(50));
        d.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(7302);
        d.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
        f.BtGravar->Click();
        EXPECT_FALSE(d.EmEdicao()) << "the return was saved";
        f.Close();
    });
    vendas->btnGerarDevolucao->Click();
    EXPECT_EQ(Valor(rtl::Format("select count(*) from COMPRAS where TIPO = 'DV' and OBSERVACOES containing '%7.7d'",
                                {numero})),
              "1");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    vendas->Close();
    ui::Application().ProcessMessages();
    return numero;
}

TEST_F(DiaDeCaixa, VendasPagamentosEFechamentoDoDiaDaoOSaldoCalculadoAMao) {
    VendaNoBalcao();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Valor("select count(*) from VENDAS"), "1") << "the counter's sale recorded";

    // QUARVERP, as the same cashier (master).
    db::TIBDatabase bd;
    bd.DatabaseName = pdv::teste::Ambiente().banco;
    db::test::SetTestParams(bd);
    bd.Open();
    // As QUARVERP's connection does: the shop's clock told to the database.
    AcertarRelogioLoja(bd);
    const std::string hoje = "'" + rtl::FormatDateTime("yyyy-mm-dd", DiaLoja(&bd)) + "'";
    RegistrarBancoPrincipal([&bd] { return &bd; });
    Usuario.Codigo = 711;
    Usuario.Nome = "CAIXA UM";
    Usuario.Master = 1;
    RegistrarFecharVendaForm();
    auto* dm = ui::New<TDMVendas>(nullptr, &bd);
    auto* vendas = ui::New<TFormVendas>(nullptr, dm, false);
    vendas->Show();
    db::TDataSet& cab = dm->TabelaPrincipal;
    // A sale of the items given, its cash rows typed in the closing window
    // (received, kind), saved through the window; its number.
    auto vender = [&](int prazo, const std::vector<std::pair<const char*, double>>& itens, Currency recebido,
                      const char* tipo) {
        vendas->BtNovo->Click();
        cab.FieldByName("CLIENTE")->SetAsInteger(201);
        cab.FieldByName("PRAZO")->SetAsInteger(prazo);
        for (const auto& [produto, quant] : itens) {
            dm->TabelaDetalhe.Append();
            dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(produto);
            dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(quant);
            dm->TabelaDetalhe.Post();
        }
        dialogs->ExpectModal("FormFecharVenda", [&](ui::TCustomForm& janela) {
            auto& f = dynamic_cast<TFormFecharVenda&>(janela);
            if (dm->dstAVista.IsEmpty()) dm->dstAVista.Append();
            else dm->dstAVista.Edit();
            dm->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
            dm->AVista("VALOR_RECEBIDO").SetAsCurrency(recebido);
            dm->dstAVista.Post();
            EXPECT_EQ(rtl::Trim(dm->AVista("TIPO").AsString()), tipo);
            if (f.tsAPrazo->TabVisible()) f.btnAtualizarParcelas->Click();
            f.btnConfirmar->Click();
            f.btnFechar->Click();
        });
        vendas->BtGravar->Click();
        EXPECT_EQ(cab.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        return cab.FieldByName("NUMERO")->AsInteger();
    };
    // Twelve of ABC (2,50 each) paid with 50,00: 20,00 of change.
    const int vista = vender(1, {{"ABC", 12}}, Currency(50), "VV");
    // Forty of ABC (100,00), 40,00 down and the rest in 30 days.
    const int entrada = vender(3, {{"ABC", 40}}, Currency(40), "EN");
    // Four of ABC paid whole, then deleted.
    const int cancelada = vender(1, {{"ABC", 4}}, Currency(10), "VV");
    EXPECT_EQ(Valor(rtl::Format("select count(*) from MOVCONTAS where NUMVENDA = %d", {cancelada})), "1");
    dialogs->ExpectMessage("Confirma a exclusão do registro?", ui::mrYes);
    vendas->BtExcluir->Click();
    EXPECT_EQ(Valor(rtl::Format("select count(*) from VENDAS where NUMERO = %d", {cancelada})), "0");
    ui::Free(vendas);
    ui::Free(dm);
    EXPECT_EQ(Valor(rtl::Format("select '' || (VALOR_RECEBIDO - VALOR_TROCO) from VENDA_AVISTA where NUMERO = %d", {vista})),
              "30.0000");
    EXPECT_EQ(Valor(rtl::Format("select count(*) from RECEBER where NUMFATURA = %d", {entrada})), "1");

    // The two bills paid from the cash in the settlement window.
    auto* menu = teste::NovoMenuPrincipal([] {
        RegistrarQuitacaoPagar();
        RegistrarCompras();
        RegistrarTelasVendas();
    });
    menu->Item("Quitao1")->Click();
    auto* pagar = ui::Screen().FindForm<TFormQtPagar>();
    ASSERT_NE(pagar, nullptr);
    EXPECT_EQ(pagar->FrameConta->CodigoConta, ContaCaixa);
    dialogs->ExpectMessage("TODAS as contas a pagar", ui::mrYes, ui::mtConfirmation);
    pagar->BtAdicionar->Click();
    ASSERT_EQ(pagar->Modulo().cdsSelecao.RecordCount(), 2);
    pagar->BtQuitar->Click();
    pagar->Close();
    ui::Application().ProcessMessages();
    EXPECT_EQ(Valor("select '' || sum(VALORPAGO) from PAGAMENTOS"), "57.5000");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();

    // A purchase paid in cash and a sale returned with its refund in cash.
    const int devolvida = ComprarEDevolver(*menu);
    ASSERT_FALSE(HasFatalFailure());

    // The desk, the whole cash: in 20 (the counter, 50 less 30 of change) +
    // 30 (50 less 20) + 40 (the down payment) + 50 (the sale returned); out
    // 45 + 12,50 + 10 (the purchase) + 50 (the refund); the deleted sale is
    // gone. 140,00 - 117,50 = 22,50.
    auto* desk = new TFormCentralCaixa(nullptr, &bd);
    desk->rbLancamentos->SetChecked(true);
    desk->SetVisao(2);
    desk->rgCaixa->SetItemIndex(0);
    EXPECT_EQ(desk->Responsavel(), 0);
    EXPECT_EQ(desk->edCreditos->Text(), "140,00");
    EXPECT_EQ(desk->edDebitos->Text(), "117,50");
    EXPECT_EQ(desk->Saldo(), Currency::FromDouble(22.5));
    EXPECT_EQ(desk->edSaldo->Text(), "22,50");
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    desk->btnFecharReabrir->Click();
    EXPECT_EQ(desk->edSituacao->Text(), "FECHADO");
    ui::Free(desk);
    EXPECT_EQ(Valor("select SITUACAO || '/' || SALDO_FINAL from CAIXA where CONTA = 99999 and DATA = " + hoje),
              "1/22.5000");
    // The purchase's and the refund's movements, out of the cash today by
    // the cashier; the returned sale keeps its own.
    EXPECT_EQ(Valor("select list(trim(TIPOLANCTO) || ':' || CONTA_DEBITO || ':' || cast(VALOR as integer) || ':' || "
                    "RESPONSAVEL || ':' || iif(DATA = " + hoje + ", 'hoje', DATA), ' ') from (select * from MOVCONTAS "
                    "where NUMCOMPRA is not null order by NUMLANCTO)"),
              "PC:99999:10:711:hoje DV:99999:50:711:hoje");
    EXPECT_EQ(Valor(rtl::Format("select list(trim(TIPOLANCTO) || ':' || CONTA_CREDITO || ':' || cast(VALOR as integer)) "
                                "from MOVCONTAS where NUMVENDA = %d", {devolvida})),
              "VV:99999:50");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
    bd.Close();
}

}  // namespace
