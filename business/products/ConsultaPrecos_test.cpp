// "Consulta de Preços" from the main menu (F12): the search by code,
// description, reference and barcode, the stock and service choices, the
// additional units, re-sorting, colours and the promotion hint.
#include "business/products/ConsultaPrecos.h"

#include <gtest/gtest.h>

#include "business/products/EstoqueFiliais.h"
#include "business/products/ProdutosTeste.h"
#include "common/Parametro.h"
#include "common/QUARVAPIWS.h"
#include "platform/net/testing/TestServer.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Fixture with its own products, all coded "PZ-", on top of the base class's database. The
// quantities are chosen so that one product stands for one case: PZ-1 has a promotion and a second
// unit, PZ-2 is below its minimum stock, PZ-3 has no stock row and PZ-S is a service (TIPO 9). Its
// static helpers drive the window and read back the rows as text.
class ConsultaPrecos : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        // The delete comes first because the products go in with plain inserts, which would
        // collide with rows left by a run that was cut short. The stored choices of the window are
        // cleared too, so that a test starts from the default state of the checkboxes.
        Executar(*bd, {
            "delete from PRODUTOS where CODIGO starting with 'PZ-'",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (58, 'PRECOS DOS TESTES') matching (CODIGO)",
            "update or insert into PRECOS (CODIGO, DESCRICAO, MOSTRAR_NA_CONSULTA) values (58, 'ATACADO', 1) matching (CODIGO)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "ESTOQUEMIN, CODIGO_BARRAS) values ('PZ-1', 'PZ ARROZ 5KG', 58, 'UN', 1, 7001, 19.99, 0, '7891000000010')",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, "
            "ESTOQUEMIN) values ('PZ-2', 'PZ FEIJAO 1KG', 58, 'UN', 1, 7001, 8.5, 8)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) "
            "values ('PZ-3', 'PZ SAL SEM ESTOQUE', 58, 'UN', 1, 7001, 3)",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, TIPO) "
            "values ('PZ-S', 'PZ ENTREGA', 58, 'UN', 1, 7001, 15, 9)",
            "update or insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR) values ('PZ-1', 24, 1) matching (PRODUTO)",
            "update or insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR) values ('PZ-2', 5, 1) matching (PRODUTO)",
            "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('FD', 'FARDO', 6) matching (UNIDADE)",
            "insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) values "
            "('PZ-1', 'FD', 6, '7891000000027')",
            "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('PZ-1', 58, 18.5)",
            "insert into REFERENCIAS (PRODUTO, REFERENCIA) values ('PZ-2', 'FJ-778')",
            "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('PZ-1', 1, '0', 10)",
            "delete from CONFIGURACAO where NOME starting with 'consulta_precos.'",
        });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the rows go while the base class still has its
        // database at hand. The settings go as well, since ticking a box in a test writes them to
        // CONFIGURACAO.
        Executar(*bd, {"delete from PRODUTOS where CODIGO starting with 'PZ-'", "delete from PRECOS where CODIGO = 58",
                       "delete from CONFIGURACAO where NOME starting with 'consulta_precos.'"});
        teste::TesteProdutos::TearDown();
    }
    // Walks the result in its current order and joins the rows as "CODE/UNIT" with a space
    // between, so one string comparison checks content and order together; no rows give an empty
    // string. The cursor ends on the first row, wherever it stood before.
    static std::string Linhas(TFormConsultaPrecos& f) {
        std::string r;
        db::TDataSet& q = f.qryConsulta;
        for (q.First(); !q.Eof(); q.Next())
            r += (r.empty() ? "" : " ") + rtl::Trim(q.FieldByName("CODIGO")->AsString()) + "/" +
                 rtl::Trim(q.FieldByName("UNIDADE")->AsString());
        q.First();
        return r;
    }
    // Goes through the button and not through the query, so the test takes the same path as
    // someone typing and clicking.
    static void Buscar(TFormConsultaPrecos& f, const std::string& texto) {
        f.edPesquisa->SetText(texto);
        f.btnPesquisar->Click();
    }
    // Gives the zero-based position of a row, the number CellHint and CellColors expect, or -1
    // when it is not there. It leaves the cursor on the row it found, so a caller that cares about
    // the selected row must move it afterwards.
    static int Linha(TFormConsultaPrecos& f, const std::string& codigo, const std::string& unidade = "UN") {
        db::TDataSet& q = f.qryConsulta;
        int i = 0;
        for (q.First(); !q.Eof(); q.Next(), ++i)
            if (rtl::Trim(q.FieldByName("CODIGO")->AsString()) == codigo &&
                rtl::Trim(q.FieldByName("UNIDADE")->AsString()) == unidade)
                return i;
        return -1;
    }
};

