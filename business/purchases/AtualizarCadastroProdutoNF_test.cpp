#include "business/purchases/AtualizarCadastroProdutoNFDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/ServicosProdutos.h"
#include "framework/InterfacesProdutos.h"
#include "business/products/UnitProdutos.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/Interfaces.h"
#include "framework/SelecaoGridDialog.h"
#include "framework/UnitPesquisar.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;
using D = TdlgAtualizarCadastroProdutoNF;

namespace {



// The product as registered before the purchase, and a second supplier.
void ReferenciasAtualizacao(db::TIBDatabase& bd) {
    Executar(bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7003, "
                  "'FORNECEDOR DOIS', 0) matching (CODIGO)",
                  "update or insert into FORNECEDORES (CODIGO) values (7003) matching (CODIGO)",
                  "delete from PRODUTO_CUSTO_AQUISICAO where CODIGO = 'AC-1'",
                  "delete from PRODUTO_VEICULO where CODIGO = 'AC-1'",
                  "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                  "FORNECEDOR_CUSTO, DATA_CUSTO, PCOMPRA, IMPOSTOS, FRETE, OUTROS, DESCONTO, NCM, CEST, "
                  "CODIGO_BARRAS, EX_IPI) values ('AC-1', 'PARAFUSO VELHO', 1, 'UN', 1, 7001, '2026-01-10', 4, 0, "
                  "0, 0, 0, '73181500', '1000100', '7891000000011', null) matching (CODIGO)"});
}

// The NF-e's item 1: ten boxes of screws with freight, insurance, expenses,
// discount, ICMS ST, IPI and deducted ICMS.
void ItemNFeAtualizacao(TDetCollectionItem& d) {
    TProd& p = d.Prod;
    p.nItem = 1;
    p.cProd = "f-10";
    p.xProd = "Parafuso sextavado M8 caixa com 12";
    p.NCM = "73181600";
    p.EXTIPI = "01";
    p.CEST = "1000200";
    p.cEAN = "7891000000028";
    p.uCom = "CX";
    p.qCom = Currency(10);
}

// The entry item of that NF-e item (values per item: 10 x 5.00; freight
// 4.00, insurance, expenses and others 1.00 each, discount 2.00, ICMS ST
// 12.00, IPI 2.50, deducted ICMS 0.50; credits ICMS 12 % of 50.00, PIS
// 1.65 % of 50.00 and COFINS 7.6 % of no base, so of the gross value 55.00:
// 11.005; the IPI, 5 % of 50.00, only where the shop pays IPI, which the
// test's company, a retailer, does not).
void ItemEntradaAtualizacao(TDMCompras& dm, const char* produto) {
    db::TDataSet& i = dm.TabelaDetalhe;
    i.Append();
    dm.PreenchimentoAutomatico = true;
    i.FieldByName("COD_ITEM")->SetAsString("F-10");
    if (produto) i.FieldByName("PRODUTO")->SetAsString(produto);
    i.FieldByName("UNIDADE")->SetAsString("CX");
    i.FieldByName("NCM")->SetAsString("73181600");
    i.FieldByName("QUANT")->SetAsCurrency(Currency(10));
    i.FieldByName("VALORUNIT")->SetAsCurrency(Currency(5));
    i.FieldByName("VALORTOTAL")->SetAsCurrency(Currency(50));
    for (auto [campo, valor] : {std::pair{"VALOR_FRETE", "4"}, std::pair{"VALOR_SEGURO", "1"},
                                std::pair{"VALOR_DESPESAS", "1"}, std::pair{"VALOR_OUTROS", "1"},
                                std::pair{"VDESCONTO", "2"}, std::pair{"VALOR_ICMS_ST", "12"},
                                std::pair{"VALOR_IPI", "2.5"}, std::pair{"VALOR_DESON_ICMS", "0.5"},
                                std::pair{"BASECALC_ICMS", "50"}, std::pair{"BASECALC_IPI", "50"},
                                std::pair{"BASECALC_PIS", "50"}, std::pair{"BASECALC_COFINS", "0"}})
        i.FieldByName(campo)->SetAsCurrency(rtl::StrToCurr(valor, rtl::InvariantFormatSettings()));
    for (auto [campo, taxa] : {std::pair{"ICMS", 12.0}, std::pair{"IPI", 5.0}, std::pair{"PIS", 1.65},
                               std::pair{"COFINS", 7.6}})
        i.FieldByName(campo)->SetAsFloat(taxa);
    dm.PreenchimentoAutomatico = false;
}

