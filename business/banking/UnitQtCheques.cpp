/*
 * Gathers cheques into a list held by a data module and settles them together with one date, payee
 * and phone. The filter box feeds Adicionar, the grid edits the module's query directly, and the
 * module calls back through AoAlterar so that the total on screen follows its own. BtQuitarClick
 * hands everything to the module and starts a fresh settlement only when that succeeds. The module
 * must exist before montar runs, since the controls bind to its query and database.
 */
#include "business/banking/UnitQtCheques.h"

#include "business/banking/QuitacaoChequesDados.h"
#include "business/banking/UnitLotesCheques.h"
#include "business/banking/ValoresBanco.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoData.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormQtCheques::TFormQtCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, std::string Estacao)
    : ui::TForm(AOwner) {
    SetName("FormQtCheques");
    SetCaption("Quitação de cheques");
    SetClientWidth(720);
    SetClientHeight(520);
    KeyPreview = true;
    FDM = ui::New<TDMQuitacaoCheques>(this, BancoDados ? BancoDados : GetBancoDados(), std::move(Estacao));
    // AtualizarTotal writes to edTotal, which is null until montar has run, so nothing may change
    // the list between this line and that call.
    FDM->AoAlterar = [this] { AtualizarTotal(); };
    montar();
    RestaurarPosicaoForm(*this);
    NovaQuitacao();
    OnShow = [this](ui::TObject*) {
        if (edDataQuitacao->CanFocus()) edDataQuitacao->SetFocus();
    };
    OnCloseQuery = [this](ui::TObject*, bool& pode) {
        // The question comes up only when the list holds something; any answer but Yes keeps the
        // window open with the list untouched.
        if (!FDM->Vazia() &&
            ui::MessageDlg("A quitação atual será cancelada.\r\nConfirma?", ui::mtConfirmation, ui::mbYesNo) !=
                ui::mrYes)
            pode = false;
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction& acao) {
        SalvarPosicaoForm(*this);
        FDM->NovaQuitacao();
        acao = ui::caFree;
    };
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // Enter moves to the next control, as Tab would; inside the grid it is left alone, for the
        // grid has its own use for it. Zeroing the key stops the focused control from handling it
        // too.
        if (k == '\r' && ActiveControl() != GrdCheques) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
}

TFormQtCheques::~TFormQtCheques() {
    // The module is created with this form as its owner and can outlive this body, so both links
    // to it are cut first: the data source lets go of the query, and the callback that captured
    // this is emptied.
    FDSCheques.SetDataSet(nullptr);
    if (FDM) FDM->AoAlterar = nullptr;
}

void TFormQtCheques::montar() {
    ui::Place<ui::TLabel>(this, this, {}, 8, 8, 110, 13, "Data da quitação");
    edDataQuitacao = ui::Place<TEdicaoData>(this, this, "edDataQuitacao", 8, 24, 100, 21);
    edDataQuitacao->DataDeDinheiro = true;
    ui::Place<ui::TLabel>(this, this, {}, 116, 8, 100, 13, "Favorecido");
    cbFavorecido = ui::Place<ui::TComboBox>(this, this, "cbFavorecido", 116, 24, 300, 21);
    ui::Place<ui::TLabel>(this, this, {}, 424, 8, 100, 13, "Telefone");
    edTelefone = ui::Place<ui::TEdit>(this, this, "edTelefone", 424, 24, 150, 21);

    gbFiltro = ui::Place<ui::TGroupBox>(this, this, "gbFiltro", 8, 54, 704, 104, "Filtro");
    ui::Place<ui::TLabel>(gbFiltro, this, {}, 8, 20, 80, 13, "Cheque:");
    edCheque = ui::Numero(ui::Place<ui::TEditNumero>(gbFiltro, this, "edCheque", 8, 36, 80, 21), "Cheque", {}, "0");
    edCheque->Inteiro = true;
    FrameLote = ColocarFrame<TframeFiltroLoteCheques>(gbFiltro, this, "FrameLote", 96, 20);
    FrameLote->BancoDados = FDM->QyQtCheques.Database();
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(gbFiltro, this, "FramePeriodo", 256, 16);
    FramePeriodo->SetCaption("Vencimento");
    FramePeriodo->SetPermitirVazio(true);
    // The frame receives the addresses of two fields of this form, so those fields must live as
    // long as the frame does.
    FramePeriodo->DataInicial = &FVencimentoInicial;
    FramePeriodo->DataFinal = &FVencimentoFinal;
    BtAdicionar = ui::Place<ui::TButton>(gbFiltro, this, "BtAdicionar", 600, 56, 90, 27, "Adicionar");
    BtAdicionar->OnClick = [this](ui::TObject*) { BtAdicionarClick(); };

    FDSCheques.SetDataSet(&FDM->QyQtCheques);
    GrdCheques = ui::Place<ui::TDBGrid>(this, this, "GrdCheques", 8, 166, 704, 260);
    GrdCheques->SetDataSource(&FDSCheques);
    GrdCheques->SetOptions(GrdCheques->Options() | ui::dgEditing);
    ColunasCadastro(*GrdCheques, {{"NUMLANCTO", 80},
                                  {"NUMCHEQUE", 80},
                                  {"DATAVENCTO", 90},
                                  {"VALOR", 100},
                                  {"JUROS", 90},
                                  {"DESCONTO", 90},
                                  {"VALORTOTAL", 100}});
    for (int i = 0; i < GrdCheques->Columns().Count(); ++i) {
        ui::TColumn* c = GrdCheques->Columns()[i];
        const std::string& n = c->FieldName();
        // These four columns are locked and greyed. The entry number, interest and discount stay
        // open for typing: a cheque can be brought in by its number, and the other two are the
        // only amounts the user sets.
        if (n == "DATAVENCTO" || n == "VALOR" || n == "VALORTOTAL" || n == "NUMCHEQUE") {
            c->ReadOnly = true;
            c->Color = ui::clBtnFace;
        }
    }
    NavegacaoGradeEdicao(*GrdCheques, [] { return true; });

    ui::Place<ui::TLabel>(this, this, {}, 8, 434, 120, 13, "Total da quitação");
    edTotal = ui::Place<ui::TEdit>(this, this, "edTotal", 8, 450, 120, 21);
    edTotal->SetReadOnly(true);
    edTotal->TabStop = false;
    LbAguarde = ui::Place<ui::TLabel>(this, this, "LbAguarde", 140, 454, 80, 13, "Aguarde...");
    LbAguarde->SetVisible(false);
    Barra = ui::Place<ui::TProgressBar>(this, this, "Barra", 224, 452, 280, 17);
    Barra->SetVisible(false);
    BtQuitar = ui::Place<ui::TButton>(this, this, "BtQuitar", 524, 484, 90, 27, "Quitar");
    BtQuitar->OnClick = [this](ui::TObject*) { BtQuitarClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 622, 484, 90, 27, "Cancelar");
    // Cancelling is an ordinary close, so it passes through the question in OnCloseQuery and the
    // clean-up in OnClose.
    BtCancelar->OnClick = [this](ui::TObject*) { Close(); };
}

