/*
 * Runs the collection agenda of one day: the upper grid lists the scheduled debtors, the memo
 * follows its current row, and the lower grid lists the scheduled titles. FData is the day on
 * show; SetData changes it and reloads the data module's queries. Rescheduling and settling turn
 * the marks of the two grids into a settlement list, open a window on it and reload afterwards,
 * while issuing a note passes the marks to the data module. The marks are bookmarks into the open
 * queries, so each reload clears them first.
 */
#include "business/finance/AgendaCobrancaForm.h"

#include <cmath>

#include "business/finance/AgendamentoCobrancaForm.h"
#include "business/finance/CobrancaDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/UnitCobranca.h"
#include "business/finance/UnitQtReceber.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Frees a settlement list unless a window took it.
struct TQuitacaoPreparada {
    // Owns the list between its creation and its hand-over to a window, so an exception in between
    // deletes it.
    TDMQuitacaoReceber* DM = nullptr;
    ~TQuitacaoPreparada() { delete DM; }
    TDMQuitacaoReceber* Entregar() {
        TDMQuitacaoReceber* r = DM;
        DM = nullptr;
        return r;
    }
};

}  // namespace

// The data module and the two heights must be there before montar, which binds the grids to the
// module's queries and sizes them. SetData comes last, because it clears the selections of grids
// that montar makes.
TFormAgendaCobranca::TFormAgendaCobranca(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormAgendaCobranca");
    SetCaption("Agenda de Cobrança");
    SetClientWidth(980);
    SetClientHeight(620);
    FDM = ui::New<TDMReceber>(nullptr, nullptr, true);
    const rtl::TIniFile ini(ArquivoIniUsuario());
    FAlturaAgenda = std::max(80, ini.ReadInteger(Name(), "AgendaHeight", FAlturaAgenda));
    FAlturaObservacoes = std::max(30, ini.ReadInteger(Name(), "ObservacoesHeight", FAlturaObservacoes));
    montar();
    RestaurarPosicaoForm(*this);
    SetData(DiaLojaPadrao(FDM->FBancoDados));
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger(Name(), "AgendaHeight", FAlturaAgenda);
        ini.WriteInteger(Name(), "ObservacoesHeight", FAlturaObservacoes);
        ini.UpdateFile();
        // With caFree the form deletes itself after closing, so no caller may use its pointer
        // afterwards.
        acao = ui::caFree;
    };
}

TFormAgendaCobranca::~TFormAgendaCobranca() {
    // The queries belong to FDM, while the two data sources are members and outlive this body;
    // they are detached first so that they do not point at freed datasets.
    FDSAgenda.SetDataSet(nullptr);
    FDSTitulos.SetDataSet(nullptr);
    ui::Free(FDM);
}