class AtualizarCadastroProduto : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        ReferenciasAtualizacao(*bd);
        compras = teste::NovoModulo<TDMCompras>(*bd);
        produtos = teste::NovoModulo<TDMProdutos>(*bd);
        compras->Novo();
        compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7003);
        compras->TabelaPrincipal.FieldByName("DATAENTRADA")->SetAsDateTime(rtl::EncodeDate(2026, 12, 14));
        ItemNFeAtualizacao(nfe);
    }
    void TearDown() override {
        if (principal) {
            ui::Free(principal);
            RegistrarServicosProdutos(nullptr);
            LimparRegistrosMenu();
        }
        if (produtos && produtos->EmEdicao()) produtos->Desistir();
        if (compras->EmEdicao()) compras->Desistir();
        produtos.reset();
        compras.reset();
        TesteProdutos::TearDown();
    }
    // The main menu, offering the products register to the user.
    void ligarMenuProdutos() {
        LimparRegistrosMenu();
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        new TMenuPrincipal(*principal);
        RegistrarCadastrosProdutos();
    }
    D* Dialogo() {
        auto* d = ui::New<D>(nullptr);
        d->SetItemNFe(nfe);
        d->SetDMProdutos(*produtos);
        d->SetDMCompras(*compras);
        return d;
    }
    db::TField& P(const char* c) { return *produtos->TabelaPrincipal.FieldByName(c); }
    std::string A(const char* c) { return rtl::CurrToDebugStr(produtos->dstCustoReposicao.FieldByName(c)->AsCurrency()); }
    teste::TModulo<TDMCompras> compras;
    teste::TModulo<TDMProdutos> produtos;
    TDetCollectionItem nfe;
    ui::TForm* principal = nullptr;
};

