/*
 * Shows the dining room as a window of table tiles, with the dialogs that start a service and
 * change the settings. Each tile keeps its own TMesa and data module: its actions read the table
 * again, check its state, act, store and redraw. The window refreshes all tiles together through
 * LerMesas, on a timer or on request, writing straight into the tiles' TMesa objects. Tiles are
 * created before the timer starts, and it is stopped while they are replaced. Table settings go to
 * TParametros and device settings to the ini file.
 */
#include "business/sales/MesasForm.h"

#include <algorithm>
#include <cctype>

#include "business/sales/MesaAtendimentoDialog.h"
#include "business/sales/MesaDados.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/LayoutForm.h"
#include "framework/filtroProduto.h"
#include "framework/filtroVendedor.h"
#include "platform/devices/Balanca.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Pixels; the gap is added to each tile's size, so tiles repeat every 154 across and 104 down.
constexpr int LarguraMesa = 150, AlturaMesa = 100, EspacoMesas = 4;

// "%2.2d" pads to two digits, so table 7 reads "07".
std::string mensagemIndisponivel(int n) {
    return rtl::Format("Mesa %2.2d está indisponível. Libere a mesa para iniciar atendimento", {n});
}
std::string mensagemSemAtendimento(int n) { return rtl::Format("Mesa %2.2d não tem atendimento aberto", {n}); }

// Takes over the form and frees it on both the normal and the failing path, preparar included,
// which is why set-up work goes into that callback. The caller must not touch f afterwards;
// anything it needs from the dialog has to be copied out before the dialog closes.
template <class F>
ui::TModalResult mostrar(ui::TCustomForm* f, F&& preparar) {
    ui::TModalResult r = ui::mrNone;
    try {
        preparar();
        r = f->ShowModal();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return r;
}

}  // namespace

// ---- Tile --------------------------------------------------------------------

TFrameDisplayMesa::TFrameDisplayMesa(ui::TComponent* AOwner, int Numero, db::TIBDatabase* bd)
    : ui::TFrame(AOwner), FMesa(Numero), FDM(new TDMMesa(nullptr, bd)) {
    SetBounds(0, 0, LarguraMesa, AlturaMesa);
    pnlFaixa = ui::Place<ui::TPanel>(this, this, "pnlFaixa", 0, 0, LarguraMesa, 30);
    pnlFaixa->SetCaption("");
    // With the parent's background off, the strip shows the state colour that Mostrar sets.
    pnlFaixa->ParentBackground = false;
    lblNumero = ui::Place<ui::TLabel>(pnlFaixa, this, "lblNumero", 6, 5, 36, 20, "");
    ui::TFont grande = lblNumero->Font();
    grande.Size = 12;
    grande.Style = ui::fsBold;
    lblNumero->SetFont(grande);
    lblSituacao = ui::Place<ui::TLabel>(pnlFaixa, this, "lblSituacao", 48, 9, 96, 13, "");
    lblSituacao->Alignment = ui::taRightJustify;
    lblComanda = ui::Place<ui::TLabel>(this, this, "lblComanda", 6, 34, 70, 13, "");
    lblTempo = ui::Place<ui::TLabel>(this, this, "lblTempo", 80, 34, 64, 13, "");
    lblTempo->Alignment = ui::taRightJustify;
    lblAtendente = ui::Place<ui::TLabel>(this, this, "lblAtendente", 6, 52, 138, 13, "");
    lblValor = ui::Place<ui::TLabel>(this, this, "lblValor", 6, 74, 138, 20, "");
    lblValor->Alignment = ui::taRightJustify;
    ui::TFont valor = lblValor->Font();
    valor.Size = 11;
    valor.Style = ui::fsBold;
    lblValor->SetFont(valor);

    pmMesa = new ui::TPopupMenu(this);
    pmMesa->SetName("pmMesa");
    auto item = [this](const char* nome, const char* texto, std::function<void()> acao) {
        auto* i = new ui::TMenuItem(this);
        i->SetName(nome);
        i->SetCaption(texto);
        // An entry without an action gets no handler; the "-" caption makes that one a separator
        // line.
        if (acao) i->OnClick = [acao = std::move(acao)](ui::TObject*) { acao(); };
        pmMesa->Items().Add(i);
        return i;
    };
    miIniciar = item("miIniciar", "&Iniciar atendimento...", [this] { IniciarAtendimento(); });
    miEditar = item("miEditar", "&Editar atendimento...", [this] { EditarAtendimento(); });
    miFinalizar = item("miFinalizar", "&Finalizar atendimento...", [this] { FinalizarAtendimento(); });
    item("miSeparador", "-", nullptr);
    miDescartar = item("miDescartar", "Descartar atendimento", [this] { DescartarAtendimento(); });
    miIndisponivel = item("miIndisponivel", "Indisponível", [this] { AlternarIndisponivel(); });
    SetPopupMenu(pmMesa);
    // A mouse click goes to the control under the pointer, not to the frame, and these controls
    // cover much of the tile. Each therefore needs the double-click handler and the menu, or parts
    // of the tile would not respond.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{this, pnlFaixa, lblNumero, lblSituacao, lblComanda,
                                                                lblTempo, lblAtendente, lblValor}) {
        c->OnDblClick = [this](ui::TObject*) { DuploClique(); };
        if (c != this) c->SetPopupMenu(pmMesa);
    }
}