void TFormAgendaCobranca::montar() {
    ui::Place<ui::TLabel>(this, this, {}, 8, 8, 60, 13, "Data");
    edData = ui::Place<TEdicaoData>(this, this, "edData", 8, 24, 100, 21);
    edData->OnExit = [this](ui::TObject*) { edDataChange(); };
    // A date whole in the box (day, month and a year of four) moves the
    // agenda at once; one still being typed ("01/10/20" on the way to
    // 2027) waits for the box to be left.
    edData->OnChange = [this](ui::TObject*) {
        rtl::TDateTime d = 0;
        // The comparison with FData also ends any echo of SetData, which writes to this box after
        // setting FData: the same day does not load twice.
        if (edData->Text().find(' ') == std::string::npos && edData->TentarData(d) && std::floor(d) != FData)
            edDataChange();
    };
    auto botao = [this](const char* nome, const char* texto, int x, int w, std::function<void()> f) {
        auto* b = ui::Place<ui::TButton>(this, this, nome, x, 22, w, 25, texto);
        b->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        return b;
    };
    btnAnterior = botao("btnAnterior", "Agendamento anterior", 116, 140, [this] { btnAnteriorClick(); });
    btnProximo = botao("btnProximo", "Próximo agendamento", 260, 140, [this] { btnProximoClick(); });
    btnEmitirCobranca = botao("btnEmitirCobranca", "&Emitir Cobrança", 420, 110, [this] { btnEmitirCobrancaClick(); });
    btnReagendar = botao("btnReagendar", "&Reagendar", 534, 90, [this] { btnReagendarClick(); });
    btnQuitar = botao("btnQuitar", "&Quitar", 628, 80, [this] { btnQuitarClick(); });
    btnNovoAgendamento =
        botao("btnNovoAgendamento", "&Novo agendamento", 712, 130, [this] { btnNovoAgendamentoClick(); });
    btnFechar = botao("btnFechar", "&Fechar", 890, 82, [this] { Close(); });

    lbAgenda = ui::Place<ui::TLabel>(this, this, "lbAgenda", 8, 56, 300, 13, "A G E N D A M E N T O S");
    FDSAgenda.SetDataSet(&FDM->QyAgenda);
    GrdAgenda = ui::Place<ui::TDBGrid>(this, this, "GrdAgenda", 8, 72, 964, FAlturaAgenda);
    GrdAgenda->SetDataSource(&FDSAgenda);
    GrdAgenda->SetOptions((GrdAgenda->Options() & ~ui::dgEditing) | ui::dgRowSelect | ui::dgMultiSelect);
    ColunasCadastro(*GrdAgenda, {{"HORA", 44},       {"CLIENTE", 56},  {"NOME_DEVEDOR", 200}, {"APELIDO_FANTASIA", 120},
                                 {"TELEFONE", 100},  {"CELULAR", 100}, {"EMAIL", 140},        {"CONTATO", 100},
                                 {"ENDERECO", 200},  {"BAIRRO", 100},  {"CIDADE", 120},       {"UF", 30},
                                 {"VALOR", 80},      {"VALOR_DEVIDO", 90}});
    GrdAgenda->OnDblClick = [this](ui::TObject*) { AbrirCadastroDevedor(); };
    MenuAgenda = new ui::TPopupMenu(this);
    MenuAgenda->SetName("MenuAgenda");
    auto item = [this](ui::TPopupMenu* menu, const char* nome, const char* texto, std::function<void()> f) {
        auto* m = new ui::TMenuItem(this);
        m->SetName(nome);
        m->SetCaption(texto);
        m->OnClick = [f = std::move(f)](ui::TObject*) { f(); };
        menu->Items().Add(m);
        return m;
    };
    // Walks the whole query to mark each row, then goes back to the row the user was on. The
    // controls are disabled meanwhile, so the grid, and for the agenda the memo, do not repaint at
    // each step.
    auto marcarTodos = [](ui::TDBGrid* g) {
        db::TDataSet* d = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
        if (!d || !d->Active()) return;
        const db::TBookmark atual = d->GetBookmark();
        d->DisableControls();
        for (d->First(); !d->Eof(); d->Next()) g->SelectedRows().SetCurrentRowSelected(true);
        if (d->BookmarkValid(atual)) d->GotoBookmark(atual);
        d->EnableControls();
    };
    // The lambda marcarTodos is copied into the handler because it is a local of montar, gone by
    // the time the menu is clicked; the grid is looked up through this.
    MarcarTodosAgenda = item(MenuAgenda, "MarcarTodosAgenda", "Marcar &todos", [=, this] { marcarTodos(GrdAgenda); });
    AbrirCadastro1 = item(MenuAgenda, "AbrirCadastro1", "&Abrir Cadastro...", [this] { AbrirCadastroDevedor(); });
    GrdAgenda->SetPopupMenu(MenuAgenda);

    mmObservacoes = ui::Place<ui::TDBMemo>(this, this, "mmObservacoes", 8, 0, 964, FAlturaObservacoes);
    mmObservacoes->SetDataSource(&FDSAgenda);
    mmObservacoes->SetDataField("OBSERVACOES");
    mmObservacoes->SetReadOnly(true);

    lbTitulos = ui::Place<ui::TLabel>(this, this, "lbTitulos", 8, 0, 300, 13, "T Í T U L O S   A G E N D A D O S");
    FDSTitulos.SetDataSet(&FDM->QyTitulosAgendados);
    GrdTitulos = ui::Place<ui::TDBGrid>(this, this, "GrdTitulos", 8, 0, 964, 100);
    GrdTitulos->SetDataSource(&FDSTitulos);
    GrdTitulos->SetOptions((GrdTitulos->Options() & ~ui::dgEditing) | ui::dgRowSelect | ui::dgMultiSelect);
    ColunasCadastro(*GrdTitulos, {{"NUMDOC", 80},        {"SITUACAO", 70},     {"DATAEMISSAO", 76},
                                  {"DATAVENCTO", 76},    {"TAXAMULTA", 50},    {"TAXAJUROS", 50},
                                  {"CARENCIA", 50},      {"HISTORICO", 160},   {"VALOR", 80},
                                  {"VALORREC", 96},      {"VALOR_DEVIDO", 86}, {"VALOR_ACRESCIMO", 80},
                                  {"CVALOR_TOTAL", 80},  {"NUMFATURA", 60},    {"NUMPARCELA", 40},
                                  {"VALORFATURA", 98},   {"DESCRICAO", 120},   {"NOME_COBRADOR", 140},
                                  {"NUMERO", 60},        {"OBSERVACOES", 160}});
    MenuTitulos = new ui::TPopupMenu(this);
    MenuTitulos->SetName("MenuTitulos");
    MarcarTodosTitulos =
        item(MenuTitulos, "MarcarTodosTitulos", "Marcar &todos", [=, this] { marcarTodos(GrdTitulos); });
    GrdTitulos->SetPopupMenu(MenuTitulos);
    dispor();
}