// An existing product: the fifteen rows side by side; the user unticks
// the description and (space bar) the CEST; OK writes the rest, the cost
// parts per unit and their detail with the credits; the ticks are kept.
TEST_F(AtualizarCadastroProduto, AnEditedProductTakesTheRowsTicked) {
    ItemEntradaAtualizacao(*compras, "AC-1");
    ASSERT_TRUE(produtos->Localizar("CODIGO", "AC-1"));
    produtos->Alterar();
    D* d = Dialogo();
    d->PreencherLinhas();
    const std::pair<const char*, const char*> linhas[D::TotalLinhas] = {
        {"PARAFUSO VELHO", "Parafuso sextavado M8 caixa com 12"},
        {"UN", "CX"},
        {"73181500", "73181600"},
        {"", "01"},
        {"1000100", "1000200"},
        {"7891000000011", "7891000000028"},
        {"07001 - FORNECEDOR UM", "07003 - FORNECEDOR DOIS"},
        {"10/01/2026", "14/12/2026"},
        {"4,00", "5,00"},
        {"0,00", "0,40"},
        // (12 + 2.5 - 0.5 - credits 11.005) / 10
        {"0,00", "0,2995"},
        {"0,00", "0,30"},
        {"0,00", "0,20"},
        // (accounting value 69.00 - 11.005) / 10
        {"4,00", "5,7995"},
        {"-", "-"},
    };
    for (int l = 1; l <= D::TotalLinhas; ++l) {
        SCOPED_TRACE(d->grdCampos->Cells(D::ColRotulo, l));
        EXPECT_EQ(d->grdCampos->Cells(D::ColAtual, l), linhas[l - 1].first);
        EXPECT_EQ(d->grdCampos->Cells(D::ColNovo, l), linhas[l - 1].second);
        EXPECT_TRUE(d->Marcada(l)) << "every row ticked to start with";
    }
    ui::Free(d);

    d = Dialogo();
    dialogs->ExpectModal("dlgAtualizarCadastroProdutoNF", [](ui::TCustomForm& f) {
        auto& dlg = static_cast<D&>(f);
        EXPECT_EQ(f.Caption(), "Atualizar cadastro");
        dlg.grdCampos->CellDblClick(D::ColAtual, D::LinhaDescricao);
        dlg.grdCampos->CellClick(D::ColNovo, D::LinhaCEST);
        EXPECT_EQ(dlg.grdCampos->Row(), D::LinhaCEST);
        ui::TKey espaco = ui::VK_SPACE;
        dlg.grdCampos->OnKeyDown(dlg.grdCampos, espaco, {});
        // A cost row turns the eight over together.
        dlg.AlternarLinha(D::LinhaFrete);
        for (int l = D::LinhaFornecedor; l <= D::LinhaCustoReposicao; ++l) EXPECT_FALSE(dlg.Marcada(l)) << l;
        dlg.AlternarLinha(D::LinhaData);
        EXPECT_TRUE(dlg.Marcada(D::LinhaCustoReposicao));
        dlg.btnOk->Click();
    });
    EXPECT_TRUE(d->Executar());
    ui::Free(d);
    EXPECT_EQ(P("DESCRICAO").AsString(), "PARAFUSO VELHO");
    EXPECT_EQ(P("CEST").AsString(), "1000100");
    EXPECT_EQ(P("UNIDADE").AsString(), "CX");
    EXPECT_EQ(P("NCM").AsString(), "73181600");
    EXPECT_EQ(P("EX_IPI").AsString(), "01");
    EXPECT_EQ(P("CODIGO_BARRAS").AsString(), "7891000000028");
    EXPECT_EQ(P("FORNECEDOR_CUSTO").AsInteger(), 7003);
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", P("DATA_CUSTO").AsDateTime()), "14/12/2026");
    for (auto [campo, valor] : {std::pair{"PCOMPRA", "5.0000"}, std::pair{"FRETE", "0.4000"},
                                std::pair{"OUTROS", "0.3000"}, std::pair{"DESCONTO", "0.2000"},
                                std::pair{"IMPOSTOS", "0.2995"}, std::pair{"PCUSTOR", "5.7995"}})
        EXPECT_EQ(rtl::CurrToDebugStr(P(campo).AsCurrency()), valor) << campo;
    for (auto [campo, valor] :
         {std::pair{"ICMS_ST", "1.2000"}, std::pair{"IPI", "0.2500"}, std::pair{"ICMS_DESON", "0.0500"},
          std::pair{"FRETE", "0.4000"}, std::pair{"SEGURO", "0.1000"}, std::pair{"DESPESAS", "0.1000"},
          std::pair{"OUTROS", "0.1000"}, std::pair{"ICMS_CRED", "0.6000"}, std::pair{"IPI_CRED", "0.0000"},
          std::pair{"PIS_CRED", "0.0825"}, std::pair{"COFINS_CRED", "0.4180"}})
        EXPECT_EQ(A(campo), valor) << campo;
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        EXPECT_FALSE(ini.ReadBool("dlgAtualizarCadastroProdutoNF", "RowSelected_1", true));
        EXPECT_FALSE(ini.ReadBool("dlgAtualizarCadastroProdutoNF", "RowSelected_5", true));
        EXPECT_TRUE(ini.ReadBool("dlgAtualizarCadastroProdutoNF", "RowSelected_7", false));
        EXPECT_EQ(ini.ReadInteger("dlgAtualizarCadastroProdutoNF", "grdCampos2", 0), 150);
    }
    // Saved, the detail goes with the product.
    ASSERT_TRUE(produtos->Gravar());
    EXPECT_EQ(Valor(*bd, "select PCUSTOR from PRODUTOS where CODIGO = 'AC-1'"), "5,7995");
    EXPECT_EQ(Valor(*bd, "select COFINS_CRED from PRODUTO_CUSTO_AQUISICAO where CODIGO = 'AC-1'"), "0,418");

    // The next dialog starts from the ticks kept; Cancel writes nothing.
    produtos->Alterar();
    d = Dialogo();
    EXPECT_FALSE(d->Marcada(D::LinhaDescricao));
    EXPECT_TRUE(d->Marcada(D::LinhaUnidade));
    dialogs->ExpectModal("dlgAtualizarCadastroProdutoNF", [](ui::TCustomForm& f) {
        static_cast<D&>(f).btnCancelar->Click();
    });
    EXPECT_FALSE(d->Executar()) << "the description still differs";
    ui::Free(d);
    EXPECT_EQ(P("DESCRICAO").AsString(), "PARAFUSO VELHO");
    // Once the description is the NF-e's too, nothing differs: no dialog.
    P("DESCRICAO").SetAsString("PARAFUSO SEXTAVADO M8 CAIXA COM 12");
    P("CEST").SetAsString("1000200");
    d = Dialogo();
    EXPECT_FALSE(d->Executar());
    ui::Free(d);
}

