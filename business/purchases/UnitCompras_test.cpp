#include "business/purchases/UnitCompras.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ServicosCompras.h"
#include "common/MenuPrincipal.h"
#include "framework/InterfacesCompras.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

class FormCompras : public teste::TesteProdutos {};

TEST_F(FormCompras, TheXmlButtonsFollowTheEditAndTheEmissionType) {
    auto* dm = ui::New<TDMCompras>(nullptr);
    dm->SetBancoDados(bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    EXPECT_EQ(f->Caption(), "Entradas/Compras");
    EXPECT_FALSE(f->btnAbrirXML->Enabled());
    dm->Novo();
    f->AtualizaBotoes();
    EXPECT_TRUE(f->btnAbrirXML->Enabled()) << "a supplier's note being typed";
    EXPECT_TRUE(f->btnIncluirParcela->Enabled());
    dm->TabelaPrincipal.FieldByName("TIPO_NOTA_FISCAL")->SetAsInteger(0);
    EXPECT_FALSE(f->btnAbrirXML->Enabled()) << "an own note";
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

TEST_F(FormCompras, CombosShowCaptionsAndStoreCodesAndF4OnTheQuantityConverts) {
    auto* dm = ui::New<TDMCompras>(nullptr);
    dm->SetBancoDados(bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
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
    f->cbSituacaoPedido->UserSelect(2);
    EXPECT_EQ(t.FieldByName("SITUACAO_PEDIDO")->AsInteger(), 4) << "Despachado";

    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                   "matching (CODIGO)"});
    t.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("JC-1");
    dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(3);
    bool aberto = false;
    dialogs->ExpectModal("dlgConversaoUnidade", [&](ui::TCustomForm& d) {
        aberto = true;
        d.SetModalResult(ui::mrCancel);
    });
    EXPECT_TRUE(f->TeclaF4Item("QUANT"));
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(f->TeclaF4Item("CFOP"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

TEST_F(FormCompras, TheMenuOpensTheWindow) {
    RegistrarCompras();
    EXPECT_NE(TelaDoItem("EntradasCompras1"), nullptr);
    EXPECT_EQ(NomeTipoEntrada("CP"), "Compra");
    LimparRegistrosMenu();
}

// F5 on an item's product columns runs the products' own search (inactive
// products left out); F6 opens the product register only when the user's
// menu offers it.
TEST_F(FormCompras, F5OnAnItemSearchesTheProductsAndF6NeedsTheProductsMenu) {
    Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                   "matching (CODIGO)",
                   "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                   "FORNECEDOR_CUSTO, SITUACAO) values ('JC-9', 'PARAFUSO ANTIGO', 1, 'UN', 1, 7001, 'I') matching (CODIGO)"});
    auto* dm = ui::New<TDMCompras>(nullptr);
    dm->SetBancoDados(bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    bool inativoListado = true;
    dialogs->ExpectModal("FormPesquisar", [&](ui::TCustomForm& form) {
        auto& p = static_cast<TFormPesquisar&>(form);
        p.Pesquisar();
        inativoListado = p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("JC-9")));
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("JC-1"))));
        p.BtnOKClick();
    });
    EXPECT_TRUE(f->TeclaProdutoItem(ui::VK_F5, "DESCRICAO"));
    EXPECT_FALSE(inativoListado);
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("PRODUTO")->AsString(), "JC-1") << "an empty grid gets its first item";
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("DESCRICAO")->AsString(), "PARAFUSO SEXTAVADO");
    EXPECT_TRUE(f->TeclaProdutoItem(ui::VK_F6, "PRODUTO")) << "no products menu: nothing opens";
    EXPECT_FALSE(f->TeclaProdutoItem(ui::VK_F5, "QUANT"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
}

// With a minimum note length, a stored order's new situation asks for a
// note until it is long enough and leaves a dated line in the notes.
TEST_F(FormCompras, AnOrdersSituationChangeLeavesANote) {
    Executar(*bd, {"delete from COMPRAS where NUMPEDIDO = 990001",
                   "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, SITUACAO_PEDIDO, "
                   "TIPO_NOTA_FISCAL, OBSERVACOES) values (990001, 'PC', 7001, current_date, current_date, 0, 1, "
                   "'primeira linha')",
                   "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                   "('compras.tamanho_minimo_observacao_situacao_pedido', 0, '10') matching (NOME)"});
    // The settings are read as the module is made on its connection.
    auto* dm = ui::New<TDMCompras>(nullptr, false, false, bd);
    Executar(*bd, {"update CONFIGURACAO set VALOR = '0' where NOME = "
                   "'compras.tamanho_minimo_observacao_situacao_pedido'"});
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "990001"));
    dm->Alterar();
    db::TField& situacao = *dm->TabelaPrincipal.FieldByName("SITUACAO_PEDIDO");
    dialogs->ExpectInput("(mín. 10 caracteres)", std::string("  curto   "));
    dialogs->ExpectMessage("deve ter no mínimo 10 caracteres", ui::mrOk, ui::mtError);
    dialogs->ExpectInput("(mín. 10 caracteres)", std::string("aceito pelo fornecedor"));
    situacao.SetAsInteger(1);
    const std::string obs = dm->TabelaPrincipal.FieldByName("OBSERVACOES")->AsString();
    EXPECT_EQ(obs.substr(0, 16), "primeira linha\r\n");
    EXPECT_NE(obs.find("Situação do pedido de compra: \"Confirmado\", "), std::string::npos) << obs;
    EXPECT_NE(obs.find(", por 00001 - "), std::string::npos) << obs;
    EXPECT_EQ(obs.substr(obs.size() - 22), "aceito pelo fornecedor");
    // Cancel keeps the situation it had.
    dialogs->ExpectInput("(mín. 10 caracteres)", std::nullopt);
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
    dm->TabelaPrincipal.FieldByName("TIPO")->SetAsString("PC");
    dm->TabelaPrincipal.FieldByName("SITUACAO_PEDIDO")->SetAsInteger(1);
    dm->Desistir();
    ui::Free(dm);
}

#ifdef QUARV_TESTE_QT
class FormComprasJanela : public ui::qt::QtUiTest {};

// An entry with two items and three instalments as a real window (screenshot kept).
TEST_F(FormComprasJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    teste::ReferenciasProdutos(bd);
    TUsuario antes = Usuario;
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, PCOMPRA) values ('JC-1', 'PARAFUSO SEXTAVADO', 1, 'UN', 1, 7001, 2) "
                  "matching (CODIGO)"});
    auto* dm = ui::New<TDMCompras>(nullptr);
    dm->SetBancoDados(&bd);
    auto* f = ui::New<TFormCompras>(nullptr, dm, false);
    f->Show();
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7001);
    dm->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(123);
    for (int i = 0; i < 2; ++i) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString("JC-1");
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(10 + i);
        dm->TabelaDetalhe.Post();
    }
    dm->TabelaPrincipal.FieldByName("FRETE")->SetAsCurrency(rtl::Currency(5));
    dm->GerarParcelas(5, 3, "", "", "COMPRAS", 7001, 30, rtl::Date());
    f->AjustarColunas();
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormCompras.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    for (const std::string& falha : ui::qt::CheckLayout(*f)) ADD_FAILURE() << falha;
    f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormComprasParcelas.png"));
    dm->Desistir();
    ui::Free(f);
    ui::Free(dm);
    Usuario = antes;
}
#endif

}  // namespace
