/*
 * Tests the purchase window together with its real data module on a test database: SQL seeds the
 * rows, fields, clicks and keys drive the entry, and the checks read controls, dataset fields and
 * stored rows. Modal dialogs and questions are answered by expectations queued before the action
 * that opens them. Both fixtures register the test database as the main one before a test and
 * clear that registration after it. Where a test makes a module and a window, the window is freed
 * first and the module after it. The tests under QUARV_TESTE_QT run real windows, keep screenshots
 * and follow a purchase through saving, changing and returning it.
 */
#include "business/purchases/UnitCompras.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "business/finance/ParcelarDialog.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/ProdutosDados.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DevolucaoFornecedorDados.h"
#include "business/purchases/DevolucaoFornecedorForm.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/EdicaoData.h"
#include "platform/rtl/TypedDate.h"
#include "registers/EdicaoSintegraR50.h"
#include "business/purchases/HistoricoEntradasProdutoForm.h"
#include "business/purchases/TiposEntrada.h"
#include "business/purchases/ServicosCompras.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/InterfacesCompras.h"
#include "framework/DialogosEdicao.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/ModeloDFFrame.h"
#include "framework/UnitPesquisar.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The window's lists of the main database (the document models) read the
// test database.
class FormCompras : public teste::TesteProdutos {
protected:
    // Registration follows the base set-up because the lambda copies the pointer bd at that
    // moment; a pointer set later would not be seen by the callback.
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        RegistrarBancoPrincipal([b = bd] { return b; });
    }
    // The reverse order of SetUp: the callback is emptied first, so nothing can ask it for the
    // database while the base takes its own things down.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
};

// One entry is taken through browsing, a new supplier's note, an own note and back to browsing,
// with the buttons checked at each stop. They follow both the dataset's state and the emission
// type, so a change to either rule shows here.
TEST_F(FormCompras, TheXmlButtonsFollowTheEditAndTheEmissionType) {
    auto* dm = ui::New<TDMCompras>(nullptr);
    // The module is handed over with false as the last argument and freed by the test itself,
    // after the window that uses it.
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    EXPECT_EQ(f->Caption(), "Entradas/Compras");
    EXPECT_FALSE(f->btnAbrirXML->Enabled());
    dm->Novo();
    f->AtualizaBotoes();
    EXPECT_TRUE(f->btnAbrirXML->Enabled()) << "a supplier's note being typed";
    EXPECT_TRUE(f->btnIncluirParcela->Enabled());
    EXPECT_FALSE(f->btnRepasse->Enabled()) << "only while browsing";
    EXPECT_FALSE(f->btnManifestarNFe->Enabled());
    EXPECT_FALSE(f->btnPesquisarNotaFiscal->Enabled()) << "a supplier's note";
    // 0 is an own note and 1 a supplier's. AtualizaBotoes is not called again here: the field
    // change alone has to swap the two buttons, the XML import going off and the note search
    // coming on.
    dm->TabelaPrincipal.FieldByName("TIPO_NOTA_FISCAL")->SetAsInteger(0);
    EXPECT_FALSE(f->btnAbrirXML->Enabled()) << "an own note";
    EXPECT_TRUE(f->btnPesquisarNotaFiscal->Enabled()) << "an own note being edited";
    // "Abrir" on the import page starts the entry's import declaration.
    ASSERT_TRUE(f->btnAbrirImportacao->Enabled());
    f->btnAbrirImportacao->Click();
    EXPECT_TRUE(db::InEditModes(dm->dstImportacao.State()));
    // Abandoning the entry returns the module to browsing while the import declaration is still
    // being edited. The manifest button comes back without a call to AtualizaBotoes.
    dm->Desistir();
    EXPECT_TRUE(f->btnManifestarNFe->Enabled());
    ui::Free(f);
    ui::Free(dm);
}

