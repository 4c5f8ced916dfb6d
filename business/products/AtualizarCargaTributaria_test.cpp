// The bulk update of the products' tax burden: products collected by
// filter or typed, then saved through the register with a change-log row
// each.
#include "business/products/AtualizarCargaTributariaProdutosForm.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "common/UnitDados.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace teste_carga {

// The four products combine section, supplier and NCM so that each filter gives a recognisable
// result: prefix 8471 finds CT-1, CT-2 and CT-4, section 1 finds CT-1 and CT-4, and section 5 with
// supplier 7002 leaves CT-3 alone.
class CargaTributaria : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        // The form is created without being handed a database, so the test's own is registered as
        // the main one.
        RegistrarBancoPrincipal([this] { return bd; });
        Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7002, "
                       "'FORNECEDOR DOIS', 0) matching (CODIGO)",
                       "update or insert into FORNECEDORES (CODIGO) values (7002) matching (CODIGO)"});
        const struct {
            const char *codigo, *ncm;
            int secao, fornecedor;
        } produtos[] = {{"CT-1", "84713012", 1, 7001}, {"CT-2", "84719000", 5, 7001},
                        {"CT-3", "39269090", 5, 7002}, {"CT-4", "84713019", 1, 7002}};
        // "update or insert" with "matching" gives the same starting rows whether or not an
        // earlier test left them, with the percentage back at 0.
        for (const auto& p : produtos)
            Executar(*bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, FORNECEDOR_CUSTO, NCM, CARGA_TRIBUTARIA) values ('%s', "
                                       "'PRODUTO %s', %d, 'UN', 1, %d, '%s', 0) matching (CODIGO)",
                                       {std::string(p.codigo), std::string(p.codigo), p.secao, p.fornecedor,
                                        std::string(p.ncm)})});
        // Emptied after the products are written, so that the log rows counted at the end come
        // from the dialog's save.
        Executar(*bd, {"delete from LOG_TABELAS where TABELA = 'PRODUTOS'"});
    }
    void TearDown() override {
        // The registered function captures this fixture, so it is withdrawn before the fixture
        // goes away.
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    // Gives "code=percentage" with one decimal, in the list's own order. It leaves the cursor at
    // the end, so a test that reads a row afterwards must Locate it first.
    std::vector<std::string> Listados(TFormAtualizarCargaTributariaProdutos& f) {
        std::vector<std::string> r;
        auto& c = f.cdsProdutos;
        for (c.First(); !c.Eof(); c.Next())
            r.push_back(c.FieldByName("CODIGO")->AsString() + "=" +
                        rtl::Format("%.1f", {c.FieldByName("CARGA_TRIBUTARIA")->AsFloat()}));
        return r;
    }
};

// One list goes through three successful filter runs, a run that finds nothing, a refused code and
// the save; each expectation builds on the rows left by the steps before it.
TEST_F(CargaTributaria, FiltroDuasVezesAtualizaEOkGrava) {
    auto* f = ui::New<TFormAtualizarCargaTributariaProdutos>(nullptr);
    // An NCM prefix of four digits; the percentage of the second run replaces
    // the first's instead of duplicating the rows.
    f->edNCM->SetText("8471");
    // Typed with a decimal comma, which the list's text shows too; the database's text further
    // down has a point, 12.5.
    f->edTotalTributos->SetText("12,5");
    f->btnAdicionarClick();
    EXPECT_EQ(Listados(*f), (std::vector<std::string>{"CT-1=12,5", "CT-2=12,5", "CT-4=12,5"}));
    EXPECT_EQ(rtl::Trim(f->edNCM->Text()), "") << "the filter is cleared";
    f->frameSecao->SetCodigo(1);
    EXPECT_EQ(f->Secao(), 1);
    f->edTotalTributos->SetText("20");
    f->btnAdicionarClick();
    // CT-2 lies in section 5, so it keeps 12,5 while the two products of section 1 take 20.
    EXPECT_EQ(Listados(*f), (std::vector<std::string>{"CT-1=20,0", "CT-2=12,5", "CT-4=20,0"}));
    EXPECT_EQ(f->Secao(), 0);
    f->cdsProdutos.Locate("CODIGO", rtl::Variant(std::string("CT-4")));
    // The add sets the code and the percentage; the section and supplier texts come from the
    // code's validation.
    EXPECT_EQ(f->cdsProdutos.FieldByName("SECAO")->AsString(), "00001 - GERAL");
    EXPECT_EQ(f->cdsProdutos.FieldByName("FORNECEDOR")->AsString(), "07002 - FORNECEDOR DOIS");
    // Section and supplier together; a filter that finds nothing says so.
    f->frameSecao->SetCodigo(5);
    f->frameFornecedor->SetCodigo(7002);
    f->edTotalTributos->SetText("7");
    f->btnAdicionarClick();
    // Rows keep the order in which they were added, so the new product is the last one.
    EXPECT_EQ(Listados(*f).back(), "CT-3=7,0");
    // The run before cleared section and supplier, so this prefix filters alone and matches no
    // product. The four rows collected so far must survive the failure.
    f->edNCM->SetText("0000");
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception);
    EXPECT_EQ(Listados(*f).size(), 4u);

    // A code typed in the list is looked up; an unknown one is refused.
    f->cdsProdutos.Append();
    EXPECT_THROW(f->cdsProdutos.FieldByName("CODIGO")->SetAsString("NAO-EXISTE"), rtl::Exception);
    // Drops the row the refused code left in insertion; btnOkClick would otherwise post it.
    f->cdsProdutos.Cancel();

    // The answer is prepared before the click because the question is asked while btnOkClick runs.
    dialogs->ExpectMessage("Confirma a atualização do total de tributos dos itens listados?", ui::mrYes);
    f->btnOkClick();
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    EXPECT_EQ(Valor(*bd, "select list(CODIGO || '=' || cast(CARGA_TRIBUTARIA as numeric(9,1)), ',') from "
                         "(select CODIGO, CARGA_TRIBUTARIA from PRODUTOS where CODIGO starting with 'CT-' "
                         "order by CODIGO)"),
              "CT-1=20.0,CT-2=12.5,CT-3=7.0,CT-4=20.0");
    EXPECT_EQ(Valor(*bd, "select count(*) || '/' || count(distinct CHAVE) from LOG_TABELAS where TABELA = 'PRODUTOS' "
                         "and TIPO = 'A'"),
              "4/4")
        << "one change-log row per product";
    ui::Free(f);
}