TEST_F(ConsultaPrecos, FromTheMenuSearchesColoursAndHints) {
    // The factory passes the fixture's database to the window the menu opens, in place of the
    // default null one.
    auto* menu = teste::NovoMenuPrincipal([this] {
        RegistrarTela("ConsultadePreos1",
                      TTela{&typeid(TFormConsultaPrecos),
                            [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                return ui::New<TFormConsultaPrecos>(dono, bd);
                            },
                            {}});
    });
    EXPECT_EQ(menu->Item("ConsultadePreos1")->ShortCut(), ui::ShortCut(ui::VK_F12, 0));
    // The expectation is set before the click further down, because that click opens the window
    // modally and comes back after it has closed. The body below runs inside it.
    dialogs->ExpectModal("FormConsultaPrecos", [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormConsultaPrecos&>(janela);
        EXPECT_EQ(f.grdProdutos->Columns()[5]->Title.Caption, "ATACADO") << "the lookup's price table";
        Buscar(f, "PZ");
        // By code the order would be PZ-1, PZ-2, PZ-3, PZ-S; ARROZ, ENTREGA, FEIJAO, SAL puts the
        // service second, which shows that the description decides.
        EXPECT_EQ(Linhas(f), "PZ-1/UN PZ-S/UN PZ-2/UN PZ-3/UN") << "by description";
        // The value comes from PRODUTOS_PRECOS for table 58, not from the cash price of 19.99.
        EXPECT_EQ(f.qryConsulta.FieldByName("PRECO_58")->DisplayText(), "18,50");
        // The promotion's hint, and the colours of low stock.
        const int arroz = Linha(f, "PZ-1");
        // The hint of the row the mouse rests on (the current row elsewhere).
        f.qryConsulta.Last();
        // 10% off 19.99 is 17.991, shown as 17,99. The cursor stands on the last row, PZ-3, so a
        // hint taken from the current row would fail here.
        EXPECT_NE(f.grdProdutos->CellHint(arroz, 1).find("Promoção (10%): 17,99"), std::string::npos)
            << f.grdProdutos->CellHint(arroz, 1);
        const int feijao = Linha(f, "PZ-2");
        // Compared whole, not searched: PZ-2 has no promotion, so the low stock text has to stand
        // alone.
        EXPECT_EQ(f.grdProdutos->CellHint(feijao, 1), "Produto com estoque baixo");
        ui::TColor fundo = ui::clWindow;
        ui::TFont fonte;
        f.qryConsulta.First();
        // The purple checked below belongs to the selected row. First() has just made row 0
        // current, so the check holds only if PZ-1 is that row.
        ASSERT_EQ(arroz, 0);
        // Background and font go in as defaults and come back changed, which is why both start
        // with known values.
        f.grdProdutos->CellColors(feijao, 1, fundo, fonte);
        EXPECT_EQ(fonte.Color, ui::clGray) << "stock 5 of minimum 8";
        f.grdProdutos->CellColors(arroz, 1, fundo, fonte);
        EXPECT_EQ(fundo, ui::clPurple) << "the selected row in promotion with stock";
        // A reference, a barcode of an additional unit (found whatever the box says).
        Buscar(f, "FJ-7");
        // "FJ-7" is the start of the reference FJ-778, and appears in no code, description or
        // barcode of these products.
        EXPECT_EQ(Linhas(f), "PZ-2/UN");
        Buscar(f, "7891000000027");
        EXPECT_EQ(Linhas(f), "PZ-1/FD");
        // One FD holds six units: 6 x 19.99 = 119.94.
        EXPECT_EQ(f.qryConsulta.FieldByName("PVISTA")->AsFloat(), 119.94) << "the cash price of six";
        // The stock is expressed in the row's unit: 24 units / 6 = 4.
        EXPECT_EQ(f.qryConsulta.FieldByName("ESTOQUEC")->DisplayText(), "4");
        // Without stockless items: the service stays, the empty product goes.
        Buscar(f, "PZ");
        f.chkMostrarSemEstoque->SetChecked(false);
        // No new search is made here: changing the box has to refresh the rows by itself. PZ-3 has
        // no stock row and drops out, while PZ-S has none either and stays because it is a
        // service.
        EXPECT_EQ(Linhas(f), "PZ-1/UN PZ-S/UN PZ-2/UN");
        // The choice is stored when the box changes, not when the window closes.
        EXPECT_EQ(teste::Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'consulta_precos.mostrar_sem_estoque'"),
                  "0");
        f.chkMostrarUnidadesAdicionais->SetChecked(true);
        // The additional unit has the same description as its product and follows it directly.
        EXPECT_EQ(Linhas(f), "PZ-1/UN PZ-1/FD PZ-S/UN PZ-2/UN");
        // The description's title twice: descending.
        f.grdProdutosTitleBtnClick(1);
        f.grdProdutosTitleBtnClick(1);
        // The first click on column 1 orders by it, the second reverses it. PZ-1/UN still comes
        // ahead of PZ-1/FD, so the units within one description are not reversed, and PZ-3 remains
        // hidden by the stock choice.
        EXPECT_EQ(Linhas(f), "PZ-2/UN PZ-S/UN PZ-1/UN PZ-1/FD");
        Buscar(f, "7891000000010");
        // The box for additional units is still ticked, yet the FD row is absent: it has a barcode
        // of its own, ending in 27, and a barcode search gives the unit that carries it.
        EXPECT_EQ(Linhas(f), "PZ-1/UN");
        // Ends the modal loop, so that the menu click below can return.
        janela.Close();
    });
    menu->Item("ConsultadePreos1")->Click();
    // The registered factory holds this fixture's pointer, so it must be gone before the test
    // object is destroyed.
    LimparRegistrosMenu();
}

