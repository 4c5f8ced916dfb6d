/*
 * Builds two windows in code: a small dialog that yields a situation and a date, and the window
 * that filters, lists and changes receivables. Consultar turns the filter into arguments for the
 * module's SelecionarTitulos, whose rows reach the grid through qrySelecao and dsSelecao. While
 * that query is open the search filters stay locked, and NovaConsulta closes it and unlocks them.
 * Both actions on rows take the grid's bookmarks, hand them to the module, then clear the marks
 * and reload the list. The module may be the caller's or the window's own, which decides who frees
 * it.
 */
#include "business/finance/ManutencaoReceberForm.h"

#include <array>

#include "business/finance/ReceberDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumeroInteiro.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

struct TSituacaoDialogo {
    const char* Texto;
    int Valor;
};
// The order here is the order of the combo box, so an item's index leads to its Valor: index 2,
// "SPC/Serasa", gives 5. The values do not follow the positions, so an index must not be stored in
// their place.
constexpr std::array<TSituacaoDialogo, 4> SituacoesDialogo = {
    {{"Pendente", 0}, {"Advogado", 3}, {"SPC/Serasa", 5}, {"Perdida", 4}}};

template <class T>
T* colocar(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, int x, int y, int w, int h) {
    // Place takes the parent before the owner, the reverse of this helper's own parameters.
    auto* c = ui::Place<T>(pai, dono, nome, x, y, w, h);
    return c;
}

ui::TButton* botao(ui::TComponent* dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                   int w) {
    auto* b = colocar<ui::TButton>(dono, pai, nome, x, y, w, 27);
    b->SetCaption(texto);
    return b;
}

}  // namespace

// ---- "Alterar situação" -------------------------------------------------------------------

TdlgSituacaoReceber::TdlgSituacaoReceber(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgSituacaoReceber");
    SetCaption("Alterar situação");
    SetClientWidth(300);
    SetClientHeight(130);
    lbSituacao = colocar<ui::TLabel>(this, this, "lbSituacao", 12, 12, 60, 15);
    lbSituacao->SetCaption("Situação");
    cbSituacao = colocar<ui::TComboBox>(this, this, "cbSituacao", 12, 30, 150, 23);
    // No free text can be typed in this style, so the choice is fully described by ItemIndex.
    cbSituacao->SetStyle(ui::csDropDownList);
    for (const TSituacaoDialogo& s : SituacoesDialogo) cbSituacao->Items().Add(s.Texto);
    cbSituacao->SetItemIndex(0);
    lbDataSituacao = colocar<ui::TLabel>(this, this, "lbDataSituacao", 176, 12, 60, 15);
    lbDataSituacao->SetCaption("Data");
    edDataSituacao = colocar<TEdicaoData>(this, this, "edDataSituacao", 176, 30, 110, 23);
    edDataSituacao->SetData(DiaLojaPadrao());
    btnOk = botao(this, this, "btnOk", "OK", 112, 88, 84);
    btnOk->SetDefault(true);
    // OK has no ModalResult of its own; btnOkClick sets it after its checks, so a refused entry
    // leaves the dialog open.
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
    btnCancelar = botao(this, this, "btnCancelar", "Cancelar", 204, 88, 84);
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
}

// Maps the combo index through SituacoesDialogo; an index outside the table, such as -1 for no
// choice, gives -1, which btnOkClick refuses.
int TdlgSituacaoReceber::GetSituacao() const {
    const int i = cbSituacao->ItemIndex();
    return i < 0 || i >= static_cast<int>(SituacoesDialogo.size()) ? -1 : SituacoesDialogo[static_cast<size_t>(i)].Valor;
}

// A date that cannot be read comes back as 0, the value btnOkClick treats as invalid.
rtl::TDateTime TdlgSituacaoReceber::GetData() const {
    rtl::TDateTime d = 0;
    return edDataSituacao->TentarData(d) ? d : 0;
}