// The cost rows credit what the shop recovers, by the rule the entry's save
// applies to the product: the IPI only for an industry of the normal
// regime, the ICMS never for an item under ST. By hand, on the item above:
// an industry's credits 13.505 (ICMS 6.00, IPI 2.50, PIS 0.825, COFINS
// 4.18), a retailer's 11.005, a retailer's ST item (CST 060) 5.005.
TEST_F(AtualizarCadastroProduto, TheCostRowsCreditWhatTheShopRecovers) {
    const std::string ramo = Valor(*bd, "select RAMOCOML from PARAMETROS where EMPRESA = 1");
    struct TFim {
        db::TIBDatabase& bd;
        std::string ramo;
        ~TFim() {
            Executar(bd, {"update PARAMETROS set RAMOCOML = " + (ramo.empty() ? std::string("null") : "'" + ramo + "'") +
                          " where EMPRESA = 1"});
        }
    } fim{*bd, ramo};
    ItemEntradaAtualizacao(*compras, "AC-1");
    ASSERT_TRUE(produtos->Localizar("CODIGO", "AC-1"));
    produtos->Alterar();
    const struct {
        const char *atividade, *cst, *impostos, *custo;
    } casos[] = {
        {"I", "000", "0,0495", "5,5495"},   // (14 - 13.505) / 10, (69 - 13.505) / 10
        {"A", "000", "0,2995", "5,7995"},   // (14 - 11.005) / 10, (69 - 11.005) / 10
        {"A", "060", "0,8995", "6,3995"},   // (14 - 5.005) / 10, (69 - 5.005) / 10
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.atividade) + " " + c.cst);
        Executar(*bd, {std::string("update PARAMETROS set RAMOCOML = '") + c.atividade + "' where EMPRESA = 1"});
        compras->TabelaDetalhe.Edit();
        compras->TabelaDetalhe.FieldByName("CST_ICMS")->SetAsString(c.cst);
        compras->TabelaDetalhe.Post();
        D* d = Dialogo();
        d->PreencherLinhas();
        EXPECT_EQ(d->grdCampos->Cells(D::ColNovo, D::LinhaImpostos), c.impostos);
        EXPECT_EQ(d->grdCampos->Cells(D::ColNovo, D::LinhaCustoReposicao), c.custo);
        ui::Free(d);
    }
}

// "Atual" and "Novo" open as wide as their texts (150 at least), the dialog
// with them, and such a width is not stored as the user's; the widths the
// user set stay and are stored again.
TEST_F(AtualizarCadastroProduto, TheColumnsFitTheirTextsUnlessTheUserSetThem) {
    const char* secao = "dlgAtualizarCadastroProdutoNF";
    auto larguras = [&](int atual, int novo) {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection(secao);
        if (atual) ini.WriteInteger(secao, "grdCampos2", atual);
        if (novo) ini.WriteInteger(secao, "grdCampos3", novo);
        ini.UpdateFile();
    };
    auto ok = [&](D* d) {
        dialogs->ExpectModal(secao, [](ui::TCustomForm& f) { static_cast<D&>(f).btnOk->Click(); });
        EXPECT_TRUE(d->Executar());
        ui::Free(d);
        rtl::TIniFile ini(ArquivoIniUsuario());
        return std::pair{ini.ReadInteger(secao, "grdCampos2", 0), ini.ReadInteger(secao, "grdCampos3", 0)};
    };
    ItemEntradaAtualizacao(*compras, "AC-1");
    ASSERT_TRUE(produtos->Localizar("CODIGO", "AC-1"));
    produtos->Alterar();
    // A stored 150 is the old default, not a choice.
    larguras(0, 150);
    D* d = Dialogo();
    d->PreencherLinhas();
    const ui::IBackend& b = ui::Application().Backend();
    EXPECT_GE(d->grdCampos->ColWidths(D::ColNovo), b.TextWidth(d->grdCampos->Font(), "Parafuso sextavado M8 caixa com 12") + 6);
    EXPECT_EQ(d->grdCampos->ColWidths(D::ColAtual), 150);
    int total = 0;
    for (int c = 0; c < d->grdCampos->ColCount(); ++c) total += d->grdCampos->ColWidths(c);
    EXPECT_GE(d->ClientWidth(), total + 40);
    EXPECT_EQ(ok(d), std::pair(150, 150));

    // The rows taken are given up, so that the product differs again.
    produtos->Desistir();
    ASSERT_TRUE(produtos->Localizar("CODIGO", "AC-1"));
    produtos->Alterar();
    larguras(260, 120);
    d = Dialogo();
    d->PreencherLinhas();
    EXPECT_EQ(d->grdCampos->ColWidths(D::ColAtual), 260);
    EXPECT_EQ(d->grdCampos->ColWidths(D::ColNovo), 120);
    EXPECT_EQ(ok(d), std::pair(260, 120));
    larguras(0, 0);
}