// Covers both directions between lists and fields, then the keys and buttons that calculate. The
// amounts build on one item of 3 units at 2.00, so the sub-total is 6.00 for every percentage
// below.
TEST_F(FormCompras, CombosShowCaptionsAndStoreCodesAndF4OnTheQuantityConverts) {
    auto* dm = ui::New<TDMCompras>(nullptr);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    // The empty item sits at position 0, so here the position equals the code: choosing position 2
    // stores "02", and choosing position 0 clears the field to null rather than storing an empty
    // code.
    ASSERT_EQ(f->cbNaturezaCredito->Items().Count(), 19) << "an empty one and the codes 01 to 18";
    EXPECT_EQ(f->cbNaturezaCredito->Items()[1].substr(0, 5), "01 - ");
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("TIPO")->SetAsString("CP");
    EXPECT_EQ(f->cbTipo->Text(), "Compra");
    f->cbTipo->UserSelect(f->cbTipo->Items().IndexOf("Rascunho"));
    EXPECT_EQ(t.FieldByName("TIPO")->AsString(), "RA");
    EXPECT_EQ(f->cbNaturezaCredito->ItemIndex(), 0) << "no nature yet";
    f->cbNaturezaCredito->UserSelect(2);
    EXPECT_EQ(t.FieldByName("NATUREZA_BC_CREDITO")->AsString(), "02");
    f->cbNaturezaCredito->UserSelect(0);
    EXPECT_TRUE(t.FieldByName("NATUREZA_BC_CREDITO")->IsNull());
    // Position and code differ in this list: the item at position 2 stores 4. A check on the
    // position alone would not notice a wrong code.
    f->cbSituacaoPedido->UserSelect(2);
    EXPECT_EQ(t.FieldByName("SITUACAO_PEDIDO")->AsInteger(), 4) << "Despachado";
    // The note's freight mode: none until the user chooses one of the NF-e's.
    EXPECT_EQ(f->cbModalidadeFrete->ItemIndex(), -1);
    // This list has no empty item, unlike the credit nature, so "nothing chosen" is position -1
    // and the field stays null until the user picks one of the six values.
    EXPECT_TRUE(t.FieldByName("MODALIDADE_FRETE")->IsNull());
    EXPECT_EQ(f->cbModalidadeFrete->Values().Count(), 6);
    f->cbModalidadeFrete->UserSelect(1);
    EXPECT_EQ(t.FieldByName("MODALIDADE_FRETE")->AsString(), "1") << "Destinatário (FOB)";

    // The purchase price of 2 is what gives the item its unit value later on. "update or insert
    // ... matching" keeps the seeding repeatable when JC-1 is already there.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                   "matching (CODIGO)"});
    t.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    // The item stays unposted through the F4 and colour checks, which therefore work on a row
    // still being typed. It is posted only before the percentages, which need its total.
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("JC-1");
    dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(3);
    // Set only inside the dialog's callback, so it proves that the conversion dialog really opened
    // and not merely that the key was taken.
    bool aberto = false;
    dialogs->ExpectModal("dlgConversaoUnidade", [&](ui::TCustomForm& d) {
        aberto = true;
        d.SetModalResult(ui::mrCancel);
    });
    // The key counts as taken even when the user cancels the dialog. On CFOP the answer is false,
    // which leaves the key to whoever handles it next.
    EXPECT_TRUE(f->TeclaF4Item("QUANT"));
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(f->TeclaF4Item("CFOP"));
    // The cells to check are yellow: an NCM other than the product's.
    auto cor = [&](const char* campo) {
        // The search stops only at a match, so the name passed must be that of an existing grid
        // column.
        int col = 0;
        while (f->GrdDetalhe->Columns()[col]->FieldName() != campo) ++col;
        // Starts as the plain window colour, so a cell that CellColors leaves alone compares as
        // not yellow. Row 0 is the item being typed.
        ui::TColor fundo = ui::clWindow;
        ui::TFont fonte;
        f->GrdDetalhe->CellColors(0, col, fundo, fonte);
        return fundo;
    };
    // Before anything is typed the NCM cell is not marked. The seeding sets no NCM on JC-1, so
    // typing 73181500 makes item and product differ and the cell turns yellow, while UNIDADE,
    // which was not touched, stays as it was.
    EXPECT_NE(cor("NCM"), ui::clYellow);
    dm->TabelaDetalhe.FieldByName("NCM")->SetAsString("73181500");
    EXPECT_EQ(cor("NCM"), ui::clYellow);
    EXPECT_NE(cor("UNIDADE"), ui::clYellow);
    // F4 in a header value: that share of the sub-total.
    dm->TabelaDetalhe.Post();
    dialogs->ExpectModal("FormCalcula", [](ui::TCustomForm& c) {
        static_cast<TFormCalcula&>(c).edPercentual->SetText("5");
        static_cast<TFormCalcula&>(c).btnOk->Click();
    });
    ui::SendKeyDown(f->Find<ui::TDBEdit>("edFrete"), ui::VK_F4);
    EXPECT_EQ(rtl::CurrToDebugStr(t.FieldByName("FRETE")->AsCurrency()), "0.3000") << "5 % of 6.00";
    // The button beside a retention: the same over the entry's retention row.
    dialogs->ExpectModal("FormCalcula", [](ui::TCustomForm& c) {
        static_cast<TFormCalcula&>(c).edPercentual->SetText("10");
        static_cast<TFormCalcula&>(c).btnOk->Click();
    });
    // The base is still the sub-total: 10 % of 6.00 is 0.60, although the freight of 0.30 has just
    // been added to the header. The result goes into the retention dataset, not into the entry's
    // own row.
    f->Find<ui::TSpeedButton>("btPercentualINSS")->Click();
    EXPECT_EQ(rtl::CurrToDebugStr(dm->dstRetencao.FieldByName("VALOR_INSS")->AsCurrency()), "0.6000");
    dialogs->ExpectModal("FormCalcula", [](ui::TCustomForm& c) { c.SetModalResult(ui::mrCancel); });
    f->Find<ui::TSpeedButton>("btPercentualDesconto")->Click();
    EXPECT_EQ(rtl::CurrToDebugStr(t.FieldByName("DESCONTO")->AsCurrency()), "0.0000") << "cancelled";
    // The item's ICMS situation is offered with its description.
    ASSERT_EQ(f->ColunaItem("CST_ICMS")->PickList.Count(), 135);
    EXPECT_EQ(f->ColunaItem("CST_ICMS")->PickList[0].substr(0, 15), "000 - Nacional,");
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

// What the window shows follows the entry type and the emission type; the
// items are identified by the company's choice of column.
TEST_F(FormCompras, TheLayoutFollowsTheTypeTheEmissionAndTheItemIdentification) {
    // 'R' is in force only while the module and the window are made and shown. It is put back to
    // 'C' before the first check, so a failing assertion cannot leave the setting changed for
    // later tests, and the columns below must keep the choice read at the start.
    Executar(*bd, {"update PARAMETROS set IDPROCOMPRA = 'R'"});
    auto* dm = ui::New<TDMCompras>(nullptr, bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    Executar(*bd, {"update PARAMETROS set IDPROCOMPRA = 'C'"});
    EXPECT_TRUE(f->ColunaItem("REFERENCIA")->Visible());
    EXPECT_FALSE(f->ColunaItem("PRODUTO")->Visible());
    EXPECT_FALSE(f->ColunaItem("CODIGO_BARRAS")->Visible());
    EXPECT_EQ(f->ColunaItem("NCM")->TitleCaption(), "NCM/SH");
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    // Finds a control by its component name, which lets the checks cover labels and boxes that
    // have no member in the form.
    auto visivel = [&](const char* nome) { return f->Find<ui::TControl>(nome)->Visible(); };
    // One entry type and emission with what must show for it: the document's number, key and
    // model, the order's situation, the return kind, the tax columns, and the label of the entry
    // date.
    struct Caso {
        const char* tipo;
        int emissao;
        bool documento, situacao, devolucao, impostos;
        const char* rotuloEntrada;
    };
    // All cases run on the same entry, so each also checks that what the one before hid comes
    // back: the order hides the document and the returned sale shows it again. A supplier's
    // purchase comes last on purpose of order: the model list used after the loop is enabled only
    // for emission 1.
    for (const Caso& c : {Caso{"PC", 1, false, true, false, true, "Previsão"},
                          Caso{"DV", 1, true, false, true, true, "Data de entrada"},
                          Caso{"CP", 0, true, false, false, false, "Data de entrada"},
                          Caso{"CP", 1, true, false, false, true, "Data de entrada"}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.emissao));
        t.FieldByName("TIPO")->SetAsString(c.tipo);
        t.FieldByName("TIPO_NOTA_FISCAL")->SetAsInteger(c.emissao);
        EXPECT_EQ(visivel("edNotaFiscal"), c.documento);
        EXPECT_EQ(visivel("lbNotaFiscal"), c.documento);
        EXPECT_EQ(visivel("edChaveDFe"), c.documento);
        EXPECT_EQ(f->btnAbrirXML->Visible(), c.documento);
        EXPECT_EQ(f->FrameModeloDF->Visible(), c.documento);
        EXPECT_EQ(f->btnPesquisarNotaFiscal->Visible(), c.documento);
        // Enabling depends on the emission alone. For the order the frame is hidden but still
        // enabled, since its emission is 1.
        EXPECT_EQ(f->FrameModeloDF->Enabled(), c.emissao == 1) << "the supplier's note has a model to choose";
        // The access key from after the return kind (or the emission) to its buttons.
        ui::TControl* antes = c.devolucao ? static_cast<ui::TControl*>(f->cbTipoDevolucao) : f->cbTipoNF;
        // The key box is stretched between two neighbours with a gap of 8 on each side. Its left
        // edge moves when the return kind appears, while its right edge stays tied to the download
        // button, so it is the width that gives way.
        EXPECT_EQ(f->edChaveDFe->Left(), antes->Left() + antes->Width() + 8);
        EXPECT_EQ(f->edChaveDFe->Left() + f->edChaveDFe->Width(), f->btnDownloadXML->Left() - 8);
        // With the label hidden the box is compared with itself, so this line tests the alignment
        // only when the label shows.
        EXPECT_EQ(visivel("lbChaveDFe") ? f->Find<ui::TControl>("lbChaveDFe")->Left() : f->edChaveDFe->Left(),
                  f->edChaveDFe->Left());
        EXPECT_EQ(visivel("cbSituacaoPedido"), c.situacao);
        EXPECT_EQ(f->Find<ui::TLabel>("lbDataEntrada")->Caption(), c.rotuloEntrada);
        EXPECT_EQ(visivel("cbTipoDevolucao"), c.devolucao);
        EXPECT_EQ(f->ColunaItem("PEDIDO_NUMERO")->Visible(), c.devolucao);
        EXPECT_EQ(f->ColunaItem("VALOR_ICMS")->Visible(), c.impostos);
        EXPECT_EQ(f->ColunaItem("COD_ITEM")->Visible(), c.impostos);
        EXPECT_EQ(f->ColunaItem("CEFEM_RETIDO")->Visible(), !c.impostos);
        EXPECT_EQ(visivel("edValorIPI"), c.impostos);
        // One box serves two fields: it is bound to NOTAFISCAL for a supplier's note and rebound
        // to NOTAFISCAL_ENTRADA for an own one. Code that reads the number by the box must take
        // the current DataField into account. The access key can be typed only on a supplier's
        // note.
        EXPECT_EQ(f->Find<ui::TDBEdit>("edNotaFiscal")->DataField(), c.emissao == 1 ? "NOTAFISCAL" : "NOTAFISCAL_ENTRADA");
        EXPECT_EQ(f->Find<ui::TDBEdit>("edChaveDFe")->ReadOnly(), c.emissao == 0);
        EXPECT_FALSE(f->ColunaItem("NUMERO_ADICAO")->Visible()) << "not an import";
    }
    // The model is chosen from the official list and stored as its code; a
    // transport document shows the freight panel in the carrier's place.
    ui::TComboBox& modelos = *f->FrameModeloDF->cbModelo;
    EXPECT_EQ(f->FrameModeloDF->lblModelo->Caption(), "Modelo");
    EXPECT_EQ(modelos.Text(), "55 - Nota Fiscal Eletrônica") << "the new entry's model";
    EXPECT_FALSE(f->pnlFrete->Visible());
    // Transport and other documents alternate, so the freight panel is seen both coming and going,
    // each time trading places with the carrier frame. The empty item stores an empty model. The
    // field is trimmed before comparing, so padding does not matter.
    for (auto [item, codigo, frete] : {std::tuple{"57 - Conhecimento de Transporte Eletrônico", "57", true},
                                       std::tuple{"01 - Nota Fiscal", "01", false},
                                       std::tuple{"8B - Conhecimento de Transporte de Cargas Avulso", "8B", true},
                                       std::tuple{"", "", false}}) {
        SCOPED_TRACE(item);
        ASSERT_GE(modelos.Items().IndexOf(item), 0);
        modelos.UserSelect(modelos.Items().IndexOf(item));
        EXPECT_EQ(rtl::Trim(t.FieldByName("MODELO")->AsString()), codigo);
        EXPECT_EQ(f->pnlFrete->Visible(), frete);
        EXPECT_EQ(visivel("FrameTransportador"), !frete);
    }
    modelos.UserSelect(modelos.Items().IndexOf("57 - Conhecimento de Transporte Eletrônico"));
    // Another list whose positions are not its codes: position 6 stores "9". The value goes into
    // the freight dataset, not into the entry's row.
    f->Find<ui::TDBValueComboBox>("cbNaturezaFrete")->UserSelect(6);
    EXPECT_EQ(dm->dstEntradaFrete.FieldByName("NATUREZA_FRETE")->AsString(), "9");
    // The opposite direction to the loop above: the field is written by code and the list and
    // panels have to follow it.
    t.FieldByName("MODELO")->SetAsString("55");
    EXPECT_EQ(modelos.Text(), "55 - Nota Fiscal Eletrônica") << "the list follows the field";
    EXPECT_FALSE(f->pnlFrete->Visible());
    EXPECT_TRUE(visivel("FrameTransportador"));
    // A returned sale shows its panel, unless the freight panel takes the place.
    EXPECT_FALSE(f->pnlDevolucaoVenda->Visible());
    t.FieldByName("TIPO")->SetAsString("DV");
    EXPECT_TRUE(f->pnlDevolucaoVenda->Visible());
    EXPECT_EQ(f->chkTodosClientes->Caption(), "Pesquisar vendas para todos os clientes");
    t.FieldByName("MODELO")->SetAsString("57");
    EXPECT_FALSE(f->pnlDevolucaoVenda->Visible());
    EXPECT_TRUE(f->pnlFrete->Visible());
    // Back to 55, so that in the next check it is the order type, and not the freight panel, that
    // hides the returned-sale panel.
    t.FieldByName("MODELO")->SetAsString("55");
    // An order has no model to show.
    t.FieldByName("TIPO")->SetAsString("PC");
    EXPECT_FALSE(f->pnlDevolucaoVenda->Visible());
    EXPECT_FALSE(f->FrameModeloDF->Visible());
    dm->Desistir();
    // A stored entry shows its model; browsing, a choice does not change it.
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 990101",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAFATURA, DATAENTRADA, MODELO, "
                   "TIPO_NOTA_FISCAL) values (990101, 'CP', 7001, current_date, current_date, current_date, '57', 1)"});
    // The row was inserted behind the module's back, so it has to be located before the window can
    // show it. The module is left browsing, which the next choice depends on.
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "990101"));
    EXPECT_EQ(modelos.Text(), "57 - Conhecimento de Transporte Eletrônico");
    EXPECT_TRUE(f->pnlFrete->Visible());
    // The choice must be undone in the list as well as kept out of the field: GetModelo reports 57
    // afterwards, so the window cannot show a model that the entry does not have.
    modelos.UserSelect(modelos.Items().IndexOf("01 - Nota Fiscal"));
    EXPECT_EQ(rtl::Trim(t.FieldByName("MODELO")->AsString()), "57");
    EXPECT_EQ(f->FrameModeloDF->GetModelo(), "57");
    EXPECT_TRUE(f->pnlFrete->Visible());
    ui::Free(f);
    ui::Free(dm);
}