// FDM was created without an owner, so the tile deletes it itself.
TFrameDisplayMesa::~TFrameDisplayMesa() { delete FDM; }

// Reads this one table and redraws it. Code that has just filled FMesa calls Mostrar alone and
// spares the second read.
void TFrameDisplayMesa::Update() {
    FDM->LerMesa(FMesa);
    Mostrar();
}

// Draws what FMesa holds without reading the table again, so FMesa must be up to date before the
// call.
void TFrameDisplayMesa::Mostrar() {
    lblNumero->SetCaption(rtl::Format("%.2d", {FMesa.Numero()}));
    const ui::TColor cores[] = {ui::clGreen, ui::clRed, ui::clGray};
    // The colours are in the order of the state numbers 0, 1 and 2; the range test keeps an
    // unknown state from indexing past the array and shows it grey.
    pnlFaixa->SetColor(FMesa.Situacao >= 0 && FMesa.Situacao <= 2 ? cores[FMesa.Situacao] : ui::clGray);
    lblSituacao->SetCaption(FMesa.DescricaoSituacao());
    const bool ocupada = FMesa.Situacao == SituacaoMesaOcupada;
    if (ocupada) {
        lblComanda->SetCaption(FMesa.Identificacao);
        // A TDateTime difference is in days: an hour and a half is 0.0625 and shows as 01:30:00.
        // The floor at 0 covers an arrival later than the store's clock.
        const rtl::TDateTime decorrido = std::max(0.0, AgoraLojaPadrao(FDM->BancoDados()) - FMesa.DataHoraChegada);
        lblTempo->SetCaption(rtl::FormatDateTime("hh:nn:ss", decorrido));
        lblAtendente->SetCaption(FMesa.NomeAtendente);
        lblValor->SetCaption(rtl::FormatCurr(",0.00", FMesa.ValorItens));
    } else {
        // Cleared explicitly, or the last customer's figures would stay on a table that is no
        // longer occupied.
        for (ui::TLabel* l : {lblComanda, lblTempo, lblAtendente, lblValor}) l->SetCaption("");
    }
    // The menu follows the state last drawn, which may be older than the stored one; the actions
    // therefore check the state again themselves.
    miIniciar->SetEnabled(FMesa.Situacao == SituacaoMesaLivre);
    for (ui::TMenuItem* m : {miEditar, miFinalizar, miDescartar}) m->SetEnabled(ocupada);
    miIndisponivel->SetChecked(FMesa.Situacao == SituacaoMesaIndisponivel);
}

void TFrameDisplayMesa::DuploClique() {
    // The table is read before choosing, so the double click acts on the stored state and not on
    // what the tile last showed.
    FDM->LerMesa(FMesa);
    if (FMesa.Situacao == SituacaoMesaLivre) IniciarAtendimento();
    else if (FMesa.Situacao == SituacaoMesaOcupada) EditarAtendimento();
    else throw rtl::Exception(mensagemIndisponivel(FMesa.Numero()));
}

void TFrameDisplayMesa::IniciarAtendimento() {
    // Another station may have taken or blocked the table since the last refresh, so both refusals
    // below test a fresh read.
    FDM->LerMesa(FMesa);
    if (FMesa.Situacao == SituacaoMesaOcupada)
        throw rtl::Exception(rtl::Format("Mesa %2.2d já está ocupada", {FMesa.Numero()}));
    if (FMesa.Situacao == SituacaoMesaIndisponivel) throw rtl::Exception(mensagemIndisponivel(FMesa.Numero()));
    auto* dlg = new TdlgMesaIniciarAtendimento(nullptr);
    std::string comanda, nome;
    rtl::TDateTime chegada = 0;
    int atendente = 0;
    bool gorjeta = false;
    const ui::TModalResult r = mostrar(dlg, [&] {
        // Runs inside mostrar's guard: if filling the dialog throws, the dialog is still freed.
        dlg->Configurar(FDM, FMesa.Numero(), FMesa.Identificacao, RelogioServidorMesas()(FDM->BancoDados()));
        // mostrar frees the dialog before it returns, so the answers are copied into local
        // variables while it closes. They are copied on cancel too, and then ignored.
        dlg->OnClose = [&](ui::TObject*, ui::TCloseAction&) {
            comanda = dlg->Comanda();
            chegada = dlg->HoraChegada();
            atendente = dlg->Atendente();
            nome = dlg->NomeAtendente();
            gorjeta = dlg->AdicionarGorjeta();
        };
    });
    // FMesa has not been given any of the answers yet, so a cancel leaves nothing to undo.
    if (r != ui::mrOk) return;
    FMesa.Identificacao = comanda;
    FMesa.DataHoraChegada = chegada;
    FMesa.Funcionario = atendente;
    // Only the short form of the attendant's name is kept, which is what the tile has room for.
    FMesa.NomeAtendente = TMesa::NomeCurto(nome);
    FMesa.Situacao = SituacaoMesaOcupada;
    FMesa.SetAdicionarGorjeta(gorjeta);
    try {
        FDM->IniciarAtendimento(FMesa);
    } catch (...) {
        // Nothing of this station's start stays in memory.
        Update();
        throw;
    }
    // Stored only after the start succeeded. EditarAtendimento below reads the table again and
    // refuses one without an order, so the save has to come first.
    FDM->GravarMesa(FMesa);
    Update();
    EditarAtendimento();
}