// Builds a JSON answer of the fake server, with status 200 unless told otherwise.
net::teste::TRespostaTeste Json(std::string corpo, int status = 200) {
    net::teste::TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    r.ContentType = "application/json";
    return r;
}

// The branches' stock from the lookup's grid menu, asked of a fake of the
// maker's API on loopback.
TEST_F(ConsultaPrecos, BranchStockFromTheMakersAPI) {
    net::teste::TServidorTeste servidor;
    // The routes hold these by reference: changing versao or resposta later changes the next
    // answer, and pedido keeps the last body received.
    std::string versao = "1.2.0.29", resposta, pedido;
    // The company number 7 of the login answer turns up again in the path of the stock route, so a
    // client that ignored it would not reach that route.
    servidor.Rota("POST", "/login", [](const net::teste::TRequisicaoTeste&) {
        return Json(R"({"sucess":true,"message":"ok","empresa":7,"codigoUsuario":3,"token":"t"})");
    });
    servidor.Rota("GET", "/api-version", [&](const net::teste::TRequisicaoTeste&) {
        return Json("{\"api-version\":\"" + versao + "\"}");
    });
    servidor.Rota("PATCH", "/produtos/7/estoquefiliais", [&](const net::teste::TRequisicaoTeste& r) {
        pedido = r.Corpo;
        return Json(resposta);
    });
    TQUARVAPIWS api;
    // The fake's own certificate authority has to be accepted before the login, the first request
    // made.
    api.AdicionarAutoridades(net::teste::TServidorTeste::Autoridade().CertPem);
    api.SetBaseURL(servidor.Url("/"));
    ASSERT_TRUE(api.Login("QUARV", "1", "1", "1"));
    // A branch kept formatted and unlinked, one kept as digits that supplies
    // the product under two codes, and a number that is no one's.
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values "
                   "(8801, 'FILIAL NORTE', '22.333.444/0001-41', 0) matching (CODIGO)",
                   "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, SITUACAO) values "
                   "(8802, 'FILIAL SUL', '33444555000100', 0) matching (CODIGO)",
                   "insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO) values (8802, 'S-1', 'PZ-1')",
                   "insert into PRODUTOS_FORNECEDORES (FORNECEDOR, CODIGO, PRODUTO) values (8802, 'S-2', 'PZ-1')"});
    // Each number is written here in the other form than in PESSOAS: digits against a formatted
    // 8801, formatted against a digits-only 8802. Matching therefore has to compare digits, and
    // the middle number, which nobody has, is dropped.
    GravarConfiguracao("parametros.filiais_quarv_api", TipoConfigTexto,
                       rtl::Variant(std::string("22333444000141; 99.888.777/0001-01;33.444.555/0001-00")), bd);
    const std::vector<TFilialRequisicao> filiais = FiliaisDoProduto("PZ-1", bd);
    ASSERT_EQ(filiais.size(), 2u);
    // The number comes back as PESSOAS keeps it, not as the setting writes it.
    EXPECT_EQ(filiais[0].CNPJ, "22.333.444/0001-41");
    EXPECT_EQ(filiais[0].Produtos, std::vector<std::string>{""}) << "unlinked: an empty code list";
    EXPECT_EQ(filiais[1].CNPJ, "33444555000100");
    EXPECT_EQ(filiais[1].Produtos, (std::vector<std::string>{"S-1", "S-2"}));

    resposta = R"({"22.333.444/0001-41":[{"CNPJ":"22.333.444/0001-41","CODIGO_EMPRESA":2,"RAZAOSOCIAL":"Filial Norte",)"
               R"("CODIGO":"PZ-1","CODIGO_BARRAS":"7891000000010","DESCRICAO":"ARROZ","ESTOQUEC":12.5,"UNIDADE":"UN",)"
               R"("PVISTA":20.9,"REFERENCIAS":""}]})";
    dialogs->ExpectModal("FormConsultaPrecos", [&](ui::TCustomForm& janela) {
        auto& f = dynamic_cast<TFormConsultaPrecos&>(janela);
        // The window would otherwise use the process's API, which is not the one logged in to the
        // fake.
        f.FAPI = &api;
        Buscar(f, "PZ-1");
        // Nested on purpose: the second window opens on top of the first, during the click on the
        // grid's menu item below.
        dialogs->ExpectModal("FormEstoqueFiliais", [](ui::TCustomForm& e) {
            auto& filiais = dynamic_cast<TFormEstoqueFiliais&>(e);
            db::TDataSet& d = *filiais.dsInfoProduto.DataSet();
            EXPECT_EQ(d.RecordCount(), 1);
            EXPECT_EQ(d.FieldByName("RAZAOSOCIAL")->AsString(), "Filial Norte");
            EXPECT_EQ(d.FieldByName("ESTOQUEC")->DisplayText(), "12,5");
            EXPECT_EQ(d.FieldByName("PVISTA")->DisplayText(), "20,90");
            e.Close();
        });
        f.Consultarestoquedasfiliais1->Click();
        // The unlinked branch, held as a list with one empty code, goes out as an empty JSON list;
        // the other sends both of its product codes.
        EXPECT_NE(pedido.find(R"({"CNPJ":"22.333.444/0001-41","PRODUTO":[]})"), std::string::npos) << pedido;
        EXPECT_NE(pedido.find(R"({"CNPJ":"33444555000100","PRODUTO":["S-1","S-2"]})"), std::string::npos) << pedido;
        // An answer without branches opens no window but an error message, and the expectation for
        // it again has to come before the click.
        resposta = "{}";
        dialogs->ExpectMessage("Nenhum registro selecionado", ui::mrOk, ui::mtError);
        f.Consultarestoquedasfiliais1->Click();
        janela.Close();
    });
    auto* menu = teste::NovoMenuPrincipal([this] {
        RegistrarTela("ConsultadePreos1",
                      TTela{&typeid(TFormConsultaPrecos),
                            [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                return ui::New<TFormConsultaPrecos>(dono, bd);
                            },
                            {}});
    });
    menu->Item("ConsultadePreos1")->Click();
    LimparRegistrosMenu();
    // An API older than the lookup needs.
    versao = "1.2.0.28";
    ASSERT_TRUE(api.Login("QUARV", "1", "1", "1"));
    try {
        // Called directly, without a window, so that the exception reaches the test.
        TDMEstoqueFiliais::ConsultarEstoqueFiliais("PZ-1", "", bd, &api);
        ADD_FAILURE() << "an old API answered";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Função não disponível. Versão da API muita antiga");
    }
    // Removes what the fixture's TearDown does not know about: the two branches and their setting.
    Executar(*bd, {"delete from PESSOAS where CODIGO in (8801, 8802)",
                   "delete from CONFIGURACAO where NOME = 'parametros.filiais_quarv_api'"});
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class ConsultaPrecosJanela : public ui::qt::QtUiTest {};