TEST_F(FormCompras, TheMenuOpensTheWindow) {
    // Registers the purchase window under its menu item, which TelaDoItem then looks up by name.
    // The registrations are shared between tests, so they are cleared at the end.
    RegistrarCompras();
    EXPECT_NE(TelaDoItem("EntradasCompras1"), nullptr);
    EXPECT_EQ(NomeTipoEntrada("CP"), "Compra");
    LimparRegistrosMenu();
}

// F5 on an item's product columns runs the products' own search (inactive
// products left out); F6 opens the product register only when the user's
// menu offers it.
TEST_F(FormCompras, F5OnAnItemSearchesTheProductsAndF6NeedsTheProductsMenu) {
    // Both products belong to supplier 7001 and have PARAFUSO in their description. JC-9 is marked
    // 'I', so the inactive rule is what can keep it out of the search.
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                   "matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, SITUACAO) values ('JC-9', 'PARAFUSO ANTIGO', 1, 'UN', 1, 7001, 'I') matching (CODIGO)"});
    auto* dm = ui::New<TDMCompras>(nullptr);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    // Starts as true, so the check below fails if the search window never opens or its callback
    // stops early.
    bool inativoListado = true;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        // The search runs first, since the rows looked for are its result. JC-1 is located last
        // because OK takes the current row; looking for JC-9 afterwards could move away from it.
        p.Pesquisar();
        inativoListado = p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("JC-9")));
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("JC-1"))));
        p.BtnOKClick();
    });
    EXPECT_TRUE(f->TeclaProdutoItem(ui::VK_F5, "DESCRICAO"));
    EXPECT_FALSE(inativoListado);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("PRODUTO")->AsString(), "JC-1") << "an empty grid gets its first item";
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("DESCRICAO")->AsString(), "PARAFUSO SEXTAVADO");
    // Taken means handled, not opened: F6 answers true although no register can open. F5 on QUANT
    // answers false, as that column says nothing about the product.
    EXPECT_TRUE(f->TeclaProdutoItem(ui::VK_F6, "PRODUTO")) << "no products menu: nothing opens";
    EXPECT_FALSE(f->TeclaProdutoItem(ui::VK_F5, "QUANT"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

// With a minimum note length, a stored order's new situation asks for a
// note until it is long enough and leaves a dated line in the notes.
TEST_F(FormCompras, AnOrdersSituationChangeLeavesANote) {
    // The entry is deleted first so the test can be repeated, then stored as an order in situation
    // 0 with one line of notes, which the change must keep.
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 990001",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, SITUACAO_PEDIDO, "
                   "TIPO_NOTA_FISCAL, OBSERVACOES) values (990001, 'PC', 7001, current_date, current_date, 0, 1, "
                   "'primeira linha')",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('compras.tamanho_minimo_observacao_situacao_pedido', 0, '10') matching (NOME)"});
    // The settings are read as the module is made on its connection.
    auto* dm = ui::New<TDMCompras>(nullptr, bd);
    // The setting goes back to '0' at once. The module goes on with the 10 it has already read,
    // and a failure further down does not leave the rule switched on in the database.
    Executar(*bd, {"update CONFIGURACAO set VALOR = '0' where NOME = "
                   "'compras.tamanho_minimo_observacao_situacao_pedido'"});
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "990001"));
    dm->Alterar();
    db::TField& situacao = *dm->TabelaPrincipal.FieldByName("SITUACAO_PEDIDO");
    // The first answer has 10 characters counting its spaces but only 5 without them, and it is
    // refused: the length is measured on the trimmed text. The error is then shown and the
    // question asked again, until the second answer is long enough.
    dialogs->ExpectInput("(mín. 10 caracteres)", std::string("  curto   "));
    dialogs->ExpectMessage("deve ter no mínimo 10 caracteres", ui::mrOk, ui::mtError);
    dialogs->ExpectInput("(mín. 10 caracteres)", std::string("aceito pelo fornecedor"));
    // Writing the field is what starts the questions, so this call returns only after all three
    // dialogs have been answered.
    situacao.SetAsInteger(1);
    const std::string obs = dm->TabelaPrincipal.FieldByName("OBSERVACOES")->AsString();
    // 14 characters of the old note and the two of the line break make 16: the new line goes after
    // what was there. It names the situation and the user, whose code is padded to five digits,
    // and its last 22 characters are the answer typed.
    EXPECT_EQ(obs.substr(0, 16), "primeira linha\r\n");
    EXPECT_NE(obs.find("Situação do pedido de compra: \"Confirmado\", "), std::string::npos) << obs;
    EXPECT_NE(obs.find(", por 00001 - "), std::string::npos) << obs;
    EXPECT_EQ(obs.substr(obs.size() - 22), "aceito pelo fornecedor");
    // Cancel keeps the situation it had.
    dialogs->ExpectInput("(mín. 10 caracteres)", std::nullopt);
    // Cancelling leaves the setter by an exception. It is caught here rather than with
    // EXPECT_THROW so that its message can be compared. The field must still hold 1, not the
    // refused 3.
    try {
        situacao.SetAsInteger(3);
        FAIL() << "cancelled";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Operação cancelada pelo usuário");
    }
    EXPECT_EQ(situacao.AsInteger(), 1);
    dm->Desistir();
    // A new order asks nothing.
    dm->Novo();
    // No answer is queued here although the minimum of 10 still applies to this module: the rule
    // concerns stored orders, and this entry has not been saved.
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("PC");
    dm->TabelaPrincipal.FieldByName("SITUACAO_PEDIDO")->SetAsInteger(1);
    dm->Desistir();
    ui::Free(dm);
}

