// NF-e files imported from the note register opened through the program's
// menu: eleven files or more ask both questions and show the progress
// window; a file that is no NF-e asks whether to go on; a file already
// recorded is skipped; the count at the end.
#include <gtest/gtest.h>

#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/ImportacaoNFeTeste.h"
#include "platform/rtl/Files.h"
#include "platform/ui/StdCtrls.h"
#include "registers/TextosForm.h"
#include "platform/ui/Menus.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

using RegistroImportacao = TelasNotasTeste;

TEST_F(RegistroImportacao, ElevenFilesAskBothQuestionsAndABadFileAsksToGoOn) {
    Executar(*bd, {"delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"});
    std::vector<std::string> arquivos;
    for (int i = 0; i < 11; ++i) {
        TNFeImportacao n;
        n.Numero = 8001 + i;
        arquivos.push_back(pastas->raiz + "/" + n.Chave() + "-nfe.xml");
        rtl::WriteFileBytes(arquivos.back(), n.XML());
        if (i == 4) {
            arquivos.push_back(pastas->raiz + "/ruim-nfe.xml");
            rtl::WriteFileBytes(arquivos.back(), "<nada/>");
        }
    }
    arquivos.push_back(arquivos.front());   // the first file again: skipped
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos)
        .ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
        .ExpectMessage("Ignorar XML já cadastrado?", ui::mrYes)
        .ExpectMessage("Ocorreu um erro ao carregar o arquivo " + pastas->raiz +
                           "/ruim-nfe.xml\r\rMensagem: Este não é um arquivo de NF-e válido\r\rContinuar para o "
                           "próximo arquivo?",
                       ui::mrYes)
        .ExpectMessage("Importação concluída. 11 registros importados", ui::mrOk);
    form->btnImportarXML->Click();
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), 11);
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"), "1");

    // Fewer files ask nothing; a No to going on stops without the count.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {pastas->raiz + "/ruim-nfe.xml", arquivos.front()})
        .ExpectMessage("Continuar para o próximo arquivo?", ui::mrNo);
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), 11);
}

// A user whom the rights give no people window: eleven files registered
// automatically are refused at the unknown person, one file is refused
// before the question of registering it is asked; no person is saved.
TEST_F(RegistroImportacao, UnknownPeopleAreRegisteredOnlyWithThePeopleRegistersRight) {
    Executar(*bd, {"delete from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"});
    std::vector<std::string> arquivos;
    for (int i = 0; i < 11; ++i) {
        TNFeImportacao n;
        n.Numero = 8101 + i;
        arquivos.push_back(pastas->raiz + "/" + n.Chave() + "-nfe.xml");
        rtl::WriteFileBytes(arquivos.back(), n.XML());
    }
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    auto* menu = TMenuPrincipal::De(*ui::Application().MainForm());
    ASSERT_NE(menu, nullptr);
    menu->Item("Pessoas1")->SetVisible(false);
    const int antes = Notas();
    auto recusa = [](const std::string& a) {
        return "Ocorreu um erro ao carregar o arquivo " + a + "\r\rMensagem: " + MsgSemPermissao +
               "\r\rContinuar para o próximo arquivo?";
    };
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, arquivos)
        .ExpectMessage("Cadastrar novos remetentes e destinatários automaticamente?", ui::mrYes)
        .ExpectMessage("Ignorar XML já cadastrado?", ui::mrYes)
        .ExpectMessage(recusa(arquivos.front()), ui::mrNo);
    form->btnImportarXML->Click();
    form->MenuImportarXML->Items().Items(0)->Click();
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivos.front()})
        .ExpectMessage(recusa(arquivos.front()), ui::mrNo);
    form->MenuImportarXML->Items().Items(0)->Click();
    EXPECT_EQ(Notas(), antes);
    EXPECT_EQ(Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '33.000.167/0001-01'"), "0");
    menu->Item("Pessoas1")->SetVisible(true);
}

// The "Novo" buttons beside the additional information and the remarks
// open the texts register: refused to a user whom the rights give no texts
// window, no window opened.
TEST_F(RegistroImportacao, TheNewTextButtonsNeedTheTextsRegistersRight) {
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    auto* menu = TMenuPrincipal::De(*ui::Application().MainForm());
    ASSERT_NE(menu, nullptr);
    menu->Item("Textos1")->SetVisible(false);
    for (const char* botao : {"btnNovoInfComplementar", "btnNovoObservacao"}) {
        auto* b = dynamic_cast<ui::TButton*>(form->FindComponent(botao));
        ASSERT_NE(b, nullptr) << botao;
        try {
            b->Click();
            ADD_FAILURE() << botao << " opened the texts register without its right";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), MsgSemPermissao) << botao;
        }
        EXPECT_EQ(ui::Screen().FindForm<TFormTextos>(), nullptr) << botao;
    }
    menu->Item("Textos1")->SetVisible(true);
}

}  // namespace