// A new product takes every row without a question, the vehicle too; a
// "SEM GTIN" leaves the barcode; without a quantity in the NF-e the parts
// of the cost are 0.
TEST_F(AtualizarCadastroProduto, ANewProductTakesEveryRowUnasked) {
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteBool("dlgAtualizarCadastroProdutoNF", "RowSelected_2", false);
        ini.UpdateFile();
    }
    ItemEntradaAtualizacao(*compras, nullptr);
    nfe.Prod.cEAN = "SEM GTIN";
    nfe.Prod.qCom = Currency();
    TveicProd& v = nfe.Prod.veicProd;
    v.chassi = "9BWZZZ377VT004251";
    v.nSerie = "004251";
    v.cCor = "0001";
    v.xCor = "BRANCO";
    v.cCorDENATRAN = "16";
    v.pot = "110";
    v.Cilin = "1600";
    v.pesoL = "1.1500";
    v.pesoB = "1.4000";
    v.tpComb = "16";
    v.CMT = "1.9000";
    v.dist = "2465";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "R";
    v.condVeic = cvAcabado;
    v.cMod = "112233";
    v.lota = 5;
    produtos->Novo();
    D* d = Dialogo();
    EXPECT_TRUE(d->Executar()) << "no dialog is expected";
    EXPECT_EQ(d->grdCampos->Cells(D::ColNovo, D::LinhaCodigoBarras), "");
    EXPECT_EQ(d->grdCampos->Cells(D::ColNovo, D::LinhaVeiculo), "[Dados do veículo]");
    ui::Free(d);
    EXPECT_EQ(P("DESCRICAO").AsString(), "Parafuso sextavado M8 caixa com 12");
    EXPECT_EQ(P("UNIDADE").AsString(), "CX") << "a new product takes the rows unticked too";
    EXPECT_TRUE(P("CODIGO_BARRAS").AsString().empty());
    EXPECT_EQ(P("FORNECEDOR_CUSTO").AsInteger(), 7003);
    EXPECT_EQ(rtl::CurrToDebugStr(P("PCOMPRA").AsCurrency()), "5.0000");
    for (const char* campo : {"FRETE", "DESCONTO", "OUTROS", "IMPOSTOS"})
        EXPECT_TRUE(P(campo).AsCurrency().IsZero()) << campo;
    EXPECT_EQ(P("VEICULO").AsInteger(), 1);
    EXPECT_EQ(P("SERIACAO").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(P("PESOLIQ").AsFloat(), 1150);
    EXPECT_DOUBLE_EQ(P("PESOBRUTO").AsFloat(), 1400);
    db::TDataSet& ve = produtos->dstProdutoVeiculo;
    for (auto [campo, valor] :
         {std::pair{"TIPO", "6"}, std::pair{"CODIGO_COR", "0001"}, std::pair{"COR", "BRANCO"},
          std::pair{"CODIGO_COR_DENATRAN", "16"}, std::pair{"POTENCIA", "110"}, std::pair{"CM3", "1600"},
          std::pair{"CM3_USUAL", "1600"}, std::pair{"TIPO_COMBUSTIVEL", "16"}, std::pair{"CMT", "1.9000"},
          std::pair{"DIST_EIXOS", "2465"}, std::pair{"ESPECIE", "1"}, std::pair{"CONDICAO", "1"},
          std::pair{"CONDICAO_VIN", "R"}, std::pair{"NUM_PASSAGEIROS", "5"},
          std::pair{"CODIGO_MARCA_MODELO", "112233"}})
        EXPECT_EQ(ve.FieldByName(campo)->AsString(), valor) << campo;
}

