/*
 * Builds the main window and runs the program's session: start-up checks, login, menu rights, the
 * periodic tick and the close. FormCreate settles updates and the schema level before the login;
 * FormShow then applies the user's rights and opens the start-up notices, or ends the program when
 * nobody logged in. Usuario.Codigo carries the session state: above 0 a logged-in user, 0 nobody,
 * -1 disconnected or the first registration. The tmrTarefas timer drives the idle logoff, the
 * status bar and the background checks. A failed start-up check may disconnect, and the window
 * then goes on with a reduced menu.
 */
#include "erp/UnitPrincipal.h"

#include <algorithm>

#include "common/AcessoDados.h"
#include "common/Atualizador.h"
#include "common/BackupForm.h"
#include "common/BinarioDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Inicializacao.h"
#include "common/MenuFrame.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/SelecionarSkin.h"
#include "common/TRWallpaper.h"
#include "common/TransacaoPropria.h"
#include "common/UnitAcesso.h"
#include "common/UnitDados.h"
#include "common/UnitSobre.h"
#include "common/Usuario.h"
#include "framework/DadosMCadastro.h"
#include "framework/InterfacesCobranca.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesProdutos.h"
#include "framework/InterfacesVendas.h"
#include "framework/RelatorioDados.h"
#include "business/finance/ContasDados.h"
#include "erp/CentralAutorizacaoForm.h"
#include "erp/MensagensForm.h"
#include "erp/TerminaisAtivosForm.h"
#include "registers/IBPTDados.h"
#include "schema/Esquema.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Process.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StockGlyphs.h"
#include "erp/TarefasThread.h"
#include "erp/UnitFechar.h"
#include "registers/UnitDefineAcesso.h"
#include "registers/UnitGrupos.h"
#include "schema/Esquema.h"

namespace quarv {

// Set by the first window constructed and cleared by its destructor. Menu actions registered for
// the whole program reach the window through it and test it first, so they find null instead of a
// destroyed window.
TFormPrincipal* FormPrincipal = nullptr;

namespace {

// In milliseconds. ContarTempoOcioso also adds up idle time in steps of this size, through the
// timer's Interval.
constexpr unsigned IntervaloTarefas = 5000;
// Names under which the installer and its signature are kept in the database. ArmazenarAtualizacao
// writes them and VerificarVersaoPrograma reads them, possibly on a station at another version, so
// both sides must agree on them.
constexpr const char* ArquivoAtualizacao = "QUARV_UPDATE";
constexpr const char* ArquivoAtualizacaoAssinatura = "QUARV_UPDATE.sig";

bool Conectado() { return DMDados && DMDados->Conectado(); }

// One statement on a transaction of its own on the main connection:
// preparar sets the parameters, ler reads the rows.
template <class P, class L>
void ExecutarPrincipal(const std::string& sql, P preparar, L ler) {
    // ler runs while the statement is still open, so callers copy out the values they need instead
    // of keeping fields.
    NaTransacaoPropria(nullptr, [&](db::TIBSQL& q) {
        q.SQL().SetText(sql);
        preparar(q);
        q.ExecQuery();
        ler(q);
        return true;
    });
}

void Logar(const std::string& operacao, const std::string& erro) {
    try {
        GravarLog(rtl::Format("[%s] %s: %s", {"E", operacao, erro}));
    } catch (...) {
        // a log that cannot be written must not stop the window
    }
}

// The tool buttons: name, caption, the menu item each mirrors.
struct TDefBotao {
    const char* Nome;
    const char* Caption;
    const char* Item;
    const char* Glifo;
};
// The order here is the order on the bar. Item ties a button to its menu item, which a click
// executes and whose visibility decides the button's for users with group rights.
const TDefBotao kBotoes[] = {
    {"btnPessoas1", "P&essoas...", "Pessoas1", "tb-people"},
    {"btnProdutosServios1", "&Produtos e serviços...", "ProdutosServios1", "tb-products"},
    {"btnEntradasCompras1", "&Entradas/compras...", "EntradasCompras1", "tb-purchases"},
    {"btnSadasVendas1", "Saídas/&vendas...", "SadasVendas1", "tb-sales"},
    {"btnContasaPagar1", "Contas a &pagar", "ContasaPagar1", "tb-payables"},
    {"btnContasaReceber1", "Contas a &receber", "ContasaReceber1", "tb-receivables"},
    {"btnCentraldoCaixa1", "Cen&tral de caixa...", "CentraldoCaixa1", "tb-cash"},
    {"btnMovimentodoCaixa1", "Movimento do cai&xa...", "MovimentodoCaixa1", "tb-cash-moves"},
    {"btnResumoFinanceiro1", "Re&sumo financeiro", "ResumoFinanceiro1", "tb-summary"},
    {"btnNotasFiscais1", "&Notas fiscais...", "NotasFiscais1", "tb-invoices"},
    {"btnCalculadora1", "&Calculadora...", "Calculadora1", "tb-calculator"},
    {"btnConsultadePreos1", "&Consulta de preços...", "ConsultadePreos1", "tb-prices"},
    {"btnManutenodeBackup1", "Manutenção de &backup...", "ManutenodeBackup1", "tb-backup"},
    {"btnTrocarUsurio1", "Trocar usuár&io...", "TrocarUsurio1", "tb-switch-user"},
    {"btnCentraldeAutorizao1", "Central de a&utorização...", "CentraldeAutorizao1", "tb-authorisations"},
    {"btSair", "Sai&r", "Sair1", "tb-exit"},
};

// Items no longer offered unless re-enabled by a setting of their name.
const char* const kDescontinuados[] = {"Itensvendidosabaixodopreo1", "Itensvendidosempromoo1",
                                       "DescontosporPerodo1",        "ImpressorasFiscais1",
                                       "CuponsFiscais1",             "ReduoZ1"};

// Visits a parent before its children; raiz itself is not passed to f.
void ParaCadaItem(ui::TMenuItem& raiz, const std::function<void(ui::TMenuItem&)>& f) {
    for (int i = 0; i < raiz.Count(); ++i) {
        f(*raiz.Items(i));
        ParaCadaItem(*raiz.Items(i), f);
    }
}

bool ProgressoVisivel() {
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* p = dynamic_cast<TFProgresso*>(ui::Screen().Forms(i)); p && p->Visible()) return true;
    return false;
}

// Returns a list of its own, so that EfetuarLogin can free the dialogs while walking it without
// disturbing the Screen's list.
std::vector<TFormAcesso*> DialogosAcesso() {
    std::vector<TFormAcesso*> r;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormAcesso*>(ui::Screen().Forms(i))) r.push_back(f);
    return r;
}

}  // namespace