// The product register's entry history: every entry but orders to start
// with, the purchases or the orders alone by the type chosen; the user must
// be allowed to open the entries.
TEST_F(FormCompras, TheProductsEntryHistoryFollowsTheTypeChosen) {
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO) values ('HE-1', 'PRODUTO COM HISTORICO', 1, 'UN', 1, 7001) matching (CODIGO)",
                   "delete from COMPRAS where NUMPEDIDO between 970001 and 970003"});
    // The three entries differ only in number and type, so a listed number shows which types the
    // filter let through. Each has 4 units at 2.50, that is 10.00, plus 1.00 of freight: the cost
    // expected below is 11.00 / 4 = 2.75.
    for (auto [numero, tipo] : {std::pair{970001, "CP"}, std::pair{970002, "BB"}, std::pair{970003, "PC"}})
        Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA) values (" +
                           std::to_string(numero) + ", '" + tipo + "', 7001, current_date, current_date)",
                       "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL, "
                       "VALOR_FRETE) values (" + std::to_string(numero) + ", 1, 'HE-1', 4, 'UN', 2.5, 10, 1)"});
    auto* dm = ui::New<TDMProdutos>(nullptr, bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "HE-1"));
    RegistrarHistoricoEntradasProduto();
    // Registering the window is not enough: without a menu that offers the entries, the module
    // refuses to show their history.
    EXPECT_THROW(dm->MostrarHistoricoEntradas(), rtl::Exception) << "no menu to open the entries";
    // -1 stands for no type chosen, which lists 970001 and 970002 and leaves out the order 970003.
    dm->FiltrarHistoricoEntradas(-1, "");
    auto* f = new TFormHistoricoEntradasProdutos(nullptr, *dm);
    auto pedidos = [&] {
        std::string r;
        db::TDataSet& q = dm->qryHistoricoEntradas;
        // Walks the whole query and keeps the digits from the fifth on, so 970001 becomes "01 ".
        // It leaves the query at its end, which is why First is called before a particular row is
        // read below.
        for (q.First(); !q.Eof(); q.Next()) r += q.FieldByName("NUMPEDIDO")->AsString().substr(4) + " ";
        return r;
    };
    EXPECT_EQ(f->cbTipoEntrada->Items()[0], "PC - Pedido de Compra");
    EXPECT_EQ(pedidos(), "01 02 ") << "every entry but orders";
    EXPECT_EQ(rtl::CurrToDebugStr(dm->qryHistoricoEntradas.FieldByName("PCUSTOR")->AsCurrency()), "2.7500");
    // The type shows its name, in the grid's second column.
    dm->qryHistoricoEntradas.First();
    EXPECT_EQ(dm->qryHistoricoEntradas.FieldByName("TIPO")->DisplayText(), "CP - Compra");
    EXPECT_EQ(f->grdHistorico->Columns()[1]->FieldName(), "TIPO");
    // Position 0 is the order and position 2 the purchase, so each choice must leave exactly one
    // of the three entries.
    for (auto [item, esperado] : {std::pair{0, "03 "}, std::pair{2, "01 "}}) {
        f->cbTipoEntrada->UserSelect(item);
        EXPECT_EQ(pedidos(), esperado) << item;
    }
    // The position is found by the item's text, so the check does not depend on where the bonus
    // stands in the list.
    f->cbTipoEntrada->UserSelect(f->cbTipoEntrada->Items().IndexOf("BB - " + NomeTipoEntradaPorTipo(teaBonificacao)));
    EXPECT_EQ(pedidos(), "02 ");
    ui::Free(f);
    ui::Free(dm);
    // Takes back the registration made above, so no later test finds this history window still
    // registered.
    RegistrarJanelaHistoricoEntradas(nullptr);
}