// F6 on an entry item with the entry's NF-e: the dialog, then the product
// window, whose saved product becomes the item's. Without the products menu
// the dialog still runs, but no window opens and nothing is saved.
TEST_F(AtualizarCadastroProduto, F6GoesThroughTheDialogToTheProductWindow) {
    produtos.reset();
    TDetCollectionItem& det = compras->NFE().NotasFiscais().Add().NFe().Det.New();
    ItemNFeAtualizacao(det);
    ItemEntradaAtualizacao(*compras, "AC-1");
    compras->TabelaDetalhe.Post();

    auto tomar = [](ui::TCustomForm& f) { static_cast<D&>(f).btnOk->Click(); };
    ASSERT_EQ(ClasseFormDoMenu("ProdutosServios1"), nullptr);
    dialogs->ExpectModal("dlgAtualizarCadastroProdutoNF", tomar);
    compras->CadastrarProdutoItem();
    EXPECT_EQ(Valor(*bd, "select NCM from PRODUTOS where CODIGO = 'AC-1'"), "73181500") << "no menu: nothing saved";

    ligarMenuProdutos();
    dialogs->ExpectModal("dlgAtualizarCadastroProdutoNF", tomar);
    dialogs->ExpectModal("FormProdutos", [](ui::TCustomForm& f) {
        auto& form = static_cast<TFormProdutos&>(f);
        EXPECT_EQ(form.edDescricao->Text(), "Parafuso sextavado M8 caixa com 12");
        form.BtGravar->Click();
    });
    compras->CadastrarProdutoItem();
    EXPECT_EQ(Valor(*bd, "select NCM from PRODUTOS where CODIGO = 'AC-1'"), "73181600");
    EXPECT_EQ(Valor(*bd, "select FORNECEDOR_CUSTO from PRODUTOS where CODIGO = 'AC-1'"), "7003");
    EXPECT_EQ(compras->TabelaDetalhe.FieldByName("PRODUTO")->AsString(), "AC-1");

    // An item without a product: a new one, prefilled, becomes the item's
    // (the GTIN is AC-1's by now: none this time).
    det.Prod.cEAN = "SEM GTIN";
    compras->TabelaDetalhe.Edit();
    compras->TabelaDetalhe.FieldByName("PRODUTO")->Clear();
    EXPECT_TRUE(compras->TabelaDetalhe.FieldByName("UNIDADE")->IsNull()) << "the product's unit went with it";
    compras->TabelaDetalhe.FieldByName("UNIDADE")->SetAsString("CX");
    compras->TabelaDetalhe.Post();
    dialogs->ExpectModal("FormProdutos", [](ui::TCustomForm& f) {
        auto& form = static_cast<TFormProdutos&>(f);
        form.DM().TabelaPrincipal.FieldByName("SECAO")->SetAsInteger(1);
        form.BtGravar->Click();
    });
    compras->CadastrarProdutoItem();
    const std::string novo = compras->TabelaDetalhe.FieldByName("PRODUTO")->AsString();
    EXPECT_FALSE(novo.empty());
    EXPECT_NE(novo, "AC-1");
    EXPECT_EQ(Valor(*bd, "select DESCRICAO || '|' || UNIDADE || '|' || FORNECEDOR_CUSTO from PRODUTOS where CODIGO = '" +
                             novo + "'"),
              "Parafuso sextavado M8 caixa com 12|CX|7003");
    compras->Desistir();
}

