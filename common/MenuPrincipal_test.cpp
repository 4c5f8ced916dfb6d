/*
 * Checks the menu table against the menu built from it, then what running an item does once a
 * small test form or a handler is registered for it. Tests start with no registrations and a new
 * main window, run items through Executar, Click or a shortcut, and count the open forms to tell
 * reuse from a second instance. Messages and modal dialogs are scripted on dialogs before the call
 * that raises them, since that call does not return until they are answered. A further fixture
 * adds temporary folders and a local HTTP server for the external address query.
 */
#include "common/MenuPrincipal.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/IniFile.h"

using namespace quarv;

namespace {

// Registers and selections have a class each, so that counting the open forms of one never
// includes the other.
class TFormCadastroTeste : public ui::TForm {
public:
    explicit TFormCadastroTeste(ui::TComponent* dono) : ui::TForm(dono) { SetCaption("Bancos"); }
};
class TFormSelecaoTeste : public ui::TForm {
public:
    explicit TFormSelecaoTeste(ui::TComponent* dono) : ui::TForm(dono) { SetCaption("Seleção"); }
};
class TFormDialogoTeste : public ui::TForm {
public:
    // The name matters here: ExpectModal finds the dialog by "FormDialogoTeste".
    explicit TFormDialogoTeste(ui::TComponent* dono) : ui::TForm(dono) { SetName("FormDialogoTeste"); }
};

// Counts the forms of class T that the screen lists, hidden ones included, as dynamic_cast looks
// at the type alone. A freed form is no longer counted, which is how the modal test sees that its
// dialog is gone.
template <class T>
int Abertos() {
    int n = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (dynamic_cast<T*>(ui::Screen().Forms(i))) ++n;
    return n;
}

// Adds the menu to the base fixture's window and replaces the keyboard state with the shift flag,
// so a test decides whether Shift is held instead of depending on the real keyboard.
class MenuPrincipalTest : public teste::MenuTest {
protected:
    void SetUp() override {
        teste::MenuTest::SetUp();
        menu = new TMenuPrincipal(*form);
        // Reads the flag at each call, so a test can change shift between two runs of an item.
        menu->ShiftPressionado = [this] { return shift; };
    }
    TMenuPrincipal* menu = nullptr;
    bool shift = false;
};

}  // namespace