// A guard, despite its name: it returns only when the freshly read table is occupied and has an
// order number, and throws otherwise. The redraw before the throw makes the tile show the state
// that caused the refusal. Its callers can rely on FMesa being current afterwards.
void TFrameDisplayMesa::semAtendimento() {
    FDM->LerMesa(FMesa);
    if (FMesa.PedidoID == 0 || FMesa.Situacao != SituacaoMesaOcupada) {
        Mostrar();
        throw rtl::Exception(mensagemSemAtendimento(FMesa.Numero()));
    }
}

void TFrameDisplayMesa::EditarAtendimento() {
    semAtendimento();
    // The order is opened before the dialog exists, so a failure here leaves no form to free.
    FDM->AbrirAtendimento(FMesa);
    auto* dlg = new TdlgMesaAtendimento(nullptr);
    try {
        mostrar(dlg, [&] {
            // The dialog gets the address of the tile's own TMesa, not a copy, so its changes land
            // in FMesa and the tile must outlive it.
            dlg->SetMesa(&FMesa);
            dlg->SetDMMesa(FDM);
        });
    } catch (...) {
        // The dialog may have changed FMesa before failing; reading the table again brings the
        // tile back to what is stored.
        Update();
        throw;
    }
    Update();
}

void TFrameDisplayMesa::FinalizarAtendimento() {
    semAtendimento();
    // Works on FMesa in memory; GravarMesa then stores the result, and Update shows what was
    // really written.
    FDM->FinalizarAtendimento(FMesa);
    FDM->GravarMesa(FMesa);
    Update();
}

void TFrameDisplayMesa::DescartarAtendimento() {
    semAtendimento();
    // The table is stored only when LiberarMesa reports that it was released. The tile is
    // refreshed in both cases.
    if (FDM->LiberarMesa(FMesa, true)) FDM->GravarMesa(FMesa);
    Update();
}

void TFrameDisplayMesa::AlternarIndisponivel() {
    FDM->LerMesa(FMesa);
    if (!miIndisponivel->Checked()) {
        // An occupied table cannot be made unavailable, as that would hide a running service. The
        // tile is redrawn first so that the user sees why.
        if (FMesa.Situacao == SituacaoMesaOcupada) {
            Mostrar();
            throw rtl::Exception(rtl::Format("Mesa %2.2d está ocupada", {FMesa.Numero()}));
        }
        FMesa.Situacao = SituacaoMesaIndisponivel;
    } else {
        FMesa.Situacao = SituacaoMesaLivre;
    }
    FDM->GravarMesa(FMesa);
    Update();
}

// ---- Tables window -------------------------------------------------------------

TFormMesas::TFormMesas(ui::TComponent* AOwner, db::TIBDatabase* bd) : ui::TForm(AOwner), FBancoDados(bd) {
    SetName("FormMesas");
    SetCaption("Mesas");
    SetClientWidth(640);
    SetClientHeight(460);
    pnlTitulo = ui::Place<ui::TPanel>(this, this, "pnlTitulo", 0, 0, 640, 36, "Mesas");
    pnlTitulo->SetAlign(ui::alTop);
    ui::TFont titulo = pnlTitulo->Font();
    titulo.Size = 14;
    titulo.Style = ui::fsBold;
    pnlTitulo->SetFont(titulo);
    auto* pnlBotoes = ui::Place<ui::TPanel>(this, this, "pnlBotoes", 0, 420, 640, 40, "");
    pnlBotoes->SetAlign(ui::alBottom);
    pnlBotoes->SetBevelOuter(ui::bvNone);
    btnAtualizar = ui::Place<ui::TButton>(pnlBotoes, this, "btnAtualizar", 8, 7, 90, 27, "Atualizar");
    btnAtualizar->OnClick = [this](ui::TObject*) { Atualizar(); };
    btnConfigurar = ui::Place<ui::TButton>(pnlBotoes, this, "btnConfigurar", 104, 7, 90, 27, "Configurar");
    btnConfigurar->OnClick = [this](ui::TObject*) { Configurar(); };
    btnFechar = ui::Place<ui::TButton>(pnlBotoes, this, "btnFechar", 542, 7, 90, 27, "&Fechar");
    btnFechar->SetAnchors(ui::akRight | ui::akTop);
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    sbDisplayMesas = ui::Place<ui::TScrollBox>(this, this, "sbDisplayMesas", 0, 36, 640, 384);
    // Takes the room left between the title at the top and the buttons at the bottom.
    sbDisplayMesas->SetAlign(ui::alClient);
    // The width decides how many tiles fit in a row, so each resize lays them out again.
    sbDisplayMesas->OnResize = [this](ui::TObject*) { OrganizarMesas(); };
    tmrMesas = new ui::TTimer(this);
    tmrMesas->SetName("tmrMesas");
    // Kept off until OnShow has created the tiles.
    tmrMesas->SetEnabled(false);
    // In milliseconds, so the tables are read every 30 seconds.
    tmrMesas->SetInterval(30000);
    tmrMesas->SetOnTimer([this](ui::TObject*) { AtualizarMesas(); });
    // Comes after all controls exist, since the saved layout is applied to the form as built;
    // OnClose saves it again.
    RestaurarLayoutForm(*this);
    // Runs at each showing, not just the first. CriarMesas skips the tiles that already exist, so
    // showing the window again adds only missing ones.
    OnShow = [this](ui::TObject*) {
        CriarMesas();
        OrganizarMesas();
        tmrMesas->SetEnabled(true);
    };
    // Closing hides the window: the tiles stay and the timer keeps them fresh.
    OnClose = [this](ui::TObject*, ui::TCloseAction& Action) {
        SalvarLayoutForm(*this);
        Action = ui::caHide;
    };
}

