/*
 * Runs the main window: menu and toolbar are built from two tables, and their clicks go through
 * Executar to a handler here or to a window registered under the menu item's name. Start-up tries
 * an update, compares both databases' schema levels, logs the user in and, when the window is
 * shown, applies the rights. The global DMDados gives the connections and the global Usuario the
 * result of the login: code 0 means nobody logged in and ends the program, while -1 means working
 * disconnected, with little more than the database path entries offered.
 */
#include "ore/PrincipalForm.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/Atualizador.h"
#include "common/FAtualizador.h"
#include "common/Funcoes.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/UnitSobre.h"
#include "common/Usuario.h"
#include "framework/CarregarRelatorio.h"
#include "framework/EditarRelatorio.h"
#include "ore/CaminhoBD.h"
#include "ore/ParametroForm.h"
#include "ore/UnitDados.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StockGlyphs.h"
#include "registers/UnitDefineAcesso.h"
#include "schema/Esquema.h"

namespace quarv::vovozez {

// Set by the constructor and cleared by the destructor, so it is null outside the window's life.
TFormPrincipal* FormPrincipal = nullptr;

namespace {

// A database path as the status bar shows it: the user's own folder as "~"
// (the database lives in the user's data folder).
std::string CaminhoExibido(std::string caminho) {
    // The slash in the test keeps a folder that merely begins alike from matching: with the home
    // /home/a, /home/a/x.fdb becomes ~/x.fdb, but /home/ab/x.fdb is left as it is.
    const std::string casa = os::GetSpecialFolder(os::TSpecialFolder::Home);
    if (!casa.empty() && caminho.starts_with(casa + "/")) caminho = "~" + caminho.substr(casa.size());
    return caminho;
}

// One menu entry. An empty Pai puts it on the menu bar; otherwise the parent's row must come
// earlier in the table, because criarMenu looks it up among the entries already added. A Caption
// of "-" is a separator, and Atalho may be empty.
struct TDefItem {
    const char* Pai;
    const char* Caption;
    const char* Nome;
    const char* Atalho;
};

// The menu in its order; the component names are the keys of the rights.
const TDefItem kItens[] = {
    {"", "&Minério", "Minrio1", ""},
    {"Minrio1", "&Pesagem...", "VovozezPesagem1", ""},
    {"Minrio1", "Análise...", "VovozezAnalise1", ""},
    {"Minrio1", "Faturamento...", "VovozezFaturamento1", ""},
    {"Minrio1", "-", "N4", ""},
    {"Minrio1", "&Embarque...", "VovozezEmbarque1", ""},
    {"Minrio1", "-", "N3", ""},
    {"Minrio1", "&Trocar usuário...", "VovozezTrocarUsuario1", "F11"},
    {"Minrio1", "Sai&r", "VovozezSair1", "Alt+F4"},
    {"", "&Relatórios", "Relatrios1", ""},
    {"Relatrios1", "&Listagem de Entrada...", "VovozezListagem1", ""},
    {"Relatrios1", "&Listagem de Embarque...", "ListagemdeEmbarque1", ""},
    {"Relatrios1", "&Spread de Embarque...", "SpreaddeEmbarque1", ""},
    {"", "Manu&tenção", "Manutencao1", ""},
    {"Manutencao1", "&Define Acesso...", "VovozezDefineAcesso", ""},
    {"Manutencao1", "&Parâmetros...", "VovozezParametros1", ""},
    {"Manutencao1", "-", "N1", ""},
    {"Manutencao1", "&Caminho do Banco de Dados (Vovozez)...", "VovozezCaminhoBD1", ""},
    {"Manutencao1", "Ca&minho do Banco de Dados (QUARV)...", "VovozezCaminhoBD2", ""},
    {"Manutencao1", "&Atualizador...", "VovozezAtualizador", ""},
    {"Manutencao1", "-", "N2", ""},
    {"Manutencao1", "&Carregar Relatório...", "VovozezCarregarRelatorio1", ""},
    {"Manutencao1", "&Editar Relatório...", "VovozezEditarRelatorio1", ""},
    {"", "A&juda", "Ajuda1", ""},
    {"Ajuda1", "&Sobre", "VovozezSobre", ""},
};

// One toolbar button. Item names the menu entry it stands for, which decides both what a click
// runs and whether the button is visible.
struct TDefBotao {
    const char* Nome;
    const char* Caption;
    const char* Item;   // "" for a separator
    const char* Glifo;
};
const TDefBotao kBotoes[] = {
    {"btnPesagem", "&Pesagem...", "VovozezPesagem1", "tb-products"},
    {"btSecoes", "Análise...", "VovozezAnalise1", "search"},
    {"btUnidades", "Faturamento...", "VovozezFaturamento1", "tb-purchases"},
    {"Sep2", "", "", ""},
    {"ToolButton1", "&Embarque...", "VovozezEmbarque1", "tb-sales"},
    {"ToolButton2", "", "", ""},
    {"btnTrocarUsuario", "&Trocar usuário...", "VovozezTrocarUsuario1", "tb-switch-user"},
    {"Sep6", "", "", ""},
    {"btnSair", "Sai&r", "VovozezSair1", "tb-exit"},
};

// The map is created on first use, so a window can be registered before this file's own globals
// are initialised. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, TJanelaMenu, std::less<>>& Janelas() {
    static std::map<std::string, TJanelaMenu, std::less<>> j;
    return j;
}

// Visits the items below raiz, a parent before its children; raiz itself is not visited. The
// callback must not add or remove items, since the loop goes by index.
void ParaCadaItem(ui::TMenuItem& raiz, const std::function<void(ui::TMenuItem&)>& f) {
    for (int i = 0; i < raiz.Count(); ++i) {
        f(*raiz.Items(i));
        ParaCadaItem(*raiz.Items(i), f);
    }
}

// (each made again first when it was lost)
bool AmbasConectadas() { return DMDados && DMDados->ConectadoProprio() && DMDados->Conectado(); }

}  // namespace