TEST_F(MenuPrincipalTest, ArvoreCompletaComNomesLegendasEAtalhos) {
    // An exact count: adding or removing a menu item means changing this number too.
    EXPECT_EQ(ItensMenuPrincipal().size(), 287u);
    EXPECT_EQ(menu->Menu()->Items().Count(), 8);
    EXPECT_EQ(menu->Menu()->Name(), "MenuPrincipal");
    std::set<std::string> nomes;
    for (const auto& i : ItensMenuPrincipal()) {
        // Names are compared in lower case because items are looked up without regard to case: two
        // names differing only in case would make one of them unreachable.
        EXPECT_TRUE(nomes.insert(rtl::LowerCase(i.Nome)).second) << i.Nome;
        ASSERT_NE(menu->Item(i.Nome), nullptr) << i.Nome;   // a component of the window
        EXPECT_TRUE(menu->Item(i.Nome)->Visible()) << i.Nome;
    }

    struct Caso { const char* nome; const char* caption; const char* pai; const char* atalho; };
    // A sample of captions, parents and shortcuts. The names are also the keys of the stored menu
    // rights, so their odd spellings must stay as they are.
    const Caso casos[] = {
        {"Cadastros1", "&Cadastros", "", ""},
        {"Pessoas1", "P&essoas...", "Cadastros1", ""},
        {"Quitao3", "&Quitação...", "Cheques1", ""},
        {"ndices1", "Índices...", "OutrosCadastros1", ""},
        {"TrocarUsurio1", "Trocar usuár&io...", "Cadastros1", "F11"},
        {"rocas1", "&Trocas...", "Movimentao1", ""},
        {"CobrancasPIXemAberto1", "Cobranças PIX em aberto...", "Movimentao1", ""},
        {"Entregas2", "&Entregas..", "Movimentao1", ""},
        {"Renegociao1", "&Renegociação...", "ContasaReceber1", ""},
        {"EmitirNFCe1", "Emitir NFC-e...", "Movimentao1", "F9"},
        {"PorPerodo6", "Por &período...", "Oramentos1", ""},
        {"LucroporVendaPeriodo", "&Lucro por venda/período...", "VendasSadas1", ""},
        {"Anual1", "&Anual...", "ResumoFinanceiro1", ""},
        {"Auditoria1", "Aud&itoria...", "Relatrios1", ""},
        {"Seriao1", "&Seriação...", "Etiquetas1", ""},
        {"CentraldeAutorizao1", "Central de a&utorização...", "Manuteno1", "Shift+F11"},
        {"Calculadora1", "&Calculadora...", "Utilitrios1", "F10"},
        {"ConsultadePreos1", "&Consulta de preços...", "Utilitrios1", "F12"},
        {"Ativardrumelo1", "Ativar acesso remoto...", "Ajuda1", ""},
        {"Sobre1", "&Sobre...", "Ajuda1", ""},
    };
    for (const auto& c : casos) {
        ui::TMenuItem* item = menu->Item(c.nome);
        ASSERT_NE(item, nullptr) << c.nome;
        EXPECT_EQ(item->Name(), c.nome);
        EXPECT_EQ(item->Caption(), c.caption) << c.nome;
        if (*c.pai) EXPECT_EQ(item->Parent()->Name(), c.pai) << c.nome;
        else EXPECT_EQ(item->Parent(), &menu->Menu()->Items()) << c.nome;
        EXPECT_EQ(item->ShortCut(), *c.atalho ? ui::TextToShortCut(c.atalho) : ui::scNone) << c.nome;
    }
    EXPECT_EQ(menu->Item("CentraldeAutorizao1")->ShortCut(), ui::ShortCut(ui::VK_F11, ui::ssShift));
    // Indexes start at 0: item 7 is the last of the eight top-level menus, and index 2 below is
    // the third entry of its submenu.
    EXPECT_EQ(menu->Menu()->Items().Items(7)->Name(), "Ajuda1");
    EXPECT_EQ(menu->Item("Sobre1")->MenuIndex(), 2);
    const auto* resumo = ItemMenuPrincipal("Mensal1");
    ASSERT_NE(resumo, nullptr);
    EXPECT_EQ(resumo->Abertura, TAbertura::ResumoFin);
    EXPECT_EQ(resumo->Modo, 2);
    EXPECT_STREQ(ItemMenuPrincipal("Histrico2")->Classe, "TFormHistoricoPessoaSelecao");
    EXPECT_EQ(ItemMenuPrincipal("Histrico2")->Modo, 1);
    // Disabled and without action.
    EXPECT_FALSE(menu->Item("PorFornecedor3")->Enabled());
    EXPECT_FALSE(menu->Item("PorFornecedor3")->OnClick);
    EXPECT_EQ(TMenuPrincipal::De(*form), menu);
}

TEST_F(MenuPrincipalTest, TelaNaoRegistradaNaoAbreNadaEAvisa) {
    // Taken before the loop, so that the count afterwards shows none of the refused items left a
    // form behind.
    const int formas = ui::Screen().FormCount();
    for (const char* nome : {"Pessoas1", "FichadoCliente1", "Sobre1", "Parmetros1", "CompraseVendas1"}) {
        EXPECT_FALSE(TelaDisponivel(nome)) << nome;
        // One message is scripted per run, so an item that stays silent is caught as well as one
        // that opens something.
        dialogs->ExpectMessage(MsgTelaIndisponivel, ui::mrOk, ui::mtInformation);
        menu->Executar(nome);
    }
    EXPECT_EQ(ui::Screen().FormCount(), formas);
    // Leaving is handled by the menu itself and needs no registration, while a submenu never has
    // anything to open.
    EXPECT_TRUE(TelaDisponivel("Sair1"));
    EXPECT_FALSE(TelaDisponivel("Cadastros1"));
}