// The agenda grid, the observations and the titles from top to bottom, at
// the heights the user left them.
void TFormAgendaCobranca::dispor() {
    // Laid out from the window's size: the agenda and notes keep their heights, the titles take the rest.
    const int largura = ClientWidth() - 16;
    // With a height of 620 and the default heights 200 and 60, the observations start at 276, the
    // label at 344 and the titles grid at 360, with 252 left for it. In a low window the grid
    // keeps at least 60 and runs past the lower edge.
    int y = 72;
    GrdAgenda->SetBounds(8, y, largura, FAlturaAgenda);
    y += FAlturaAgenda + 4;
    mmObservacoes->SetBounds(8, y, largura, FAlturaObservacoes);
    y += FAlturaObservacoes + 8;
    lbTitulos->SetBounds(8, y, 300, 13);
    y += 16;
    GrdTitulos->SetBounds(8, y, largura, std::max(60, ClientHeight() - y - 8));
}

void TFormAgendaCobranca::SetData(rtl::TDateTime Dia) {
    // Any time of day is cut off, since days are compared as whole numbers. FData has to be set
    // before the box, whose change handler compares with it.
    FData = std::floor(Dia);
    edData->SetData(FData);
    recarregar();
}

void TFormAgendaCobranca::recarregar() {
    GrdAgenda->SelectedRows().Clear();
    GrdTitulos->SelectedRows().Clear();
    FDM->AbrirAgenda(FData);
}

void TFormAgendaCobranca::edDataChange() {
    rtl::TDateTime d = 0;
    if (!edData->TentarData(d)) {
        edData->SetData(FData);
        return;
    }
    // Leaving the box with the same day must not reload, as that would drop the user's marks.
    if (std::floor(d) != FData) SetData(d);
}

void TFormAgendaCobranca::btnAnteriorClick() {
    const rtl::TDateTime d = FDM->AgendamentoAnterior(FData);
    // Zero means that no earlier day was found; the day on show and its marks stay.
    if (d == 0) {
        ui::MessageDlg("Não há agendamento anterior", ui::mtInformation, ui::mbOK);
        return;
    }
    SetData(d);
}

void TFormAgendaCobranca::btnProximoClick() {
    const rtl::TDateTime d = FDM->AgendamentoPosterior(FData);
    if (d == 0) {
        ui::MessageDlg("Não há agendamento posterior", ui::mtInformation, ui::mbOK);
        return;
    }
    SetData(d);
}

std::vector<db::TBookmark> TFormAgendaCobranca::LinhasMarcadas() const {
    std::vector<db::TBookmark> r;
    for (int i = 0; i < GrdAgenda->SelectedRows().Count(); ++i) r.push_back(GrdAgenda->SelectedRows()[i]);
    return r;
}

// Reads the number of each marked title by moving the query to its bookmark, with the controls off
// and the current row restored afterwards. No marks, or a closed query, give an empty list.
std::vector<std::string> TFormAgendaCobranca::TitulosMarcados() const {
    std::vector<std::string> r;
    db::TDataSet& t = FDM->QyTitulosAgendados;
    if (!t.Active() || GrdTitulos->SelectedRows().Count() == 0) return r;
    const db::TBookmark atual = t.GetBookmark();
    t.DisableControls();
    for (int i = 0; i < GrdTitulos->SelectedRows().Count(); ++i) {
        const db::TBookmark b = GrdTitulos->SelectedRows()[i];
        if (!t.BookmarkValid(b)) continue;
        t.GotoBookmark(b);
        r.push_back(t.FieldByName("NUMDOC")->AsString());
    }
    if (t.BookmarkValid(atual)) t.GotoBookmark(atual);
    t.EnableControls();
    return r;
}

