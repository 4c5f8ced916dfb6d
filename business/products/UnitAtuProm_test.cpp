// Bulk promotions: products listed by filters or typed, each written as its
// next promotion level, all rows or none.
#include "business/products/UnitAtuProm.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosTeste.h"
#include "business/products/filtroSecao.h"
#include "business/products/uDMPromocao.h"
#include "common/UnitDados.h"
#include "framework/filtroDataHoraIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Opens the promotion window on a real database with three known products, PM-1 and PM-2 active
// and PM-3 inactive, for each test.
class Promocoes : public teste::TesteProdutos {
protected:
    void SetUp() override {
        teste::TesteProdutos::SetUp();
        // Registered before the form is created, so the main database is already available to it.
        RegistrarBancoPrincipal([this] { return bd; });
        // Promotions left by an earlier run are deleted first, because they would shift the levels
        // the tests expect.
        Executar(*bd, {"update or insert into SECOES (CODIGO, DESCRICAO) values (16, 'PROMOCOES') matching (CODIGO)",
                       "delete from PRODUTOS_PROMOCAO where CODIGO starting with 'PM-'"});
        for (auto [codigo, situacao] : {std::pair{"PM-1", "A"}, {"PM-2", "A"}, {"PM-3", "I"}})
            Executar(*bd, {rtl::Format("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA, SITUACAO, COLECAO) values ('%s', "
                                       "'PROMO %s', 16, 'UN', 1, 7001, 10, '%s', 'VERAO') matching (CODIGO)",
                                       {std::string(codigo), std::string(codigo), std::string(situacao)})});
        // PM-1 starts with levels 1 and 3. The gap at 2 shows that a new level follows the highest
        // one and does not fill the hole; PM-2 starts with none.
        Executar(*bd, {"insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('PM-1', 1, '0', 5)",
                       "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('PM-1', 3, '0', 7)"});
        f = ui::New<TFormAtualizarPromocaoProdutos>(nullptr);
    }
    void TearDown() override {
        // Some tests leave rows in the list, so it is emptied before the form is freed.
        f->DM().TBAddPromocao.EmptyDataSet();
        ui::Free(f);
        // The authoriser set by one test refers to local variables of that test, which no longer
        // exist here; it must not stay registered. The database function likewise holds this
        // fixture.
        RegistrarAutorizacaoProdutos(nullptr);
        RegistrarBancoPrincipal({});
        teste::TesteProdutos::TearDown();
    }
    // Only the start gets a time. The end is given as a date alone and is saved as 23:59:59 of
    // that day.
    void Periodo() {
        f->framePeriodo->SetDataHoraInicial(rtl::EncodeDate(2026, 12, 1) + rtl::EncodeTime(8, 0, 0, 0));
        f->framePeriodo->SetDataFinal(rtl::EncodeDate(2026, 12, 24));
    }
    // Returns the new promotions as code:level:type:general/cash/term:start:end, sorted by code
    // and level. AND binds before OR, so PM-1 appears only above level 3, without its prepared
    // rows, and PM-2 with all levels. A null date is shown as "-", as it would otherwise make the
    // whole entry null and drop it from the list.
    std::string Gravadas() {
        return Valor(*bd, "select list(CODIGO || ':' || NIVEL || ':' || TIPO || ':' || cast(PROMG as integer) || '/' "
                          "|| cast(PROMV as integer) || '/' || cast(PROMP as integer) || ':' || "
                          "coalesce(cast(DATAHORA_INICIO as varchar(24)), '-') || ':' || "
                          "coalesce(cast(DATAHORA_FIM as varchar(24)), '-'), ' ') from (select * from "
                          "PRODUTOS_PROMOCAO where CODIGO starting with 'PM-' and NIVEL > 3 or CODIGO = 'PM-2' "
                          "order by CODIGO, NIVEL)");
    }
    TFormAtualizarPromocaoProdutos* f = nullptr;
};

TEST_F(Promocoes, SelecionadosDuasVezesGanhamOsProximosNiveis) {
    f->frameSecao->SetCodigo(16);
    Periodo();
    // Section and period are already valid, so the missing type is the only reason left for the
    // exception.
    EXPECT_THROW(f->btSelecionarClick(), rtl::Exception) << "Selecione o tipo da promoção";
    f->cbTipoPromocao->UserSelect(0);
    EXPECT_TRUE(f->pnGeral->Visible());
    EXPECT_FALSE(f->pnVistaPrazo->Visible());
    f->edPercG->SetText("15");
    f->btSelecionarClick();
    auto& t = f->DM().TBAddPromocao;
    // Three products are in section 16, and two of them are active.
    ASSERT_EQ(t.RecordCount(), 2) << "the inactive product is never selected";
    t.First();
    EXPECT_EQ(t.FieldByName("SECAO")->AsString(), "16-PROMOCOES");
    EXPECT_EQ(t.FieldByName("FORNECEDOR")->AsString(), "7001-FORNECEDOR UM");
    EXPECT_EQ(t.FieldByName("TIPOPERCENTUAL")->DisplayText(), "Geral");
    EXPECT_EQ(f->frameSecao->GetSecao(), 0) << "the filters are cleared";
    EXPECT_EQ(f->edPercG->Text(), "0");
    // The same filter again lists both once more.
    f->frameSecao->SetCodigo(16);
    Periodo();
    f->cbTipoPromocao->UserSelect(1);
    f->edPercV->SetText("4");
    f->edPercP->SetText("2");
    f->btSelecionarClick();
    // A selection adds to the list and does not replace it: 2 rows from before and 2 more.
    EXPECT_EQ(t.RecordCount(), 4);

    f->btOKClick();
    EXPECT_TRUE(t.IsEmpty());
    // The order of listing decides the levels. PM-1 had 3 as its highest, so the general row
    // becomes 4 and the cash and term row 5; PM-2 starts from nothing and gets 1 and 2. Each type
    // has zero in the percentages it does not use.
    EXPECT_EQ(Gravadas(),
              "PM-1:4:0:15/0/0:2026-12-01 08:00:00.0000:2026-12-24 23:59:59.0000 "
              "PM-1:5:1:0/4/2:2026-12-01 08:00:00.0000:2026-12-24 23:59:59.0000 "
              "PM-2:1:0:15/0/0:2026-12-01 08:00:00.0000:2026-12-24 23:59:59.0000 "
              "PM-2:2:1:0/4/2:2026-12-01 08:00:00.0000:2026-12-24 23:59:59.0000");
}

