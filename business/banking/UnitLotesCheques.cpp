/*
 * Builds the cheque batch register, the dialog that picks cheques to add to a batch, the
 * batch-number frame and the selection form behind the batch report. Cheques enter a batch through
 * its data module: the dialog's criteria go to AdicionarCheques, while lines from the serial
 * reader or typed after F4 go to AdicionarCMC7. The serial port follows the dataset state, and
 * PortaAberta tells whether the polling timer may run. The register hands its current batch number
 * to the selection form, which sends it with the period as report parameters.
 */
#include "business/banking/UnitLotesCheques.h"

#include "business/finance/EmitentesDados.h"
#include "business/finance/LeitoraCheques.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/EdicaoNumero.h"
#include "framework/Interfaces.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

namespace {

// Runs while the register and the selection form are being built, so the template is in the
// catalogue even when RegistrarLotesCheques has not been called. The flag in
// RegistrarRelatorioLotesCheques makes the repeats harmless.
void registrarRelatorios() { RegistrarRelatorioLotesCheques(); }

// Writes to the second panel, index 1. With no bar, or a bar of fewer than two panels, the text is
// dropped silently.
void mostrarStatus(ui::TStatusBar* barra, const std::string& texto) {
    if (barra && barra->PanelCount() > 1) barra->SetPanelText(1, texto);
}

}  // namespace

// ---- The register -------------------------------------------------------------------------

TFormLotesCheques::TFormLotesCheques(ui::TComponent* AOwner) : TFormMCadastro1xN(AOwner) { montar(); }