// Registering the same item again replaces the earlier window.
void RegistrarJanelaMenu(std::string_view item, TJanelaMenu janela) { Janelas()[std::string(item)] = std::move(janela); }

// Shortens a user's name to its first word, or to two words when the first has at most two
// letters. "ABCD EF" gives "ABCD". For "AB CDEF GH" the first space is at 3 and the next at 5 of
// the remainder, so the cut is at 8 and gives "AB CDEF". "AB CDEF" has no second space, so the cut
// is 0 and the name stays whole.
std::string NomeBarraStatus(const std::string& nome) {
    const std::string n = rtl::Trim(nome);
    const int primeiro = rtl::Pos(" ", n);
    int corte = primeiro;
    if (primeiro > 0 && primeiro <= 3) {
        const int segundo = rtl::Pos(" ", rtl::Copy(n, primeiro + 1, rtl::Length(n)));
        corte = segundo > 0 ? primeiro + segundo : 0;
    }
    const std::string r = corte > 0 ? rtl::Copy(n, 1, corte - 1) : n;
    return rtl::Copy(r, 1, 255);
}

TFormPrincipal::TFormPrincipal(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormPrincipal");
    SetCaption("Teralim Minério");
    SetClientWidth(680);
    SetClientHeight(478);
    FormPrincipal = this;
    VersaoPrograma = [] { return quarv::VersaoPrograma(); };

    CoolBar1 = ui::Place<ui::TPanel>(this, this, "CoolBar1", ui::alTop);
    CoolBar1->SetHeight(44);
    CoolBar1->SetCaption("");
    ToolBar1 = ui::Place<ui::TPanel>(CoolBar1, CoolBar1, "ToolBar1", ui::alClient);
    ToolBar1->SetCaption("");

    sbPrincipal = ui::Place<ui::TStatusBar>(this, this, "sbPrincipal", ui::alBottom);
    for (int w : {74, 40, 100, 400, 100}) sbPrincipal->AddPanel(w);

    tmrTarefas = new ui::TTimer(this);
    tmrTarefas->SetName("tmrTarefas");
    // The timer stays off until FormCreate has got through the login.
    tmrTarefas->SetEnabled(false);
    tmrTarefas->SetInterval(5000);
    tmrTarefas->SetOnTimer([this](ui::TObject*) { tmrTarefasTimer(); });

    criarMenu();
    criarBarraFerramentas();
    // The events are hooked last, since their handlers use the status bar, the menu and the
    // buttons made above.
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnCloseQuery = [this](ui::TObject*, bool& pode) { pode = FormCloseQuery(); };
    OnResize = [this](ui::TObject*) { AtualizarBarraStatus(); };
    OnCreate = [this](ui::TObject*) { FormCreate(); };
}