// A typed product nobody has is offered for registration (the products
// window on a new product carrying the typed value); an inactive one for
// reactivation, only to users the products menu offers the register to; a
// barcode of several products or units is chosen in a grid.
TEST_F(AtualizarCadastroProduto, TypedProductsAreRegisteredReactivatedOrChosen) {
    Executar(*bd, {"delete from PRODUTOS_UNIDADES where CODIGO_BARRAS = '7899990000013'",
                   "delete from REFERENCIAS where REFERENCIA = 'REF-NOVA'",
                   "delete from PRODUTOS where CODIGO in ('NOVO-9', 'INAT-1', 'CB-1', 'CB-2') or "
                   "DESCRICAO = 'POR REFERENCIA'",
                   "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, SITUACAO, FORNECEDOR_CUSTO) "
                   "values ('INAT-1', 'INATIVO', 1, 'UN', 1, 'I', 7001)",
                   "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, SITUACAO, CODIGO_BARRAS, "
                   "FORNECEDOR_CUSTO) values ('CB-1', 'BARRAS UM', 1, 'UN', 1, 'A', '7899990000013', 7001)",
                   "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, SITUACAO, FORNECEDOR_CUSTO) "
                   "values ('CB-2', 'BARRAS DOIS', 1, 'UN', 1, 'A', 7001)",
                   "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) values "
                   "('CB-2', 'CX', 12, '7899990000013')"});
    produtos.reset();
    db::TDataSet& d = compras->TabelaDetalhe;
    auto item = [&](const char* c) -> db::TField& { return *d.FieldByName(c); };
    d.Append();
    // Without the products menu an inactive product is refused outright.
    ASSERT_EQ(ClasseFormDoMenu("ProdutosServios1"), nullptr);
    EXPECT_THROW(item("PRODUTO").SetAsString("INAT-1"), rtl::Exception);

    ligarMenuProdutos();

    dialogs->ExpectMessage("Produto 'NOVO-9' não cadastrada. Cadastrar agora?", ui::mrNo);
    try {
        item("PRODUTO").SetAsString("NOVO-9");
        ADD_FAILURE() << "refused";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Produto 'NOVO-9' não encontrada");
    }
    // The products window on the new product: what it was given is checked,
    // the rest typed and saved.
    auto salvarNovo = [](std::string descricao, std::function<void(TFormProdutos&)> conferir) {
        return [descricao, conferir](ui::TCustomForm& f) {
            auto& form = static_cast<TFormProdutos&>(f);
            conferir(form);
            db::TDataSet& p = form.DM().TabelaPrincipal;
            p.FieldByName("DESCRICAO")->SetAsString(descricao);
            p.FieldByName("SECAO")->SetAsInteger(1);
            p.FieldByName("UNIDADE")->SetAsString("UN");
            p.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(7001);
            form.BtGravar->Click();
        };
    };
    dialogs->ExpectMessage("Produto 'NOVO-9' não cadastrada. Cadastrar agora?", ui::mrYes);
    dialogs->ExpectModal("FormProdutos", salvarNovo("PRODUTO NOVO", [](TFormProdutos& form) {
                             EXPECT_EQ(form.DM().TabelaPrincipal.FieldByName("CODIGO")->AsString(), "NOVO-9");
                         }));
    item("PRODUTO").SetAsString("NOVO-9");
    EXPECT_EQ(item("DESCRICAO").AsString(), "PRODUTO NOVO");

    // A new reference goes into the new product's list of references (the
    // column typed as where items are identified by reference).
    item("REFERENCIA").ReadOnly = false;
    dialogs->ExpectMessage("Referência 'REF-NOVA' não cadastrada. Cadastrar agora?", ui::mrYes);
    dialogs->ExpectModal("FormProdutos", salvarNovo("POR REFERENCIA", [](TFormProdutos& form) {
                             EXPECT_EQ(form.DM().TBReferencias.FieldByName("REFERENCIA")->AsString(), "REF-NOVA");
                         }));
    item("REFERENCIA").SetAsString("REF-NOVA");
    EXPECT_EQ(item("DESCRICAO").AsString(), "POR REFERENCIA");

    dialogs->ExpectMessage("Produto inativo.\r\rCódigo: INAT-1\rDescrição: INATIVO\r\n\r\nReativar produto?", ui::mrNo);
    EXPECT_THROW(item("PRODUTO").SetAsString("INAT-1"), rtl::Exception);
    EXPECT_EQ(Valor(*bd, "select SITUACAO from PRODUTOS where CODIGO = 'INAT-1'"), "I");
    dialogs->ExpectMessage("Reativar produto?", ui::mrYes);
    item("PRODUTO").SetAsString("INAT-1");
    EXPECT_EQ(Valor(*bd, "select SITUACAO from PRODUTOS where CODIGO = 'INAT-1'"), "A");
    EXPECT_EQ(item("DESCRICAO").AsString(), "INATIVO");

    // A typed part of a description: the one product having it; the column
    // then shows the product's own description. Several: the products
    // search, started on the text.
    item("DESCRICAO").SetAsString("ras do");
    EXPECT_EQ(item("PRODUTO").AsString(), "CB-2");
    EXPECT_EQ(item("DESCRICAO").AsString(), "BARRAS DOIS");
    EXPECT_THROW(item("DESCRICAO").SetAsString("NENHUM ASSIM"), rtl::Exception);
    dialogs->ExpectModal("FormPesquisar", [](ui::TCustomForm& f) {
        auto& p = dynamic_cast<TFormPesquisar&>(f);
        EXPECT_EQ(p.edPesquisa->Text(), "BARRAS");
        p.Pesquisar();
        ASSERT_TRUE(p.QyPesquisa().Locate("CODIGO", rtl::Variant(std::string("CB-1"))));
        p.BtnOKClick();
    });
    item("DESCRICAO").SetAsString("BARRAS");
    EXPECT_EQ(item("PRODUTO").AsString(), "CB-1");
    EXPECT_EQ(item("DESCRICAO").AsString(), "BARRAS UM");

    // Two products answer the barcode: the second row, a box of CB-2.
    d.Cancel();
    d.Append();
    dialogs->ExpectModal("dlgSelecaoGrid", [](ui::TCustomForm& f) {
        auto& g = static_cast<TdlgSelecaoGrid&>(f);
        EXPECT_EQ(g.dsGrid.DataSet()->RecordCount(), 2);
        g.dsGrid.DataSet()->Next();
        ui::SendKey(g.grdGrid, ui::VK_RETURN);
    });
    item("CODIGO_BARRAS").SetAsString("7899990000013");
    EXPECT_EQ(item("PRODUTO").AsString(), "CB-2");
    EXPECT_EQ(item("UNIDADE").AsString(), "CX");
    EXPECT_DOUBLE_EQ(item("FATOR_CONVERSAO").AsFloat(), 12);
    d.Cancel();
    d.Append();
    dialogs->ExpectModal("dlgSelecaoGrid",
                         [](ui::TCustomForm& f) { ui::SendKey(static_cast<TdlgSelecaoGrid&>(f).grdGrid, ui::VK_ESCAPE); });
    try {
        item("CODIGO_BARRAS").SetAsString("7899990000013");
        ADD_FAILURE() << "cancelled";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Operação cancelada pelo usuário");
    }
    EXPECT_TRUE(item("PRODUTO").AsString().empty());
    d.Cancel();
}