TFormLotesCheques::TFormLotesCheques(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xN(AOwner, DM, Liberar) {
    montar();
}

// Null when there is no module or it is of another class, which is why callers test the result
// before using it.
TDMLotesCheque* TFormLotesCheques::DMLotes() const { return dynamic_cast<TDMLotesCheque*>(FDM); }
TDMCadastro* TFormLotesCheques::CriarDM() { return ui::New<TDMLotesCheque>(this); }

// Shared by both constructors, after the base constructor has run, because it places controls on
// SBEdicao and reuses GrdDetalhe and MenuRelatorios. The responsible person's frame is placed here
// but bound to its fields later, in FormCreate.
void TFormLotesCheques::montar() {
    SetName("FormLotesCheques");
    SetCaption("Lotes de Cheques");
    SetClientWidth(820);
    SetClientHeight(520);
    registrarRelatorios();
    edNumero = CampoCadastro(*this, SBEdicao, "edNumero", "Lote nº", "NUMERO", 8, 4, 70);
    // Number, quantity and total are bound to the record but closed to typing; the grey background
    // marks them as such.
    edNumero->SetReadOnly(true);
    edNumero->SetColor(ui::clBtnFace);
    edData = CampoCadastro(*this, SBEdicao, "edData", "Data", "DATA", 86, 4, 96);
    edFinalidade = CampoCadastro(*this, SBEdicao, "edFinalidade", "Finalidade", "FINALIDADE", 190, 4, 300);
    edQuantidade = CampoCadastro(*this, SBEdicao, "edQuantidade", "Quantidade", "QUANTIDADE", 498, 4, 70);
    edQuantidade->SetReadOnly(true);
    edQuantidade->SetColor(ui::clBtnFace);
    edValorTotal = CampoCadastro(*this, SBEdicao, "edValorTotal", "Valor total R$", "VALORTOTAL", 576, 4, 100);
    edValorTotal->SetReadOnly(true);
    edValorTotal->SetColor(ui::clBtnFace);
    FrameResponsavel = QuadroLabelTop(this, SBEdicao, "FrameResponsavel", 8, 48, 400);
    RotuloCadastro(*this, SBEdicao, "lbObservacoes", "Observações", 8, 92);
    mmObservacoes = ui::Place<ui::TDBMemo>(SBEdicao, this, "mmObservacoes", 8, 108, 668, 48);
    mmObservacoes->SetDataSource(&DSLocal);
    mmObservacoes->SetDataField("OBSERVACOES");
    btnAdicionarCheques =
        ui::Place<ui::TButton>(SBEdicao, this, "btnAdicionarCheques", 8, 162, 130, 25, "Adicionar Cheques");
    btnAdicionarCheques->OnClick = [this](ui::TObject*) { btnAdicionarChequesClick(); };

    // The base form's detail grid moves here, under the fields.
    GrdDetalhe->SetParent(SBEdicao);
    // The alignment is cleared first, since an aligned grid would take its size from the parent
    // and not from the bounds set next.
    GrdDetalhe->SetAlign(ui::alNone);
    GrdDetalhe->SetBounds(8, 194, 668, 230);
    ColunasCadastro(*GrdDetalhe, {{"NUMLANCTO", 80},
                                  {"NUMCHEQUE", 80},
                                  {"NUMBANCO", 60},
                                  {"AGENCIA", 70},
                                  {"DATAVENCTO", 90},
                                  {"VALOR", 100}});
    // Starts at 1 so that column 0, NUMLANCTO, stays open for typing an entry number. With the six
    // columns above, indexes 1 to 5 become read-only and grey.
    for (int i = 1; i < GrdDetalhe->Columns().Count(); ++i) {
        GrdDetalhe->Columns()[i]->ReadOnly = true;
        GrdDetalhe->Columns()[i]->Color = ui::clBtnFace;
    }
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // Plain F4 alone is taken; with Shift, Ctrl or Alt the key passes through, so Alt+F4 keeps
        // its usual meaning. Zeroing the key marks it as handled before the prompt opens.
        if (k != ui::VK_F4 || (s & (ui::ssShift | ui::ssCtrl | ui::ssAlt))) return;
        k = 0;
        LerChequeDigitado();
    };

    tmrLeitora = new ui::TTimer(this);
    tmrLeitora->SetName("tmrLeitora");
    // Created stopped: abrirLeitora starts it once the port is open. From then on it ticks once a
    // second.
    tmrLeitora->SetEnabled(false);
    tmrLeitora->SetInterval(1000);
    tmrLeitora->SetOnTimer([this](ui::TObject*) { tmrLeitoraTimer(); });

    Listagem1 = new ui::TMenuItem(this);
    Listagem1->SetName("Listagem1");
    Listagem1->SetCaption("&Listagem");
    Listagem1->OnClick = [this](ui::TObject*) {
        // Stands before the form is created, so an exception here leaves no form to free.
        ExigirTelaDoMenu("LotesdeCheques2");
        TDMLotesCheque* d = DMLotes();
        auto* f = ui::New<TFormSELotesCheques1>(nullptr);
        // With no module, a closed table or no record, 0 is passed, which SetLote turns into an
        // empty number box.
        f->SetLote(d && d->TabelaPrincipal.Active() && !d->TabelaPrincipal.IsEmpty()
                       ? d->TabelaPrincipal.FieldByName("NUMERO")->AsInteger()
                       : 0);
        // The report is started directly, with the preview button as sender, and the selection
        // form itself is not shown. It has no owner, hence the explicit Free.
        f->VisualizaImprime(f->BtVisualizar);
        ui::Free(f);
    };
    MenuRelatorios->Items().Add(Listagem1);
}

void TFormLotesCheques::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xN::FormCreate(Sender);
    FrameResponsavel->Inicializar(
        "Responsável", &DSLocal, "RESPONSAVEL", "NOME_RESPONSAVEL",
        [this](ui::TObject*) {
            // The module is looked up at the click instead of being captured when the form is
            // created, so the handler follows whatever FDM holds by then.
            if (TDMLotesCheque* d = DMLotes()) d->PesquisarResponsavel();
        },
        ClasseFormDoMenu("Pessoas1"));
}

void TFormLotesCheques::AoEntrarEdicao() {
    if (edData->CanFocus()) edData->SetFocus();
}

void TFormLotesCheques::AtualizaBotoes() {
    TFormMCadastro1xN::AtualizaBotoes();
    TDMLotesCheque* d = DMLotes();
    // Cheques can be added only while the batch is being inserted or edited;
    // btnAdicionarChequesClick repeats the same test before opening the dialog.
    btnAdicionarCheques->SetEnabled(d && db::InEditModes(d->TabelaPrincipal.State()));
}

