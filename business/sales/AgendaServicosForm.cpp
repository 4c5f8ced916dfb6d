/*
 * Builds the day window and its scheduling dialog in code and connects both to one
 * TDMAgendaServicos, which runs the queries and does the saving. Choosing a date goes through
 * DataAlterada, which loads the day and sets the buttons that need services. A new or edited
 * appointment goes through agendar, which opens the dialog on the module's cdsAgendamentos, so
 * that list has to be cleared or loaded first. The dialog edits the list row by row, and Ok writes
 * it through Gravar before closing with mrOk.
 */
#include "business/sales/AgendaServicosForm.h"

#include "business/products/UnitProdutos.h"
#include "business/sales/AgendaServicosDados.h"
#include "business/sales/UnitSEAgendaServicos.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/SelecaoGridDialog.h"
#include "framework/UnitMCadastro.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Creates a grid bound to ds with one column per tuple of field name, title and width, in the
// order given. Whole rows are selected and in-place editing is off: rows are shown here and
// changed elsewhere.
ui::TDBGrid* grade(ui::TForm* dono, ui::TWinControl* pai, const char* nome, db::TDataSource& ds,
                   std::initializer_list<std::tuple<const char*, const char*, int>> colunas) {
    auto* g = ui::Place<ui::TDBGrid>(pai, dono, nome, 0, 0, 100, 100);
    g->SetDataSource(&ds);
    g->SetReadOnly(true);
    g->SetOptions((g->Options() | ui::dgRowSelect) & ~ui::dgEditing);
    for (auto [campo, titulo, largura] : colunas) {
        ui::TColumn* c = g->Columns().Add();
        c->SetFieldName(campo);
        c->Title.Caption = titulo;
        c->SetWidth(largura);
    }
    return g;
}

// The click handler keeps its own copy of acao, so a temporary lambda can be passed; what that
// lambda captures, here the form, still has to outlive the button.
template <class F>
ui::TButton* botao(ui::TForm* f, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y, int largura,
                   F acao) {
    auto* b = ui::Place<ui::TButton>(pai, f, nome, x, y, largura, 27, texto);
    b->OnClick = [acao](ui::TObject*) { acao(); };
    return b;
}

}  // namespace

// ---- Day window ------------------------------------------------------------------

