// The sale window's small windows: a new address of the client, the item's
// alternative description, and the product picture with its toggle.
#include <gtest/gtest.h>

#include "business/products/JanelasProduto.h"
#include "business/sales/VendasForm.h"
#include "business/sales/VendasTeste.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "framework/DialogosEdicao.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CidadesDados.h"
#include "registers/EnderecoDialog.h"

using namespace quarv;

namespace {

// The tests run the sale window on the module dm of the base fixture, so a step may go through a
// button of form or straight to dm, and both work on the same sale.
class JanelasDaVenda : public teste::VendasTeste {
protected:
    // The base part runs first because the window is built on dm.
    void SetUp() override {
        teste::VendasTeste::SetUp();
        form = ui::New<TFormVendas>(nullptr, dm, false);
        form->Show();
    }
    void TearDown() override {
        // A test may stop with its sale still open, as the picture test does, which neither saves
        // nor abandons it. The sale is given up while the window still exists, and the window goes
        // before the base fixture ends.
        if (dm->EmEdicao()) dm->Desistir();
        ui::Free(form);
        // The setting is written through bd and would outlast the test. It returns to 0 after
        // every test, since the description test counts on finding it off.
        GravarConfiguracao("vendas.permitir_alteracao_descricao_item", TipoConfigBooleano, rtl::Variant(0), bd);
        teste::VendasTeste::TearDown();
    }
    TFormVendas* form = nullptr;
};

TEST_F(JanelasDaVenda, ANewAddressBecomesTheClientsAndTheSales) {
    dm->Novo();
    // Without a client, AdicionarEndereco throws before any address window is created, so the only
    // dialog expected is the message with the exception's text.
    this->dialogs->ExpectMessage("Informe o cliente", ui::mrOk);
    form->btnAdicionarEndereco->Click();
    Cab("CLIENTE").SetAsInteger(201);
    Cab("PRAZO").SetAsInteger(1);
    // The address below needs a city code. A result of 0 or less ends the test here instead of
    // failing later inside the dialog.
    const int cidade = CodigoCidade("Campinas", "SP", bd);
    ASSERT_GT(cidade, 0);
    // Cancelled: nothing is stored or chosen.
    const std::string enderecos = Texto("select count(*) from ENDERECOS");
    // After a cancel the id stays 0, so AdicionarEnderecoPessoa returns before its insert and the
    // sale's ENDERECO is not assigned.
    this->dialogs->ExpectModal("dlgEndereco", [](ui::TCustomForm& f) { dynamic_cast<TdlgEndereco&>(f).Cancelar(); });
    form->btnAdicionarEndereco->Click();
    EXPECT_EQ(Texto("select count(*) from ENDERECOS"), enderecos);
    // The sale may already hold an address at this point, so a filled ENDERECO alone would prove
    // nothing; it must also differ from this value.
    const std::string antes = Cab("ENDERECO").AsString();
    this->dialogs->ExpectModal("dlgEndereco", [&](ui::TCustomForm& f) {
        auto& d = dynamic_cast<TdlgEndereco&>(f);
        db::TDataSet& e = *d.dsEndereco.DataSet();
        e.FieldByName("CIDADE")->SetAsInteger(cidade);
        e.FieldByName("LOGRADOURO")->SetAsString("RUA DA VENDA NOVA");
        e.FieldByName("NUMERO")->SetAsString("12");
        e.FieldByName("CEP")->SetAsString("13.010-000");
        d.btnOk->Click();
    });
    form->btnAdicionarEndereco->Click();
    const std::string id = Cab("ENDERECO").AsString();
    ASSERT_FALSE(id.empty());
    EXPECT_NE(id, antes);
    // AdicionarEndereco sets only ENDERECO, so the street seen here shows that the header brings
    // the address data along by itself.
    EXPECT_EQ(Cab("LOGRADOURO").AsString(), "RUA DA VENDA NOVA");
    // The sale is not saved yet. The link is already there because AdicionarEnderecoPessoa stores
    // it through NaTransacaoPropria, apart from the sale's Gravar.
    EXPECT_EQ(Texto("select count(*) from PESSOA_ENDERECO where PESSOA_CODIGO = 201 and ENDERECO_ID = " + id), "1");
    NovoItem("P2", 1);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select ENDERECO from VENDAS where NUMERO = " + Cab("NUMERO").AsString()), id);
}

// Typed only where the setting allows it; shown in place of the product's
// description, which stays stored as it is.
TEST_F(JanelasDaVenda, TheAlternativeDescriptionIsTypedAndShown) {
    NovaVenda(201, 1);
    NovoItem("P1", 1);
    dm->EditarDescricaoAlternativa();   // off: no window
    dm->Desistir();
    // The setting changes between two sales on the same dm and form, so the second sale must pick
    // up the new value without either being created again.
    GravarConfiguracao("vendas.permitir_alteracao_descricao_item", TipoConfigBooleano, rtl::Variant(1), bd);
    NovaVenda(201, 1);
    NovoItem("P1", 1);
    this->dialogs->ExpectModal("FormEditarTexto", [](ui::TCustomForm& f) {
        auto& e = dynamic_cast<TFormEditarTexto&>(f);
        e.edTexto->SetText("CAL ESPECIAL DA OBRA");
        e.btnOk->Click();
    });
    dm->EditarDescricaoAlternativa();
    // The text window edits the current item row through a data source and may leave it in edit
    // mode; the post settles the row before it is read and saved.
    if (db::InEditModes(dm->TabelaDetalhe.State())) dm->TabelaDetalhe.Post();
    EXPECT_EQ(Item("DESCRICAO_ALTERNATIVA").AsString(), "CAL ESPECIAL DA OBRA");
    EXPECT_EQ(Item("DESCRICAO").AsString(), "CAL HIDRATADA 20KG");
    // AsString gives the stored description and DisplayText the one shown, so the two checks
    // together prove that only the display is replaced.
    EXPECT_EQ(Item("DESCRICAO").DisplayText(), "CAL ESPECIAL DA OBRA");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select DESCRICAO_ALTERNATIVA from ITVENDA where NUMERO = " + Cab("NUMERO").AsString()),
              "CAL ESPECIAL DA OBRA");
}