// The reader listens only while a batch is edited.
void TFormLotesCheques::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xN::DSLocalStateChange(Sender);
    TDMLotesCheque* d = DMLotes();
    // Both calls can be repeated without harm: abrirLeitora returns at once if the port is already
    // open, and fecharLeitora closes it only if it is. A move between two editing states therefore
    // leaves the port alone.
    if (d && db::InEditModes(d->TabelaPrincipal.State())) abrirLeitora();
    else fecharLeitora();
}

// The settings are read at each opening, so a change takes effect the next time a closed port is
// opened. If the reader is disabled or the port does not open, PortaAberta stays false and the
// timer stays off; F4 still works, and the next change to an editing state tries again.
void TFormLotesCheques::abrirLeitora() {
    if (PortaAberta) return;
    const TConfigLeitoraCheques c = LerConfigLeitoraCheques();
    if (!c.Habilitada) return;
    PortaAberta = AbrirPortaSerial(c.Porta, c.Parametros);
    tmrLeitora->SetEnabled(PortaAberta);
}

void TFormLotesCheques::fecharLeitora() {
    // The timer stops before the port is closed, so no tick tries to read a closed port.
    tmrLeitora->SetEnabled(false);
    if (PortaAberta) FecharPortaSerial();
    PortaAberta = false;
}

void TFormLotesCheques::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    // The reader is stopped before the base form handles the closing, whatever state the dataset
    // is in.
    fecharLeitora();
    TFormMCadastro1xN::FormClose(Sender, Action);
}

// Hands whatever one reading returned, as a single text, to the batch. An empty reading leaves the
// status bar as it was, so the last error stays visible until the next cheque arrives.
void TFormLotesCheques::tmrLeitoraTimer() {
    const std::string texto = LerPortaSerial();
    if (texto.empty()) return;
    // Paused while the text is processed, so that a message loop opened inside AdicionarCMC7
    // cannot start a second reading on top of this one.
    tmrLeitora->SetEnabled(false);
    mostrarStatus(SBBarra, "");
    try {
        if (TDMLotesCheque* d = DMLotes()) d->AdicionarCMC7(texto);
    } catch (const std::exception& e) {
        // Errors go to the status bar and not to a dialog, so a rejected cheque does not hold up
        // the ones that follow.
        mostrarStatus(SBBarra, e.what());
    }
    // Uses the flag instead of true: if editing ended during the call, fecharLeitora has cleared
    // PortaAberta and the timer must remain off.
    tmrLeitora->SetEnabled(PortaAberta);
}