// Covers the ways out that save nothing: an empty list, a declined question about all products and
// a declined confirmation.
TEST_F(CargaTributaria, TodosSoConfirmadoEListaVaziaRecusada) {
    auto* f = ui::New<TFormAtualizarCargaTributariaProdutos>(nullptr);
    EXPECT_THROW(f->btnOkClick(), rtl::Exception) << "Nenhum registro selecionado";
    dialogs->ExpectMessage("Você está prestes a adicionar TODOS os produtos. Continua?", ui::mrNo);
    f->btnAdicionarClick();
    EXPECT_TRUE(f->cdsProdutos.IsEmpty());
    dialogs->ExpectMessage("Você está prestes a adicionar TODOS os produtos. Continua?", ui::mrYes);
    f->edTotalTributos->SetText("3");
    f->btnAdicionarClick();
    // A lower bound, because the unfiltered run brings the products of the whole database and not
    // just this fixture's four.
    EXPECT_GE(Listados(*f).size(), 4u);
    // Cancelled at the confirmation: nothing saved.
    dialogs->ExpectMessage("Confirma a atualização", ui::mrNo);
    f->btnOkClick();
    // The 3 exists in the list alone; the products still hold the 0 written by SetUp.
    EXPECT_EQ(Valor(*bd, "select count(*) from PRODUTOS where CODIGO starting with 'CT-' and CARGA_TRIBUTARIA <> 0"),
              "0");
    ui::Free(f);
}

// A supplier code typed that is no supplier stays the filter as typed: the
// window finds no product, where an empty filter would offer every one.
TEST_F(CargaTributaria, UmFornecedorDesconhecidoFiltraComoDigitado) {
    auto* f = ui::New<TFormAtualizarCargaTributariaProdutos>(nullptr);
    f->Show();
    f->frameFornecedor->edCodigo->SetFocus();
    // Typed and then left by moving the focus, as a user would, instead of through SetCodigo. The
    // form is shown first so that focus can move.
    ui::TypeText(f->frameFornecedor->edCodigo, "99999");
    f->edNCM->SetFocus();
    EXPECT_EQ(f->frameFornecedor->Descricao(), "");
    EXPECT_EQ(f->frameFornecedor->GetCodigo(), 99999);
    f->edTotalTributos->SetText("3");
    EXPECT_THROW(f->btnAdicionarClick(), rtl::Exception) << "nothing found, no question of every product";
    EXPECT_TRUE(f->cdsProdutos.IsEmpty());
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
TEST_F(CargaTributaria, JanelaNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    auto* f = ui::New<TFormAtualizarCargaTributariaProdutos>(nullptr);
    f->edNCM->SetText("8471");
    f->edTotalTributos->SetText("12,5");
    f->btnAdicionarClick();
    f->Show();
    // The rows are added before the form is shown; handling the pending messages lets it paint
    // before the screenshot is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormAtualizarCargaTributariaProdutos.png"));
    ui::Free(f);
}
#endif

}  // namespace teste_carga