TEST_F(Promocoes, LinhasDigitadas) {
    auto& t = f->DM().TBAddPromocao;
    f->cbTipoPromocao->UserSelect(0);
    t.Append();
    // The code is checked when the field is set, before any post, so the same row can take a valid
    // code afterwards.
    EXPECT_THROW(t.FieldByName("PRODUTO")->SetAsString("NAO-HA"), rtl::Exception);
    EXPECT_THROW(t.FieldByName("PRODUTO")->SetAsString("PM-3"), rtl::Exception) << "inactive";
    t.FieldByName("PRODUTO")->SetAsString("PM-2");
    EXPECT_EQ(t.FieldByName("DESCRICAO")->AsString(), "PROMO PM-2");
    // "Geral" with a cash percentage typed: the cash one goes at the post.
    t.FieldByName("PERCG")->SetAsFloat(10);
    t.FieldByName("PERCV")->SetAsFloat(5);
    t.Post();
    EXPECT_EQ(t.FieldByName("PERCV")->AsFloat(), 0);
    // "Forma de Pagto." keeps its three percentages.
    t.Append();
    t.FieldByName("PRODUTO")->SetAsString("PM-1");
    // The type is set by its display text, as the pick list does, and is saved as type 2.
    t.FieldByName("TIPOPERCENTUAL")->SetText("Forma de Pagto.");
    for (auto [campo, v] : {std::pair{"PERCG", 1}, {"PERCV", 2}, {"PERCP", 3}}) t.FieldByName(campo)->SetAsFloat(v);
    t.Post();
    f->btOKClick();
    // PM-1 comes first although it was typed second, because Gravadas sorts by code.
    EXPECT_EQ(Gravadas(), "PM-1:4:2:1/2/3:-:- PM-2:1:0:10/0/0:-:-") << "no start and no end: null";
}

TEST_F(Promocoes, FalhaNaoGravaNadaEDireitoExigido) {
    auto& t = f->DM().TBAddPromocao;
    f->frameSecao->SetCodigo(16);
    Periodo();
    f->cbTipoPromocao->UserSelect(0);
    f->edPercG->SetText("3");
    f->btSelecionarClick();
    ASSERT_EQ(t.RecordCount(), 2);

    // Without ALTERAPROMOCAO: an authoriser who lacks it changes nothing.
    Usuario.Master = 0;
    Usuario.AlterarPromocao = false;
    bool autorizadorPode = false;
    // The flag is captured by reference, so setting it to true later lets the same authoriser
    // grant the second attempt.
    RegistrarAutorizacaoProdutos([&](const std::string&, const std::string&, TUsuario& a) {
        a.Codigo = 9;
        a.AlterarPromocao = autorizadorPode;
        return 9;
    });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk);
    f->btOKClick();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(Gravadas(), "");

    // The second product gone meanwhile: the first row is not kept either.
    autorizadorPode = true;
    // Deleted after the listing, so the row for PM-2 is still in the grid when it is saved.
    Executar(*bd, {"delete from PRODUTOS where CODIGO = 'PM-2'"});
    dialogs->ExpectMessage("Erro na atualização. Mensagem: ", ui::mrOk);
    f->btOKClick();
    EXPECT_EQ(t.RecordCount(), 2) << "the list stays";
    // An empty result shows that level 4 of PM-1 was not kept, as Gravadas would list it.
    EXPECT_EQ(Gravadas(), "");
    // Closing with rows listed asks first.
    dialogs->ExpectMessage("Alterações pendentes. Deseja sair mesmo assim?", ui::mrNo);
    // The failed save left the rows pending, so the question appears, and answering No keeps the
    // window open.
    EXPECT_FALSE(f->CloseQuery());
}

#ifdef QUARV_TESTE_QT
TEST_F(Promocoes, JanelaNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/produtos");
    f->frameSecao->SetCodigo(16);
    Periodo();
    f->cbTipoPromocao->UserSelect(1);
    f->edPercV->SetText("10");
    f->btSelecionarClick();
    f->Show();
    // Pending messages are handled first, so the window is drawn before its picture is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormAtualizarPromocaoProdutos.png"));
}
#endif

}  // namespace
