#include "business/purchases/UnitCompras.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/ServicosCompras.h"
#include "common/MenuPrincipal.h"
#include "framework/InterfacesCompras.h"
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