// No tick may reach the tiles while the window is being torn down.
TFormMesas::~TFormMesas() { tmrMesas->SetEnabled(false); }

// The scroll box is the only list of tiles, so there is no second one to keep in step. The cast
// skips any other control in the box.
std::vector<TFrameDisplayMesa*> TFormMesas::Mesas() const {
    std::vector<TFrameDisplayMesa*> r;
    for (int i = 0; i < sbDisplayMesas->ControlCount(); ++i)
        if (auto* m = dynamic_cast<TFrameDisplayMesa*>(sbDisplayMesas->Controls(i))) r.push_back(m);
    return r;
}

// Adds missing tiles and removes none: with 10 tiles and a setting of 12 it creates 11 and 12. To
// lower the number, liberarMesas has to run first.
void TFormMesas::CriarMesas() {
    const int n = TParametros(FBancoDados).GetQtdMesas();
    for (int i = 1; i <= n; ++i) {
        const std::string nome = rtl::Format("%s%d", {std::string("DisplayMesa"), i});
        if (FindComponent(nome)) continue;
        // The form must be the owner and the name must be set, because the FindComponent test
        // above finds existing tiles by name among the form's components.
        auto* m = new TFrameDisplayMesa(this, i, FBancoDados);
        m->SetName(nome);
        // Each table's frame joins the box here; the layout below places them in rows.
        m->SetParent(sbDisplayMesas);
    }
    // One read fills the old and the new tiles together.
    AtualizarMesas();
}

void TFormMesas::OrganizarMesas() {
    // Laid out on resize: as many tables to a row as the box's width holds.
    const int porLinha = std::max(1, sbDisplayMesas->ClientWidth() / (LarguraMesa + EspacoMesas));
    int k = 0;
    for (TFrameDisplayMesa* m : Mesas()) {
        m->SetBounds((k % porLinha) * (LarguraMesa + EspacoMesas), (k / porLinha) * (AlturaMesa + EspacoMesas),
                     LarguraMesa, AlturaMesa);
        ++k;
    }
}

// Collects pointers to the TMesa inside each tile, so LerMesas fills the tiles' own data in one
// call and nothing has to be copied back. The redraw follows only once all have been read.
void TFormMesas::AtualizarMesas() {
    std::vector<TMesa*> mesas;
    const std::vector<TFrameDisplayMesa*> quadros = Mesas();
    for (TFrameDisplayMesa* m : quadros) mesas.push_back(&m->Mesa());
    LerMesas(mesas, FBancoDados);
    for (TFrameDisplayMesa* m : quadros) m->Mostrar();
}

void TFormMesas::Atualizar() {
    // Switching the timer off and on restarts its interval, so the next automatic read comes a
    // full 30 seconds after this one.
    tmrMesas->SetEnabled(false);
    AtualizarMesas();
    tmrMesas->SetEnabled(true);
}

void TFormMesas::liberarMesas() {
    // Mesas() returns a separate vector, so freeing a tile, which takes it out of the scroll box,
    // does not disturb the loop.
    for (TFrameDisplayMesa* m : Mesas()) ui::Free(m);
}