// The focus moves before each raise so that the user lands on the box at fault; the modal result
// is set only when both checks pass.
void TdlgSituacaoReceber::btnOkClick() {
    if (GetSituacao() < 0) {
        cbSituacao->SetFocus();
        throw rtl::Exception("Selecione a situação");
    }
    if (GetData() <= 0) {
        edDataSituacao->SetFocus();
        throw rtl::Exception("Data inválida");
    }
    SetModalResult(ui::mrOk);
}

// ---- "Manutenção de Contas a Receber" -----------------------------------------------------

TFormManutencaoReceber::TFormManutencaoReceber(ui::TComponent* AOwner, TDMReceber* DM)
    : ui::TForm(AOwner), FDM(DM) {
    SetName("FormManutencaoReceber");
    SetCaption("Manutenção de Contas a Receber");
    SetClientWidth(980);
    SetClientHeight(560);
    // The form sees keys before its controls do, which the Enter handling in OnKeyPress depends
    // on.
    KeyPreview = true;
    // Settled before any control is wired, since the grid and the data source below use FDM.
    // FProprio records ownership for the destructor.
    if (!FDM) {
        FDM = ui::New<TDMReceber>(nullptr, nullptr, true);
        FProprio = true;
    }
    gbFiltro = colocar<ui::TGroupBox>(this, this, "gbFiltro", 8, 4, 964, 100);
    gbFiltro->SetCaption("Filtro");
    FrameDevedor = colocar<TFrameFiltroCliente>(this, gbFiltro, "FrameDevedor", 10, 20, 398, 22);
    FrameDevedor->SetCaption("&Devedor");
    FrameDevedor->SetDisplayFormat("00000");
    // The frame is given the addresses of the two date fields, and Consultar reads the period from
    // those fields, not from the frame.
    FrameEmissao = QuadroPeriodo(this, gbFiltro, "FrameEmissao", 420, 16, &FEmissaoInicial, &FEmissaoFinal);
    FrameEmissao->SetCaption("&Emissão");
    FrameEmissao->SetPermitirVazio(true);
    FrameVencimento =
        QuadroPeriodo(this, gbFiltro, "FrameVencimento", 590, 16, &FVencimentoInicial, &FVencimentoFinal);
    FrameVencimento->SetCaption("&Vencimento");
    FrameVencimento->SetPermitirVazio(true);
    lbPedido = colocar<ui::TLabel>(this, gbFiltro, "lbPedido", 10, 56, 46, 15);
    lbPedido->SetCaption("Pedido");
    FramePedido = ui::Numero(colocar<ui::TEditNumero>(this, gbFiltro, "FramePedido", 73, 52, 80, 23), "Pedido", {}, "0");
    FramePedido->Inteiro = true;
    btnOk = botao(this, gbFiltro, "btnOk", "&Ok", 770, 20, 90);
    btnOk->OnClick = [this](ui::TObject*) { Consultar(); };
    btnNovaConsulta = botao(this, gbFiltro, "btnNovaConsulta", "&Nova consulta", 866, 20, 90);
    btnNovaConsulta->OnClick = [this](ui::TObject*) { NovaConsulta(); };
    chkMostrarPerdidas = colocar<ui::TCheckBox>(this, gbFiltro, "chkMostrarPerdidas", 770, 60, 186, 19);
    chkMostrarPerdidas->SetCaption("&Mostrar contas perdidas");
    // Goes straight to the module and is not locked by atualizarFiltro, so it can be switched
    // while a list is open.
    chkMostrarPerdidas->OnClick = [this](ui::TObject*) { FDM->SetMostrarPerdidas(chkMostrarPerdidas->Checked()); };

    grdSelecao = colocar<ui::TDBGrid>(this, this, "grdSelecao", 8, 112, 964, 400);
    grdSelecao->SetDataSource(&dsSelecao);
    grdSelecao->SetReadOnly(true);
    // Multiple selection is what fills SelectedRows, the source of both row actions; whole rows
    // are marked and cells are not editable.
    grdSelecao->SetOptions((grdSelecao->Options() | ui::dgRowSelect | ui::dgMultiSelect) & ~ui::dgEditing);
    for (const auto& [campo, largura] : std::initializer_list<std::pair<const char*, int>>{
             {"NUMDOC", 80}, {"DATAEMISSAO", 76}, {"CLIENTE", 56}, {"NOME_RAZAOSOCIAL", 180}, {"DATAVENCTO", 76},
             {"HISTORICO", 200}, {"CDEVIDO", 100}, {"SITUACAO", 100}, {"DATA_SITUACAO", 86}, {"NUMFATURA", 70},
             {"DATALANCTO", 76}, {"VALORFATURA", 110}, {"VALOR", 90}, {"NUMERO", 60}}) {
        ui::TColumn* c = grdSelecao->Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
    grdSelecao->OnTitleClick = [this](ui::TComponent*, ui::TColumn* coluna) {
        if (!coluna) return;
        // A column whose field is not in the query is ignored; otherwise the module does the
        // sorting.
        if (db::TField* f = FDM->qrySelecao.FindField(coluna->FieldName())) FDM->OrdenarSelecao(*f);
    };
    grdSelecao->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState estado, ui::TColor& fundo,
                                         ui::TFont& fonte) {
        // The row's colour goes to the background for the focused, selected cell and to the text
        // for the others.
        if ((estado & ui::gdFocused) && (estado & ui::gdSelected)) fundo = FDM->CorLinhaSelecao();
        else fonte.Color = FDM->CorLinhaSelecao();
    };
    dsSelecao.SetDataSet(&FDM->qrySelecao);

    btnRenegociar = botao(this, this, "btnRenegociar", "&Renegociar", 8, 524, 110);
    btnRenegociar->OnClick = [this](ui::TObject*) { Renegociar(); };
    btnAtualizarSituacao = botao(this, this, "btnAtualizarSituacao", "&Atualizar situação", 126, 524, 130);
    btnAtualizarSituacao->OnClick = [this](ui::TObject*) { AtualizarSituacao(); };
    btnFechar = botao(this, this, "btnFechar", "&Fechar", 882, 524, 90);
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    // Enter moves on; the position comes back and is kept; closing frees it.
    OnKeyPress = [this](ui::TObject*, char32_t& tecla) {
        if (tecla == U'\r' && !grdSelecao->Focused()) {
            SelectNext(ActiveControl(), true, true);
            // Zeroing the key swallows it, so the control does not handle the same Enter again. In
            // the grid, Enter keeps its own meaning.
            tecla = 0;
        }
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        // The selection is closed even when the module belongs to the caller, so no open list is
        // left behind in a shared module.
        FDM->FecharSelecao();
        acao = ui::caFree;
    };
    RestaurarPosicaoForm(*this);
    // A module passed in may already have its query open; the filters then start locked.
    atualizarFiltro();
}