TEST_F(MenuPrincipalTest, CadastroReutilizadoSalvoComShift) {
    RegistrarTela<TFormCadastroTeste>("Bancos1");
    EXPECT_TRUE(TelaDisponivel("Bancos1"));
    menu->Executar("Bancos1");
    ASSERT_EQ(Abertos<TFormCadastroTeste>(), 1);
    auto* primeiro = ui::Screen().FindForm<TFormCadastroTeste>();
    EXPECT_TRUE(primeiro->Visible());
    // Hidden but not freed, the form still counts as open: the next run must show this same
    // instance again, not create another.
    primeiro->Hide();
    menu->Executar("Bancos1");   // the open one comes forward
    EXPECT_EQ(Abertos<TFormCadastroTeste>(), 1);
    EXPECT_TRUE(primeiro->Visible());
    shift = true;
    menu->Executar("Bancos1");   // Shift held: a second instance
    EXPECT_EQ(Abertos<TFormCadastroTeste>(), 2);

    // Report selections are reused whatever Shift says; [F/S] follows Shift.
    RegistrarTela<TFormSelecaoTeste>("FichadoCliente1");
    menu->Executar("FichadoCliente1");
    menu->Executar("FichadoCliente1");
    EXPECT_EQ(Abertos<TFormSelecaoTeste>(), 1);
    // The same class under a second item. Shift is still held, so the selection left open by the
    // first item is not reused and the count goes from 1 to 2.
    RegistrarTela<TFormSelecaoTeste>("Fluxodecaixa1");
    menu->Executar("Fluxodecaixa1");
    EXPECT_EQ(Abertos<TFormSelecaoTeste>(), 2);
    shift = false;
    menu->Executar("Fluxodecaixa1");
    // This registration has no Corresponde, so any open form of the class will do and the count
    // stays at 2.
    EXPECT_EQ(Abertos<TFormSelecaoTeste>(), 2);
}

TEST_F(MenuPrincipalTest, ModoDistingueFormsDaMesmaClasse) {
    for (int modo = 0; modo < 2; ++modo) {
        const char* item = modo == 0 ? "Dirio1" : "Perodo1";
        // The mode is captured by value because both lambdas run long after the loop variable is
        // gone. Criar stamps it on Tag and Corresponde compares it there.
        RegistrarTela(item, TTela{&typeid(TFormSelecaoTeste),
                                  [modo](ui::TComponent* dono) -> ui::TCustomForm* {
                                      auto* f = new TFormSelecaoTeste(dono);
                                      f->Tag = modo;
                                      return f;
                                  },
                                  [modo](const ui::TCustomForm& f) { return f.Tag == modo; }});
    }
    menu->Executar("Dirio1");
    menu->Executar("Perodo1");
    menu->Executar("Dirio1");
    // The second run finds a form with Tag 0, which does not match mode 1, and creates another;
    // the third finds its own again. Matching by class alone would leave 1 form, and no reuse at
    // all would leave 3.
    EXPECT_EQ(Abertos<TFormSelecaoTeste>(), 2);
}

