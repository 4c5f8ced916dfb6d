// The editing frames: the document model selector over TIPO_DF, the memo
// saved in the INI files and the small button row.
#include "framework/ModeloDFFrame.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/CadastroTeste.h"
#include "framework/EdicaoMemoIni.h"
#include "platform/db/DBClient.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"
#include "framework/filtroCobranca.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;

namespace teste_edicao {

// Gives each test a main database whose TIPO_DF holds exactly three models. The selector reads
// them in its constructor, so a frame has to be created in the test body, after SetUp has run.
class FramesEdicao : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        db::TIBDatabase& bd = teste::BaseCadastro();
        // Emptied first, so that rows left by an earlier test do not add to the entries counted
        // below.
        teste::Executar(bd, {"delete from TIPO_DF",
                             "insert into TIPO_DF (CODIGO, MODELO, DESCRICAO) values ('01', 'NF', 'Nota Fiscal')",
                             "insert into TIPO_DF (CODIGO, MODELO, DESCRICAO) values ('55', 'NF-e', "
                             "'Nota Fiscal Eletrônica')",
                             "insert into TIPO_DF (CODIGO, MODELO, DESCRICAO) values ('62', 'NFCM', "
                             "'Nota Fiscal Fatura de Serviço de Comunicação Eletrônica')"});
        RegistrarBancoPrincipal([] { return &teste::BaseCadastro(); });
    }
    void TearDown() override {
        ui::UiTest::TearDown();
        // The registration would outlive the fixture, so an empty function takes its place.
        RegistrarBancoPrincipal({});
    }
    // A member is built before SetUp and destroyed after TearDown, so it covers everything a test
    // does.
    teste::TPastasTemporarias pastas;
};

TEST_F(FramesEdicao, ModeloNoCampoDoRegistro) {
    db::TClientDataSet cds;
    cds.FieldDefs().Add("MODELO", db::TFieldType::ftString, 2);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("MODELO")->SetAsString("55");
    cds.Post();
    cds.Append();
    cds.FieldByName("MODELO")->SetAsString("99");   // a model with no entry
    cds.Post();
    db::TDataSource ds;
    ds.SetDataSet(&cds);
    auto* f = ui::New<TFrameModeloDF>(nullptr);
    // The empty entry and the three rows. The indexes used in this test, 2 for 55 and 3 for 62,
    // follow the order of the inserts in SetUp, as the query asks for no order.
    EXPECT_EQ(f->cbModelo->Items().Count(), 4);
    EXPECT_EQ(f->cbModelo->Items()[0], "");
    EXPECT_EQ(f->cbModelo->Items()[2], "55 - Nota Fiscal Eletrônica");
    int alteracoes = 0;
    f->SetOnAlterar([&](ui::TObject* s) {
        // The sender is the frame, not the list inside it.
        EXPECT_EQ(s, f);
        ++alteracoes;
    });
    f->SetDataSource(&ds);
    f->SetCampo("MODELO");
    cds.First();
    EXPECT_EQ(f->GetModelo(), "55");
    // A record whose model has no entry keeps the previous selection.
    cds.Next();
    // No entry begins with 99, so SetModelo ends its loop without touching the index.
    EXPECT_EQ(f->GetModelo(), "55");
    // Choosing an entry edits the record; the record takes it when posted.
    cds.First();
    // The counter is still 0 here: moving between records selects entries through SetModelo, which
    // does not call the handler.
    f->cbModelo->UserSelect(3);
    EXPECT_EQ(alteracoes, 1);
    EXPECT_EQ(cds.State(), db::TDataSetState::dsEdit);
    cds.Post();
    EXPECT_EQ(cds.FieldByName("MODELO")->AsString(), "62");
    // The empty entry stores an empty model.
    f->cbModelo->UserSelect(0);
    cds.Post();
    EXPECT_EQ(cds.FieldByName("MODELO")->AsString(), "");
    ui::Free(f);

    auto* topo = ui::New<TFrameModeloDFLabelTop>(nullptr);
    EXPECT_EQ(topo->Width(), 290);
    EXPECT_EQ(topo->cbModelo->Top(), 15);
    EXPECT_EQ(topo->lblModelo->Caption(), "Modelo");
    // No data source is set on this frame: the code goes in and out of the list alone.
    topo->SetModelo("01");
    EXPECT_EQ(topo->GetModelo(), "01");
    topo->SetModelo("");
    EXPECT_EQ(topo->GetModelo(), "");
    ui::Free(topo);
}