TFormAgendaServicos::TFormAgendaServicos(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TForm(AOwner), FDM(new TDMAgendaServicos(nullptr, bd)) {
    SetName("FormAgendaServicos");
    SetCaption("Agenda de Serviços");
    SetClientWidth(820);
    SetClientHeight(540);
    auto* titulo = ui::Place<ui::TPanel>(this, this, "pnlTitulo", 0, 0, 820, 34, "Agenda de Serviços");
    titulo->SetAlign(ui::alTop);
    ui::TFont fonte = titulo->Font();
    fonte.Size = 14;
    fonte.Style = ui::fsBold;
    titulo->SetFont(fonte);
    auto* pnlData = ui::Place<ui::TPanel>(this, this, "pnlData", 0, 34, 820, 36, "");
    pnlData->SetAlign(ui::alTop);
    pnlData->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnlData, this, "lblData", 8, 11, 30, 13, "Data");
    edData = ui::Place<TEdicaoData>(pnlData, this, "edData", 44, 7, 100, 21);
    edData->OnChange = [this](ui::TObject*) { DataAlterada(); };
    btnAnterior = botao(this, pnlData, "btnAnterior", "Agendamento anterior", 152, 4, 140, [this] { AgendamentoAnterior(); });
    btnProximo = botao(this, pnlData, "btnProximo", "Próximo agendamento", 298, 4, 140, [this] { ProximoAgendamento(); });

    auto* pnlBotoes = ui::Place<ui::TPanel>(this, this, "pnlBotoes", 0, 500, 820, 40, "");
    pnlBotoes->SetAlign(ui::alBottom);
    pnlBotoes->SetBevelOuter(ui::bvNone);
    btnNovo = botao(this, pnlBotoes, "btnNovo", "&Novo agendamento", 8, 6, 130, [this] { NovoAgendamento(); });
    btnEditar = botao(this, pnlBotoes, "btnEditar", "Editar ou reagendar", 144, 6, 130, [this] { EditarAgendamento(); });
    btnGerarOS = botao(this, pnlBotoes, "btnGerarOS", "&Gerar OS", 280, 6, 90, [this] { FDM->GerarOS(); });
    btnImprimir = botao(this, pnlBotoes, "btnImprimir", "&Imprimir", 376, 6, 90, [this] { AbrirSelecaoAgendaServicos(); });
    btnFechar = botao(this, pnlBotoes, "btnFechar", "&Fechar", 722, 6, 90, [this] { Close(); });
    btnFechar->SetAnchors(ui::akRight | ui::akTop);

    pnlAgenda = ui::Place<ui::TPanel>(this, this, "pnlAgenda", 0, 70, 820, 200, "");
    pnlAgenda->SetAlign(ui::alTop);
    pnlAgenda->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnlAgenda, this, "lblAgenda", 8, 2, 300, 13, "A G E N D A M E N T O S");
    dsAgenda.SetDataSet(&FDM->QyAgenda);
    grdAgenda = grade(this, pnlAgenda, "grdAgenda", dsAgenda,
                      {{"HORA", "Hora", 44}, {"CLIENTE", "Cliente", 52}, {"NOME_DEVEDOR", "Nome", 170},
                       {"APELIDO_FANTASIA", "Apelido/fantasia", 110}, {"TELEFONE", "Telefone", 100},
                       {"CELULAR", "Celular", 100}, {"EMAIL", "E-mail", 130}, {"CONTATO", "Contato", 90},
                       {"ENDERECO", "Endereço", 150}, {"BAIRRO", "Bairro", 90}, {"CIDADE", "Cidade", 100},
                       {"UF", "UF", 28}});
    // Placed once its columns are set (the helper that makes it gives no bounds).
    grdAgenda->SetBounds(8, 18, 804, 180);
    grdAgenda->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdAgenda->OnDblClick = [this](ui::TObject*) { EditarAgendamento(); };
    auto* menu = new ui::TPopupMenu(this);
    menu->SetName("pmAgenda");
    auto* abrir = new ui::TMenuItem(this);
    abrir->SetName("miAbrirCadastro");
    abrir->SetCaption("&Abrir Cadastro...");
    abrir->OnClick = [this](ui::TObject*) { FDM->AbrirCadastroCliente(); };
    menu->Items().Add(abrir);
    grdAgenda->SetPopupMenu(menu);

    pnlObservacoes = ui::Place<ui::TPanel>(this, this, "pnlObservacoes", 0, 420, 820, 80, "");
    pnlObservacoes->SetAlign(ui::alBottom);
    pnlObservacoes->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnlObservacoes, this, "lblObservacoes", 8, 2, 200, 13, "Observações");
    // The memo and the services grid share this source, so the memo follows the row selected in
    // the grid.
    dsServicos.SetDataSet(&FDM->QyServicosAgendados);
    mmObservacoes = ui::Place<ui::TDBMemo>(pnlObservacoes, this, "mmObservacoes", 8, 18, 804, 58);
    mmObservacoes->SetDataSource(&dsServicos);
    mmObservacoes->SetDataField("OBSERVACOES");
    mmObservacoes->SetReadOnly(true);
    mmObservacoes->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    auto* pnlServicos = ui::Place<ui::TPanel>(this, this, "pnlServicos", 0, 270, 820, 150, "");
    pnlServicos->SetAlign(ui::alClient);
    pnlServicos->SetBevelOuter(ui::bvNone);
    ui::Place<ui::TLabel>(pnlServicos, this, "lblServicos", 8, 2, 300, 13, "S E R V I Ç O S   A G E N D A D O S");
    grdServicos = grade(this, pnlServicos, "grdServicos", dsServicos,
                        {{"SERVICO", "Serviço", 70}, {"DESCRICAO_SERVICO", "Descrição do serviço", 170},
                         {"DESCRICAO_OBJETO", "Objeto", 130}, {"NUMERO_SERIE", "Identificação", 90},
                         {"MARCA", "Marca", 80}, {"MODELO", "Modelo", 80}, {"SITUACAO", "Situação", 80},
                         {"ULT_PROPRIETARIO", "Último proprietário", 120},
                         {"ULT_RESP_CONSERTO", "Último responsável", 120}, {"ULT_ODOMETRO", "Último odômetro", 90}});
    // Placed once its columns are set (the helper that makes it gives no bounds).
    grdServicos->SetBounds(8, 18, 804, 128);
    grdServicos->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    // The dialog has no owner, so it is freed on both paths. The result is copied to r first
    // because dlg no longer exists at the return.
    FDM->EscolherObjeto = [](db::TDataSet& Objetos) {
        auto* dlg = new TdlgSelecaoGrid(nullptr);
        ui::TModalResult r = ui::mrNone;
        try {
            dlg->SetCaption("Objetos");
            dlg->SetDataSet(&Objetos);
            r = dlg->ShowModal();
        } catch (...) {
            ui::Free(dlg);
            throw;
        }
        ui::Free(dlg);
        return r == ui::mrOk;
    };
    FDM->AbrirFormContatos = [](TDMContatos& Contatos) {
        if (!ClasseFormContatos()) throw rtl::Exception(MsgSemPermissao);
        AbrirFormCadastro(ClasseFormContatosDireta(), &Contatos, true, true, true);
    };
    RestaurarPosicaoForm(*this);
    rtl::TCustomIniFile& ini = GetIniFile();
    // Without a stored value the height set above is kept: 200 for the agenda and 80 for the
    // notes. The section is Name(), so the form has to be named before this.
    pnlAgenda->SetHeight(ini.ReadInteger(Name(), "AgendaHeight", pnlAgenda->Height()));
    pnlObservacoes->SetHeight(ini.ReadInteger(Name(), "ObservacoesHeight", pnlObservacoes->Height()));
    OnClose = [this](ui::TObject*, ui::TCloseAction& Action) {
        SalvarPosicaoForm(*this);
        rtl::TCustomIniFile& i = GetIniFile();
        i.WriteInteger(Name(), "AgendaHeight", pnlAgenda->Height());
        i.WriteInteger(Name(), "ObservacoesHeight", pnlObservacoes->Height());
        i.UpdateFile();
        // Shown from the menu the window frees itself; shown modally (the
        // start-up check) its caller frees it.
        if (!Modal()) Action = ui::caFree;
    };
    // Has to come last: it loads the first day through DataAlterada, which uses btnEditar and
    // btnGerarOS without checking for null.
    SetData(DiaLojaPadrao(FDM->BancoDados()));
}