#ifdef QUARV_TESTE_QT
class AtualizarCadastroProdutoJanela : public ui::qt::QtUiTest {};

TEST_F(AtualizarCadastroProdutoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    teste::ReferenciasProdutos(bd);
    ReferenciasAtualizacao(bd);
    TUsuario antes = Usuario;
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    {
        auto compras = teste::NovoModulo<TDMCompras>(bd);
        auto produtos = teste::NovoModulo<TDMProdutos>(bd);
        compras->Novo();
        compras->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(7003);
        compras->TabelaPrincipal.FieldByName("DATAENTRADA")->SetAsDateTime(rtl::EncodeDate(2026, 12, 14));
        ItemEntradaAtualizacao(*compras, "AC-1");
        TDetCollectionItem nfe;
        ItemNFeAtualizacao(nfe);
        ASSERT_TRUE(produtos->Localizar("CODIGO", "AC-1"));
        produtos->Alterar();
        auto* d = ui::New<D>(nullptr);
        d->SetItemNFe(nfe);
        d->SetDMProdutos(*produtos);
        d->SetDMCompras(*compras);
        d->PreencherLinhas();
        d->AlternarLinha(D::LinhaDescricao);
        d->Show();
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/dlgAtualizarCadastroProdutoNF.png";
        EXPECT_TRUE(ui::qt::SaveScreenshot(*d, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        ui::Free(d);
        produtos->Desistir();
        compras->Desistir();
    }
    Usuario = antes;
}
#endif

}  // namespace