void TFormLotesCheques::LerChequeDigitado() {
    TDMLotesCheque* d = DMLotes();
    if (!d || !db::InEditModes(d->TabelaPrincipal.State())) return;
    std::string texto;
    if (!ui::InputQuery("Leitora de Cheques", "Passe o cheque na leitora:", texto)) return;
    // Remembers whether polling was running, so that typing a line on a machine with no open port
    // does not start the timer afterwards.
    const bool ligado = tmrLeitora->Enabled();
    tmrLeitora->SetEnabled(false);
    mostrarStatus(SBBarra, "");
    try {
        d->AdicionarCMC7(texto);
    } catch (const std::exception& e) {
        mostrarStatus(SBBarra, e.what());
        // Someone is waiting for the result of the typed line, so the error is also shown in a
        // box, unlike in tmrLeitoraTimer.
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
    tmrLeitora->SetEnabled(ligado);
}

void TFormLotesCheques::btnAdicionarChequesClick() {
    TDMLotesCheque* d = DMLotes();
    if (!d || !db::InEditModes(d->TabelaPrincipal.State())) return;
    // The dialog receives the batch's own connection, so its payee list and issuer searches read
    // the same database as the batch.
    auto* f = ui::New<TFormFiltraCheques>(this, d->FBancoDados);
    TFiltroCheques filtro;
    bool ok = false;
    try {
        ok = f->ShowModal() == ui::mrOk;
        // The criteria are copied out while the dialog still exists, even after a cancel; they are
        // applied below only if OK was pressed. The dialog is already freed by then, so an error
        // while adding cheques cannot leak it.
        filtro = f->Filtro();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    if (ok) d->AdicionarCheques(filtro);
}

// ---- "Filtrar Cheques" -------------------------------------------------------------------

TFormFiltraCheques::TFormFiltraCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : ui::TForm(AOwner) {
    SetName("FormFiltraCheques");
    SetCaption("Filtrar Cheques");
    SetClientWidth(440);
    SetClientHeight(260);
    // Places one optional period and gives the frame pointers to two date members of this form, so
    // those members must live as long as the frame.
    auto periodo = [&](const char* nome, const char* titulo, int x, rtl::TDateTime* i, rtl::TDateTime* f) {
        auto* p = ColocarFrame<TframeFiltroDataIniFin>(this, this, nome, x, 8);
        p->SetCaption(titulo);
        p->SetPermitirVazio(true);
        p->DataInicial = i;
        p->DataFinal = f;
        return p;
    };
    FrameEmissao = periodo("FrameEmissao", "Emissão", 8, &FEmissaoInicial, &FEmissaoFinal);
    FrameVencimento = periodo("FrameVencimento", "Vencimento", 16 + FrameEmissao->Width(), &FVencimentoInicial,
                              &FVencimentoFinal);
    // The row of boxes starts 8 pixels below the period frames: 8 of top margin, the frame's
    // height, and 8 of gap. The second period is placed sideways by the same sum.
    const int y = 16 + FrameEmissao->Height();
    ui::Place<ui::TLabel>(this, this, {}, 8, y, 60, 13, "Banco:");
    edBanco = ui::Place<ui::TEdit>(this, this, "edBanco", 8, y + 16, 60, 21);
    ui::Place<ui::TLabel>(this, this, {}, 76, y, 80, 13, "Cheque:");
    edCheque = ui::Place<TEdicaoNumero>(this, this, "edCheque", 76, y + 16, 80, 21);
    edCheque->SetDisplayFormat("000000");
    FBancoDados = BancoDados ? BancoDados : GetBancoDados();
    ui::Place<ui::TLabel>(this, this, {}, 164, y, 130, 13, "Emitente (CPF/CNPJ):");
    edEmitente = ui::Place<ui::TEdit>(this, this, "edEmitente", 164, y + 16, 150, 21);
    edEmitente->SetMaxLength(18);
    edEmitente->OnExit = [this](ui::TObject*) { edEmitenteExit(); };
    btnPesquisarEmitente = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisarEmitente", 318, y + 16, 23, 21);
    btnPesquisarEmitente->SetHint("Pesquisar emitentes");
    btnPesquisarEmitente->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisarEmitente->Glyph(), "search");
    btnPesquisarEmitente->OnClick = [this](ui::TObject*) { PesquisarEmitente(); };
    lbNomeEmitente = ui::Place<ui::TLabel>(this, this, "lbNomeEmitente", 164, y + 40, 268, 13, "");
    ui::Place<ui::TLabel>(this, this, {}, 8, y + 58, 120, 13, "Favorecido:");
    cbFavorecido = ui::Place<ui::TComboBox>(this, this, "cbFavorecido", 8, y + 74, 306, 21);
    // Offers the distinct payees already present on cheques, in alphabetical order and without
    // nulls. The statement has no parameters, so the binding function is empty.
    ConsultarLinhas(
        "select distinct FAVORECIDO from CHEQUES where FAVORECIDO is not null order by 1", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { cbFavorecido->Items().Add(q.Fields(0)->AsString()); },
        BancoDados ? BancoDados : GetBancoDados());
    // Leaves the box blank, which Filtro returns as an empty payee.
    cbFavorecido->SetItemIndex(-1);
    cbFavorecido->SetText("");
    BtOK = ui::Place<ui::TButton>(this, this, "BtOK", 250, 224, 88, 27, "&OK");
    BtOK->OnClick = [this](ui::TObject*) { BtOKClick(); };
    BtCancelar = ui::Place<ui::TButton>(this, this, "BtCancelar", 344, 224, 88, 27, "&Cancelar");
    BtCancelar->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
}

void TFormFiltraCheques::edEmitenteExit() {
    const std::string texto = rtl::Trim(edEmitente->Text());
    // Cleared before the lookup, so an emptied box or an issuer that is not registered does not
    // keep the previous name.
    lbNomeEmitente->SetCaption("");
    if (texto.empty()) return;
    const std::string documento = FormatarCPFCNPJ(texto);
    // The formatted number is written back and is also the value searched for, so a match needs
    // CPFCNPJ to be stored in that same format.
    edEmitente->SetText(documento);
    ConsultarLinhas(
        "select NOMERAZAO from EMITENTES where CPFCNPJ = :CPFCNPJ",
        [&](db::TIBSQL& q) { q.ParamByName("CPFCNPJ")->SetAsString(documento); },
        [&](db::TIBSQL& q) { lbNomeEmitente->SetCaption(q.Fields(0)->AsString()); }, FBancoDados);
}

// Fills the number and the name from the row chosen in the issuer search, without a second query.
// A search given up or without rows changes neither. The module has no owner, so it is freed on
// the normal path and on an exception.
void TFormFiltraCheques::PesquisarEmitente() {
    auto* dm = ui::New<TDMEmitentes>(nullptr, FBancoDados, true);
    try {
        if (dm->Pesquisar() && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty()) {
            edEmitente->SetText(dm->TabelaPrincipal.FieldByName("CPFCNPJ")->AsString());
            lbNomeEmitente->SetCaption(dm->TabelaPrincipal.FieldByName("NOMERAZAO")->AsString());
        }
    } catch (...) {
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

void TFormFiltraCheques::BtOKClick() {
    // An invalid period leaves the modal result unset, and the dialog stays open for correction.
    // The due-date period is checked only after the issue period has passed.
    if (!FrameEmissao->Validar(false, true) || !FrameVencimento->Validar(false, true)) return;
    SetModalResult(ui::mrOk);
}

TFiltroCheques TFormFiltraCheques::Filtro() const {
    TFiltroCheques f;
    // Reads the edit boxes themselves and turns a blank date into 0. An issue period with a start
    // and no end gives EmissaoInicial the typed date and EmissaoFinal 0.
    auto data = [](const TframeFiltroDataIniFin* p, bool inicial) {
        const TEdicaoData* e = inicial ? p->edDataINI : p->edDataFIN;
        return e->Vazia() ? rtl::TDateTime(0) : e->Data();
    };
    f.EmissaoInicial = data(FrameEmissao, true);
    f.EmissaoFinal = data(FrameEmissao, false);
    f.VencimentoInicial = data(FrameVencimento, true);
    f.VencimentoFinal = data(FrameVencimento, false);
    f.Banco = rtl::Trim(edBanco->Text());
    f.Cheque = static_cast<int>(edCheque->Valor());
    f.Emitente = rtl::Trim(edEmitente->Text());
    f.Favorecido = rtl::Trim(cbFavorecido->Text());
    return f;
}

// ---- The batch-number filter ------------------------------------------------------------

TframeFiltroLoteCheques::TframeFiltroLoteCheques(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroLoteCheques");
    SetBounds(0, 0, 150, 40);
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 0, 120, 16, "Lote:");
    edLote = ui::Place<TEdicaoNumero>(this, this, "edLote", 0, 16, 90, 21);
    edLote->SetDisplayFormat("00000");
    btnPesquisar = ui::Place<ui::TSpeedButton>(this, this, "btnPesquisar", 94, 16, 23, 21);
    btnPesquisar->SetHint("Pesquisar (F5)");
    btnPesquisar->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisar->Glyph(), "search");
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
    edLote->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k != ui::VK_F5) return;
        k = 0;
        Pesquisar();
    };
}