TEST_F(MenuPrincipalTest, DialogoModalEEspeciais) {
    RegistrarTela<TFormDialogoTeste>("ConsultadePreos1");
    // The answer is queued first because the modal call blocks until the callback sets a result.
    dialogs->ExpectModal("FormDialogoTeste", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    form->Show();
    ui::SendKeyDown(form, ui::VK_F12);   // its shortcut
    EXPECT_EQ(Abertos<TFormDialogoTeste>(), 0);   // freed after closing

    // Rights dialog, then the window reapplies the rights.
    int permissoes = 0;
    menu->AplicarPermissoesMenu = [&] { ++permissoes; };
    RegistrarTela<TFormDialogoTeste>("DefineAcesso1");
    dialogs->ExpectModal("FormDialogoTeste", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrOk); });
    menu->Executar("DefineAcesso1");
    // The rights step must run exactly once, after the dialog has closed.
    EXPECT_EQ(permissoes, 1);

    // F9 does nothing while "Emitir NFC-e..." is hidden, and the item
    // clicked by code is refused, whichever spelling clicks it.
    RegistrarTela<TFormDialogoTeste>("EmitirNFCe1");
    menu->Item("EmitirNFCe1")->SetVisible(false);
    // No modal is scripted for this key press, so the dialog opening would be unexpected.
    ui::SendKeyDown(form, ui::VK_F9);
    for (const auto& clicar : std::vector<std::function<void()>>{[&] { menu->Executar("EmitirNFCe1"); },
                                                                  [&] { menu->Item("EmitirNFCe1")->Click(); }}) {
        // A try block rather than EXPECT_THROW, because the message is checked too: the refusal
        // must be the one about rights.
        try {
            clicar();
            ADD_FAILURE() << "a hidden item clicked by code";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), MsgSemPermissao);
        }
    }
    // An item under a hidden submenu is hidden with it.
    menu->Item("EmitirNFCe1")->SetVisible(true);
    ui::TMenuItem* pai = menu->Item("EmitirNFCe1")->Parent();
    ASSERT_NE(pai, nullptr);
    pai->SetVisible(false);
    // The item itself is visible again, so only its hidden parent can cause this refusal.
    EXPECT_THROW(menu->Executar("EmitirNFCe1"), std::exception);
    pai->SetVisible(true);
    // With both visible again the shortcut works, which shows that visibility alone was blocking
    // it.
    dialogs->ExpectModal("FormDialogoTeste", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    ui::SendKeyDown(form, ui::VK_F9);

    // Closing every station answered No posts nothing.
    dialogs->ExpectMessage("Confirma a solicitação de fechamento de todos os sistemas QUARV que estiverem abertos?",
                           ui::mrNo, ui::mtConfirmation);
    menu->Executar("Fechartodosossistemasnarede1");

    // The authorisation centre comes forward when open.
    RegistrarTela<TFormSelecaoTeste>("CentraldeAutorizao1");
    ui::SendKeyDown(form, ui::VK_F11, ui::ssShift);
    // The shortcut opened the form and this run must find it: two runs, one form.
    menu->Executar("CentraldeAutorizao1");
    EXPECT_EQ(Abertos<TFormSelecaoTeste>(), 1);

    // A registered handler replaces the item's own behaviour.
    int sobre = 0;
    RegistrarAcaoMenu("Sobre1", [&] { ++sobre; });
    menu->Executar("Sobre1");
    EXPECT_EQ(sobre, 1);
}

TEST_F(MenuPrincipalTest, SairFechaAJanelaPrincipal) {
    bool perguntou = false;
    // The handler records that it was asked and then refuses, so the window stays open for the
    // rest of the test and its teardown.
    form->OnCloseQuery = [&](ui::TObject*, bool& pode) { perguntou = true; pode = false; };
    form->Show();
    menu->Executar("Sair1");
    EXPECT_TRUE(perguntou);
}

namespace {
class MenuPrincipalIPTest : public MenuPrincipalTest {
protected:
    void SetUp() override {
        MenuPrincipalTest::SetUp();
        // Points the web service address in the shared INI at the local server, so the query never
        // leaves the machine. It is written in the temporary folders, which exist by then because
        // members are built before SetUp runs.
        quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("ServicosWeb", "Endereco", servidor.Url(""));
    }
    // Declared before the server, so the folders are created first and removed last.
    teste::TPastasTemporarias pastas;
    net::teste::TServidorTeste servidor{net::teste::TOpcoesServidorTeste{false}};
};
}  // namespace

TEST_F(MenuPrincipalIPTest, IPExternoMostradoParaCopiar) {
    std::string corpo = "{\"REMOTE_ADDR\":\"200.1.2.3\"}";
    // The route captures corpo by reference: assigning a new text below changes the next answer
    // without registering the route again.
    servidor.Rota("GET", "/ws/WsIpExterno.php", [&](const net::teste::TRequisicaoTeste&) {
        net::teste::TRespostaTeste r;
        r.Corpo = corpo;
        return r;
    });
    EXPECT_EQ(ConsultarIPExterno(), "200.1.2.3");
    dialogs->ExpectInput("Seu IP é:", std::nullopt);
    menu->Executar("MeuIP1");
    ASSERT_FALSE(dialogs->Shown().empty());
    EXPECT_EQ(dialogs->Shown().back().Caption, "IP Externo");
    // Three ways to get no address: a body that is not JSON, an object without the field, and the
    // field left empty. Each must raise an exception instead of returning a text that could pass
    // for an address.
    for (const char* ruim : {"<html>erro</html>", "{}", "{\"REMOTE_ADDR\":\"\"}"}) {
        corpo = ruim;
        EXPECT_THROW(ConsultarIPExterno(), rtl::Exception) << ruim;
    }
}