#ifdef QUARV_TESTE_QT
// The windows on the program's test database, as a master user.
class FormComprasJanela : public ui::qt::QtUiTest {
protected:
    // The signed-in user is a global, so it is saved before being replaced by user 1 with Master
    // set. The base comes first, as in the other fixture, then the temporary folders and the
    // products' reference rows.
    void SetUp() override {
        QtUiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        teste::ReferenciasProdutos(bd);
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        RegistrarBancoPrincipal([b = &bd] { return b; });
    }
    // The global user is restored and the database callback emptied before the folders and the
    // base go, so the next test starts with the user it would have had.
    void TearDown() override {
        RegistrarBancoPrincipal({});
        Usuario = antes;
        pastas.reset();
        QtUiTest::TearDown();
    }
    // The purchase window shown, a new entry of supplier 7001 begun with the
    // note's number.
    // The note's freight mode chosen in its list unless asked not to.
    static TFormCompras* JanelaComNovaEntrada(TDMCompras* dm, int nota, bool escolherFrete = true) {
        auto* f = ui::New<TFormCompras>(nullptr, dm, false);
        f->Show();
        ui::Application().ProcessMessages();
        f->BtNovo->Click();
        dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
        dm->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(nota);
        // Chosen by the stored value rather than by position, so the order of the list does not
        // matter.
        if (escolherFrete) f->cbModalidadeFrete->UserSelect(f->cbModalidadeFrete->Values().IndexOf("9"));
        return f;
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    TUsuario antes;
};

// An entry with two items and three instalments as a real window (screenshot kept).
TEST_F(FormComprasJanela, Screenshot) {
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMCompras>(nullptr);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(123);
    // Two posted items with quantities 10 and 11. Their number matters later: rebuilding the
    // fiscal records must give two rows.
    for (int i = 0; i < 2; ++i) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("JC-1");
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10 + i);
        dm->TabelaDetalhe.Post();
    }
    dm->TabelaPrincipal.FieldByName("FRETE")->SetAsCurrency(rtl::Currency(5));
    dm->GerarParcelas(5, 3, "", "", "COMPRAS", 7001, 30, rtl::Date());
    f->AjustarColunas();
    // Lets pending layout and paint events run before the picture is taken; the same call stands
    // before the later screenshots.
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormCompras.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasParcelas.png"));
    // Paid at once: the account and the responsible in the creditor's place.
    dm->dstParcelamento.First();
    // The form of payment 1 means paid at once. The panel must change while the row is still being
    // edited, without a post; the edit is then cancelled, so the instalments stay as they were
    // generated.
    dm->dstParcelamento.Edit();
    dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(f->FrameConta->Visible());
    EXPECT_EQ(f->lbDataVencto->Caption(), "Data pagto.");
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasParcelaAVista.png"));
    dm->dstParcelamento.Cancel();
    // The fiscal records rebuilt from the items.
    f->PCEdicao->SetActivePage(f->tsDadosFiscais);
    f->FrameSintegraR50->btnRecalcular->Click();
    ui::Application().ProcessMessages();
    EXPECT_EQ(dm->SintegraR50().dstR54.RecordCount(), 2);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasDadosFiscais.png"));
    f->PCEdicao->SetActivePage(f->TSPrincipal);
    // F4 in the DIFAL and ICMS ST columns: the two worksheets.
    for (auto [campo, janela] : {std::pair{"VALOR_ICMS_DIFAL", "dlgICMSDIFALEntrada"},
                                 std::pair{"VALOR_ICMS_ST", "dlgICMSSTEntrada"}}) {
        // The picture is taken inside the callback, while the worksheet is open. The worksheet is
        // then cancelled, and the key still counts as taken.
        dialogs->ExpectModal(janela, [this, janela](ui::TCustomForm& d) {
            ui::Application().ProcessMessages();
            EXPECT_TRUE(ui::qt::SaveScreenshot(d, OutputDir() + "/" + janela + ".png"));
            d.SetModalResult(ui::mrCancel);
        });
        EXPECT_TRUE(f->TeclaF4Item(campo));
    }
    // The import page.
    f->PCEdicao->SetActivePage(f->Find<ui::TTabSheet>("tsImportacao"));
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasImportacao.png"));
    f->PCEdicao->SetActivePage(f->TSPrincipal);
    // The retentions.
    f->tsItensParcelamento->SetActivePage(f->tsRetencoes);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasRetencoes.png"));
    f->tsItensParcelamento->SetActivePage(f->tsItens);
    // A transport document chosen in the model list, with its freight panel.
    ui::TComboBox& modelos = *f->FrameModeloDF->cbModelo;
    modelos.UserSelect(modelos.Items().IndexOf("57 - Conhecimento de Transporte Eletrônico"));
    ui::Application().ProcessMessages();
    EXPECT_EQ(rtl::Trim(dm->TabelaPrincipal.FieldByName("MODELO")->AsString()), "57");
    EXPECT_TRUE(f->pnlFrete->Visible());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasFrete.png"));
    // A returned sale (its return kind before the access key), then an order
    // (its situation in the emission's place, no document).
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("DV");
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasDevolucao.png"));
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("PC");
    ui::Application().ProcessMessages();
    EXPECT_FALSE(f->FrameModeloDF->Visible());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasPedido.png"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