// Runs at opening and again after each successful settlement. The payee list is queried anew each
// time, so names stored meanwhile show up, and the total is refreshed last, once the module has
// started over.
void TFormQtCheques::NovaQuitacao() {
    edDataQuitacao->SetData(DiaLojaPadrao(FDM ? FDM->BancoDados() : nullptr));
    cbFavorecido->Items().Clear();
    ConsultarLinhas(
        "select distinct FAVORECIDO from CHEQUES where FAVORECIDO is not null order by 1", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { cbFavorecido->Items().Add(q.Fields(0)->AsString()); }, FDM->QyQtCheques.Database());
    cbFavorecido->SetItemIndex(-1);
    cbFavorecido->SetText("");
    edTelefone->SetText("");
    FDM->NovaQuitacao();
    AtualizarTotal();
}

void TFormQtCheques::AtualizarTotal() { edTotal->SetText(MoedaTexto(FDM->Total())); }

void TFormQtCheques::BtAdicionarClick() {
    if (!FramePeriodo->Validar(false, true)) return;
    // An empty end of the period travels as 0. With only the final date filled in, the module gets
    // 0 and that date.
    const rtl::TDateTime inicial = FramePeriodo->edDataINI->Vazia() ? 0 : FramePeriodo->GetDataInicial();
    const rtl::TDateTime final = FramePeriodo->edDataFIN->Vazia() ? 0 : FramePeriodo->GetDataFinal();
    const int cheque = static_cast<int>(edCheque->Valor()), lote = FrameLote->GetLote();
    // When the module sees no filter in the four values, the user must confirm loading everything,
    // with No as the default button.
    if (TDMQuitacaoCheques::FiltroVazio(inicial, final, lote, cheque) &&
        ui::MessageDlg("Você está prestes a adicionar TODOS os cheques! Confirma?", ui::mtConfirmation, ui::mbYesNo,
                       ui::mbNo) != ui::mrYes)
        return;
    // The button stays disabled while the load runs, so a second click cannot start another, and
    // it comes back on both paths. The filters are cleared only after success; a load that throws
    // leaves them as typed for another try.
    BtAdicionar->SetEnabled(false);
    try {
        FDM->Adicionar(inicial, final, lote, cheque, Barra, LbAguarde);
    } catch (...) {
        BtAdicionar->SetEnabled(true);
        throw;
    }
    BtAdicionar->SetEnabled(true);
    edCheque->SetText("");
    FramePeriodo->Limpar();
    FrameLote->Limpar();
    AtualizarTotal();
}

void TFormQtCheques::BtQuitarClick() {
    rtl::TDateTime data = 0;
    // An empty date the module refuses ("não pode ser nula"); one that
    // cannot be a date is refused here, naming the field.
    if (!edDataQuitacao->Vazia() && !edDataQuitacao->TentarData(data)) {
        ui::MessageDlg("Data de quitação inválida", ui::mtError, ui::mbOK);
        if (edDataQuitacao->CanFocus()) edDataQuitacao->SetFocus();
        return;
    }
    try {
        FDM->Quitar(data, cbFavorecido->Text(), edTelefone->Text(), Barra, LbAguarde);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        if (GrdCheques->CanFocus()) GrdCheques->SetFocus();
        return;
    }
    NovaQuitacao();
    if (edDataQuitacao->CanFocus()) edDataQuitacao->SetFocus();
}

void RegistrarQuitacaoCheques() { RegistrarTela<TFormQtCheques>("Quitao3"); }

}  // namespace quarv
