/*
 * Drives the tables window and its dialogs as a user would, and the TDMMesa and TMesa code beneath
 * them directly, checking results on screen and by SQL. The Mesas fixture seeds a client, an
 * address, products and settings, and puts back what it changed. Dialog answers are scripted: an
 * expectation is queued before the click that raises its dialog, and its handler runs inside that
 * click. The long window scenarios are fixture methods, started by the tests at the end of the
 * file; the last group before them checks that two connections cannot both start one table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/sales/MesaAtendimentoDialog.h"
#include "business/sales/MesaDados.h"
#include "business/sales/MesaPagamentos.h"
#include "business/sales/MesasForm.h"
#include "business/sales/ComprovantePedido.h"
#include "business/sales/VendasTeste.h"
#include "common/BackupTeste.h"
#include "common/Parametro.h"
#include "schema/Esquema.h"
#include "common/UnitDados.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ServicosPessoas.h"

using namespace quarv;

namespace {

// A time of day with no date part, so it can serve as an arrival time alone or be added to a date:
// hoje + Hora(12, 0) is noon today.
rtl::TDateTime Hora(int h, int m) { return rtl::EncodeTime(h, m, 0, 0); }

// Shares client 201 and the settings table with the base fixture, so whatever it overwrites there
// is read first and written back in TearDown.
class Mesas : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarCadastrosPessoas();
        // The lambda holds the fixture's this pointer, so TearDown has to register an empty one
        // before the fixture is destroyed.
        RegistrarBancoPrincipal([this] { return bd; });
        // Read before the updates below overwrite it. A null becomes the text null, because
        // TearDown pastes the value unquoted into an update: the result is either PADPRAZO = 2 or
        // PADPRAZO = null, both valid SQL.
        prazoAntes = Texto("select coalesce(PADPRAZO, 'null') from CLIENTES where CODIGO = 201");
        enderecoAntes = Texto("select coalesce(ENDERECO, 'null') from PESSOAS where CODIGO = 201");
        // The order matters: the city comes before the address that names it, and the address
        // before the person who gets it. The prices matter as well: 1234 costs 10, which keeps the
        // sums below easy to follow, and AGUA costs 0, which makes its entry ask for a price. The
        // matching clauses let the rows be written again without duplicates.
        teste::Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'mesas.'",
                              "update or insert into CIDADES (CODIGO, CIDADE, UF) values (6401, 'LAVRAS', 'MG') "
                              "matching (CODIGO)",
                              "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (6401, 'RUA A', "
                              "'37200-000', 6401) matching (ID)",
                              "update PESSOAS set ENDERECO = 6401 where CODIGO = 201",
                              "update CLIENTES set PADPRAZO = 2 where CODIGO = 201",
                              "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                              "FORNECEDOR_CUSTO, PVISTA, PCOMPRA, TIPO) values ('GORJ', 'GORJETA', 1, 'UN', 1, 900, 0, "
                              "0, 9) matching (CODIGO)",
                              "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                              "FORNECEDOR_CUSTO, PVISTA, PCOMPRA) values ('AGUA', 'AGUA DA CASA', 1, 'UN', 1, 900, 0, "
                              "0) matching (CODIGO)",
                              "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                              "FORNECEDOR_CUSTO, PVISTA, PCOMPRA) values ('1234', 'SUCO DE LARANJA', 1, 'UN', 1, 900, "
                              "10, 2) matching (CODIGO)"});
        // A service cannot start without a default client, so the tests that start one depend on
        // this key.
        GravarConfiguracao("vendas.cliente_padrao", TipoConfigInteiro, rtl::Variant(201), bd);
        // RelogioServidorMesas returns a reference to the installed clock; this copy keeps the one
        // in force so that a test may replace it.
        relogio = RelogioServidorMesas();
        menu = teste::NovoMenuPrincipal(RegistrarTelaMesas);
    }
    void TearDown() override {
        teste::Executar(*bd, {"delete from VENDAS", "delete from CONFIGURACAO where NOME starting with 'mesas.'",
                              "delete from PRODUTOS where CODIGO in ('GORJ', 'AGUA', '1234')",
                              "update CLIENTES set PADPRAZO = " + prazoAntes + " where CODIGO = 201",
                              "update PESSOAS set ENDERECO = " + enderecoAntes + " where CODIGO = 201"});
        // A test may have left a clock here that refers to its own local variables, which are gone
        // by now.
        RelogioServidorMesas() = relogio;
        // Drops the printer output that Servir registers, since that lambda writes into a vector
        // local to the scenario.
        RegistrarSaidaMiniImpressora({});
        RegistrarBancoPrincipal({});
        teste::VendasTeste::TearDown();
    }
    // The tables window from the menu, with the tables and tip set in its
    // settings dialog as a user does.
    TFormMesas* AbrirMesas(int quantidade, const char* taxa = "10", const char* item = "GORJ") {
        menu->Item("Mesas1")->Click();
        auto* f = ui::Screen().FindForm<TFormMesas>();
        EXPECT_NE(f, nullptr);
        // The check above is an EXPECT because ASSERT cannot be used in a function that returns a
        // value. The null goes back to the caller, which asserts on it.
        if (!f) return nullptr;
        // Queued here, run inside the click on btnConfigurar below. The captures are copies, and
        // the two texts are pointers, so callers should pass literals or strings that live until
        // then.
        dialogs->ExpectModal("dlgMesasCfg", [=](ui::TCustomForm& d) {
            auto& cfg = dynamic_cast<TdlgMesasCfg&>(d);
            cfg.edQtdMesas->SetValue(quantidade);
            cfg.edTaxaGorjeta->SetText(taxa);
            cfg.frmItemGorjeta->SetProduto(item);
            cfg.btnOk->Click();
        });
        f->btnConfigurar->Click();
        return f;
    }
    TFrameDisplayMesa* Mesa(TFormMesas& f, int n) {
        // Looked up by component name, such as DisplayMesa3, on every call, because a change of
        // the table count can replace the tiles. The result is null when there is no such tile.
        return dynamic_cast<TFrameDisplayMesa*>(f.FindComponent("DisplayMesa" + std::to_string(n)));
    }
    // The start dialog answered: the comanda, the arrival and the attendant.
    void Iniciar(const std::string& comanda, const std::string& hora, bool gorjeta = true) {
        // The handler runs after Iniciar has returned, when the caller double-clicks the tile, so
        // the texts are captured by copy. Capturing them by reference would leave the handler
        // reading dead parameters.
        dialogs->ExpectModal("dlgMesaIniciarAtendimento", [=, this](ui::TCustomForm& d) {
            auto& dlg = dynamic_cast<TdlgMesaIniciarAtendimento&>(d);
            dlg.cbComanda->SetText(comanda);
            dlg.edHoraChegada->SetText(hora);
            dlg.chkAdicionarGorjeta->SetChecked(gorjeta);
            // The first OK comes without an attendant and has to fail. The inner catch checks the
            // message and throws again, so that EXPECT_THROW still sees the exception and its
            // type.
            EXPECT_THROW(
                {
                    try {
                        dlg.btnOk->Click();
                    } catch (const rtl::Exception& e) {
                        EXPECT_STREQ(e.what(), "Informe o atendente");
                        throw;
                    }
                },
                rtl::Exception);
            EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
            // The refused OK left the dialog open with the other answers in place, so naming the
            // attendant is enough for the second OK to go through.
            dlg.frmAtendente->SetCodigo(101);
            dlg.btnOk->Click();
        });
    }
    // Calls the entry method directly instead of sending a key, so a refusal reaches the calling
    // test as an exception.
    void Entrada(TdlgMesaAtendimento& d, const std::string& texto) {
        d.edItem->SetText(texto);
        d.LancarEntrada();
    }
    std::string Chave(const std::string& nome) {
        // The scenarios take an empty result to mean that the setting is not stored.
        return Texto("select VALOR from CONFIGURACAO where NOME = '" + nome + "'");
    }
    // The three scenario bodies are members rather than tests so that the derived fixture at the
    // end can run them with its own set-up. An ASSERT that fails inside one leaves that method
    // only.
    void Configuracoes();
    void Servir();
    void Pagantes();
    std::function<rtl::TDateTime(db::TIBDatabase*)> relogio;
    std::string prazoAntes, enderecoAntes;
    TMenuPrincipal* menu = nullptr;
};

void Mesas::Configuracoes() {
    menu->Item("Mesas1")->Click();
    auto* f = ui::Screen().FindForm<TFormMesas>();
    ASSERT_NE(f, nullptr);
    // SetUp deleted every setting that starts with mesas., so the window opens with no table
    // configured.
    EXPECT_TRUE(f->Mesas().empty());
    dialogs->ExpectModal("dlgMesasCfg", [](ui::TCustomForm& d) {
        auto& cfg = dynamic_cast<TdlgMesasCfg&>(d);
        // With nothing stored, the scale group starts disabled and the tip rate shows 10.
        EXPECT_FALSE(cfg.gbBalanca->Enabled());
        EXPECT_EQ(cfg.edTaxaGorjeta->Text(), "10");
        cfg.edQtdMesas->SetValue(10);
        // The rate is still 10 here, so an empty product has to be refused. The dialog stays
        // usable and the second OK below saves the corrected values.
        cfg.frmItemGorjeta->SetProduto("");
        try {
            cfg.btnOk->Click();
            ADD_FAILURE() << "no tip item";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Informe o item gorjeta");
        }
        // Typed with a decimal comma; it has to come back as 12.5 through TParametros, not as 12
        // or 125.
        cfg.edTaxaGorjeta->SetText("12,5");
        cfg.frmItemGorjeta->SetProduto("GORJ");
        cfg.btnOk->Click();
    });
    f->btnConfigurar->Click();
    EXPECT_EQ(f->Mesas().size(), 10u);
    EXPECT_EQ(TParametros(bd).GetTaxaGorjeta(), 12.5) << "the rate stays the decimal it was written as";
    TFrameDisplayMesa* primeira = Mesa(*f, 1);
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->lblNumero->Caption(), "01");
    EXPECT_EQ(primeira->lblSituacao->Caption(), "Disponível");
    EXPECT_EQ(primeira->pnlFaixa->Color(), ui::clGreen);
    // Cancelling must not rebuild the tiles, which the comparison of the tile's address with the
    // earlier one checks.
    dialogs->ExpectModal("dlgMesasCfg", [](ui::TCustomForm& d) { d.SetModalResult(ui::mrCancel); });
    f->btnConfigurar->Click();
    EXPECT_EQ(Mesa(*f, 1), primeira) << "unchanged: the same tiles";
    dialogs->ExpectModal("dlgMesasCfg", [](ui::TCustomForm& d) {
        dynamic_cast<TdlgMesasCfg&>(d).edQtdMesas->SetValue(8);
        dynamic_cast<TdlgMesasCfg&>(d).btnOk->Click();
    });
    f->btnConfigurar->Click();
    // Going from 10 to 8 tables has to remove the last tiles from the window as well as from the
    // list, hence the lookup of number 9.
    EXPECT_EQ(f->Mesas().size(), 8u);
    EXPECT_EQ(Mesa(*f, 9), nullptr);
    // A window narrower than a tile still lays them out, one per row.
    f->SetClientWidth(100);
    f->OrganizarMesas();
    // With a single column table 2 opens the second row. Dividing a width of 100 by that of a
    // wider tile gives no column at all, so the layout needs a minimum of one.
    EXPECT_EQ(Mesa(*f, 2)->Left(), 0);
    EXPECT_EQ(Mesa(*f, 2)->Top(), 104);
    // An unavailable table refuses a service.
    Mesa(*f, 3)->miIndisponivel->Click();
    EXPECT_EQ(Mesa(*f, 3)->lblSituacao->Caption(), "Indisponível");
    try {
        // No dialog is queued here: the refusal has to come before the start dialog would open.
        Mesa(*f, 3)->DuploClique();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Mesa 03 está indisponível. Libere a mesa para iniciar atendimento");
    }
    Mesa(*f, 3)->miIndisponivel->Click();
    EXPECT_EQ(Chave("mesas.3.situacao"), "") << "a free table keeps no state key";
    f->Close();
}

void Mesas::Servir() {
    TFormMesas* f = AbrirMesas(4);
    ASSERT_NE(f, nullptr);
    // A second window on the same database plays another station. It has no owner, so the scenario
    // frees it itself.
    TFormMesas* outra = new TFormMesas(nullptr, bd);
    outra->Show();
    ASSERT_EQ(outra->Mesas().size(), 4u);
    std::vector<std::string> comanda;
    // Keeps the last printed slip. The vector is captured by reference, which holds because all
    // printing happens inside this scenario.
    RegistrarSaidaMiniImpressora({[&](const std::vector<std::string>& l, int) { comanda = l; }});
    Iniciar("07", "12:00");
    // Second in the queue: double-clicking a free table first opens the start dialog answered by
    // Iniciar, then this one. Everything in this handler runs during the DuploClique call further
    // down.
    dialogs->ExpectModal("dlgMesaAtendimento", [&](ui::TCustomForm& fd) {
        auto& d = dynamic_cast<TdlgMesaAtendimento&>(fd);
        EXPECT_EQ(d.Caption(), "Atendimento - Mesa 2");
        EXPECT_EQ(d.edComanda->Text(), "07");
        EXPECT_EQ(d.edHoraChegada->Text(), "12:00");
        Entrada(d, "3*1234");
        Entrada(d, "0,5*1234");
        // 3 x 10,00 gives 30,00 and 0,5 x 10,00 gives 5,00, so the subtotal is 35,00.
        EXPECT_EQ(d.edSubtotal->Text(), "35,00");
        d.chkRemoverItem->SetChecked(true);
        // The handler is called by hand so that the caption changes here whether or not SetChecked
        // fires the event.
        d.chkRemoverItem->OnClick(d.chkRemoverItem);
        EXPECT_EQ(d.lblItem->Caption(), "Informe o item a REMOVER ou leia o código de barras");
        // Takes 2 from the 3,5 entered so far, which leaves 1,5 x 10,00 = 15,00.
        Entrada(d, "2*1234");
        EXPECT_FALSE(d.chkRemoverItem->Checked()) << "cleared after the entry";
        EXPECT_EQ(d.edSubtotal->Text(), "15,00");
        d.chkRemoverItem->SetChecked(true);
        try {
            // Only 1,5 is left, so removing 5 is refused as a whole instead of stopping at zero.
            Entrada(d, "5*1234");
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Quantidade a remover é superior a quantidade já lançada");
        }
        EXPECT_EQ(d.edItem->Text(), "5*1234") << "kept for correction";
        // Set back by hand after the refusal, so that the entries below add items again.
        d.chkRemoverItem->SetChecked(false);
        // GORJ is a stored product, yet the tip item cannot be entered by hand. The other two fail
        // on the quantity before the star and on an unknown code.
        for (auto [entrada, erro] : {std::pair{"GORJ", "Item inválido"}, {"x*1234", "Quantidade inválida"},
                                     {"NAOEXISTE", "Código 'NAOEXISTE' não encontrado"}}) {
            try {
                Entrada(d, entrada);
                ADD_FAILURE() << entrada;
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), erro);
            }
        }
        // A product with no price asks it; 0 is refused.
        dialogs->ExpectInput("Informe o preço de venda:", std::string("0"));
        try {
            // AGUA is stored with a price of 0, which is what triggers the question queued above.
            Entrada(d, "AGUA");
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Preço inválido");
        }
        // Joins the 1,5 that was left, making 10. The sum also proves that none of the refused
        // entries above added anything.
        Entrada(d, "8,5*1234");   // 10 x 10.00
        EXPECT_EQ(d.edSubtotal->Text(), "100,00");
        // F4: a discount below 0 or above the item's total is refused and
        // changes nothing; 5.00 off the item.
        for (const char* recusado : {"-10", "100,01"}) {
            // The upper value is one cent above the item's total of 100,00, so the check sits
            // right at the limit.
            dialogs->ExpectInput("Informe o valor do desconto:", std::string(recusado));
            // The key is passed as a variable, which a key handler may clear in the VCL manner, so
            // each call gets a fresh one.
            ui::TKey f4 = ui::VK_F4;
            try {
                d.grdItens->OnKeyDown(d.grdItens, f4, 0);
                ADD_FAILURE() << recusado;
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Desconto do item inválido: informe de R$ 0,00 a R$ 100,00");
            }
            EXPECT_EQ(d.edSubtotal->Text(), "100,00");
        }
        dialogs->ExpectInput("Informe o valor do desconto:", std::string("5"));
        ui::TKey f4 = ui::VK_F4;
        d.grdItens->OnKeyDown(d.grdItens, f4, 0);
        // The tip is worked out after the discount: 10% of 100,00 - 5,00 is 9,50, and the amount
        // payable is 95,00 + 9,50 = 104,50.
        EXPECT_EQ(d.edGorjeta->Text(), "9,50");
        EXPECT_EQ(d.edValorAPagar->Text(), "104,50");
        // Typed elsewhere, a digit goes into the entry box.
        d.btnPagamentos->SetFocus();
        // The key is sent to the button that has the focus, so the digit only reaches the entry
        // box if the dialog passes it on.
        ui::SendKeyPress(d.btnPagamentos, U'4');
        EXPECT_EQ(d.edItem->Text(), "4");
        d.edItem->SetText("");
        d.ImprimirComanda();
        // The tip row is in the order once the comanda has been printed, before the service is
        // closed. The query needs no order number because this is the only order with a tip.
        EXPECT_EQ(Texto("select VALORTOTAL from ITVENDA where PRODUTO = 'GORJ'"), "9,5");
        // The other station sees the service at its next tick.
        clock->Advance(30000);
        // Nothing refreshes the other window directly; its own timer has to fire, which the 30
        // seconds advanced on the test clock bring about. Its tile shows 100,00, with neither the
        // discount nor the tip in the figure.
        EXPECT_EQ(Mesa(*outra, 2)->lblSituacao->Caption(), "Ocupada");
        EXPECT_EQ(Mesa(*outra, 2)->lblValor->Caption(), "100,00");
        // Three answers are queued for the one click below: the closing itself, the tip, and the
        // stock notice.
        dialogs->ExpectMessage("Confirma o fechamento do pedido?", ui::mrYes);
        dialogs->ExpectMessage("Acrecentar a gorjeta no pedido?", ui::mrYes);
        dialogs->ExpectModal("FormAvisoEstoque", [](ui::TCustomForm& a) { a.SetModalResult(ui::mrOk); });
        d.btnFinalizar->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrOk);
    });
    // Returns only when both dialogs have been dealt with, so the slip is captured and the sale is
    // closed by the next line.
    Mesa(*f, 2)->DuploClique();
    std::string texto;
    for (const std::string& l : comanda) texto += l + "\n";
    EXPECT_NE(texto.find("Mesa"), std::string::npos) << texto;
    EXPECT_NE(texto.find("02"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Quantidade de pagantes"), std::string::npos) << texto;
    const std::string n = Texto("select max(NUMERO) from VENDAS");
    // The order is type M while the table is served and becomes V when it closes as a sale.
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + n), "V");
    // Printing the comanda had already written a tip row, so this count shows that closing does
    // not leave a second one.
    EXPECT_EQ(Texto("select count(*) from ITVENDA where PRODUTO = 'GORJ' and NUMERO = " + n), "1");
    EXPECT_NE(Texto("select count(*) from RECEBER where NUMFATURA = " + n), "0");
    // The tile the service was started from is up to date at once, while the other window still
    // needs its next tick.
    EXPECT_EQ(Mesa(*f, 2)->lblSituacao->Caption(), "Disponível");
    EXPECT_EQ(Chave("mesas.2.pedido_id"), "");
    EXPECT_EQ(Chave("mesas.2.qtd_pagantes"), "1") << "the last service's payers stay";
    clock->Advance(30000);
    EXPECT_EQ(Mesa(*outra, 2)->lblSituacao->Caption(), "Disponível");
    ui::Free(outra);
    f->Close();
}

void Mesas::Pagantes() {
    TFormMesas* f = AbrirMesas(2);
    ASSERT_NE(f, nullptr);
    Iniciar("", "12:00", false);
    dialogs->ExpectModal("dlgMesaAtendimento", [&](ui::TCustomForm& fd) {
        auto& d = dynamic_cast<TdlgMesaAtendimento&>(fd);
        Entrada(d, "2*P2");
        EXPECT_EQ(d.edValorAPagar->Text(), "100,00");
        // Queued from inside the service dialog's handler, because the payments dialog opens on
        // top of it when btnPagamentos is clicked.
        dialogs->ExpectModal("dlgMesaPagamentos", [&](ui::TCustomForm& fp) {
            auto& p = dynamic_cast<TdlgMesaPagamentos&>(fp);
            EXPECT_EQ(p.Caption(), "Pagamentos - Mesa 1");
            p.edQtdPagantes->SetText("3");
            // Called by hand after the text is set; it divides the 100,00 by 3 and shows 33,33.
            p.PagantesAlterados();
            EXPECT_EQ(p.edValorPorPagante->Text(), "33,33");
            std::vector<std::string> sugeridos;
            for (int i = 0; i < 3; ++i) {
                // The dialog may already have an instalment open for editing; a new one is started
                // only when it has not.
                if (!db::InEditModes(p.Vendas()->dstAVista.State())) p.IncluirParcela();
                p.Vendas()->AVista("FORMA_PAGAMENTO").SetAsInteger(1);
                // Read before the instalment is confirmed, so the list holds the amounts the
                // dialog suggested and not ones typed by the test.
                sugeridos.push_back(p.Vendas()->AVista("VALOR_RECEBIDO").AsString());
                p.ConfirmarParcela();
            }
            // Two shares of 33,33 make 66,66, so the last payer is offered the remaining 33,34 and
            // the bill closes exactly at 100,00.
            EXPECT_EQ(sugeridos, (std::vector<std::string>{"33,33", "33,33", "33,34"}));
            EXPECT_TRUE(p.Pago());
        });
        // Closing is declined although the bill is fully paid: the table has to stay occupied and
        // the three payments have to be in the database all the same.
        dialogs->ExpectMessage("Confirma o fechamento do pedido?", ui::mrNo);
        d.btnPagamentos->Click();
        d.SetModalResult(ui::mrCancel);
    });
    Mesa(*f, 1)->DuploClique();
    const std::string n = Texto("select max(NUMERO) from VENDAS");
    EXPECT_EQ(Texto("select count(*) from VENDA_AVISTA where NUMERO = " + n), "3");
    EXPECT_EQ(Numero("select sum(VALOR_RECEBIDO) from VENDA_AVISTA where NUMERO = " + n), 100);
    EXPECT_EQ(Mesa(*f, 1)->lblSituacao->Caption(), "Ocupada");
    EXPECT_EQ(Chave("mesas.1.qtd_pagantes"), "3");
    // Discarding asks first, so the answer has to be in the queue before the menu item is clicked.
    dialogs->ExpectMessage("Mesa será liberada sem a finalização do pedido", ui::mrYes);
    Mesa(*f, 1)->miDescartar->Click();
    EXPECT_EQ(Texto("select count(*) from VENDAS where NUMERO = " + n), "0") << "the discarded order goes";
    // The deletion leaves a log row of type E. CHAVE is compared as text, hence the quotes around
    // the number.
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and TIPO = 'E' and CHAVE = '" + n + "'"),
              "1");
    EXPECT_EQ(Mesa(*f, 1)->lblSituacao->Caption(), "Disponível");
    f->Close();
}

// Works on TMesa in memory alone, with no database and no fixture.
TEST(MesaObjeto, TipRoundingPayableAndClearing) {
    TMesa m(3);
    // Order matters: a rate set while the tip is off is not kept, so the tip is switched on first
    // and the rate is then set again.
    m.SetTaxaGorjeta(10);
    EXPECT_EQ(m.TaxaGorjeta(), 0) << "no rate while the tip is off";
    m.SetAdicionarGorjeta(true);
    m.SetTaxaGorjeta(10);
    m.ValorItens = teste::Reais(100);
    m.ValorDesconto = teste::Reais(5);
    // 10% of 100 - 5 is 9.50, and adding it to the 95 gives 104.50 to pay.
    EXPECT_EQ(m.ValorGorjeta(), teste::Reais(9.5));
    EXPECT_EQ(m.ValorAPagar(), teste::Reais(104.5));
    // Cleared so that the cases below take the tip from the items' value alone.
    m.ValorDesconto = rtl::Currency();
    // Exact money: a product that binary floating point puts just below the
    // half still rounds away from zero.
    struct {
        // Traced: 10% of 0.02 is 0.002 and gives 0; 15% of 33.30 is 4.995 and gives 5.00; 15% of
        // 4.10 is 0.615 and gives 0.62; 12.5% of 0.04 is 0.005 and gives 0.01; 12.5% of 1.16 is
        // 0.145 and gives 0.15.
        double itens, taxa, gorjeta;
    } casos[] = {{0.02, 10, 0}, {33.30, 15, 5.00}, {4.10, 15, 0.62}, {0.04, 12.5, 0.01}, {1.16, 12.5, 0.15}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.itens);
        m.SetTaxaGorjeta(c.taxa);
        m.ValorItens = teste::Reais(c.itens);
        EXPECT_EQ(m.ValorGorjeta(), teste::Reais(c.gorjeta));
    }
    m.PedidoID = 7;
    m.Situacao = SituacaoMesaOcupada;
    m.ItemGorjeta = "GORJ";
    m.QtdPagantes = 2;
    // Clearing drops the order, the state and the tip choice but keeps the rate, the tip item and
    // the number of payers. The 12.5 expected below is the rate of the last case in the loop.
    EXPECT_TRUE(m.Limpar());
    EXPECT_EQ(m.PedidoID, 0);
    EXPECT_EQ(m.DescricaoSituacao(), "Disponível");
    EXPECT_FALSE(m.AdicionarGorjeta());
    EXPECT_EQ(m.TaxaGorjeta(), 12.5) << "the rate stays with the table";
    EXPECT_EQ(m.QtdPagantes, 2);
    EXPECT_EQ(m.ItemGorjeta, "GORJ");
    // The short name is the first word, except that a leading DA takes the next word along. JO is
    // just as short and still stands alone, so the length of the word is not what decides.
    for (auto [nome, curto] : {std::pair{"JOAO DA SILVA", "JOAO"}, {"DA SILVA JOAO", "DA SILVA"}, {"ANA", "ANA"},
                               {"JO MARIA", "JO"}})
        EXPECT_EQ(TMesa::NomeCurto(nome), curto) << nome;
}

// The quantity and the product come back through the two reference parameters. Without a star the
// quantity is 1, and a decimal comma is accepted.
TEST(MesaObjeto, EntryQuantityAndProduct) {
    double q = 0;
    std::string p;
    for (auto [texto, quant, produto] :
         {std::tuple{"3*1234", 3.0, "1234"}, {"1234", 1.0, "1234"}, {"0,5*1234", 0.5, "1234"}}) {
        LerEntradaMesa(texto, q, p);
        EXPECT_EQ(q, quant) << texto;
        EXPECT_EQ(p, produto) << texto;
    }
    // A star needs a valid quantity before it: letters, nothing at all and a negative number are
    // all refused with the same message.
    for (const char* ruim : {"x*1234", "*1234", "-1*1234"}) {
        try {
            LerEntradaMesa(ruim, q, p);
            ADD_FAILURE() << ruim;
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Quantidade inválida") << ruim;
        }
    }
    EXPECT_EQ(NomeListaModeloBalanca("UranoPOP"), "Urano POP");
    // A model name that needs no other spelling in the list comes back unchanged.
    EXPECT_EQ(NomeListaModeloBalanca("Toledo2090"), "Toledo2090");
}

// The settings: a tip rate needs its item; 10 tables set to 8 leave 8 tiles,
// the same number keeps the tiles.

// Arrival before midnight dates the order yesterday; the comanda's digits go
// to NUMCTRLVEND, the comanda itself to OBS_CUPOM when it is more than them.
TEST_F(Mesas, StartDatesTheOrderAndKeepsTheComanda) {
    TDMMesa dm(nullptr, bd);
    const rtl::TDateTime hoje = rtl::Date();
    struct {
        // Traced: in the second row the clock stands at 00:10 of the next day and the arrival is
        // 23:50, later than the clock, so the order is dated one day back, which is hoje. A12 and
        // 012 both give the number 12 but differ from it as text, so they are kept in obs; 12 is
        // the same and leaves obs empty.
        const char* comanda;
        rtl::TDateTime agora, chegada, data;
        const char *controle, *obs;
    } const casos[] = {{"A12", hoje + Hora(23, 50), Hora(23, 40), hoje, "12", "A12"},
                       {"12", rtl::IncDay(hoje, 1) + Hora(0, 10), Hora(23, 50), hoje, "12", ""},
                       {"012", hoje + Hora(12, 0), Hora(11, 0), hoje, "12", "012"},
                       {"", hoje + Hora(12, 0), Hora(11, 0), hoje, "", ""}};
    int n = 1;
    for (const auto& c : casos) {
        // The clock returns the moment of the current case. It refers to the loop variable, so it
        // is valid only while the loop runs and is replaced on each pass.
        RelogioServidorMesas() = [&](db::TIBDatabase*) { return c.agora; };
        TMesa m(n);
        dm.LerMesa(m);
        m.Identificacao = c.comanda;
        m.DataHoraChegada = c.chegada;
        m.Funcionario = 101;
        m.Situacao = SituacaoMesaOcupada;
        m.SetAdicionarGorjeta(true);
        dm.IniciarAtendimento(m);
        ASSERT_GT(m.PedidoID, 0);
        const std::string num = std::to_string(m.PedidoID);
        EXPECT_EQ(Texto("select DATA from VENDAS where NUMERO = " + num), rtl::DateToStr(c.data)) << c.comanda;
        // The coalesce calls are needed because one null would make the whole concatenation null.
        // For the first case the text is M/12/A12.
        EXPECT_EQ(Texto("select TIPO || '/' || coalesce(NUMCTRLVEND, '') || '/' || coalesce(OBS_CUPOM, '') from VENDAS "
                        "where NUMERO = " + num),
                  std::string("M/") + c.controle + "/" + c.obs);
        EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'VENDAS' and CHAVE = '" + num +
                        "' and TIPO = 'I'"),
                  "1");
        EXPECT_EQ(Chave("mesas." + std::to_string(n) + ".pedido_id"), num) << "taken at the start";
        // No tip setting is stored in this test, so the start gives the table a rate of 10 and an
        // empty tip item.
        EXPECT_EQ(m.TaxaGorjeta(), 10);
        EXPECT_EQ(m.ItemGorjeta, "");
        try {
            // The same object already carries an order number, so a second start must be refused.
            dm.IniciarAtendimento(m);
            ADD_FAILURE();
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Atendimento já iniciado");
        }
        // Each case takes the next table, because the one just used now holds an order.
        ++n;
    }
    // Without a default client nothing is written.
    GravarConfiguracao("vendas.cliente_padrao", TipoConfigInteiro, rtl::Variant(0), bd);
    TMesa m(9);
    m.Funcionario = 101;
    // The four orders made above are still there, so the count is compared with its earlier value
    // and not with zero.
    const std::string antes = Texto("select count(*) from VENDAS");
    EXPECT_THROW(dm.IniciarAtendimento(m), rtl::Exception);
    EXPECT_EQ(m.PedidoID, 0);
    EXPECT_EQ(Texto("select count(*) from VENDAS"), antes);
}

// The tip row goes while the service is edited and comes back with the
// current tip; declined at closing, the sale has none and the table keeps
// the tip off.
TEST_F(Mesas, TheTipRowFollowsTheServiceAndADeclinedTipLeavesNone) {
    // Only the tip item is stored, so the rate is the default of 10 and the tip on 100 comes to
    // 10.
    GravarConfiguracao("mesas.item_gorjeta", TipoConfigTexto, rtl::Variant(std::string("GORJ")), bd);
    TDMMesa dm(nullptr, bd);
    TMesa m(7);
    dm.LerMesa(m);
    m.Funcionario = 101;
    m.Situacao = SituacaoMesaOcupada;
    m.SetAdicionarGorjeta(true);
    dm.IniciarAtendimento(m);
    dm.GravarMesa(m);
    dm.AbrirAtendimento(m);
    dm.LancarItem(m, "P2", false, 2);
    const std::string n = std::to_string(m.PedidoID);
    // Runs the query again on each call, so the same check can follow the tip row as it appears
    // and goes.
    auto gorjetas = [&] { return Texto("select count(*) from ITVENDA where PRODUTO = 'GORJ' and NUMERO = " + n); };
    dm.LancarGorjeta(m);
    EXPECT_EQ(gorjetas(), "1");
    EXPECT_EQ(Numero("select VALORTOTAL from ITVENDA where PRODUTO = 'GORJ' and NUMERO = " + n), 10);
    // Opening the service again deletes the tip row, but the order's subtotal keeps 100 + 10 =
    // 110.
    dm.AbrirAtendimento(m);
    EXPECT_EQ(gorjetas(), "0") << "no tip row while the service is edited";
    EXPECT_EQ(Numero("select SUBTOTAL from VENDAS where NUMERO = " + n), 110) << "the subtotal carries the tip";
    // Both answers belong to the closing below: yes to closing, no to the tip. The total therefore
    // falls from 110 to 100.
    dialogs->ExpectMessage("Confirma o fechamento do pedido?", ui::mrYes);
    dialogs->ExpectMessage("Acrecentar a gorjeta no pedido?", ui::mrNo);
    ASSERT_TRUE(dm.FinalizarAtendimento(m));
    dm.GravarMesa(m);
    EXPECT_EQ(Texto("select TIPO from VENDAS where NUMERO = " + n), "V");
    EXPECT_EQ(gorjetas(), "0");
    EXPECT_EQ(Numero("select TOTALGERAL from VENDAS where NUMERO = " + n), 100);
    EXPECT_EQ(Chave("mesas.7.adicionar_gorjeta"), "");
    EXPECT_EQ(Chave("mesas.7.taxa_gorjeta"), "") << "the rate reads 0 with the tip off";
    EXPECT_EQ(Chave("mesas.7.item_gorjeta"), "GORJ");
    EXPECT_TRUE(dm.LerMesa(m)) << "free";
}

// A tile freed in the middle of a change of its order leaves the order as
// its last finished step wrote it.
TEST_F(Mesas, ATileFreedMidChangeLeavesTheOrderAsLastWritten) {
    // Created on the heap because the test has to destroy it halfway through, while its change is
    // still pending.
    auto* dm = new TDMMesa(nullptr, bd);
    TMesa m(8);
    dm->LerMesa(m);
    m.Funcionario = 101;
    m.Situacao = SituacaoMesaOcupada;
    dm->IniciarAtendimento(m);
    dm->AbrirAtendimento(m);
    dm->LancarItem(m, "P2", false, 2);
    const std::string n = std::to_string(m.PedidoID);
    // The item's row written, its order's totals not yet.
    ASSERT_TRUE(dm->qryItem.Locate("PRODUTO", rtl::Variant(std::string("P2"))));
    // Posts straight to the item dataset, going around LancarItem, to stop between the two writes.
    // Freeing the module must drop the posted 5 and leave the 2 that LancarItem had finished
    // writing.
    dm->qryItem.Edit();
    dm->qryItem.FieldByName("QUANT")->SetAsFloat(5);
    dm->qryItem.Post();
    ui::Free(dm);
    EXPECT_EQ(Texto("select QUANT from ITVENDA where PRODUTO = 'P2' and NUMERO = " + n), "2");
}

// Two stations starting one table: one order and a refusal.
TEST_F(Mesas, TwoStationsStartingOneTableMakeOneOrder) {
    // A second connection to the same database, with its own transactions, which is what makes it
    // act as another station.
    db::TIBDatabase outra;
    outra.DatabaseName = bd->DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    TDMMesa a(nullptr, bd), b(nullptr, &outra);
    TMesa ma(5), mb(5);
    for (TMesa* m : {&ma, &mb}) {
        m->Funcionario = 101;
        m->Situacao = SituacaoMesaOcupada;
        m->DataHoraChegada = Hora(0, 0);
    }
    // Both stations load the table before either one starts it, so both see it free. The clash can
    // then only be found by the start itself, not from what was loaded.
    a.LerMesa(ma);
    b.LerMesa(mb);
    a.IniciarAtendimento(ma);
    try {
        b.IniciarAtendimento(mb);
        ADD_FAILURE() << "the second start went through";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Mesa 05 já está ocupada");
    }
    // The refused side must not keep an order number, or its table would look served.
    EXPECT_EQ(mb.PedidoID, 0);
    EXPECT_EQ(Texto("select count(*) from VENDAS where TIPO = 'M'"), "1");
    EXPECT_EQ(Chave("mesas.5.pedido_id"), std::to_string(ma.PedidoID));
    // At the same moment: the first station's start not committed yet.
    {
        db::TIBTransaction tr(&outra);
        db::TIBSQL q(&outra, &tr);
        tr.StartTransaction();
        // Writes the key that marks the table as taken and leaves it uncommitted. The other
        // connection cannot read the row yet but runs into it when it writes the same key, and
        // that conflict has to come out as the ordinary refusal.
        q.SQL().SetText("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.6.pedido_id', 0, "
                        "'999', '0')");
        q.ExecQuery();
        TMesa m6(6);
        m6.Funcionario = 101;
        m6.Situacao = SituacaoMesaOcupada;
        a.LerMesa(m6);
        try {
            a.IniciarAtendimento(m6);
            ADD_FAILURE() << "started while the other station holds the table";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Mesa 06 já está ocupada");
        }
        EXPECT_EQ(m6.PedidoID, 0);
        // Undoes the key, so table 6 is left with no order from either station.
        tr.Rollback();
    }
    EXPECT_EQ(Texto("select count(*) from VENDAS where TIPO = 'M'"), "1") << "nothing left by the refused start";
    outra.Close();
}

// The same on the Firebird server, as two stations meet it: two connections
// of the server starting one table at once leave one order and a refusal.
TEST(MesasServidor, TwoStationsOnTheServerStartingOneTableMakeOneOrder) {
    // Uses no fixture: it creates its own database on the server and needs none of the data seeded
    // above.
    const teste::TServidorFirebirdTeste srv = teste::ServidorFirebirdTeste();
    if (srv.Servidor.empty()) GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
    const std::string caminho = srv.Servidor + ":" + srv.PastaDados + "/mesas.fdb";
    // Deletes the file left by an earlier run. This goes through the local file system while the
    // connection string goes through the server, so both have to see the same data folder.
    std::filesystem::remove(srv.PastaDados + "/mesas.fdb");
    TOpcoesBaseDados o;
    o.Usuario = srv.Usuario;
    o.Senha = srv.Senha;
    o.GravacaoForcada = false;
    try {
        // A server that is configured but does not answer fails the test with a hint on how to
        // start it, instead of an unexplained exception.
        CriarBaseDados(caminho, o);
    } catch (const rtl::Exception& e) {
        GTEST_FAIL() << "the Firebird server for the tests does not answer (scripts/test-services.sh): " << e.Message();
    }
    db::TIBDatabase a, b;
    for (db::TIBDatabase* bd : {&a, &b}) {
        bd->DatabaseName = caminho;
        bd->Params().Add("user_name=" + srv.Usuario);
        bd->Params().Add("password=" + srv.Senha);
        bd->Params().Add("lc_ctype=ISO8859_1");
        bd->Open();
    }
    // The new database gets just what a start needs: a payment term, a client with an address and
    // that term, an attendant, and the client set as default. Rows that are named by others are
    // written first.
    teste::Executar(a, {"update or insert into CIDADES (CODIGO, CIDADE, UF) values (990001, 'LAVRAS', 'MG') "
                        "matching (CODIGO)",
                        "update or insert into ENDERECOS (ID, LOGRADOURO, CEP, CIDADE) values (990001, 'RUA A', "
                        "'37200-000', 990001) matching (ID)",
                        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS) values (990001, "
                        "'A VISTA', 'V  ', 0, 'S') matching (CODIGO)",
                        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (990201, "
                        "'CLIENTE', 0, 990001) matching (CODIGO)",
                        "update or insert into CLIENTES (CODIGO, SITUACAO, PADPRAZO) values (990201, 'P', 990001) "
                        "matching (CODIGO)",
                        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (990101, 'ANA', 0) "
                        "matching (CODIGO)",
                        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                        "('vendas.cliente_padrao', 0, '990201', '0') matching (NOME)"});
    TDMMesa ea(nullptr, &a), eb(nullptr, &b);
    TMesa ma(5), mb(5);
    for (TMesa* m : {&ma, &mb}) {
        m->Funcionario = 990101;
        m->Situacao = SituacaoMesaOcupada;
    }
    // As in the local test, both load first, so the second station starts from a picture that is
    // already out of date.
    ea.LerMesa(ma);
    eb.LerMesa(mb);
    ea.IniciarAtendimento(ma);
    try {
        eb.IniciarAtendimento(mb);
        ADD_FAILURE() << "the second station's start went through";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Mesa 05 já está ocupada");
    }
    // Read through the refused station's connection, which also shows that the first station's
    // order was committed.
    EXPECT_EQ(teste::Valor(b, "select count(*) from VENDAS where TIPO = 'M'"), "1");
    EXPECT_EQ(teste::Valor(b, "select VALOR from CONFIGURACAO where NOME = 'mesas.5.pedido_id'"),
              std::to_string(ma.PedidoID));
    a.Close();
    b.Close();
}

// A table served from the window: items by entry, remove mode, the
// discount and the tip, the comanda, closing into a sale with its tip row
// and receivables; the other station's tile sees it at its next tick.

// The bill split among three payers, the last one taking the rounding; the
// payments saved on closing; a declined closing keeps the table; a discarded
// service takes its order away.

// The windows' tests in Qt windows where the build has them: every window
// shown is saved and its layout checked.
class MesasJanelas : public Mesas {
protected:
    void SetUp() override {
        Mesas::SetUp();
#ifdef QUARV_TESTE_QT
        // Installed on the same dialogs object in which the scenarios queue their answers, so they
        // run unchanged with or without Qt.
        ui::qt::InstallForTest(dialogs, "vendas");
#endif
    }
};

// Each of these tests gets a fresh fixture with its own SetUp and TearDown, so the scenarios do
// not depend on each other's order.
TEST_F(MesasJanelas, SettingsRebuildTheTiles) { Configuracoes(); }
TEST_F(MesasJanelas, ATableServedAndClosedIntoASale) { Servir(); }
TEST_F(MesasJanelas, PayersSplitTheBillAndADiscardRemovesTheOrder) { Pagantes(); }

}  // namespace