TEST_F(JanelasDaVenda, TheProductPictureFollowsItsToggleAndOpensInItsWindow) {
    // The bytes are kept so that the later checks compare the whole picture, not merely that there
    // is one.
    const std::string jpeg = ui::GravarJPEG(ui::TBitmap(40, 30), 60);
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // With "matching (ID)" a row left by an interrupted run is overwritten instead of making
        // the insert fail.
        q.SQL().SetText("update or insert into IMAGEM (ID, IMAGEM) values (9101, :IMAGEM) matching (ID)");
        q.ParamByName("IMAGEM")->SetAsBlob(jpeg);
        q.ExecQuery();
    });
    teste::Executar(*bd, {"update or insert into FOTO_PRODUTO (PRODUTO, ITEM, IMAGEM_ID) values ('P2', 1, 9101) "
                          "matching (PRODUTO, ITEM)"});
    EXPECT_FALSE(form->btnFotoProduto->Down()) << "off by default";
    NovaVenda(201, 1);
    NovoItem("P1", 1);
    NovoItem("P2", 1);
    // The current item is P2, which has a picture, so the empty image is due to the toggle alone.
    EXPECT_TRUE(form->imgProduto->Picture().Empty());
    form->btnFotoProduto->Click();
    EXPECT_TRUE(form->btnFotoProduto->Down());
    // The default passed here is the opposite of the expected value, so a missing entry fails the
    // check. The read after the second click does the same with true.
    EXPECT_TRUE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Vendas", "MostrarFotoProduto", false));
    EXPECT_EQ(form->imgProduto->Picture().Bytes(), jpeg);
    dm->TabelaDetalhe.First();
    EXPECT_TRUE(form->imgProduto->Picture().Empty()) << "P1 has no picture";
    dm->TabelaDetalhe.Last();
    EXPECT_EQ(form->imgProduto->Picture().Bytes(), jpeg);
    this->dialogs->ExpectModal("FormFotoProd", [&](ui::TCustomForm& f) {
        EXPECT_EQ(f.Caption(), "Foto do Produto");
        EXPECT_EQ(dynamic_cast<TFormFotoProd&>(f).imgFoto->Picture().Bytes(), jpeg);
        f.SetModalResult(ui::mrOk);
    });
    // The handler is called directly, and the window expected above must open from it with the
    // current item's picture, that of P2.
    form->imgProduto->OnDblClick(form->imgProduto);
    form->btnFotoProduto->Click();
    EXPECT_FALSE(rtl::TIniFile(ArquivoIniUsuario()).ReadBool("Vendas", "MostrarFotoProduto", true));
    EXPECT_TRUE(form->imgProduto->Picture().Empty());
    teste::Executar(*bd, {"delete from FOTO_PRODUTO where PRODUTO = 'P2'", "delete from IMAGEM where ID = 9101"});
}

}  // namespace