// The shared start of rescheduling and settling. The data module works out from the marked rows
// and titles which titles are meant; the date is set before the first title is added. If a step
// throws, q deletes the half-filled list; otherwise the caller gets it and has to free it or hand
// it on.
TDMQuitacaoReceber* TFormAgendaCobranca::PrepararQuitacao(const std::vector<db::TBookmark>& Linhas,
                                                          const std::vector<std::string>& Titulos,
                                                          rtl::TDateTime Data) {
    TQuitacaoPreparada q;
    q.DM = new TDMQuitacaoReceber(nullptr, FDM->FBancoDados);
    q.DM->NovaQuitacao();
    q.DM->ValidarDataQuitacao(Data);
    for (const std::string& numero : FDM->TitulosMarcadosAgenda(Linhas, Titulos)) q.DM->AdicionarTitulo(numero);
    return q.Entregar();
}

void TFormAgendaCobranca::btnNovoAgendamentoClick() {
    MostrarModalELiberar(new TFormAgendamentoCobranca(nullptr));
    recarregar();
}

void TFormAgendaCobranca::btnReagendarClick() {
    std::string texto = rtl::FormatDateTime("dd/mm/yyyy", FData);
    if (!ui::InputQuery("Reagendar cobrança", "Informe a data para reagendamento:", texto)) return;
    rtl::TDateTime dia = 0;
    // Three refusals follow in turn: a text that is no date, a date that DataDeDinheiroAceita
    // rejects, and the day already on show. Each throws before a list is made, so nothing needs
    // undoing.
    if (!rtl::TryTypedToDate(rtl::Trim(texto), dia))
        throw rtl::EConvertError(rtl::TypedDateRefusal(texto, "Data para reagendamento"));
    if (!DataDeDinheiroAceita(dia)) throw rtl::EConvertError(RecusaDataDeDinheiro(dia, "Data para reagendamento"));
    if (std::floor(dia) == FData)
        throw rtl::Exception("Data para reagendamento deve ser diferente da data de agendamento atual");
    TQuitacaoPreparada q;
    q.DM = PrepararQuitacao(LinhasMarcadas(), TitulosMarcados(), std::floor(dia));
    // From here the window owns the list and deletes it in its destructor.
    MostrarModalELiberar(new TFormAgendamentoCobranca(nullptr, q.Entregar()));
    recarregar();
}

void TFormAgendaCobranca::btnQuitarClick() {
    // This button opens the settlement window without going through the menu, so the user's right
    // to it is checked here, before a list is prepared.
    if (!ClasseFormDoMenu("Quitao2")) throw rtl::Exception(MsgSemPermissao);
    TQuitacaoPreparada q;
    // Settling takes the day given by DiaLojaPadrao, not the agenda day on show.
    q.DM = PrepararQuitacao(LinhasMarcadas(), TitulosMarcados(), DiaLojaPadrao(FDM->FBancoDados));
    MostrarModalELiberar(new TFormQtReceber(nullptr, q.Entregar()));
    recarregar();
}

void TFormAgendaCobranca::btnEmitirCobrancaClick() {
    if (!ClasseFormCobranca()) throw rtl::Exception(MsgSemPermissao);
    TDMCobranca* nota = FDM->EmitirCobrancaAgenda(LinhasMarcadas(), TitulosMarcados());
    try {
        AbrirFormCadastro<TFormCobranca>(nota, true, false, true);
    } catch (...) {
        // The note stays with this method on both ways out: it is freed here on an exception,
        // which then goes on to the caller, and below after a normal return.
        ui::Free(nota);
        throw;
    }
    ui::Free(nota);
}

void TFormAgendaCobranca::AbrirCadastroDevedor() { FDM->AbrirCadastroDevedorAgenda(); }

void RegistrarAgendaCobranca() { RegistrarTela<TFormAgendaCobranca>("AgendadeCobrana1"); }

}  // namespace quarv