// The purchase of the register's own flow, through the real window: two
// items (one by the supplier's code, in boxes of 12), freight spread, three
// instalments from "Parcelar", saved with "Gravar"; then an instalment
// removed, one paid at once, and a paid payable that cannot be removed.
TEST_F(FormComprasJanela, APurchaseSavedThroughTheWindow) {
    // JQ-1 is bought in its own unit. JQ-2 also has a supplier's code, CX-JQ2, whose unit CX holds
    // 12 of the product's. With LANCAR_COMPRAS_CPAGAR at 'S' the saved instalments become
    // payables, which most checks below read.
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('JQ-1', 'ARRUELA LISA', 1, 'UN', 1, 7001, 2, "
                  "'A', 0) matching (CODIGO)",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('JQ-2', 'PORCA SEXTAVADA', 1, 'UN', 1, 7001, 1, "
                  "'A', 0) matching (CODIGO)",
                  "update or insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO, UNIDADE, FATOR_UNIDADE) "
                  "values (7001, 'CX-JQ2', 'JQ-2', 'CX', 12) matching (FORNECEDOR, CODIGO)",
                  "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S'"});
    auto valor = [&](const std::string& sql) { return teste::Valor(bd, sql); };
    // A null stock counts as 0. The stock is compared as a difference from its value before the
    // purchase, because product rows may already carry stock from an earlier run.
    auto estoque = [&](const char* p) {
        return rtl::StrToFloat(valor(std::string("select coalesce(ESTOQUEC, 0) from PRODUTOS where CODIGO = '") + p + "'"));
    };
    const double estoque1 = estoque("JQ-1"), estoque2 = estoque("JQ-2");
    // Counts the audit rows for inserted purchases. It is read before the save, so a refused save
    // must leave it unchanged and a successful one raise it by exactly one.
    const std::string auditoria = "select count(*) from LOG_TABELAS where TABELA = 'COMPRAS' and TIPO = 'I'";
    const std::string auditadas = valor(auditoria);

    auto* dm = ui::New<TDMCompras>(nullptr);
    // The supplier is set by this call, before any item is typed; the supplier's item code below
    // needs it to be found. The freight mode is left out on purpose of the first save.
    auto* f = JanelaComNovaEntrada(dm, 8801, false);
    db::TDataSet& t = dm->TabelaPrincipal;
    db::TDataSet& i = dm->TabelaDetalhe;
    i.Append();
    i.FieldByName("PRODUTO")->SetAsString("JQ-1");
    i.FieldByName("QUANT")->SetAsFloat(10);
    i.Post();
    i.Append();
    // Only the supplier's code is typed, and the module finds the product from it. Everything
    // after this depends on that match, so a miss ends the test here.
    i.FieldByName("COD_ITEM")->SetAsString("CX-JQ2");
    ASSERT_EQ(i.FieldByName("PRODUTO")->AsString(), "JQ-2");
    i.FieldByName("QUANT")->SetAsFloat(2);
    i.FieldByName("VALORUNIT")->SetAsCurrency(rtl::Currency(10));
    i.Post();
    // The amounts checked after saving: 10 x 2.00 and 2 x 10.00 make 40.00, and with AD_FRT_TNOTA
    // at 'S' the freight of 3.00 goes on top, so the payables add up to 43.
    t.FieldByName("FRETE")->SetAsCurrency(rtl::Currency(3));
    t.FieldByName("AD_FRT_TNOTA")->SetAsString("S");
    f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
    dialogs->ExpectModal("dlgParcelar", [](ui::TCustomForm& d) {
        static_cast<TdlgParcelar&>(d).edQtdParcelas->SetValue(3);
        static_cast<TdlgParcelar&>(d).btnOk->Click();
    });
    f->btnParcelar->Click();
    ASSERT_EQ(dm->dstParcelamento.RecordCount(), 3);
    f->AjustarColunas();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasGravacao.png"));
    // The supplier's note declares its freight mode: none chosen, the save
    // is refused naming the field, nothing written.
    ASSERT_EQ(rtl::Trim(t.FieldByName("MODELO")->AsString()), "55");
    dialogs->ExpectMessage("Informe o valor do campo 'Modalidade do frete'", ui::mrOk, ui::mtError);
    f->BtGravar->Click();
    // A refused save must leave the entry in editing, so the user can fill in the missing field
    // and press the same button again.
    ASSERT_TRUE(dm->EmEdicao());
    EXPECT_EQ(valor(auditoria), auditadas);
    f->cbModalidadeFrete->UserSelect(f->cbModalidadeFrete->Values().IndexOf("1"));
    f->BtGravar->Click();
    ASSERT_FALSE(dm->EmEdicao());
    EXPECT_EQ(valor("select MODALIDADE_FRETE from COMPRAS where NUMPEDIDO = " + t.FieldByName("NUMPEDIDO")->AsString()),
              "1");
    // Read after the save has succeeded, as the queries below find the stored rows by this number.
    const std::string numero = t.FieldByName("NUMPEDIDO")->AsString();
    // Lists the payables as number and position, such as "1:1/3", the position being the text of
    // HISTORICO from its 27th character. Changing the wording before it would move the position
    // and break these checks. The inner query is ordered so that the list comes out in instalment
    // order.
    auto parcelas = [&] {
        return valor("select list(PARCELA || ':' || substring(HISTORICO from 27), ';') from (select * from PAGAR "
                     "where COMPRA = " + numero + " order by PARCELA)");
    };
    EXPECT_EQ(std::stoi(valor(auditoria)), std::stoi(auditadas) + 1) << "the audit row";
    EXPECT_EQ(parcelas(), "1:1/3;2:2/3;3:3/3");
    EXPECT_EQ(valor("select sum(VALOR) from PAGAR where COMPRA = " + numero), "43") << "40.00 and the freight";
    EXPECT_DOUBLE_EQ(estoque("JQ-1") - estoque1, 10);
    EXPECT_DOUBLE_EQ(estoque("JQ-2") - estoque2, 24) << "two boxes of twelve in the product's unit";
    // The price is kept per unit of the product: 10.00 for a box of 12 is 0.8333. The value
    // arrives as text with a decimal comma.
    EXPECT_EQ(valor("select PCOMPRA from PRODUTOS where CODIGO = 'JQ-2'"), "0,8333");

    // The third instalment removed: its payable goes, the rest is renumbered.
    f->BtAlterar->Click();
    dm->dstParcelamento.Last();
    f->btnRemoverParcela->Click();
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    // After the removal the two instalments left must again make 43.00: 28.67 here leaves 14.33
    // for the other.
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(28.67));
    f->btnConfirmarParcela->Click();
    if (db::InEditModes(dm->dstParcelamento.State())) dm->dstParcelamento.Cancel();   // the new empty one
    f->BtGravar->Click();
    ASSERT_FALSE(dm->EmEdicao());
    EXPECT_EQ(parcelas(), "1:1/2;2:2/2");

    // Paid at once: no payable for it.
    f->BtAlterar->Click();
    // The second instalment becomes paid at once while the first stays open, so exactly one
    // payable is left. The query for its ID further down relies on that.
    dm->dstParcelamento.Last();
    dm->dstParcelamento.Edit();
    dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
    dm->dstParcelamento.Post();
    f->BtGravar->Click();
    EXPECT_EQ(valor("select list(PARCELA) from PAGAR where COMPRA = " + numero), "1");

    // A payable with a payment: removing its instalment is refused, nothing written.
    const std::string id = valor("select ID from PAGAR where COMPRA = " + numero);
    Executar(bd, {"insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, CONTA) values (" + id +
                  ", 1, current_date, 5, 99999)"});
    f->BtAlterar->Click();
    dm->dstParcelamento.First();
    f->btnRemoverParcela->Click();
    dm->dstParcelamento.First();
    dm->dstParcelamento.Edit();
    // The remaining instalment is raised to the full 43.00, so the total is right and the payment
    // on the removed one is the only reason left to refuse the save.
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(43));
    dm->dstParcelamento.Post();
    dialogs->ExpectMessage("já tem pagamentos e não pode ser excluída", ui::mrOk);
    f->BtGravar->Click();
    EXPECT_TRUE(dm->EmEdicao()) << "the save was refused";
    // After giving up, both stored instalments and the payable must still be there, which shows
    // that the refused save wrote nothing, not even the part done before the refusal.
    f->BtDesistir->Click();
    EXPECT_EQ(valor("select count(*) from PCCOMPRA where NUMPEDIDO = " + numero), "2");
    EXPECT_EQ(valor("select count(*) from PAGAR where COMPRA = " + numero), "1");
    // "Devolução": the open payable is listed first, then the return window
    // opens on the entry's items.
    teste::NovoMenuPrincipal([] { RegistrarTelaDevolucaoFornecedor(); });
    dialogs->ExpectMessage("Há contas a pagar pendentes para esta entrada.", ui::mrOk);
    dialogs->ExpectModal("FormDevolucaoFornecedor", [&](ui::TCustomForm& d) {
        auto& janela = dynamic_cast<TFormDevolucaoFornecedor&>(d);
        ui::Application().ProcessMessages();
        EXPECT_EQ(janela.DMDevolucao()->TabelaDetalhe.RecordCount(), 2);
        EXPECT_TRUE(ui::qt::SaveScreenshot(d, OutputDir() + "/FormDevolucaoFornecedorDaEntrada.png"));
        // The return is saved from inside the modal window, and only then is the window closed.
        // The count taken before the click must grow by one.
        janela.BtGravar->Click();
        d.SetModalResult(ui::mrOk);
    });
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", numero));
    const int devolucoes = std::stoi(valor("select count(*) from DEVOLUCAO_FORNECEDOR"));
    f->btnDevolucao->Click();
    EXPECT_EQ(std::stoi(valor("select count(*) from DEVOLUCAO_FORNECEDOR")), devolucoes + 1);
    LimparRegistrosMenu();
    Executar(bd, {"delete from PAGAMENTOS where ID = " + id});
    ui::Free(f);
    ui::Free(dm);
}