TEST_F(FramesEdicao, MemoGuardadoPorDescricao) {
    auto* f = ui::New<TFrameEdicaoMemoIni>(nullptr);
    // The checks below show the use of these names: NotaFiscal is the section in the all-users
    // file, NotaFiscal_BASE the one in the user's file, and the last begins each key, as in
    // DadosAd_Observacoes_B_Linha1.
    f->Inicializar("Observações:", "NotaFiscal", "NotaFiscal_BASE", "DadosAd_Observacoes");
    f->mmMemo->SetText("um\r\ndois\r\ntrês");
    f->Gravar("A");
    // Saved over three lines under the same description: were the stored line count not renewed,
    // loading would bring back the second and third old lines.
    f->mmMemo->SetText("só uma");
    f->Gravar("A");
    // Cleared so that the text checked next can come only from the file, not from what the memo
    // still held.
    f->Limpar();
    f->Carregar("A");
    EXPECT_EQ(f->GetLinhas().Count(), 1) << "the older, longer text is no longer read";
    EXPECT_EQ(f->mmMemo->Text(), "só uma");

    // A text placed in the all-users file is offered, and saved to the
    // user's file only.
    {
        // The block ends this object's life before the texts are read back. The line count must
        // agree with the numbered lines, which start at 1.
        quarv::vigia::TIniAdministrador comum(ArquivoIniComum());
        comum.WriteString("NotaFiscal", "DadosAd_Observacoes_B_QtdLinhas", "2");
        comum.WriteString("NotaFiscal", "DadosAd_Observacoes_B_Linha1", "linha comum 1");
        comum.WriteString("NotaFiscal", "DadosAd_Observacoes_B_Linha2", "linha comum 2");
    }
    // The user's file has no text B yet, so the all-users one is returned, its lines joined with
    // CR LF.
    EXPECT_EQ(LerLinhasIni("B", "NotaFiscal", "NotaFiscal_BASE", "DadosAd_Observacoes"),
              "linha comum 1\r\nlinha comum 2");
    // The answer has to be set before the call, because the handler asks for the description
    // itself.
    dialogs->ExpectInput("Descricao", std::string("B"));
    f->btnCarregarClick();
    EXPECT_EQ(f->GetLinhas().Count(), 2);
    f->mmMemo->SetText("minha");
    dialogs->ExpectInput("Descricao", std::string("B"));
    f->btnSalvarClick();
    EXPECT_EQ(quarv::vigia::TIniAdministrador(ArquivoIniComum()).ReadString("NotaFiscal", "DadosAd_Observacoes_B_QtdLinhas", ""), "2");
    EXPECT_EQ(rtl::TIniFile(ArquivoIniUsuario()).ReadString("NotaFiscal_BASE", "DadosAd_Observacoes_B_Linha1", ""),
              "minha");
    // Both files now hold a text B, and the user's one wins.
    EXPECT_EQ(LerLinhasIni("B", "NotaFiscal", "NotaFiscal_BASE", "DadosAd_Observacoes"), "minha");
    EXPECT_FALSE(f->btnImportar->Visible());
    ui::Free(f);
}

TEST_F(FramesEdicao, BotoesSoRepassamOClique) {
    auto* f = ui::New<TFrameBotoesEdicaoPeq>(nullptr);
    std::vector<ui::TObject*> cliques;
    f->btnNovo->Click();   // nothing assigned: nothing happens
    f->OnNovoClick = [&](ui::TObject* s) { cliques.push_back(s); };
    f->OnExcluirClick = [&](ui::TObject* s) { cliques.push_back(s); };
    f->btnNovo->Click();
    f->btnAlterar->Click();
    f->btnExcluir->Click();
    // btnAlterar has no handler, so its click leaves no trace; the senders recorded are the
    // buttons, not the frame.
    EXPECT_EQ(cliques, (std::vector<ui::TObject*>{f->btnNovo, f->btnExcluir}));
    EXPECT_EQ(f->btnExcluir->Tag, 2);
    ui::Free(f);
}

#ifdef QUARV_TESTE_QT
// The frames of this file and the order and collection filters on one
// window (picture under build/test-output/quarverp/frames).
TEST_F(FramesEdicao, QuadrosNoQt) {
    const std::string saida = ui::qt::InstallForTest(dialogs, "quarverp/frames");
    auto* f = ui::New<ui::TForm>(nullptr);
    f->SetName("FormQuadrosEdicao");
    f->SetCaption("Quadros de edição e filtro");
    f->SetClientWidth(540);
    f->SetClientHeight(260);
    int y = 8;
    // Stacks each frame 8 pixels under the one before, moving y by the frame's own height.
    auto por = [&](ui::TFrame* q, const char* nome) {
        q->SetName(nome);
        q->SetParent(f);
        q->SetBounds(8, y, q->Width(), q->Height());
        y += q->Height() + 8;
    };
    // The frames are created with the form as owner, so freeing the form at the end frees them
    // too.
    auto* modelo = new TFrameModeloDF(f);
    por(modelo, "frameModelo");
    modelo->SetModelo("55");
    auto* topo = new TFrameModeloDFLabelTop(f);
    por(topo, "frameModeloTopo");
    auto* memo = new TFrameEdicaoMemoIni(f);
    por(memo, "frameMemo");
    memo->mmMemo->SetText("Observação da nota");
    auto* botoes = new TFrameBotoesEdicaoPeq(f);
    por(botoes, "frameBotoes");
    por(new TFrameFiltroCobranca(f), "frameCobranca");
    f->Show();
    // Lets waiting messages, painting among them, be handled before the picture is taken.
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, saida + "/FormQuadrosEdicao.png"));
    ui::Free(f);
}
#endif

}  // namespace teste_edicao