TFormManutencaoReceber::~TFormManutencaoReceber() {
    // dsSelecao is a member and outlives this body, so it must let go of the query before the
    // module holding that query is freed.
    dsSelecao.SetDataSet(nullptr);
    if (FProprio) ui::Free(FDM);
}

// Derives the locks from the query's real state, so it must be called after whatever opens or
// closes the query.
void TFormManutencaoReceber::atualizarFiltro() {
    const bool aberta = FDM->qrySelecao.Active();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{FrameEmissao, FrameVencimento, FramePedido, btnOk})
        c->SetEnabled(!aberta);
    FrameDevedor->SetEnabled(!aberta);
    btnNovaConsulta->SetEnabled(aberta);
}

void TFormManutencaoReceber::Consultar() {
    if (!FrameEmissao->Validar(true) || !FrameVencimento->Validar(true)) return;
    // A date at or beyond either filter bound means no limit and becomes 0; the bounds themselves
    // count as unlimited.
    auto limite = [](rtl::TDateTime d) { return d <= DataMinimaFiltro || d >= DataMaximaFiltro ? 0 : d; };
    // A sale's number that is none is refused naming its box, not passed
    // over for every sale.
    int pedido = 0;
    try {
        pedido = ui::ValorInteiro(*FramePedido);
    } catch (const rtl::EConvertError& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        if (FramePedido->CanFocus()) FramePedido->SetFocus();
        return;
    }
    try {
        FDM->SelecionarTitulos(FrameDevedor->GetCodigo(), pedido,
                               limite(FEmissaoInicial), limite(FEmissaoFinal), limite(FVencimentoInicial),
                               limite(FVencimentoFinal));
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        // Back to the first filter that was filled (the debtor when none).
        if (FrameDevedor->GetCodigo() == 0 && (limite(FEmissaoInicial) > 0 || limite(FEmissaoFinal) > 0))
            FrameEmissao->SetFocus();
        else if (FrameDevedor->GetCodigo() == 0 && (limite(FVencimentoInicial) > 0 || limite(FVencimentoFinal) > 0))
            FrameVencimento->SetFocus();
        else if (FrameDevedor->GetCodigo() == 0 && pedido != 0 && FramePedido->CanFocus())
            FramePedido->SetFocus();
        else
            FrameDevedor->SetFocus();
        // The state is read again after a failure too, so the buttons match whether the query is
        // open or not.
        atualizarFiltro();
        return;
    }
    // This disables the OK button, so the focus is then sent to the grid.
    atualizarFiltro();
    if (grdSelecao->CanFocus()) grdSelecao->SetFocus();
}