// The module was created without an owner, so the form deletes it.
TFormAgendaServicos::~TFormAgendaServicos() { delete FDM; }

// Calls DataAlterada itself, so the day is loaded whether or not setting the edit by code fires
// its OnChange. With an unchanged date it simply reloads.
void TFormAgendaServicos::SetData(rtl::TDateTime Data) {
    edData->SetData(Data);
    DataAlterada();
}

void TFormAgendaServicos::DataAlterada() {
    rtl::TDateTime d = 0;
    // While the text does not give a date, for example half typed, the day already loaded and the
    // button states stay as they are.
    if (!edData->TentarData(d)) return;
    FDM->CarregarDia(d);
    // Active is tested first, so an unopened query counts as a day without services and is not
    // asked for its rows.
    const bool temServicos = FDM->QyServicosAgendados.Active() && !FDM->QyServicosAgendados.IsEmpty();
    btnEditar->SetEnabled(temServicos);
    btnGerarOS->SetEnabled(temServicos);
}

// The module answers 0 when no earlier day has services. Raising then leaves the edit and the
// loaded day untouched; otherwise the window moves to the day found, skipping the empty days
// between.
void TFormAgendaServicos::AgendamentoAnterior() {
    const rtl::TDateTime d = FDM->AgendamentoAnterior(edData->Data());
    if (d == 0) throw rtl::Exception("Não há agendamento anterior");
    SetData(d);
}

void TFormAgendaServicos::ProximoAgendamento() {
    const rtl::TDateTime d = FDM->ProximoAgendamento(edData->Data());
    if (d == 0) throw rtl::Exception("Não há agendamento posterior");
    SetData(d);
}