void TFormMesas::Configurar() {
    const int antes = TParametros(FBancoDados).GetQtdMesas();
    auto* dlg = new TdlgMesasCfg(nullptr, FBancoDados);
    mostrar(dlg, [] {});
    // The parameter is compared instead of the dialog's result: closing with OK but the same
    // number of tables keeps the tiles.
    if (TParametros(FBancoDados).GetQtdMesas() == antes) return;
    // Stops the timer while tiles are freed and created, so that no tick works on a half-built
    // set. Everything is rebuilt, which covers both more and fewer tables.
    tmrMesas->SetEnabled(false);
    liberarMesas();
    CriarMesas();
    OrganizarMesas();
    tmrMesas->SetEnabled(true);
}

// ---- Start dialog ------------------------------------------------------------------

TdlgMesaIniciarAtendimento::TdlgMesaIniciarAtendimento(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgMesaIniciarAtendimento");
    SetCaption("Iniciar atendimento");
    SetClientWidth(440);
    SetClientHeight(214);
    DisporPainel(424, 164);
    // Without this the button would close the dialog by itself; ok() sets the result once the
    // answers pass its checks.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { ok(); };
    ui::Place<ui::TLabel>(pnlDialog, this, "lblComanda", 12, 10, 190, 13, "Informe o número da comanda:");
    cbComanda = ui::Place<ui::TComboBox>(pnlDialog, this, "cbComanda", 12, 26, 190, 21);
    ui::Place<ui::TLabel>(pnlDialog, this, "lblMesa", 212, 10, 60, 13, "Mesa");
    edMesa = ui::Place<ui::TEdit>(pnlDialog, this, "edMesa", 212, 26, 60, 21);
    edMesa->SetReadOnly(true);
    edMesa->TabStop = false;
    edMesa->SetColor(ui::clBtnFace);
    ui::Place<ui::TLabel>(pnlDialog, this, "lblHoraChegada", 282, 10, 100, 13, "Hora de chegada");
    edHoraChegada = ui::Place<ui::TMaskEdit>(pnlDialog, this, "edHoraChegada", 282, 26, 70, 21);
    // The mask keeps the colon in the field, which HoraChegada counts on when it adds the seconds.
    edHoraChegada->SetEditMask("!90:00;1;_");
    frmAtendente = ColocarFrame<TFrameFiltroVendedor>(pnlDialog, this, "frmAtendente", 12, 60);
    frmAtendente->SetCaption("Atendente");
    frmAtendente->SetLiberado(true);
    frmAtendente->SetMostrarInativos(false);
    chkAdicionarGorjeta =
        ui::Place<ui::TCheckBox>(pnlDialog, this, "chkAdicionarGorjeta", 12, 100, 200, 17, "Adicionar gorjeta");
    chkAdicionarGorjeta->SetChecked(true);
}

void TdlgMesaIniciarAtendimento::Configurar(TDMMesa* DM, int Mesa, const std::string& Comanda,
                                             rtl::TDateTime Chegada) {
    FDM = DM;
    // The attendant search must look in the same database as the table. Without a data module the
    // filter keeps its own.
    if (DM && frmAtendente->DataModule()) frmAtendente->DataModule()->SetBancoDados(DM->BancoDados());
    SetCaption(rtl::Format("Iniciar atendimento - Mesa %2.2d", {Mesa}));
    edMesa->SetText(rtl::Format("%2.2d", {Mesa}));
    cbComanda->SetText(Comanda);
    edHoraChegada->SetText(rtl::FormatDateTime("hh:nn", Chegada));
}

std::string TdlgMesaIniciarAtendimento::Comanda() const { return rtl::Trim(cbComanda->Text()); }

// "19:30" becomes "19:30:00" and gives 0.8125, a time of day without a date. An incomplete or
// impossible time gives 0, which is also what midnight gives.
rtl::TDateTime TdlgMesaIniciarAtendimento::HoraChegada() const {
    rtl::TDateTime t = 0;
    if (!rtl::TryStrToTime(edHoraChegada->EditText() + ":00", t)) return 0;
    return t;
}

int TdlgMesaIniciarAtendimento::Atendente() const { return frmAtendente->GetCodigo(); }
std::string TdlgMesaIniciarAtendimento::NomeAtendente() const { return frmAtendente->Descricao(); }
bool TdlgMesaIniciarAtendimento::AdicionarGorjeta() const { return chkAdicionarGorjeta->Checked(); }

void TdlgMesaIniciarAtendimento::ok() {
    // The comanda is optional: an empty one skips the validation. For a typed one, ValidarComanda
    // supplies the text of the refusal.
    if (FDM && !Comanda().empty()) {
        std::string mensagem;
        if (!FDM->ValidarComanda(Comanda(), mensagem)) throw rtl::Exception(mensagem);
    }
    // An attendant is required. Throwing before the result is set leaves the dialog open, with the
    // focus on the field to fill.
    if (Atendente() <= 0) {
        frmAtendente->SetFocus();
        throw rtl::Exception("Informe o atendente");
    }
    SetModalResult(ui::mrOk);
}

// ---- Settings ------------------------------------------------------------------------