// The search module is created without an owner, so the frame has to free it.
TframeFiltroLoteCheques::~TframeFiltroLoteCheques() { ui::Free(FDMLotes); }

int TframeFiltroLoteCheques::GetLote() const { return static_cast<int>(edLote->Valor()); }

void TframeFiltroLoteCheques::SetLote(int Lote) {
    // Zero and negative numbers mean no batch and empty the box: SetLote(0) shows a blank,
    // SetLote(12) shows 00012.
    if (Lote <= 0) edLote->Limpar(false);
    else edLote->SetValor(Lote, false);
}

void TframeFiltroLoteCheques::Limpar() { edLote->Limpar(false); }

void TframeFiltroLoteCheques::Pesquisar() {
    // The module is created on the first search and kept for later ones. BancoDados must be set
    // before that first search, because a later change does not reach the existing module.
    if (!FDMLotes) {
        FDMLotes = ui::New<TDMLotesCheque>(nullptr, BancoDados ? BancoDados : GetBancoDados(), true);
    }
    // The typed number is replaced only when the search succeeds and leaves a current row.
    if (FDMLotes->Pesquisar() && FDMLotes->TabelaPrincipal.Active() && !FDMLotes->TabelaPrincipal.IsEmpty())
        SetLote(FDMLotes->TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
}

// ---- "Lotes de Cheques - Seleção" --------------------------------------------------------

TFormSELotesCheques1::TFormSELotesCheques1(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSELotesCheques1");
    SetCaption("Lotes de Cheques - Seleção");
    SetClientWidth(480);
    SetClientHeight(220);
    registrarRelatorios();
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(SbSelecao, this, "FramePeriodo", 8, 8);
    FramePeriodo->SetCaption("Data do lote");
    FramePeriodo->SetPermitirVazio(true);
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    FrameLote = ColocarFrame<TframeFiltroLoteCheques>(SbSelecao, this, "FrameLote", 16 + FramePeriodo->Width(), 8);
    // Must come after both frames are created, since NovaSelecao uses them without testing for
    // null.
    NovaSelecao();
}

void TFormSELotesCheques1::SetLote(int Lote) {
    // Kept apart from the box so that NovaSelecao can return to this number.
    FLote = Lote;
    FrameLote->SetLote(Lote);
}

void TFormSELotesCheques1::NovaSelecao() {
    FramePeriodo->Limpar();
    // Goes back to the number the form was given, not to blank: after SetLote(12), typing 30 and
    // starting a new selection shows 12 again. Without SetLote, FLote is 0 and the box is emptied.
    FrameLote->SetLote(FLote);
    TFormMSelecRel::NovaSelecao();
    if (FrameLote->edLote->CanFocus()) FrameLote->edLote->SetFocus();
}

void TFormSELotesCheques1::VisualizaImprime(ui::TObject* Sender) {
    // Dates left from an earlier run are dropped before the frame, which holds pointers to both
    // members, validates again.
    FDataInicial = FDataFinal = 0;
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    // The three parameters are sent on every run that passes validation; a blank date travels as 0
    // and an empty batch box as number 0.
    AdicionarParametro(p, "DATAINI",
                       rtl::Variant::FromDate(FramePeriodo->edDataINI->Vazia() ? 0 : FramePeriodo->GetDataInicial()));
    AdicionarParametro(p, "DATAFIN",
                       rtl::Variant::FromDate(FramePeriodo->edDataFIN->Vazia() ? 0 : FramePeriodo->GetDataFinal()));
    AdicionarParametro(p, "NUMERO", rtl::Variant(FrameLote->GetLote()));
    // The name must match the one registered in RegistrarRelatorioLotesCheques.
    ExecutarRelatorio(Sender, "LotesCheques1", p);
}

void RegistrarRelatorioLotesCheques() {
    // Lives for the whole program, so the first call registers the template and later ones return
    // at once.
    static bool feito = false;
    if (feito) return;
    feito = true;
    TRelatorio("LotesCheques1", "Lotes de Cheques", "LotesCheques1.xml").Registrar();
}

// LotesdeCheques2 is also the name the register's Listagem item passes to ExigirTelaDoMenu, so the
// two must be changed together.
void RegistrarLotesCheques() {
    RegistrarRelatorioLotesCheques();
    RegistrarTela<TFormLotesCheques>("LotesdeCheques1");
    RegistrarTela<TFormSELotesCheques1>("LotesdeCheques2");
}

}  // namespace quarv