// The window as a real one after a search (screenshot and layout check).
TEST_F(ConsultaPrecosJanela, Screenshot) {
    // This class does not descend from the product fixture, so the test makes its own database
    // environment, which must outlive the windows using it.
    teste::TAmbienteProdutos ambiente;
    db::TIBDatabase& bd = ambiente.bd;
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
                  "PVISTA, ESTOQUEMIN) values ('PZJ-1', 'PZJ PRODUTO NA CONSULTA', 5, 'PC', 1, 7001, 12.5, 3) "
                  "matching (CODIGO)"});
    auto* f = ui::New<TFormConsultaPrecos>(nullptr, &bd);
    // Show is not modal, so the test goes on and drives the window itself.
    f->Show();
    f->edPesquisa->SetText("PZJ");
    f->btnPesquisar->Click();
    // Pending paint and layout messages have to run first, or the picture would miss the result of
    // the search.
    ui::Application().ProcessMessages();
    EXPECT_FALSE(f->qryConsulta.IsEmpty());
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormConsultaPrecos.png"));
    ui::Free(f);
    // "Estoque de filiais" with a branch's answer.
    TDMEstoqueFiliais dm;
    dm.cdsInfoProduto.Append();
    dm.cdsInfoProduto.FieldByName("CODIGO_EMPRESA")->SetAsInteger(2);
    dm.cdsInfoProduto.FieldByName("RAZAOSOCIAL")->SetAsString("FILIAL NORTE");
    dm.cdsInfoProduto.FieldByName("ESTOQUEC")->SetAsFloat(12.5);
    dm.cdsInfoProduto.Post();
    auto* filiais = ui::New<TFormEstoqueFiliais>(nullptr);
    filiais->SetDMEstoqueFiliais(dm);
    filiais->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*filiais, OutputDir() + "/FormEstoqueFiliais.png"));
    // The window was given dm, so it is freed while dm still exists.
    ui::Free(filiais);
    Executar(bd, {"delete from PRODUTOS where CODIGO = 'PZJ-1'"});
}

}  // namespace
#endif