TFormPrincipal::~TFormPrincipal() {
    // Cleared only if it still points here, so that another instance's pointer would survive.
    if (FormPrincipal == this) FormPrincipal = nullptr;
}

void TFormPrincipal::criarMenu() {
    MenuPrincipal = new ui::TMainMenu(this);
    MenuPrincipal->SetName("MenuPrincipal");
    for (const TDefItem& d : kItens) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(d.Nome);
        item->SetCaption(d.Caption);
        if (*d.Atalho) item->SetShortCut(ui::TextToShortCut(d.Atalho));
        // Item searches the part of the menu built so far and returns null for an unknown name,
        // which is why a parent has to precede its children in the table.
        ui::TMenuItem* pai = *d.Pai ? Item(d.Pai) : &MenuPrincipal->Items();
        pai->Add(item);
        const std::string nome = d.Nome;
        if (std::string_view(d.Caption) != "-") item->OnClick = [this, nome](ui::TObject*) { Executar(nome); };
    }
    SetMenu(MenuPrincipal);
}

void TFormPrincipal::criarBarraFerramentas() {
    // Left edge of the next button. The first three stand at 0, 38 and 76; the separator adds 8 to
    // 114, so the fourth stands at 122.
    int esquerda = 0;
    for (const TDefBotao& d : kBotoes) {
        // A separator is a gap of 8 pixels.
        if (!*d.Item) {
            esquerda += 8;
            continue;
        }
        auto* b = ui::Place<ui::TSpeedButton>(ToolBar1, this, d.Nome, esquerda, 0, 38, 38);
        esquerda += 38;
        ui::LoadStockGlyph(b->Glyph(), d.Glifo);
        b->Flat = true;
        b->ShowHint = true;
        b->SetHint(ui::StripHotkey(d.Caption));
        const std::string item = d.Item;
        b->OnClick = [this, item](ui::TObject*) { Executar(item); };
        // Separators never get here, so botoes_ holds real buttons only and each has a menu item
        // name to be synchronised by.
        botoes_.push_back({b, d.Item});
    }
}

ui::TSpeedButton* TFormPrincipal::Botao(std::string_view nome) const {
    for (const auto& b : botoes_)
        if (rtl::SameText(b.Botao->Name(), nome)) return b.Botao;
    return nullptr;
}

// Searches the whole tree without regard to case and keeps the first match; null when there is
// none, which callers have to expect.
ui::TMenuItem* TFormPrincipal::Item(std::string_view nome) const {
    ui::TMenuItem* achado = nullptr;
    ParaCadaItem(MenuPrincipal->Items(), [&](ui::TMenuItem& i) {
        if (!achado && rtl::SameText(i.Name(), nome)) achado = &i;
    });
    return achado;
}

// Single entry point for menu and toolbar clicks. Names without a branch here are looked up among
// the registered windows. An rtl::Exception from any handler is shown to the user and goes no
// further, leaving the main window running.
void TFormPrincipal::Executar(std::string_view item) {
    try {
        if (rtl::SameText(item, "VovozezTrocarUsuario1")) VovozezTrocarUsuario1Click();
        else if (rtl::SameText(item, "VovozezSair1")) Close();
        else if (rtl::SameText(item, "VovozezDefineAcesso")) VovozezDefineAcessoClick();
        else if (rtl::SameText(item, "VovozezParametros1")) VovozezParametros1Click();
        else if (rtl::SameText(item, "VovozezCaminhoBD1")) VovozezCaminhoBD1Click();
        else if (rtl::SameText(item, "VovozezCaminhoBD2")) VovozezCaminhoBD2Click();
        else if (rtl::SameText(item, "VovozezAtualizador")) VovozezAtualizadorClick();
        else if (rtl::SameText(item, "VovozezCarregarRelatorio1")) VovozezCarregarRelatorio1Click();
        else if (rtl::SameText(item, "VovozezEditarRelatorio1")) VovozezEditarRelatorio1Click();
        else if (rtl::SameText(item, "VovozezSobre")) VovozezSobreClick();
        else abrirJanela(item);
    } catch (const rtl::Exception& e) {
        ui::Application().ShowException(e);
    }
}