// "Parcelar" reads its first due date as every date box does, typed key by
// key or pasted: a form the rule takes gives instalments on the day it names,
// one it refuses is told naming the box with the dialog left open and the
// instalments unchanged; an instalment's own due date retyped with a year
// short is refused; the payables saved fall on the days typed, none before
// 1900 nor in 2001.
TEST_F(FormComprasJanela, ParcelarReadsTheFirstDueDateAsTyped) {
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('JD-1', 'PINO ELASTICO', 1, 'UN', 1, 7001, 2, "
                  "'A', 0) matching (CODIGO)",
                  "update PARAMETROS set LANCAR_COMPRAS_CPAGAR = 'S'"});
    auto valor = [&](const std::string& sql) { return teste::Valor(bd, sql); };
    // "27" by the century rule, from the year the rule counts from
    const int ano27 = rtl::CenturyYear(27, rtl::Date());
    struct Caso {
        const char* Texto;
        rtl::TDateTime Dia;   // 0: refused
    };
    // The accepted forms come first and the refused ones last, so the final instalments are those
    // of "2/10/27" and every refusal has instalments to leave untouched. 31/02/2027 has the right
    // shape but is no day of the calendar; 0/0/0 and 1/1/1 must not be turned into some early or
    // recent date.
    const Caso casos[] = {
        {"01102027", rtl::EncodeDate(2027, 10, 1)},   {"011027", rtl::EncodeDate(ano27, 10, 1)},
        {"2/10/27", rtl::EncodeDate(ano27, 10, 2)},   {"31/02/2027", 0},
        {"0/0/0", 0},                                 {"1/1/1", 0},
    };
    auto* dm = ui::New<TDMCompras>(nullptr);
    auto* f = JanelaComNovaEntrada(dm, 8811);
    db::TDataSet& t = dm->TabelaPrincipal;
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("JD-1");
    dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10);
    dm->TabelaDetalhe.Post();
    f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
    db::TDataSet& parcelas = dm->dstParcelamento;
    // Before the first "Parcelar" the dataset may not be open yet, and the answer is then an empty
    // text. The loop below also uses that empty text to know that there is nothing to replace.
    auto vencimentos = [&] {
        std::string r;
        if (!parcelas.Active()) return r;
        for (parcelas.First(); !parcelas.Eof(); parcelas.Next())
            r += rtl::FormatDateTime("dd/mm/yyyy", parcelas.FieldByName("DATAVENCTO")->AsDateTime()) + ";";
        return r;
    };
    rtl::TDateTime ultimo = 0;
    for (const Caso& c : casos) {
        for (bool colado : {false, true}) {
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " pasted" : " typed"));
            const std::string antes = vencimentos();
            dialogs->ExpectModal("dlgParcelar", [&](ui::TCustomForm& d) {
                auto& dlg = static_cast<TdlgParcelar&>(d);
                dlg.edQtdParcelas->SetValue(2);
                ui::teste::Digitar(dlg.edData1Vencimento, c.Texto, colado);
                if (c.Dia > 0) {
                    dlg.btnOk->Click();
                    return;
                }
                // The refusal comes as an exception from the click, so it is caught inside the
                // callback, where the dialog is still open. The dialog is then cancelled by hand,
                // as otherwise the modal call would not end.
                try {
                    dlg.btnOk->Click();
                    ADD_FAILURE() << "taken";
                } catch (const rtl::Exception& e) {
                    EXPECT_NE(std::string(e.what()).find("'Primeiro vencimento'"), std::string::npos) << e.what();
                }
                EXPECT_NE(d.ModalResult(), ui::mrOk) << "the dialog stays open";
                d.SetModalResult(ui::mrCancel);
            });
            // The question comes only when there are instalments to replace: not for the first
            // date typed, but already for the same date pasted.
            if (c.Dia > 0 && !antes.empty()) dialogs->ExpectMessage("Excluir o parcelamento atual?", ui::mrYes);
            f->btnParcelar->Click();
            if (c.Dia > 0) {
                // Two instalments 30 days apart: a first date of 01/10/2027 gives 01/10/2027 and
                // 31/10/2027.
                EXPECT_EQ(vencimentos(), rtl::FormatDateTime("dd/mm/yyyy;", c.Dia) +
                                             rtl::FormatDateTime("dd/mm/yyyy;", c.Dia + 30));
                ultimo = c.Dia;
            } else {
                EXPECT_EQ(vencimentos(), antes) << "nothing changed";
            }
        }
    }
    // The instalment's own box: a year typed short is no money date.
    auto* vencto = dynamic_cast<ui::TDBEdit*>(f->FindComponent("edDataVencto"));
    ASSERT_NE(vencto, nullptr);
    parcelas.First();
    // Years of four and of three digits that name a day long past. The refusal may come when the
    // box writes its text or when the instalment is confirmed, so both steps stand in the same
    // check.
    for (const char* texto : {"05/02/1027", "1/10/027"}) {
        SCOPED_TRACE(texto);
        parcelas.Edit();
        ui::teste::Digitar(vencto, texto, false);
        EXPECT_THROW(
            {
                vencto->UpdateRecord();
                f->btnConfirmarParcela->Click();
            },
            rtl::Exception);
        // Leaves the editing state whichever step refused the date, so the next text starts from
        // the stored instalment and the dates compared below are the unchanged ones.
        if (db::InEditModes(parcelas.State())) parcelas.Cancel();
    }
    EXPECT_EQ(vencimentos(), rtl::FormatDateTime("dd/mm/yyyy;", ultimo) + rtl::FormatDateTime("dd/mm/yyyy;", ultimo + 30));

    f->BtGravar->Click();
    ASSERT_FALSE(dm->EmEdicao());
    const std::string numero = t.FieldByName("NUMPEDIDO")->AsString();
    // The query joins day, month and year without leading zeros, so the expected text uses
    // "d/m/yyyy" and not the two-digit form used above.
    EXPECT_EQ(valor("select list(extract(day from DATAVENCTO) || '/' || extract(month from DATAVENCTO) || '/' || "
                    "extract(year from DATAVENCTO), ';') from (select DATAVENCTO from PAGAR where COMPRA = " + numero +
                    " order by PARCELA)"),
              rtl::FormatDateTime("d/m/yyyy", ultimo) + ";" + rtl::FormatDateTime("d/m/yyyy", ultimo + 30));
    // Looks at every payable in the table, not only this entry's, and at the issue and posting
    // dates too, so rows left by other tests must also keep to these limits.
    EXPECT_EQ(valor("select count(*) from PAGAR where DATAVENCTO < '1900-01-01' or extract(year from DATAVENCTO) = 2001 "
                    "or DATAEMISSAO < '1900-01-01' or DATALANCTO < '1900-01-01'"),
              "0");
    ui::Free(f);
    ui::Free(dm);
}
#endif

}  // namespace