TFormPrincipal::TFormPrincipal(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormPrincipal");
    SetCaption(CaptionPrincipal);
    SetClientWidth(1000);
    SetClientHeight(640);
    // Held as replaceable callables; the update steps read the file version and start the
    // installer through them.
    VersaoPrograma = [] { return quarv::VersaoPrograma(); };
    VersaoArquivo = [] { return LerInfoVersao("", "FileVersion"); };
    IniciarAtualizacao = [](const std::string& arquivo) { os::StartProgram(arquivo, {"/silent", "/run"}); };

    CoolBar1 = ui::Place<ui::TPanel>(this, this, "CoolBar1", ui::alTop);
    CoolBar1->SetHeight(42);
    CoolBar1->SetCaption("");
    ToolBar1 = ui::Place<ui::TPanel>(CoolBar1, CoolBar1, "ToolBar1", ui::alClient);
    ToolBar1->SetCaption("");
    criarBarraFerramentas();

    sbPrincipal = ui::Place<ui::TStatusBar>(this, this, "sbPrincipal", ui::alBottom);
    // Date, time, database name, path and user. The 400 of the path is provisional, as
    // AtualizarBarraStatus gives that panel what the others leave.
    for (int w : {74, 40, 100, 400, 100}) sbPrincipal->AddPanel(w);

    tmrTarefas = new ui::TTimer(this);
    tmrTarefas->SetName("tmrTarefas");
    // Off until FormCreate is past the login with a connection, so that no earlier tick counts
    // idle time or starts a task.
    tmrTarefas->SetEnabled(false);
    tmrTarefas->SetInterval(IntervaloTarefas);
    tmrTarefas->SetOnTimer([this](ui::TObject*) { tmrTarefasTimer(); });

    // The menu of the window and the searchable menu (Ctrl+K).
    InstalarMenuPrincipal(*this);
    MenuPrincipal = TMenuPrincipal::De(*this);
    frameMenu = Find<TframeMenu>("frameMenu");
    MenuPrincipal->AplicarPermissoesMenu = [this] { AplicarPermissoesMenu(); };
    MenuPrincipal->AposParametros = [this] {
        AplicarPapelParede();
        AplicarPermissoesMenu();
        CarregarTabelaIBPT();
    };
    ParaCadaItem(MenuPrincipal->Menu()->Items(), [](ui::TMenuItem& i) {
        // 10 and 21 are the indices the two Sinalizar methods put back when nothing is pending.
        if (rtl::SameText(i.Name(), "ContasaReceber1")) i.ImageIndex = 10;
        else if (rtl::SameText(i.Name(), "CentraldeAutorizao1")) i.ImageIndex = 21;
    });
    // Items of this window's own (reached through the one main window).
    RegistrarAcaoMenu("TrocarUsurio1", [] {
        if (FormPrincipal) FormPrincipal->TrocarUsuario(false);
    });
    RegistrarAcaoMenu("SelecionarSkin1", [] {
        TServicosDados& s = ServicosDados();
        SelecionarSkin({s.CarregarSkin, s.DesativarSkin});
    });
    RegistrarAcaoMenu("Ativardrumelo1", [] { AtivarSuporteRemoto(); });
    // The About window of the menu hands a downloaded installer to the others.
    RegistrarEntregaAtualizacao([](const std::string& arquivo, const std::string& versao) {
        if (FormPrincipal) FormPrincipal->ArmazenarAtualizacao(arquivo, versao);
    });
    RegistrarTela<TFormGrupos>("Grupos1");
    RegistrarTela("DefineAcesso1", TTela{&typeid(TFormDefineAcesso),
                                         [](ui::TComponent* dono) -> ui::TCustomForm* {
                                             if (!FormPrincipal) throw rtl::Exception(MsgTelaIndisponivel);
                                             return new TFormDefineAcesso(dono,
                                                                          *FormPrincipal->MenuPrincipal->Menu());
                                         },
                                         {}});

    OnCreate = [this](ui::TObject*) { FormCreate(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnActivate = [this](ui::TObject*) { FormActivate(); };
    OnCloseQuery = [this](ui::TObject*, bool& podeFechar) { podeFechar = FormCloseQuery(); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { FormClose(); };
    OnResize = [this](ui::TObject*) { FormResize(); };

    auto& app = ui::Application();
    app.OnUserInput = [this](ui::TObject*) { EventosAppMessage(); };
    app.OnIdle = [this](ui::TObject*, bool& done) {
        EventosAppIdle();
        // Lets the message loop wait for the next message instead of raising the idle event again
        // at once.
        done = true;
    };

    TServicosDados& s = ServicosDados();
    s.MostrarFechamento = [] { TFormFechar::Mostrar(); };
    // Without a connection the right side is not evaluated and the indicator is simply switched
    // off.
    s.VerificarAgendaCobranca = [this] { SinalizarAgendaCobranca(Conectado() && ServicosCobranca().ExisteAgendaCobrancaHoje()); };
    s.VerificarAutorizacoesPendentes = [] { VerificarAutorizacoesPendentes(); };
    RegistrarIndicadorAutorizacoes({[this](bool tem) { SinalizarAutorizacoes(tem); },
                                    [this] { return visivel("CentraldeAutorizao1"); }});
    RegistrarCentralAutorizacao();
    RegistrarMensagens();
    RegistrarTerminaisAtivos();
    if (!FormPrincipal) FormPrincipal = this;
}

TFormPrincipal::~TFormPrincipal() {
    // A background task still running finishes before the program goes on
    // to free what it reads.
    TTarefasThread::AguardarTermino();
    if (FormPrincipal == this) {
        FormPrincipal = nullptr;
        // Reset while the window still exists: a hook that captured this would otherwise be called
        // on a destroyed object.
        TServicosDados& s = ServicosDados();
        s.MostrarFechamento = nullptr;
        s.VerificarAgendaCobranca = nullptr;
        s.VerificarAutorizacoesPendentes = nullptr;
        s.RecarregarAutorizacoes = nullptr;
        s.ReceberMensagem = nullptr;
        RegistrarIndicadorAutorizacoes({});
        auto& app = ui::Application();
        app.OnUserInput = nullptr;
        app.OnIdle = nullptr;
    }
}

// Places the buttons at 0, 36, 72 and so on; arrumarBotoes later closes the gaps left by hidden
// ones. A click reads MenuPrincipal at that moment, which is why the bar can be built before the
// menu is installed.
void TFormPrincipal::criarBarraFerramentas() {
    int esquerda = 0;
    // The tool buttons, one after another along the bar.
    for (const auto& def : kBotoes) {
        auto* b = new ui::TSpeedButton(this);
        b->SetName(def.Nome);
        b->SetParent(ToolBar1);
        // The picture is the face; the caption is the hint.
        ui::LoadStockGlyph(b->Glyph(), def.Glifo);
        const int largura = 36;
        b->SetBounds(esquerda, 2, largura, 36);
        b->Flat = true;
        b->ShowHint = true;
        b->SetHint(ui::StripHotkey(def.Caption));
        esquerda += largura;
        const std::string item = def.Item;
        b->OnClick = [this, item](ui::TObject*) { MenuPrincipal->Executar(item); };
        botoes_.push_back({b, item});
    }
}

ui::TSpeedButton* TFormPrincipal::Botao(std::string_view nome) const {
    for (const auto& b : botoes_)
        if (rtl::SameText(b.Botao->Name(), nome)) return b.Botao;
    return nullptr;
}

ui::TMenuItem* TFormPrincipal::Item(std::string_view nome) const { return MenuPrincipal->Item(nome); }

bool TFormPrincipal::visivel(std::string_view item) const { return ItemVisivelAoUsuario(Item(item)); }

// ---- Creation ---------------------------------------------------------------------

void TFormPrincipal::FormCreate() {
    // 1. No wallpaper, no download progress.
    if (Wallpaper) {
        ui::Free(Wallpaper);
        Wallpaper = nullptr;
    }
    // 2. The company must have its CNPJ.
    verificarDadosEmpresa();
    // 3. The screen's colours.
    if (ProfundidadeCores() < 8)
        ui::MessageBox("Quantidade de cores baixa",
                       "A sua definição de vídeo está configurada com uma quantidade baixa de cores. O QUARV "
                       "requer no mínimo 256 cores para executar corretamente.",
                       ui::mtWarning, ui::mbOK);
    // 4. The update from the network folder (it may start the new program).
    {
        TAtualizador atualizador;
        if (!atualizador.Origem().empty() && atualizador.AtualizarSistema(true)) {
            ui::Application().Terminate();
            // Terminate only asks the message loop to stop, so without the return the login would
            // still come up.
            return;
        }
    }
    // 5, 6. The update through the database and the schema level. The
    // database was brought up to the program's level on connecting (or
    // refused); one behind it still is not written to, and one ahead of it
    // (a newer release's) only read: the update hand-over stores its
    // confirmation only in a database at the program's level.
    TNivelEsquema nivel;
    // A level that cannot be read skips the hand-over; VerificarVersaoBanco reads it again and
    // disconnects if that fails too.
    const bool conferido = Conectado() && lerNivel(nivel);
    if (conferido && !nivel.Atras()) VerificarVersaoPrograma(!nivel.Adiante());
    VerificarVersaoBanco();
    // Either check above may have asked the program to end, and no login dialog may appear then.
    if (ui::Application().Terminated()) return;
    // 7. Login.
    EfetuarLogin();
    // 8. Where the user left the window.
    RestaurarPosicaoForm(*this);
    // 9. Not connected: nothing runs.
    if (!Conectado()) return;
    // 10-13.
    atualizarTitulo();
    AplicarPapelParede();
    // Sets the idle limit before the timer is enabled, so the first tick already counts against
    // this user's limit.
    IniciarTempoOcioso();
    tmrTarefas->SetEnabled(true);
    CarregarTabelaIBPT();
    if (frameMenu) frameMenu->SetMenu(MenuPrincipal->Menu());
}

// Runs at start and again after the parameters window, where the tax source may have been switched
// to IBPT.
void TFormPrincipal::CarregarTabelaIBPT() {
    if (Conectado() && Parametros().GetOrigemTributos() == otFonteIBPT) DMIbpt().Atualizar();
}

// Only the digits count, so a field holding nothing but punctuation is taken as empty. The
// parameters window is offered once; if the number is still missing, the program goes on
// disconnected.
void TFormPrincipal::verificarDadosEmpresa() {
    if (!Conectado()) return;
    if (!rtl::OnlyDigits(Parametros().GetCNPJCPF()).empty()) return;
    if (const TTela* tela = TelaDoItem("Parmetros1"); tela && tela->Criar) {
        MostrarModalELiberar(tela->Criar(nullptr));
        LiberarParametros();   // read the company row again
    }
    if (rtl::OnlyDigits(Parametros().GetCNPJCPF()).empty()) desconectar();
}

void TFormPrincipal::desconectar() {
    if (DMDados) DMDados->Desconectar();
}

// An empty company name keeps the caption set by the constructor.
void TFormPrincipal::atualizarTitulo() {
    const std::string nome = Parametros().GetNome();
    if (nome.empty()) return;
    SetCaption(nome + " - Teralim QUARV");
    ui::Application().SetTitle(Caption());
}

// On false the level could not be read and nivel must not be used; the cause is in the log.
bool TFormPrincipal::lerNivel(TNivelEsquema& nivel) {
    try {
        nivel = NivelBaseDados(DMDados->BDDados);
        return true;
    } catch (const rtl::Exception& e) {
        Logar("VerificarVersaoBanco", e.Message());
        return false;
    }
}

// An unreadable level, or a database behind the program, disconnects and lets the window go on
// without data. An equal level passes. A database ahead of the program leads to the search for a
// newer program, and if none gets started the program ends.
void TFormPrincipal::VerificarVersaoBanco() {
    if (!Conectado()) return;
    TNivelEsquema nivel;
    if (!lerNivel(nivel)) {
        desconectar();
        ui::MessageBox("", std::string(MsgVersaoIncompativel), ui::mtError, ui::mbOK);
        return;
    }
    if (!nivel.Atras() && !nivel.Adiante()) return;
    const std::string versaoBanco = nivel.VersaoBanco;
    // Built before desconectar below, because the guidance is worked out with the database itself.
    const std::string mensagem =
        MensagemVersaoIncompativel(nivel) + "\r\r" + OrientacaoVersaoIncompativel(DMDados->BDDados, nivel);
    if (!nivel.Adiante()) {
        desconectar();
        ui::MessageBox("", mensagem, ui::mtError, ui::mbOK);
        return;
    }
    // The database is newer: take its version through the database, else
    // from the maker's service.
    VerificarVersaoPrograma(false);
    // A hand-over that found a usable installer has already disconnected and asked the program to
    // end.
    if (ui::Application().Terminated()) return;
    if (!Conectado()) return;
    ui::MessageBox("", mensagem, ui::mtError, ui::mbOK);
    bool iniciou = false;
    try {
        TDadosSobre dados;
        dados.CNPJCPF = Parametros().GetCNPJCPF();
        dados.NomeEmpresa = Parametros().GetNome();
        dados.NomeUsuario = Usuario.Nome;
        dados.ArmazenarAtualizacao = [this](const std::string& a, const std::string& v) { ArmazenarAtualizacao(a, v); };
        iniciou = ProcurarAtualizacao(dados, versaoBanco, true);
    } catch (const std::exception& e) {
        ui::MessageBox("", e.what(), ui::mtError, ui::mbOK);
    }
    // An exception above leaves iniciou false as well, so a program older than its database does
    // not reach the login.
    if (!iniciou) ui::Application().Terminate();
}

// Hand-over of a new release through the database. A station whose own file version equals the
// published one confirms it; a station at another version takes the stored installer only after
// that confirmation and while GetSincronizarVersoes is on. One station thus has to run a release
// before the rest follow. With gravar false the confirmation is not stored.
void TFormPrincipal::VerificarVersaoPrograma(bool gravar) {
    if (!Conectado()) return;
    const std::string propria = VersaoArquivo();
    std::string publicada;
    LerConfiguracao("geral.versao_disponivel", "", false, publicada);
    const bool confirmado = LerConfiguracaoBool("geral.versao_disponivel.confirmado", false, gravar);
    if (rtl::SameText(propria, publicada)) {
        if (gravar) GravarConfiguracao("geral.versao_disponivel.confirmado", TipoConfigBooleano, 1, nullptr, false, 0);
        return;
    }
    if (!confirmado || publicada.empty() || !Parametros().GetSincronizarVersoes()) return;
    const std::string versaoBanco = DMDados->GetVersaoBanco();
    // A published version lower than the database's is ignored, while an equal or higher one goes
    // on. On equal versions MaiorVersao yields versaoBanco too, hence the second test.
    if (MaiorVersao(publicada, versaoBanco) == versaoBanco && publicada != versaoBanco) return;
    std::string arquivo;
    try {
        const std::string pasta = rtl::IncludeTrailingPathDelimiter(rtl::GetTempDir());
        arquivo = pasta + "quarv_update.exe";
        TDMBinario binario;
        binario.ExportarArquivo(ArquivoAtualizacao, arquivo);
        // Must lie beside the installer under the same name plus ".sig", since the signature check
        // receives only the installer's path.
        binario.ExportarArquivo(ArquivoAtualizacaoAssinatura, arquivo + ".sig");
        // An installer is started only with a valid signature of the maker.
        if (!AssinaturaConfiguradaValida(arquivo))
            throw rtl::Exception("assinatura da atualização ausente ou inválida");
    } catch (const std::exception& e) {
        Logar("VerificarVersaoPrograma", e.what());
        // Nothing has been closed yet, so after a failed export or signature check the program
        // goes on with its connection.
        return;
    }
    desconectar();
    IniciarAtualizacao(arquivo);
    ui::Application().Terminate();
}

// Publishes an installer to the other stations. The version is written after the files, and only
// when the installer was stored, so a failed load announces nothing new. Setting "confirmado" to 0
// holds the other stations back until one running this version sets it to 1 in
// VerificarVersaoPrograma.
void TFormPrincipal::ArmazenarAtualizacao(const std::string& arquivo, const std::string& versao) {
    if (!Parametros().GetSincronizarVersoes()) return;
    TDMBinario binario;
    binario.SetDatabase(GetBancoDados());
    binario.DeletarArquivo(ArquivoAtualizacao);
    binario.DeletarArquivo(ArquivoAtualizacaoAssinatura);
    if (!binario.CarregarArquivo(arquivo, ArquivoAtualizacao, true)) return;
    if (rtl::FileExists(arquivo + ".sig"))
        binario.CarregarArquivo(arquivo + ".sig", ArquivoAtualizacaoAssinatura, true);
    GravarConfiguracao("geral.versao_disponivel", TipoConfigTexto, versao);
    GravarConfiguracao("geral.versao_disponivel.confirmado", TipoConfigBooleano, 0, nullptr, false, 0);
}

// ---- Login ------------------------------------------------------------------------

void TFormPrincipal::EfetuarLogin() {
    // Usuario is filled in one of three ways: with the first-registration user while the database
    // permits it, by the login dialog, or with code -1 when there is no connection. Callers judge
    // the outcome by Codigo, where 0 means that nobody logged in.
    if (Conectado()) {
        TDMAcesso acesso;
        if (acesso.CadastroInicialPermitido()) {
            TDMAcesso::PreencherUsuarioCadastro(Usuario);
        } else {
            // Access dialogs left open from the ended session go before the new one is shown.
            for (TFormAcesso* f : DialogosAcesso()) ui::Free(f);
            auto* dlg = new TFormAcesso(nullptr);
            LimparUsuario(Usuario);
            dlg->SetUsuario(&Usuario);
            try {
                dlg->ShowModal();
            } catch (...) {
                ui::Free(dlg);
                throw;
            }
            ui::Free(dlg);
        }
    } else {
        LimparUsuario(Usuario);
        Usuario.Codigo = -1;
        Usuario.Nome = "(desconectado)";
        Usuario.Master = 0;
    }
    // A station far off its server's clock is told so (and books no money
    // past its limit).
    if (Conectado()) AvisarRelogioEstacao(GetBancoDados());
    mostrarMensagensPendentes();
    informarNovoUsuario();
}

void TFormPrincipal::informarNovoUsuario() {
    // Every register module the application holds takes the new user.
    std::function<void(ui::TComponent&)> percorrer = [&](ui::TComponent& dono) {
        // Walks the whole tree of owners, as a register module may belong to a form instead of to
        // the application directly.
        for (int i = 0; i < dono.ComponentCount(); ++i) {
            ui::TComponent* c = dono.Components(i);
            if (auto* dm = dynamic_cast<TDMCadastro*>(c)) {
                dm->FUsuario = Usuario.Codigo;
                dm->FNomeUsuario = Usuario.Nome;
                // A supervisor authorisation held by the person who now logs in is dropped, so
                // that user and supervisor are not the same code.
                if (dm->FSupervisor == Usuario.Codigo) dm->FSupervisor = 0;
            }
            percorrer(*c);
        }
    };
    percorrer(ui::Application());
    InformarUsuarioRelatorios(Usuario.Codigo);
    ServicosFinanceiro().AplicarNovoUsuario();
    ServicosCobranca().AplicarNovoUsuario();
    ServicosProdutos().AplicarMascarasCusto();
    ServicosVendas().AplicarRestricoesVenda();
    ServicosVendas().AtualizarVendedorVenda();
}

void TFormPrincipal::mostrarMensagensPendentes() {
    // A message is marked read before it is shown, so the next call finds the following one and
    // the loop ends when none is left. An unset hook shows nothing.
    if (auto& receber = ServicosDados().ReceberMensagem)
        while (receber()) {
        }
}

// EncerrarSessao and EfetuarLogin report through Usuario.Codigo. A code still above 0 after the
// first means the logoff was refused, and 0 after the second ends the program. A new user, or the
// -1 of a lost connection, carries on.
void TFormPrincipal::TrocarUsuario(bool automatico) {
    tmrTarefas->SetEnabled(false);
    EncerrarSessao(automatico);
    // A supervisor authorisation is open: the session stays.
    if (Usuario.Codigo > 0) return;
    EfetuarLogin();
    if (Usuario.Codigo != 0) {
        AtualizarBarraStatus();
        AplicarPermissoesMenu();
        IniciarTempoOcioso();
        tmrTarefas->SetEnabled(true);
    } else {
        ui::Application().Terminate();
    }
}

void TFormPrincipal::EncerrarSessao(bool automatico, bool fechando) {
    // Codes 0 and -1 have no session to end.
    if (Usuario.Codigo <= 0) return;
    const auto dialogos = DialogosAcesso();
    // While the user waits for a supervisor the session stays, unless the
    // program closes (its window, a signal): then the requests it waits on
    // are cancelled with it, never left pending for a supervisor to answer.
    if (!fechando)
        for (TFormAcesso* f : dialogos)
            if (f->Caption() == CaptionAutorizacao) return;
    // Cancelled while the session is still the user's: a request is
    // cancelled only by its own sender and session.
    for (TFormAcesso* f : dialogos)
        if (f->Aguardando()) f->CancelarRequisicaoPendente(4);
    Usuario.Codigo = 0;
    AtualizarStatusSessao(automatico ? StatusAcessoInativo : StatusAcessoFechado);
}

// ---- Showing -----------------------------------------------------------------------

void TFormPrincipal::FormShow() {
    if (Usuario.Codigo == 0) ui::Application().Terminate();
    AtualizarBarraStatus();
    // Must come before the checks below, which ask visivel and so depend on the menu as set up for
    // this user.
    AplicarPermissoesMenu();
    auto& s = ServicosDados();
    try {
        if (s.VerificarAutorizacoesPendentes) s.VerificarAutorizacoesPendentes();
        if (s.VerificarAgendaCobranca) s.VerificarAgendaCobranca();
    } catch (const std::exception& e) {
        Logar("FormShow", e.what());
    }
    mostrarMensagensPendentes();
    // With nobody logged in the program is ending, yet the remaining steps
    // still run once before the loop stops.
    if (!Conectado()) return;
    avisarVencimentosInicio();
    proporContaAsFormas();
    abrirAgendaServicos();
    abrirMonitorNFCe();
    try {
        // The check itself counts the hours since this user's last one.
        VerificarBackups(Item("ManutenodeBackup1"));
    } catch (const std::exception& e) {
        Logar("FormShow", e.what());
    }
    if (visivel("EntradasCompras1")) ServicosCompras().AvisarDocumentosNaoManifestados();
}

// Cadastro1 or Quitao3 turns on both cheque warnings, while Emitidos1 and Recebidos1 turn on one
// each. A user who sees only Recebidos1 gives false, false, false, true.
void TFormPrincipal::avisarVencimentosInicio() {
    const bool pagar = visivel("ContasaPagar1") || visivel("ContasaPagar2");
    const bool receber = visivel("ContasaReceber1") || visivel("ContasaReceber2");
    const bool cheques = visivel("Cadastro1") || visivel("Quitao3");
    ServicosCobranca().AvisarVencimentos(pagar, receber, cheques || visivel("Emitidos1"),
                                         cheques || visivel("Recebidos1"));
}

// A new database's first start (its first-use login): the shipped cards,
// PIX and deposit have no account, and each of their payments would ask it;
// the shop is offered its bank account for them, or the accounts window.
void TFormPrincipal::proporContaAsFormas() {
    // Code -1 is shared with the disconnected state, so the name is what tells the first
    // registration apart.
    if (Usuario.Codigo != -1 || Usuario.Nome != "(cadastrar)") return;
    try {
        ProporContaAsFormasNoInicio(GetBancoDados(), [this] {
            if (ui::TMenuItem* item = Item("ContasBancrias1"); item && ItemVisivelAoUsuario(item)) item->Click();
        });
    } catch (const std::exception& e) {
        Logar("FormShow", e.what());
    }
}

// The station that monitors the company's NFC-e opens its monitor, for a
// user whose rights show its item (the road the menu itself checks).
void TFormPrincipal::abrirMonitorNFCe() {
    const TTela* tela = TelaDoItem("MonitorNFCe1");
    if (!tela || !tela->Criar || !ItemVisivelAoUsuario(Item("MonitorNFCe1"))) return;
    try {
        if (TParametros().GetMonitorarNFe()) Item("MonitorNFCe1")->Click();
    } catch (const std::exception& e) {
        Logar("FormShow", e.what());
    }
}

void TFormPrincipal::abrirAgendaServicos() {
    // Only where the service agenda exists in this build.
    const TTela* tela = TelaDoItem("AgendadeServios1");
    if (!tela || !tela->Criar) return;
    bool tem = false;
    // RDB$DATABASE holds exactly one row, so the select returns 1 or 0 even with an empty agenda,
    // and the field can be read without testing Eof.
    ExecutarPrincipal(
        "select IIF(EXISTS(select ID from AGENDA_SERVICOS where DATA = :DATA), 1, 0) from RDB$DATABASE",
        [](db::TIBSQL& q) { q.ParamByName("DATA")->SetAsDateTime(DiaLojaPadrao()); },
        [&](db::TIBSQL& q) { tem = q.Fields(0)->AsInteger() == 1; });
    if (!tem) return;
    if (visivel("AgendadeServios1")) MostrarModalELiberar(tela->Criar(nullptr));
}

void TFormPrincipal::FormActivate() {
    // AplicarPapelParede already skips remote sessions; this covers a session that turned remote
    // after the picture was loaded.
    if (Wallpaper && SessaoRemota()) {
        ui::Free(Wallpaper);
        Wallpaper = nullptr;
    }
}

// The width of the path panel follows the window's.
void TFormPrincipal::FormResize() { AtualizarBarraStatus(); }

void TFormPrincipal::FormKeyDown(ui::TKey& key, ui::TShiftState shift) {
    // Masking the three modifiers accepts plain Ctrl+K alone: Ctrl+Shift+K leaves ssShift in the
    // result and does not match. Setting key to 0 marks it as handled.
    if (key == 'K' && (shift & (ui::ssCtrl | ui::ssShift | ui::ssAlt)) == ui::ssCtrl && frameMenu) {
        frameMenu->Alternar();
        key = 0;
    }
}

bool TFormPrincipal::FormCloseQuery() { return PodeSairDoSistema(); }

void TFormPrincipal::FormClose() {
    // The timer goes first, so that no tick starts a logoff or a task while the session is being
    // ended.
    tmrTarefas->SetEnabled(false);
    EncerrarSessao(false, true);
    SalvarPosicaoForm(*this);
}

// ---- Menu rights ------------------------------------------------------------------

void TFormPrincipal::mostrarItem(std::string_view nome) {
    // Parents are shown as well, because an item inside a hidden menu could not be reached. An
    // unknown name does nothing.
    for (ui::TMenuItem* i = Item(nome); i; i = i->Parent()) i->SetVisible(true);
}

// Decides visibility in layers, and their order matters. First come the base rights: two items
// when disconnected, everything for a master user, or the items of the user's groups. Then the
// items offered to everyone are shown, and the discontinued ones are hidden even from a master
// user. Shortcuts and button positions come last, as they depend on the final visibility.
void TFormPrincipal::AplicarPermissoesMenu() {
    ui::TMenuItem& raiz = MenuPrincipal->Menu()->Items();
    auto todos = [&](bool visivelItem) {
        ParaCadaItem(raiz, [&](ui::TMenuItem& i) {
            // Separators keep their state when items are hidden, but are shown along with the
            // rest.
            if (!i.IsLine() || visivelItem) i.SetVisible(visivelItem);
        });
        for (auto& b : botoes_) b.Botao->SetVisible(visivelItem);
    };
    if (!Conectado()) {
        todos(false);
        mostrarItem("Manuteno1");
        mostrarItem("CaminhodoBancodeDados1");
    } else if (Usuario.Master) {
        todos(true);
    } else {
        CoolBar1->SetVisible(false);
        ToolBar1->SetVisible(false);
        todos(false);
        std::vector<std::string> itens;
        ExecutarPrincipal(
            "select distinct AC.ITEMMENU\n"
            "from ACESSO AC\n"
            "inner join FUNCIONARIO_GRUPO FG on (AC.GRUPO = FG.GRUPO)\n"
            "where FG.FUNCIONARIO = :FUNCIONARIO\n"
            "and AC.NIVEL = 1",
            [](db::TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(Usuario.Codigo); },
            [&](db::TIBSQL& q) {
                // Names are collected here and applied after the query is done. Blanks kept from
                // the stored text would become part of the name looked up, hence the Trim.
                for (; !q.Eof(); q.Next()) itens.push_back(rtl::Trim(q.Fields(0)->AsString()));
            });
        for (const auto& nome : itens) mostrarItem(nome);
        bool algum = false;
        for (auto& b : botoes_) {
            const bool v = visivel(b.Item);
            b.Botao->SetVisible(v);
            algum |= v;
        }
        if (algum) {
            CoolBar1->SetVisible(true);
            ToolBar1->SetVisible(true);
        }
    }
    // Always offered.
    if (ui::TSpeedButton* sair = Botao("btSair")) sair->SetVisible(true);
    for (const char* nome : {"Cadastros1", "Sair1", "Ajuda1", "Sobre1"}) mostrarItem(nome);
    // Discontinued items stay only where a setting brings them back.
    for (const char* nome : kDescontinuados) {
        ui::TMenuItem* item = Item(nome);
        if (!item || !item->Visible()) continue;
        bool habilitado = false;
        if (Conectado()) {
            try {
                // A failed read leaves habilitado false, so the item is then hidden.
                habilitado = LerConfiguracaoBool(std::string("habilitar_controle_depreciado.") + nome, false, true);
            } catch (const std::exception& e) {
                Logar("AplicarPermissoesMenu", e.what());
            }
        }
        if (!habilitado) {
            item->SetVisible(false);
            if (rtl::SameText(nome, "ImpressorasFiscais1"))
                if (ui::TMenuItem* eq = Item("Equipamentos1")) eq->SetVisible(false);
        }
    }
    // A hidden item gives up its shortcut, so that the keys do not open what the rights withhold;
    // F12 below works likewise.
    if (ui::TMenuItem* c = Item("CentraldeAutorizao1"))
        c->SetShortCut(visivel("CentraldeAutorizao1") ? ui::TextToShortCut("Shift+F11") : 0);
    if (ui::TMenuItem* c = Item("ConsultadePreos1"))
        c->SetShortCut(visivel("ConsultadePreos1") ? ui::TextToShortCut("F12") : 0);
    arrumarBotoes();
    MenuPrincipal->Menu()->Rebuild();
}

void TFormPrincipal::arrumarBotoes() {
    // The visible buttons side by side, in their order.
    int esquerda = 0;
    // With the first and third of three buttons visible, they end up at 0 and 36.
    for (auto& b : botoes_) {
        if (!b.Botao->Visible()) continue;
        b.Botao->SetLeft(esquerda);
        esquerda += b.Botao->Width();
    }
}

// ---- Timers, idle logoff, status bar ----------------------------------------------

void TFormPrincipal::tmrTarefasTimer() {
    // Off during the tick, because the idle logoff can open the modal login in here and further
    // ticks would nest inside it. The guard turns the timer on again on leaving, by exception too,
    // unless the program is ending.
    tmrTarefas->SetEnabled(false);
    struct TReativar {
        TFormPrincipal& f;
        bool ativo = true;
        ~TReativar() {
            if (ativo) f.tmrTarefas->SetEnabled(true);
        }
    } reativar{*this};
    try {
        ContarTempoOcioso();
        AtualizarBarraStatus();
        iniciarTarefas();
    } catch (...) {
        reativar.ativo = !ui::Application().Terminated();
        throw;
    }
    // A logoff that ended the program leaves the timer off.
    reativar.ativo = !ui::Application().Terminated();
}

void TFormPrincipal::iniciarTarefas() {
    // One task at a time: a tick while the previous one still runs starts none.
    if (TTarefasThread::EmExecucao() || !ServicosComprasDisponiveis()) return;
    // Iniciar repeats the running test under its lock; the one above spares building a context for
    // nothing. The context is taken here, on the main thread, so that the task need not touch the
    // window.
    TTarefasThread::Iniciar(TTarefasThread::ContextoAtual(visivel("EntradasCompras1")));
}

void TFormPrincipal::IniciarTempoOcioso() {
    // Held in days, like tempoOcioso_; 0 switches the idle logoff off.
    limiteOcioso_ = Conectado() ? Parametros().GetTempoOciosidadeParaDesconexao() : 0;
    tempoOcioso_ = 0;
}

// Input only lowers quieto_. The next idle event then zeroes the count, and the following tick
// raises quieto_ again, after which idle events without new input leave the count running.
void TFormPrincipal::EventosAppMessage() { quieto_ = false; }

void TFormPrincipal::EventosAppIdle() {
    if (!quieto_) tempoOcioso_ = 0;
}

void TFormPrincipal::ContarTempoOcioso() {
    if (Usuario.Codigo == 0) return;
    // While a progress window is visible the time does not count, but what was counted before is
    // kept.
    if (ProgressoVisivel()) {
        quieto_ = true;
        return;
    }
    if (limiteOcioso_ > 0) {
        // A tick adds 5000 / 86400000 of a day, about 0.0000579, so a limit of 5 minutes (about
        // 0.00347) is reached at the 60th tick. The tolerance of 1e-9 day is less than 0.1 ms.
        tempoOcioso_ += static_cast<double>(tmrTarefas->Interval()) / rtl::MSecsPerDay;
        // A little tolerance: the sum of ticks carries rounding.
        if (tempoOcioso_ + 1e-9 >= limiteOcioso_) {
            tmrTarefas->SetEnabled(false);
            TrocarUsuario(true);
        }
    }
    quieto_ = true;
}

void TFormPrincipal::AtualizarBarraStatus() {
    const rtl::TDateTime agora = rtl::Now();   // station's clock: the status bar's clock, the station's own
    sbPrincipal->SetPanelText(0, rtl::FormatDateTime("dd/mm/yyyy", agora));
    sbPrincipal->SetPanelText(1, rtl::FormatDateTime("hh:nn", agora));
    sbPrincipal->SetPanelText(2, GetNomeBaseSelecionada());
    // Disconnected, the remembered path.
    sbPrincipal->SetPanelText(3, GetCaminhoBaseDados());
    sbPrincipal->SetPanelText(4, TruncarNaPalavra(Usuario.Nome, 255));
    // In a window 1000 wide with the initial panels this gives 1000 - 74 - 40 - 100 - 100 - 12 =
    // 674 for the path, of which 666 are left for its text.
    const int largura = ClientWidth() - sbPrincipal->Panels(0).Width - sbPrincipal->Panels(1).Width -
                        sbPrincipal->Panels(2).Width - sbPrincipal->Panels(4).Width - 12;
    sbPrincipal->SetPanelWidth(3, std::max(largura, 0));
    // A path longer than the panel keeps the server and the file around
    // "…" (the panel's margins take 8 px of its width).
    sbPrincipal->SetPanelText(3, ui::FitMiddle(ui::Application().Backend(), sbPrincipal->Font(),
                                               sbPrincipal->Panels(3).Text, largura - 8));
}

// ---- Indicators and wallpaper -----------------------------------------------------

void TFormPrincipal::imagemItem(std::string_view item, int imagem) {
    // The menu item and its button carry the same index, the button in its Tag, so both follow one
    // state.
    if (ui::TMenuItem* i = Item(item)) i->ImageIndex = imagem;
    for (auto& b : botoes_)
        if (rtl::SameText(b.Item, item)) b.Botao->Tag = imagem;
}

void TFormPrincipal::SinalizarAgendaCobranca(bool tem) {
    agendaCobranca_ = tem;
    if (visivel("AgendadeCobrana1")) imagemItem("ContasaReceber1", tem ? 24 : 10);
}

void TFormPrincipal::SinalizarAutorizacoes(bool tem) {
    autorizacoes_ = tem;
    if (visivel("CentraldeAutorizao1")) imagemItem("CentraldeAutorizao1", tem ? 22 : 21);
}

// Also runs after the parameters change, so an earlier picture is freed first. A remote session, a
// missing connection or an empty image leaves the window with its colour alone.
void TFormPrincipal::AplicarPapelParede() {
    SetColor(static_cast<ui::TColor>(Parametros().GetWallpaperColor()));
    if (Wallpaper) {
        ui::Free(Wallpaper);
        Wallpaper = nullptr;
    }
    if (SessaoRemota() || !Conectado()) return;
    std::string imagem;
    ExecutarPrincipal(
        "select WALLPAPER from PARAMETROS where EMPRESA = :EMPRESA_ATUAL",
        [](db::TIBSQL& q) { q.ParamByName("EMPRESA_ATUAL")->SetAsInteger(1); },
        [&](db::TIBSQL& q) {
            if (!q.Eof() && !q.Fields(0)->IsNull()) imagem = q.Fields(0)->AsString();
        });
    if (imagem.empty()) return;
    // The wallpaper fills what the bar and the status line leave.
    auto* w = new TTRWallpaper(this);
    w->SetName("Wallpaper");
    w->Tag = 99;   // no skin touches it
    w->SetParent(this);
    w->SetBounds(0, CoolBar1->Height(), ClientWidth(), ClientHeight() - sbPrincipal->Height());
    w->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    w->SetStyle(static_cast<TTRWallpaperStyle>(Parametros().GetWallpaperStyle()));
    try {
        w->LoadFromBytes(std::move(imagem));
    } catch (const std::exception& e) {
        Logar("AplicarPapelParede", e.what());
        ui::Free(w);
        return;
    }
    w->SendToBack();
    // Assigned only after the load succeeded; a picture that fails to load is freed above and
    // Wallpaper stays null.
    Wallpaper = w;
}

ui::TCustomForm* CriarFormPrincipal() {
    TFormPrincipal* form = nullptr;
    // CreateForm stores the new window in form, and the application owns it.
    ui::Application().CreateForm(form);
    return form;
}

}  // namespace quarv