void TFormPrincipal::abrirJanela(std::string_view item) {
    // This lookup is exact as to case, unlike the comparisons in Executar, so a window must be
    // registered under the name as the menu table spells it.
    auto j = Janelas().find(item);
    if (j == Janelas().end() || !j->second.Criar) {
        ui::MessageBox("", "Esta tela não está disponível nesta versão.", ui::mtInformation, ui::mbOK);
        return;
    }
    const TJanelaMenu& janela = j->second;
    // Holding Shift asks for another copy, and only for register windows; the others ignore the
    // key.
    const bool shift = janela.Cadastro && (ui::Application().Backend().KeyboardState() & ui::ssShift) != 0;
    if (!shift && janela.Classe) {
        for (int i = 0; i < ui::Screen().FormCount(); ++i) {
            ui::TCustomForm* f = ui::Screen().Forms(i);
            // The exact class is compared, so an open window of a derived class does not count. An
            // entry without Classe skips the search and opens a new window each time.
            if (typeid(*f) == *janela.Classe) {
                f->Show();
                f->BringToFront();
                return;
            }
        }
    }
    // Register windows are owned by the main window and the rest by the application, and the owner
    // destroys them with itself.
    ui::TCustomForm* f = janela.Criar(janela.Cadastro ? static_cast<ui::TComponent*>(this)
                                                      : static_cast<ui::TComponent*>(&ui::Application()));
    f->Show();
}

// ---- Start-up --------------------------------------------------------------------------

void TFormPrincipal::FormCreate() {
    SetCaption((DMDados ? DMDados->NomeEmpresa() : std::string()) + " - Teralim QUARV Minério");
    {
        TAtualizador atualizador;
        // Without a configured origin no update is tried. When AtualizarSistema returns true the
        // program ends here, before the database check and the login.
        if (!atualizador.Origem().empty() && atualizador.AtualizarSistema(true)) {
            ui::Application().Terminate();
            return;
        }
    }
    // Must come before the login: on a mismatch it closes the connections, and EfetuarLogin
    // chooses its path by whether there is one.
    VerificarVersaoBanco();
    try {
        EfetuarLogin();
    } catch (const rtl::Exception& e) {
        // A login that fails with an error does not end the program; the window stays, with the
        // timer off.
        ui::Application().ShowException(e);
        return;
    }
    // Code 0 means the login dialog ended without a user. The disconnected user has code -1 and
    // passes, so the database paths can still be set.
    if (Usuario.Codigo == 0) {
        ui::Application().Terminate();
        return;
    }
    tmrTarefas->SetEnabled(true);
    AtualizarBarraStatus();
}

void TFormPrincipal::FormShow() { AplicarPermissoesMenu(); }

// Compares the schema level of both databases with the program's and disconnects if either differs
// or cannot be read. Without both connections there is nothing to compare, and it returns at once.
void TFormPrincipal::VerificarVersaoBanco() {
    if (!AmbasConectadas()) return;
    std::string mensagem;
    try {
        // Both brought up to the program's level at the start when they
        // could be: the one that is not is told. A connection found lost
        // on the way is made again and read again, once.
        const auto nivel = [](db::TIBDatabase& bd, TNivelEsquema (*ler)(db::TIBDatabase&)) {
            try {
                return ler(bd);
            } catch (const db::EIBError& e) {
                // Other errors, or a connection that could not be made again, go on to the outer
                // handler. After a successful reconnection the read below runs unprotected, so a
                // second failure ends up there as well.
                if (!e.IsConnectionLost() || !ConectadaOuRefeita(bd)) throw;
            }
            return ler(bd);
        };
        const TNivelEsquema proprio = nivel(DMDados->bdDados, &NivelBaseVovozez);
        const TNivelEsquema quarv = nivel(DMDados->bdQuarv, &NivelBaseDados);
        const auto igual = [](const TNivelEsquema& n) { return !n.Atras() && !n.Adiante(); };
        if (igual(proprio) && igual(quarv)) return;
        // One database is reported at a time, the program's own first: if both differ, the message
        // is about that one, and the other shows up at a later start.
        const bool doProprio = !igual(proprio);
        const TNivelEsquema& n = doProprio ? proprio : quarv;
        mensagem = MensagemVersaoIncompativel(n) + "\r\r" +
                   OrientacaoVersaoIncompativel(doProprio ? DMDados->bdDados : DMDados->bdQuarv, n);
    } catch (const rtl::Exception& e) {
        // A level that cannot be read is treated as incompatible, with the error's text added to
        // the message.
        mensagem = "A versão do banco de dados é incompatível com esta versão do sistema.\r\r" + e.Message();
    }
    // Disconnected before the message is shown, so nothing works on the mismatched database while
    // the box is open or afterwards.
    DMDados->Desconectar();
    ui::MessageBox("", mensagem, ui::mtError, ui::mbOK);
}