// Runs the dialog on the list the module already holds, so the caller prepares the list first. The
// result is true for mrOk, which the dialog's Ok sets after Gravar succeeds. The dialog is also
// freed when Configurar or ShowModal raises.
bool TFormAgendaServicos::agendar(rtl::TDateTime Data, rtl::TDateTime Hora, int Cliente) {
    auto* dlg = new TFormAgendamentoServicos(nullptr, *FDM);
    ui::TModalResult r = ui::mrNone;
    try {
        dlg->Configurar(Data, Hora, Cliente);
        r = dlg->ShowModal();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return r == ui::mrOk;
}

// Clears the list first, because rows left by a cancelled dialog would otherwise show up in the
// new one. The dialog starts on the day DiaLojaPadrao gives, not the one the window shows, with no
// hour and no client.
void TFormAgendaServicos::NovoAgendamento() {
    FDM->Limpar();
    agendar(DiaLojaPadrao(FDM->BancoDados()), 0, 0);
    DataAlterada();
}

// Loads the selected line's services into the list and passes the line's own day, hour and client,
// so changing the date in the dialog reschedules the same rows. After a cancel nothing is
// reloaded, since nothing was written.
void TFormAgendaServicos::EditarAgendamento() {
    FDM->CarregarAgendamentos();
    db::TDataSet& a = FDM->QyAgenda;
    // 0 stands for no hour: a null HORA becomes 0, shows as 00:00 in the dialog and goes back to
    // Gravar as 0. TimeOf drops any date part, so 09:30 is about 0.396 of a day.
    const rtl::TDateTime hora = a.FieldByName("HORA")->IsNull() ? 0 : rtl::TimeOf(a.FieldByName("HORA")->AsDateTime());
    if (agendar(a.FieldByName("DATA")->AsDateTime(), hora, a.FieldByName("CLIENTE")->AsInteger())) DataAlterada();
}

// ---- Scheduling dialog ----------------------------------------------------------------

TFormAgendamentoServicos::TFormAgendamentoServicos(ui::TComponent* AOwner, TDMAgendaServicos& DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormAgendamentoServicos");
    SetCaption("Agenda de serviços");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(520);
    KeyPreview = true;
    EnterAsTab = true;
    ui::Place<ui::TLabel>(this, this, "lblData", 8, 8, 90, 13, "Agendar para");
    edData = ui::Place<TEdicaoData>(this, this, "edData", 8, 24, 100, 21);
    ui::Place<ui::TLabel>(this, this, "lblHora", 116, 8, 50, 13, "Hora");
    edHora = ui::Place<ui::TMaskEdit>(this, this, "edHora", 116, 24, 60, 21);
    edHora->SetEditMask("!90:00;1;_");
    frmCliente = ColocarFrame<TFrameFiltroCliente>(this, this, "frmCliente", 190, 24);
    frmCliente->SetCaption("Cliente");
    frmCliente->SetMostrarInativos(false);
    frmCliente->SetMostrarNegativados(false);
    if (frmCliente->DataModule()) frmCliente->DataModule()->SetBancoDados(DM.BancoDados());

    dsAgendamentos.SetDataSet(&FDM.cdsAgendamentos);
    grdAgendamentos = grade(this, this, "grdAgendamentos", dsAgendamentos,
                            {{"DESCRICAO_OBJETO", "Objeto", 130}, {"NUMERO_SERIE", "Identificação", 90},
                             {"MARCA", "Marca", 80}, {"MODELO", "Modelo", 80}, {"CODIGO_SERVICO", "Código", 70},
                             {"DESCRICAO_SERVICO", "Serviço", 150}, {"OBSERVACOES", "Observações", 120},
                             {"ULT_PROPRIETARIO", "Último proprietário", 110},
                             {"ULT_RESP_CONSERTO", "Último responsável", 110},
                             {"ULT_ODOMETRO", "Último odômetro", 90}});
    // Placed once its columns are set (the helper that makes it gives no bounds).
    grdAgendamentos->SetBounds(8, 56, 744, 170);
    // The grid itself is read-only, so a double click starts editing the row and the fields below
    // take the changes.
    grdAgendamentos->OnDblClick = [this](ui::TObject*) {
        FDM.EditarAgendamento();
        AtualizarEstado();
    };

    gbObjeto = ui::Place<ui::TGroupBox>(this, this, "gbObjeto", 8, 232, 604, 240, "Objeto do Serviço");
    // Places a label and, 15 below it, an edit bound to a column of the current row. The label's
    // name drops the first two characters of the edit's, so edMarca gives lblMarca; names passed
    // here need a two-letter prefix.
    auto campo = [this](const char* nome, const char* rotulo, const char* coluna, int x, int y, int largura) {
        ui::Place<ui::TLabel>(gbObjeto, this, std::string("lbl") + (nome + 2), x, y, largura, 13, rotulo);
        auto* e = ui::Place<ui::TDBEdit>(gbObjeto, this, nome, x, y + 15, largura, 21);
        e->SetDataSource(&dsAgendamentos);
        e->SetDataField(coluna);
        return e;
    };
    edObjetoID = campo("edObjetoID", "ID", "OBJETO_ID", 10, 18, 70);
    edObjetoID->SetReadOnly(true);
    edDescricao = campo("edDescricao", "Descrição", "DESCRICAO_OBJETO", 88, 18, 300);
    edNumeroSerie = campo("edNumeroSerie", "Identificação (Placa/Chassi/Nº Série)", "NUMERO_SERIE", 10, 60, 220);
    edMarca = campo("edMarca", "Marca", "MARCA", 238, 60, 150);
    edModelo = campo("edModelo", "Modelo", "MODELO", 396, 60, 150);
    // F2 and F5 act through the buttons, so the refresh and the focus change come with them. Key
    // is zeroed so that it is not handled again. The buttons are created further down, which works
    // because the handler reads the members when the key is pressed.
    for (ui::TDBEdit* e : {edObjetoID, edDescricao})
        e->OnKeyDown = [this](ui::TObject*, ui::TKey& Key, ui::TShiftState) {
            if (Key == ui::VK_F2) {
                Key = 0;
                btnNovoObjeto->Click();
            } else if (Key == ui::VK_F5) {
                Key = 0;
                btnPesquisarObjeto->Click();
            }
        };
    // Entering the description on an empty list starts the first row. Once that row is being
    // inserted the state is no longer dsBrowse, so entering again does not add a second one.
    edDescricao->OnEnter = [this](ui::TObject*) {
        if (FDM.cdsAgendamentos.IsEmpty() && FDM.cdsAgendamentos.State() == db::TDataSetState::dsBrowse) {
            FDM.IncluirAgendamento();
            AtualizarEstado();
        }
    };
    frmServico = ColocarFrame<TframeEdicaoCampoEstrangeiro>(gbObjeto, this, "frmServico", 10, 104);
    frmServico->Inicializar("Serviço", &dsAgendamentos, "CODIGO_SERVICO", "DESCRICAO_SERVICO",
                            [this](ui::TObject*) { FDM.PesquisarServico(); }, ClasseFormProdutos());
    ui::Place<ui::TLabel>(gbObjeto, this, "lblObservacoes", 10, 134, 100, 13, "Observações");
    mmObservacoes = ui::Place<ui::TDBMemo>(gbObjeto, this, "mmObservacoes", 10, 150, 584, 70);
    mmObservacoes->SetDataSource(&dsAgendamentos);
    mmObservacoes->SetDataField("OBSERVACOES");

    // Wraps an action so that the controls are refreshed after it. If the action raises, the
    // refresh is skipped and the exception goes on.
    auto acao = [this](auto f) {
        return [this, f] {
            f();
            AtualizarEstado();
        };
    };
    btnIncluir = botao(this, this, "btnIncluir", "Incluir agendamento", 620, 236, 132,
                       acao([this] { FDM.IncluirAgendamento(); }));
    btnRemover = botao(this, this, "btnRemover", "Remover agendamento", 620, 266, 132,
                       acao([this] { FDM.RemoverAgendamento(); }));
    // Posts the row and opens the next at once, so services can be entered in a run. If the row is
    // refused with an exception, no new one is started. Focus goes to the description, where F2
    // and F5 give the new row its object.
    btnConfirmar = botao(this, this, "btnConfirmar", "Confirmar", 620, 306, 132, acao([this] {
                             FDM.ConfirmarAgendamento();
                             FDM.IncluirAgendamento();
                             if (edDescricao->CanFocus()) edDescricao->SetFocus();
                         }));
    btnCancelarAlteracoes = botao(this, this, "btnCancelarAlteracoes", "Cancelar alterações", 620, 336, 132,
                                  acao([this] { FDM.CancelarAgendamento(); }));
    btnPesquisarObjeto = botao(this, this, "btnPesquisarObjeto", "Pesquisar objeto (F5)", 620, 376, 132, acao([this] {
                                   FDM.PesquisarObjeto(frmCliente->GetCodigo());
                                   if (edDescricao->CanFocus()) edDescricao->SetFocus();
                               }));
    btnNovoObjeto = botao(this, this, "btnNovoObjeto", "Novo objeto (F2)", 620, 406, 132, acao([this] {
                              FDM.NovoObjeto();
                              if (edDescricao->CanFocus()) edDescricao->SetFocus();
                          }));
    btnOk = botao(this, this, "btnOk", "&Ok", 596, 484, 75, [this] { Ok(); });
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 677, 484, 75, 27, "&Cancelar");
    // Closes the dialog without calling the module, so the list keeps its rows. The next use
    // clears it in NovoAgendamento or loads it again in EditarAgendamento.
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    // Both events are needed: giving the row an object changes OBJETO_ID while the state stays in
    // insert or edit, so OnStateChange alone would leave the object's fields locked. They are
    // connected after the controls exist because AtualizarEstado uses them unchecked.
    dsAgendamentos.OnStateChange = [this](db::TDataSource&) { AtualizarEstado(); };
    dsAgendamentos.OnDataChange = [this](db::TDataSource&, db::TField*) { AtualizarEstado(); };
    OnShow = [this](ui::TObject*) { RestaurarPosicaoForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    edData->SetData(DiaLojaPadrao());
    edHora->SetText("00:00");
    AtualizarEstado();
}

// Call before ShowModal. An hour of 0 shows as 00:00, nn being the minutes. A client of 0 leaves
// the filter as it is, for a new appointment.
void TFormAgendamentoServicos::Configurar(rtl::TDateTime Data, rtl::TDateTime Hora, int Cliente) {
    edData->SetData(Data);
    edHora->SetText(rtl::FormatDateTime("hh:nn", Hora));
    if (Cliente > 0) frmCliente->SetCodigo(Cliente);
    AtualizarEstado();
}

// Derives what is enabled from the list's state alone, so it can be called repeatedly. While a row
// is inserted or edited, confirm, cancel, search and new object are on and include and remove are
// off; while browsing it is the other way round.
void TFormAgendamentoServicos::AtualizarEstado() {
    db::TDataSet& c = FDM.cdsAgendamentos;
    const bool editando = db::InEditModes(c.State());
    // The field is read only while editing. A null id, 0 or a negative one counts as no object, so
    // -1 keeps the object's fields locked.
    const bool comObjeto = editando && !c.FieldByName("OBJETO_ID")->IsNull() && c.FieldByName("OBJETO_ID")->AsInteger() > 0;
    // Read-only instead of disabled, so the edit can still take the focus: its OnEnter starts the
    // first row, and F2 and F5 are handled there before an object exists.
    edDescricao->SetReadOnly(!comObjeto);
    for (ui::TControl* e : std::initializer_list<ui::TControl*>{edNumeroSerie, edMarca, edModelo}) e->SetEnabled(comObjeto);
    for (ui::TButton* b : {btnConfirmar, btnCancelarAlteracoes, btnPesquisarObjeto, btnNovoObjeto}) b->SetEnabled(editando);
    for (ui::TButton* b : {btnIncluir, btnRemover}) b->SetEnabled(!editando);
}

// The order matters. An hour that cannot be read or a refusal in Gravar raises before Limpar and
// mrOk, so the dialog stays open with its rows and the user can correct them and press Ok again.
void TFormAgendamentoServicos::Ok() {
    if (!Confirmar("Confirma o agendamento dos serviços?", true)) return;
    // The seconds are added for the conversion, so 09:30 becomes 09:30:00. An untouched 00:00
    // gives 0, the value for no hour.
    const rtl::TDateTime hora = rtl::StrToTime(edHora->EditText() + ":00");
    FDM.Gravar(frmCliente->GetCodigo(), hora, edData->Data());
    FDM.Limpar();
    SetModalResult(ui::mrOk);
}

// The string names the menu item that opens the window, so it has to match the menu's spelling
// exactly. The selection window behind &Imprimir is registered along with it.
void RegistrarTelaAgendaServicos() {
    RegistrarTela<TFormAgendaServicos>("AgendadeServios1");
    RegistrarSelecaoAgendaServicos();
}

}  // namespace quarv