void TFormManutencaoReceber::NovaConsulta() {
    FDM->FecharSelecao();
    FrameDevedor->Limpar();
    FrameEmissao->Limpar();
    FrameVencimento->Limpar();
    FramePedido->SetText("");
    atualizarFiltro();
    // Only after atualizarFiltro is the debtor frame enabled again and able to take the focus.
    FrameDevedor->SetFocus();
}

// Copies the bookmarks out of the grid, so the caller's list does not change when the grid's
// selection is cleared.
std::vector<db::TBookmark> TFormManutencaoReceber::selecionados() {
    std::vector<db::TBookmark> marcas;
    ui::TBookmarkList& lista = grdSelecao->SelectedRows();
    for (int i = 0; i < lista.Count(); ++i) marcas.push_back(lista[i]);
    return marcas;
}

void TFormManutencaoReceber::AtualizarSituacao() {
    const std::vector<db::TBookmark> marcas = selecionados();
    if (marcas.empty() || !FDM->qrySelecao.Active()) throw rtl::Exception("Nenhum registro selecionado");
    auto* dlg = ui::New<TdlgSituacaoReceber>(this);
    const bool ok = dlg->ShowModal() == ui::mrOk;
    // Both values are read before the dialog is freed; they are used only if it ended with OK,
    // when they have passed its checks.
    const int situacao = dlg->GetSituacao();
    const rtl::TDateTime data = dlg->GetData();
    ui::Free(dlg);
    if (!ok) return;
    const std::string pergunta =
        marcas.size() == 1 ? std::string("Confirma a alteração da situação do registro selecionado?")
                           : rtl::Format("Confirma a alteração da situação dos %d registros selecionados?",
                                         {static_cast<int>(marcas.size())});
    if (!Confirmar(pergunta)) return;
    FDM->AtualizarSituacaoSelecao(situacao, marcas, data);
    // The marks belong to the rows as listed before the change, so they go before the list is
    // reloaded.
    grdSelecao->SelectedRows().Clear();
    FDM->AtualizarSelecao();
}

// Asks no confirmation here. If RenegociarSelecao raises, the marks and the list stay as they
// were.
void TFormManutencaoReceber::Renegociar() {
    const std::vector<db::TBookmark> marcas = selecionados();
    if (marcas.empty()) throw rtl::Exception("Nenhum registro selecionado");
    FDM->RenegociarSelecao(marcas);
    grdSelecao->SelectedRows().Clear();
    FDM->AtualizarSelecao();
}

}  // namespace quarv