// Leaves its result in the global Usuario: the code of whoever logged in, 0 if the dialog ended
// without a login, or -1 when there is no connection. Callers test for 0 themselves. It throws
// when the employees table is empty, as nobody could log in then.
void TFormPrincipal::EfetuarLogin() {
    if (DMDados && DMDados->Conectado()) {
        db::TIBDatabase& bd = DMDados->bdQuarv;
        auto tr = CriarTransacaoQuarv(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(&bd, tr.get());
        q.SQL().SetText("select first 1 CODIGO from FUNCIONARIOS");
        q.ExecQuery();
        const bool algum = !q.Eof();
        // The query is closed and the transaction committed before the dialog opens, so neither is
        // held while the user types.
        q.Close();
        guarda.Commit();
        if (!algum) throw rtl::Exception(MsgNenhumUsuario);
        LimparUsuario(Usuario);
        auto* dlg = new TFormAcesso(nullptr, &bd);
        // The dialog writes straight to the global user, which was cleared just above so that
        // nothing of the previous one remains.
        dlg->SetUsuario(&Usuario);
        try {
            dlg->ShowModal();
        } catch (...) {
            // The dialog is a raw pointer and has to be freed on this path as well as on the
            // normal one.
            ui::Free(dlg);
            throw;
        }
        ui::Free(dlg);
        if (Usuario.Codigo != 0) AvisarRelogioEstacao(&bd);
    } else {
        LimparUsuario(Usuario);
        Usuario.Codigo = -1;
        Usuario.Nome = "DESCONECTADO";
        Usuario.Master = 0;
    }
}

// ---- Rights ---------------------------------------------------------------------------------

void TFormPrincipal::mostrarItem(std::string_view nome) {
    // Climbs from the item to the root, because an item under a hidden submenu could not be
    // reached. An unknown name, such as a right for an entry this menu lacks, does nothing.
    for (ui::TMenuItem* i = Item(nome); i; i = i->Parent()) i->SetVisible(true);
}

// With separadores false the separator lines keep their visibility; the toolbar buttons are hidden
// in both cases.
void TFormPrincipal::OcultarMenus(bool separadores) {
    ParaCadaItem(MenuPrincipal->Items(), [&](ui::TMenuItem& i) {
        if (separadores || !i.IsLine()) i.SetVisible(false);
    });
    for (auto& b : botoes_) b.Botao->SetVisible(false);
}

void TFormPrincipal::MostrarTodosMenus() {
    ParaCadaItem(MenuPrincipal->Items(), [](ui::TMenuItem& i) { i.SetVisible(true); });
    for (auto& b : botoes_) b.Botao->SetVisible(true);
}

// Switching user, leaving and the about box are available whatever the rights, so this runs after
// the other steps that show or hide entries.
void TFormPrincipal::MostrarMenusFixos() {
    if (ui::TSpeedButton* sair = Botao("btnSair")) sair->SetVisible(true);
    for (const char* nome : {"Minrio1", "VovozezTrocarUsuario1", "VovozezSair1", "Ajuda1", "VovozezSobre"})
        mostrarItem(nome);
}

void TFormPrincipal::MostrarMenusManutencao() {
    for (const char* nome : {"Manutencao1", "VovozezCaminhoBD1", "VovozezCaminhoBD2"}) mostrarItem(nome);
}

void TFormPrincipal::SincronizarBotoes() {
    bool algum = false;
    for (auto& b : botoes_) {
        ui::TMenuItem* item = Item(b.Item);
        bool v = item != nullptr;
        // A button shows when its item and all the submenus above it are visible; the root, which
        // has no parent, is not tested. If VovozezPesagem1 is visible but Minrio1 is hidden, the
        // button is hidden.
        for (ui::TMenuItem* i = item; i && v; i = i->Parent())
            if (i->Parent()) v = i->Visible();
        b.Botao->SetVisible(v);
        algum = algum || v;
    }
    // The bars are only ever shown here. For an ordinary user AplicarPermissoesMenu hides them
    // beforehand, so they stay hidden if no button qualifies.
    if (algum) {
        CoolBar1->SetVisible(true);
        ToolBar1->SetVisible(true);
    }
}

void TFormPrincipal::AplicarPermissoesMenu() {
    // The menu is detached while its items change and attached again at the end, so the window
    // does not follow each single change.
    SetMenu(nullptr);
    if (AmbasConectadas()) {
        // A master user sees everything without the rights being read. For others, all is hidden
        // first and only the granted entries come back.
        if (Usuario.Master) {
            MostrarTodosMenus();
            SincronizarBotoes();
        } else {
            CoolBar1->SetVisible(false);
            ToolBar1->SetVisible(false);
            OcultarMenus(false);
            std::vector<std::string> itens;
            try {
                db::TIBDatabase& bd = DMDados->bdQuarv;
                auto tr = CriarTransacaoQuarv(bd);
                db::TTransactionGuard guarda(*tr);
                db::TIBSQL q(&bd, tr.get());
                // A user may belong to several groups that grant the same entry, hence the
                // distinct. Only rows with NIVEL 1 count as granted, and ITEMMENU holds the
                // component names of the menu table.
                q.SQL().SetText(
                    "select distinct AC.ITEMMENU from ACESSO AC inner join FUNCIONARIO_GRUPO FG on "
                    "(AC.GRUPO = FG.GRUPO) where FG.FUNCIONARIO = :FUNCIONARIO and AC.NIVEL = 1");
                q.ParamByName("FUNCIONARIO")->SetAsInteger(Usuario.Codigo);
                for (q.ExecQuery(); !q.Eof(); q.Next()) itens.push_back(rtl::Trim(q.Fields(0)->AsString()));
                q.Close();
                guarda.Commit();
            } catch (const rtl::Exception& e) {
                // A failed read does not stop the method: names collected before the error are
                // still shown, and the fixed entries follow.
                ui::Application().ShowException(e);
            }
            for (const std::string& nome : itens) mostrarItem(nome);
            SincronizarBotoes();
        }
    } else {
        // Without both connections the separators go too, and just the two database path entries
        // and the fixed ones are left.
        OcultarMenus(true);
        MostrarMenusManutencao();
        SincronizarBotoes();
    }
    MostrarMenusFixos();
    SetMenu(MenuPrincipal);
}

// ---- Status bar and timer ------------------------------------------------------------

void TFormPrincipal::AtualizarBarraStatus() {
    const rtl::TDateTime agora = rtl::Now();   // station's clock: the status bar's clock, the station's own
    sbPrincipal->SetPanelText(0, rtl::FormatDateTime("dd/mm/yyyy", agora));
    // In this format the minutes are "nn", since "mm" is the month.
    sbPrincipal->SetPanelText(1, rtl::FormatDateTime("hh:nn", agora));
    sbPrincipal->SetPanelText(2, "VOVOZEZ");
    // The full path is written again each time and shortened further down from this text. Without
    // it, an already shortened path would be shortened again and would not grow back when the
    // window is widened.
    sbPrincipal->SetPanelText(3, DMDados ? CaminhoExibido(DMDados->CaminhoBDDados()) : std::string());
    sbPrincipal->SetPanelText(4, NomeBarraStatus(Usuario.Nome));
    // The path panel takes what the others leave. With a client width of 680 that is 680 - 74 - 40
    // - 100 - 100 - 12 = 354, and the text is fitted to 346. In a very narrow window the result is
    // negative, hence the clamp to 0.
    const int largura = ClientWidth() - sbPrincipal->Panels(0).Width - sbPrincipal->Panels(1).Width -
                        sbPrincipal->Panels(2).Width - sbPrincipal->Panels(4).Width - 12;
    sbPrincipal->SetPanelWidth(3, std::max(largura, 0));
    // The panel's margins take 8 px of its width.
    sbPrincipal->SetPanelText(3, ui::FitMiddle(ui::Application().Backend(), sbPrincipal->Font(), sbPrincipal->Panels(3).Text,
                                               largura - 8));
}

void TFormPrincipal::tmrTarefasTimer() {
    // The timer is off while the bar is updated, so a tick cannot overlap the one before. It must
    // be switched on again on both paths, or a single error would stop the clock for good.
    tmrTarefas->SetEnabled(false);
    try {
        AtualizarBarraStatus();
    } catch (...) {
        tmrTarefas->SetEnabled(true);
        throw;
    }
    tmrTarefas->SetEnabled(true);
}

// Any answer but Yes keeps the window open. The Sai&r entry comes through here as well, as it
// calls Close.
bool TFormPrincipal::FormCloseQuery() {
    return ui::MessageBox("Confirmação", MsgSaida, ui::mtConfirmation, ui::mbYes | ui::mbNo, ui::mbYes, this) ==
           ui::mrYes;
}

// ---- Menu handlers ----------------------------------------------------------------------

void TFormPrincipal::VovozezTrocarUsuario1Click() {
    // Cleared before the login, so that the test below sees 0 if the dialog ends without a user;
    // leaving it that way ends the program and does not return to the former user.
    Usuario.Codigo = 0;
    EfetuarLogin();
    if (Usuario.Codigo == 0) {
        ui::Application().Terminate();
        return;
    }
    AplicarPermissoesMenu();
    AtualizarBarraStatus();
}

void TFormPrincipal::VovozezDefineAcessoClick() {
    {
        // The dialog works on the live menu, whose item names are the keys of the rights. The
        // inner block destroys it before the rights are applied again, so changes take effect at
        // once for the current user.
        TFormDefineAcesso f(nullptr, *MenuPrincipal, DMDados ? &DMDados->bdQuarv : nullptr);
        f.ShowModal();
    }
    AplicarPermissoesMenu();
}

void TFormPrincipal::VovozezParametros1Click() {
    TFormParametro f(nullptr);
    f.ShowModal();
}

void TFormPrincipal::VovozezCaminhoBD1Click() {
    TFormCaminhoBD f(nullptr);
    f.ShowModal();
}

void TFormPrincipal::VovozezCaminhoBD2Click() {
    // The dialog receives the name of the selected database, or an empty one when there is no data
    // module.
    TFormCaminhoBDQuarv f(nullptr, DMDados ? DMDados->GetNomeBaseSelecionada() : std::string());
    f.ShowModal();
}

void TFormPrincipal::VovozezAtualizadorClick() {
    TFAtualizador f(nullptr);
    f.ShowModal();
}

void TFormPrincipal::VovozezCarregarRelatorio1Click() {
    TdlgCarregarRelatorio f(nullptr);
    f.ShowModal();
}

void TFormPrincipal::VovozezEditarRelatorio1Click() {
    TFormEditarRelatorio f(this, Usuario.Codigo, DMDados ? &DMDados->bdDados : nullptr);
    f.ShowModal();
}

void TFormPrincipal::VovozezSobreClick() {
    // The company data come from the data module, so without it the box does not open.
    if (!DMDados) return;
    TDadosSobre dados;
    // Reading the company connects the business database on demand.
    dados.CNPJCPF = FormatarCPFCNPJ(DMDados->CNPJEmpresa());
    dados.NomeEmpresa = DMDados->NomeEmpresa();
    dados.NomeUsuario = Usuario.Nome;
    TFormSobre f(nullptr, dados);
    f.btnAtualizacao->SetEnabled(false);
    f.ShowModal();
}

}  // namespace quarv::vovozez