std::string NomeListaModeloBalanca(const std::string& Nome) {
    // Drops everything before the first capital and puts one space before the second: "balAbcDef"
    // gives "Abc Def", and a name without capitals gives an empty text. The cast to unsigned char
    // is needed because isupper is undefined for negative values, which accented bytes can be.
    size_t i = 0;
    while (i < Nome.size() && !std::isupper(static_cast<unsigned char>(Nome[i]))) ++i;
    std::string r = Nome.substr(i);
    for (size_t j = 1; j < r.size(); ++j)
        if (std::isupper(static_cast<unsigned char>(r[j]))) {
            r.insert(j, " ");
            // The insert moves the capital one place to the right, where the next pass would find
            // it again and insert without end.
            break;
        }
    return rtl::Trim(r);
}

namespace {

// Builds a label and its combo box and adds both to grupo, so that they are shown and hidden
// together. As in the names used below, the "cb" prefix is replaced: "cbPortaLeitor" gets the
// label "lblPortaLeitor". With editavel false only listed values can be chosen.
ui::TComboBox* lista(ui::TWinControl* pai, ui::TComponent* dono, const std::string& nome, const char* rotulo, int x,
                     int y, int largura, std::initializer_list<const char*> itens, bool editavel,
                     std::vector<ui::TControl*>& grupo) {
    auto* l = ui::Place<ui::TLabel>(pai, dono, "lbl" + nome.substr(2), x, y, largura, 13, rotulo);
    auto* c = ui::Place<ui::TComboBox>(pai, dono, nome, x, y + 15, largura, 21);
    if (!editavel) c->SetStyle(ui::csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    grupo.push_back(l);
    grupo.push_back(c);
    return c;
}

// Used with editable boxes, so a port that is not listed can still be typed.
const std::initializer_list<const char*> kPortas = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "USB"};
const std::initializer_list<const char*> kTaxas = {"110",  "300",   "600",   "1200",  "2400",  "4800",
                                                   "9600", "14400", "19200", "38400", "56000", "57600"};
const std::initializer_list<const char*> kDados = {"5", "6", "7", "8"};
// Handshake, parity and stop bits are saved as positions in these lists, so reordering or
// inserting entries would change the meaning of settings already stored. Bit rate and data bits
// are saved by their value instead.
const std::initializer_list<const char*> kHandshake = {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
const std::initializer_list<const char*> kParidade = {"Nenhuma", "Ímpar", "Par", "Marca", "Espaço"};
const std::initializer_list<const char*> kParada = {"1", "1,5", "2"};

// Selects the entry if the text is listed; otherwise it is set as the box's text, which lets a
// typed port name come back.
void porTexto(ui::TComboBox* c, const std::string& v) {
    const int i = c->Items().IndexOf(v);
    if (i >= 0) c->SetItemIndex(i);
    else c->SetText(v);
}

// A stored position outside the list falls back to the first entry, so a damaged setting cannot
// leave the box without a choice.
void porIndice(ui::TComboBox* c, int i) { c->SetItemIndex(i >= 0 && i < c->Items().Count() ? i : 0); }

}  // namespace

TdlgMesasCfg::TdlgMesasCfg(ui::TComponent* AOwner, db::TIBDatabase* bd) : TdlgModelo(AOwner), FBancoDados(bd) {
    SetName("dlgMesasCfg");
    SetCaption("Configurações");
    SetClientWidth(560);
    SetClientHeight(372);
    DisporPainel(544, 322);
    // Gravar closes the dialog itself, and only after everything has been checked and written.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { Gravar(); };
    ui::Place<ui::TLabel>(pnlDialog, this, "lblQtdMesas", 12, 10, 120, 13, "Quantidade de mesas");
    edQtdMesas = ui::Place<ui::TSpinEdit>(pnlDialog, this, "edQtdMesas", 12, 26, 80, 21);
    edQtdMesas->SetMinValue(0);
    edQtdMesas->SetMaxValue(999);
    ui::Place<ui::TLabel>(pnlDialog, this, "lblTaxaGorjeta", 140, 10, 100, 13, "Taxa de gorjeta");
    edTaxaGorjeta = ui::Numero(ui::Place<ui::TEditNumero>(pnlDialog, this, "edTaxaGorjeta", 140, 26, 70, 21), "Taxa de gorjeta", "", "0.##");
    edTaxaGorjeta->Alignment = ui::taRightJustify;
    ui::Place<ui::TLabel>(pnlDialog, this, "lblPercentual", 214, 30, 12, 13, "%");
    frmItemGorjeta = ColocarFrame<TframeFiltroProduto>(pnlDialog, this, "frmItemGorjeta", 12, 56);
    frmItemGorjeta->SetCaption("Item gorjeta");

    // The two model boxes go into this throwaway group because they must stay visible: they are
    // what shows or hides the others.
    std::vector<ui::TControl*> fixos;
    gbLeitor = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbLeitor", 12, 92, 520, 110, "Leitor de código de barras");
    cbModeloLeitor = lista(gbLeitor, this, "cbModeloLeitor", "Modelo", 10, 18, 130, {"(nenhum)", "Leitor serial"},
                           false, fixos);
    cbPortaLeitor = lista(gbLeitor, this, "cbPortaLeitor", "Porta", 148, 18, 80, kPortas, true, FSerialLeitor);
    cbTaxaLeitor = lista(gbLeitor, this, "cbTaxaLeitor", "Taxa de bits", 236, 18, 80, kTaxas, false, FSerialLeitor);
    cbDadosLeitor = lista(gbLeitor, this, "cbDadosLeitor", "Bits de dados", 324, 18, 80, kDados, false, FSerialLeitor);
    cbHandshakeLeitor =
        lista(gbLeitor, this, "cbHandshakeLeitor", "Handshake", 412, 18, 98, kHandshake, false, FSerialLeitor);
    cbParidadeLeitor = lista(gbLeitor, this, "cbParidadeLeitor", "Paridade", 10, 60, 90, kParidade, false, FSerialLeitor);
    cbParadaLeitor = lista(gbLeitor, this, "cbParadaLeitor", "Bits de parada", 108, 60, 90, kParada, false, FSerialLeitor);
    auto* lblSufixo = ui::Place<ui::TLabel>(gbLeitor, this, "lblSufixo", 206, 60, 80, 13, "Sufixo");
    edSufixo = ui::Place<ui::TEdit>(gbLeitor, this, "edSufixo", 206, 75, 80, 21);
    auto* lblIntervalo = ui::Place<ui::TLabel>(gbLeitor, this, "lblIntervalo", 294, 60, 80, 13, "Intervalo");
    edIntervalo = ui::Numero(ui::Place<ui::TEditNumero>(gbLeitor, this, "edIntervalo", 294, 75, 80, 21), "Intervalo", {},
                             "0");
    edIntervalo->Inteiro = true;
    // These were not built by lista, so they are added by hand to hide along with the reader's
    // other serial fields.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblSufixo, edSufixo, lblIntervalo, edIntervalo})
        FSerialLeitor.push_back(c);

    gbBalanca = ui::Place<ui::TGroupBox>(pnlDialog, this, "gbBalanca", 12, 206, 520, 106, "Balança");
    cbModeloBalanca = lista(gbBalanca, this, "cbModeloBalanca", "Modelo", 10, 18, 130, {}, false, fixos);
    // Entries are added in enum order from balNenhum on, so the position saved for the scale
    // follows the enum, and position 0 means no scale.
    for (int m = dev::balNenhum; m <= dev::balGenerica; ++m)
        cbModeloBalanca->Items().Add(NomeListaModeloBalanca(dev::NomeModeloBalanca(static_cast<dev::TREZoBALModelo>(m))));
    cbPortaBalanca = lista(gbBalanca, this, "cbPortaBalanca", "Porta", 148, 18, 80, kPortas, true, FSerialBalanca);
    cbTaxaBalanca = lista(gbBalanca, this, "cbTaxaBalanca", "Taxa de bits", 236, 18, 80, kTaxas, false, FSerialBalanca);
    cbDadosBalanca = lista(gbBalanca, this, "cbDadosBalanca", "Bits de dados", 324, 18, 80, kDados, false, FSerialBalanca);
    cbHandshakeBalanca =
        lista(gbBalanca, this, "cbHandshakeBalanca", "Handshake", 412, 18, 98, kHandshake, false, FSerialBalanca);
    cbParidadeBalanca =
        lista(gbBalanca, this, "cbParidadeBalanca", "Paridade", 10, 60, 90, kParidade, false, FSerialBalanca);
    cbParadaBalanca =
        lista(gbBalanca, this, "cbParadaBalanca", "Bits de parada", 108, 60, 90, kParada, false, FSerialBalanca);
    // The devices' settings are kept for the station; nothing here reads them.
    gbLeitor->SetEnabled(false);
    gbBalanca->SetEnabled(false);
    cbModeloLeitor->OnChange = [this](ui::TObject*) { visibilidade(); };
    cbModeloBalanca->OnChange = [this](ui::TObject*) { visibilidade(); };
    // Comes last because it fills controls from both groups and then sets their visibility.
    Carregar();
}

// Position 0 is the "none" model; with it, or with nothing selected, the device's serial fields
// are hidden.
void TdlgMesasCfg::visibilidade() {
    for (ui::TControl* c : FSerialLeitor) c->SetVisible(cbModeloLeitor->ItemIndex() > 0);
    for (ui::TControl* c : FSerialBalanca) c->SetVisible(cbModeloBalanca->ItemIndex() > 0);
}

void TdlgMesasCfg::Carregar() {
    // The table count, tip rate and tip item come from the database's parameters, the device
    // settings from the ini file.
    TParametros p(FBancoDados);
    edQtdMesas->SetValue(p.GetQtdMesas());
    edTaxaGorjeta->SetValor(p.GetTaxaGorjeta());
    frmItemGorjeta->SetProduto(p.GetItemGorjeta());
    rtl::TCustomIniFile& ini = GetIniFile2();
    porIndice(cbModeloLeitor, ini.ReadInteger("LCB", "ModeloLCB", 0));
    porIndice(cbModeloBalanca, ini.ReadInteger("Balanca", "ModeloBalanca", 0));
    // Both devices use the same key names in their own sections, so one loop serves both; Gravar
    // repeats the same pairing and must be kept in step with it.
    for (auto [secao, porta, taxa, dados, hs, par, parada] :
         {std::tuple{"LCB", cbPortaLeitor, cbTaxaLeitor, cbDadosLeitor, cbHandshakeLeitor, cbParidadeLeitor,
                     cbParadaLeitor},
          std::tuple{"Balanca", cbPortaBalanca, cbTaxaBalanca, cbDadosBalanca, cbHandshakeBalanca, cbParidadeBalanca,
                     cbParadaBalanca}}) {
        porTexto(porta, ini.ReadString(secao, "Porta", "COM1"));
        // Read as a number and turned back into text, so it can be matched with the listed
        // entries.
        porTexto(taxa, std::to_string(ini.ReadInteger(secao, "TaxaBits", 9600)));
        porTexto(dados, std::to_string(ini.ReadInteger(secao, "BitsDados", 8)));
        porIndice(hs, ini.ReadInteger(secao, "Handshake", 0));
        porIndice(par, ini.ReadInteger(secao, "Paridade", 0));
        porIndice(parada, ini.ReadInteger(secao, "BitsParada", 0));
    }
    edSufixo->SetText(ini.ReadString("LCB", "Sufixo", "#13"));
    edIntervalo->SetText(std::to_string(ini.ReadInteger("LCB", "Intervalo", 300)));
    // Setting the model boxes from code is not relied on to raise OnChange, so the visibility is
    // set here.
    visibilidade();
}

void TdlgMesasCfg::Gravar() {
    // Both numbers are read and the tip item is checked before the first write, so a refused value
    // leaves the parameters and the ini file untouched.
    const double taxa = edTaxaGorjeta->Valor();
    // An empty interval is stored as 300, the same default that Carregar uses.
    const int intervalo = edIntervalo->Vazio() ? 300 : ui::ValorInteiro(*edIntervalo);
    // A tip rate above 0 needs an item to charge it under; with a rate of 0 the item may stay
    // empty.
    if (taxa > 0 && rtl::Trim(frmItemGorjeta->GetProduto()).empty()) {
        frmItemGorjeta->SetFocus();
        throw rtl::Exception("Informe o item gorjeta");
    }
    TParametros p(FBancoDados);
    p.SetQtdMesas(edQtdMesas->Value());
    p.SetTaxaGorjeta(taxa);
    p.SetItemGorjeta(rtl::Trim(frmItemGorjeta->GetProduto()));
    rtl::TCustomIniFile& ini = GetIniFile2();
    // A box with nothing selected reports -1; the floor stores it as 0, the first entry.
    ini.WriteInteger("LCB", "ModeloLCB", std::max(0, cbModeloLeitor->ItemIndex()));
    ini.WriteInteger("Balanca", "ModeloBalanca", std::max(0, cbModeloBalanca->ItemIndex()));
    for (auto [secao, porta, taxaBits, dados, hs, par, parada] :
         {std::tuple{"LCB", cbPortaLeitor, cbTaxaLeitor, cbDadosLeitor, cbHandshakeLeitor, cbParidadeLeitor,
                     cbParadaLeitor},
          std::tuple{"Balanca", cbPortaBalanca, cbTaxaBalanca, cbDadosBalanca, cbHandshakeBalanca, cbParidadeBalanca,
                     cbParadaBalanca}}) {
        ini.WriteString(secao, "Porta", porta->Text());
        // Text that is not a number is stored as the default, the same one Carregar falls back to.
        ini.WriteInteger(secao, "TaxaBits", rtl::StrToIntDef(taxaBits->Text(), 9600));
        ini.WriteInteger(secao, "BitsDados", rtl::StrToIntDef(dados->Text(), 8));
        ini.WriteInteger(secao, "Handshake", std::max(0, hs->ItemIndex()));
        ini.WriteInteger(secao, "Paridade", std::max(0, par->ItemIndex()));
        ini.WriteInteger(secao, "BitsParada", std::max(0, parada->ItemIndex()));
    }
    ini.WriteString("LCB", "Sufixo", edSufixo->Text());
    ini.WriteInteger("LCB", "Intervalo", intervalo);
    // The timeout has no field in this dialog. Writing back the value read keeps an existing
    // setting and creates the key with 3000 when it is absent.
    ini.WriteInteger("Balanca", "Timeout", ini.ReadInteger("Balanca", "Timeout", 3000));
    // Ends the ini changes with an explicit update, ahead of the result that closes the dialog.
    ini.UpdateFile();
    SetModalResult(ui::mrOk);
}

// Registers the window class under the name "Mesas1"; the text must match the one used to open the
// screen.
void RegistrarTelaMesas() { RegistrarTela<TFormMesas>("Mesas1"); }

}  // namespace quarv
