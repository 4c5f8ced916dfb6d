/*
 * Drives the screen that reads a bank return file and has it booked. Choosing or opening a path
 * makes the data module FDM read the file into cdsTitulos, which the grid shows through dsTitulos;
 * AtualizarInformacoes then fills the labels and proposes an account. Ticking a row flips its ACAO
 * field in that dataset, and OK hands the account to FDM->Processar. Only after a run without an
 * exception is the file moved, the warnings shown and the screen cleared. Reading and booking are
 * left to the module.
 */
#include "business/boleto/TratarRetorno.h"

#include "business/boleto/TratarRetornoDados.h"
#include "business/finance/filtroConta.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/RelatorioCatalogo.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WaitCursor.h"

namespace quarv {

TFormTratarRetorno::TFormTratarRetorno(ui::TComponent* AOwner)
    : ui::TForm(AOwner), FDM(std::make_unique<TDMTratarRetorno>()) {
    SetName("FormTratarRetorno");
    SetCaption("Tratar retorno");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(980);
    SetClientHeight(560);
    // Lets the form's OnKeyPress see Enter before the focused control does.
    KeyPreview = true;

    lbArquivoRetorno = ui::Place<ui::TLabel>(this, this, "lbArquivoRetorno", 8, 12, 110, 13, "Arquivo de &retorno:");
    edArquivoRetorno = ui::Place<ui::TEdit>(this, this, "edArquivoRetorno", 122, 8, 700, 21);
    // The handler uses btnAbrir, which is created further down, so the text must not change before
    // then.
    edArquivoRetorno->OnChange = [this](ui::TObject*) { edArquivoRetornoChange(); };
    lbArquivoRetorno->FocusControl = edArquivoRetorno;
    btnProcurar = ui::Place<ui::TSpeedButton>(this, this, "btnProcurar", 826, 7, 23, 23);
    btnProcurar->Flat = true;
    btnProcurar->SetHint("Carregar ");
    btnProcurar->ShowHint = true;
    btnProcurar->SetCaption("...");
    btnProcurar->OnClick = [this](ui::TObject*) { btnProcurarClick(); };
    btnAbrir = ui::Place<ui::TButton>(this, this, "btnAbrir", 856, 6, 80, 25, "&Abrir");
    btnAbrir->OnClick = [this](ui::TObject*) { btnAbrirClick(); };

    gbInformacoes = ui::Place<ui::TGroupBox>(this, this, "gbInformacoes", 8, 38, 964, 84, "Informações");
    lbTitulos = ui::Place<ui::TLabel>(gbInformacoes, this, "lbTitulos", 10, 4, 60, 13, "Títulos:");
    lbTitulosValor = ui::Place<ui::TLabel>(gbInformacoes, this, "lbTitulosValor", 74, 4, 80, 13, "");
    lbBanco = ui::Place<ui::TLabel>(gbInformacoes, this, "lbBanco", 10, 22, 60, 13, "Banco:");
    lbBancoValor = ui::Place<ui::TLabel>(gbInformacoes, this, "lbBancoValor", 74, 22, 420, 13, "");
    lbCedente = ui::Place<ui::TLabel>(gbInformacoes, this, "lbCedente", 10, 40, 60, 13, "Cedente:");
    lbCedenteValor = ui::Place<ui::TLabel>(gbInformacoes, this, "lbCedenteValor", 74, 40, 420, 13, "");
    for (ui::TLabel* l : {lbTitulosValor, lbBancoValor, lbCedenteValor}) {
        ui::TFont f = l->Font();
        f.Style |= ui::fsBold;
        l->SetFont(f);
    }
    frameFiltroConta = ColocarFrame<TframeFiltroConta>(gbInformacoes, this, "frameFiltroConta", 520, 4);
    frameFiltroConta->BancoDados = GetBancoDados();

    dsTitulos.SetDataSet(&FDM->cdsTitulos);
    // With AutoEdit off and the grid read-only, a tick changes only through code: AlternarSelecao
    // for one row, the module for all of them.
    dsTitulos.AutoEdit = false;
    grdTitulos = ui::Place<ui::TDBGrid>(this, this, "grdTitulos", 8, 130, 964, 360);
    grdTitulos->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdTitulos->SetOptions((grdTitulos->Options() & ~ui::dgEditing) | ui::dgRowSelect);
    grdTitulos->SetReadOnly(true);
    grdTitulos->SetDataSource(&dsTitulos);
    struct TColunaGrade {
        const char* campo;
        int largura;
    };
    static const TColunaGrade colunas[] = {
        {"ACAO", 17},           {"DOCUMENTO", 90},        {"NOSSO_NUMERO_FORMATADO", 110}, {"DATA_VENCTO", 70},
        {"NOME_CLIENTE", 160},  {"DATA_OCORRENCIA", 70}, {"DATA_CREDITO", 70},            {"VALOR_DOCUMENTO", 90},
        {"VALOR_ACRESCIMOS", 70}, {"VALOR_ABATIMENTOS", 70}, {"VALOR_COBRADO", 104},       {"VALOR_PAGO", 90},
        {"TARIFA", 60},
        {"CARTEIRA", 55},       {"DESCRICAO_OCORRENCIA", 360}, {"ACAO_TRATAMENTO", 200}};
    for (const auto& c : colunas) {
        ui::TColumn* col = grdTitulos->Columns().Add();
        col->SetFieldName(c.campo);
        col->SetWidth(c.largura);
        // Compared as a string_view because campo is a plain pointer, and == on two pointers would
        // compare addresses, not text.
        if (std::string_view(c.campo) == "ACAO") {
            col->CheckBox = true;
            col->ValueChecked = "1";
            col->ValueUnchecked = "0";
            col->Title.Caption = "*";
        }
    }
    grdTitulos->OnGetCellColors = [this](ui::TObject*, ui::TColumn*, ui::TGridDrawState, ui::TColor&,
                                         ui::TFont& fonte) {
        // LinhaTotal looks at the dataset's current record, so this counts on the grid standing on
        // the row it is drawing.
        if (LinhaTotal()) fonte.Style |= ui::fsBold;
    };
    // The column is ignored: a click on any cell of the row toggles its tick, not just one on the
    // check box.
    grdTitulos->OnCellClick = [this](ui::TObject*, ui::TColumn*) { AlternarSelecao(); };
    grdTitulos->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_SPACE) {
            AlternarSelecao();
            // Marks the key as handled, so that the grid does not act on the space as well.
            k = 0;
        }
    };

    btnSelectAll = ui::Place<ui::TButton>(this, this, "btnSelectAll", 8, 498, 80, 25, "Todos");
    btnSelectAll->OnClick = [this](ui::TObject*) { btnSelectAllClick(); };
    btnSelectNone = ui::Place<ui::TButton>(this, this, "btnSelectNone", 94, 498, 80, 25, "Nenhum");
    btnSelectNone->OnClick = [this](ui::TObject*) { btnSelectNoneClick(); };
    btnRelatorio = ui::Place<ui::TButton>(this, this, "btnRelatorio", 180, 498, 80, 25, "R&elatório");
    btnRelatorio->OnClick = [this](ui::TObject*) { btnRelatorioClick(); };
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 806, 498, 80, 25, "OK");
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 892, 498, 80, 25, "&Fechar");
    // Esc acts as a click on this button.
    btnFechar->Cancel = true;
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    for (ui::TButton* b : {btnSelectAll, btnSelectNone, btnRelatorio}) b->SetAnchors(ui::akLeft | ui::akBottom);
    for (ui::TButton* b : {btnOK, btnFechar}) b->SetAnchors(ui::akRight | ui::akBottom);
    pbProgresso = ui::Place<ui::TProgressBar>(this, this, "pbProgresso", 8, 530, 964, 16);
    pbProgresso->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);
    lbProgresso = ui::Place<ui::TLabel>(this, this, "lbProgresso", 8, 546, 964, 13, "");
    lbProgresso->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);

    // The callback keeps a bare pointer to the form. That holds because the form owns FDM and so
    // outlives it.
    FDM->SetOnProgresso([this](int t, const std::string& s, int p) { Progresso(t, s, p); });
    // Hooked only now that the buttons exist: habilitarBotoes uses them, and they were still null
    // when dsTitulos was bound to the dataset above.
    dsTitulos.OnDataChange = [this](db::TDataSource&, db::TField*) { habilitarBotoes(); };
    OnKeyPress = [this](ui::TObject*, char32_t& k) {
        // Enter moves to the next control, except in the grid, which keeps the key for itself.
        // Clearing k stops the control from handling it too.
        if (k == '\r' && ActiveControl() != grdTitulos) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
    // Needs every control and the account frame in place, so it can't move further up.
    LimparTela();
    RestaurarPosicaoForm(*this);
}

// Members die in reverse order, FDM before dsTitulos. Detaching first keeps the data source from
// pointing at a dataset that is already gone.
TFormTratarRetorno::~TFormTratarRetorno() { dsTitulos.SetDataSet(nullptr); }

// Follows the dataset alone, not the ticks: a file whose rows are all unticked still leaves OK
// enabled. Runs on each data change too.
void TFormTratarRetorno::habilitarBotoes() {
    const bool temLinhas = !FDM->cdsTitulos.IsEmpty();
    btnSelectAll->SetEnabled(temLinhas);
    btnSelectNone->SetEnabled(temLinhas);
    btnOK->SetEnabled(temLinhas);
}

void TFormTratarRetorno::btnProcurarClick() {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Abrir";
    dlg.DefaultExt = "RET";
    dlg.Filter = "Arquivo de Retorno (*.ret)|*.ret;*.bar|Todos os arquivos (*.*)|*.*";
    TParametros& p = Parametros();
    dlg.InitialDir = p.GetDiretorioRetorno();
    if (!dlg.Execute()) return;
    edArquivoRetorno->SetText(dlg.FileName);
    FDM->LerArquivoRetorno(dlg.FileName);
    AtualizarInformacoes();
    // Remembered after the read, so a file that makes LerArquivoRetorno throw leaves the stored
    // folder as it was.
    p.SetDiretorioRetorno(rtl::ExtractFilePath(dlg.FileName));
}

void TFormTratarRetorno::edArquivoRetornoChange() {
    // Trimmed just as in btnAbrirClick, so the path tested here is the path opened there.
    btnAbrir->SetEnabled(rtl::FileExists(rtl::Trim(edArquivoRetorno->Text())));
}

void TFormTratarRetorno::btnAbrirClick() {
    FDM->LerArquivoRetorno(rtl::Trim(edArquivoRetorno->Text()));
    AtualizarInformacoes();
}

void TFormTratarRetorno::AtualizarInformacoes() {
    const int n = FDM->QuantidadeTitulos();
    lbTitulosValor->SetCaption(rtl::Format("%d", {n}));
    if (n == 0) ui::MessageDlg("Nenhum título no arquivo de retorno: não há o que processar", ui::mtInformation, ui::mbOK);
    if (n > 0) {
        lbBancoValor->SetCaption(FDM->DescricaoBanco());
        lbCedenteValor->SetCaption(FDM->DescricaoCedente());
        // Only a proposal: Processar gets whatever account the frame holds when OK is clicked, so
        // the user may still choose another.
        frameFiltroConta->SetConta(FDM->LocalizarConta());
    }
    btnRelatorio->SetEnabled(n > 0);
    habilitarBotoes();
}

// The totals row lives in the same dataset as the titles and is told apart only by kLinhaTotal in
// DOCUMENTO. An empty dataset gives false before any field is read.
bool TFormTratarRetorno::LinhaTotal() const {
    const db::TDataSet& s = FDM->cdsTitulos;
    return !s.IsEmpty() && s.FieldByName("DOCUMENTO")->AsString() == kLinhaTotal;
}

void TFormTratarRetorno::AlternarSelecao() {
    db::TDataSet& s = FDM->cdsTitulos;
    // A line repeating a title of the file is processed once, by its first line.
    if (s.IsEmpty() || LinhaTotal() || s.FieldByName("REPETIDO")->AsInteger() != 0) return;
    // ACAO is 0 or 1, matching the unchecked and checked values of the grid column. Any value
    // other than 0 goes back to 0.
    s.Edit();
    s.FieldByName("ACAO")->SetAsInteger(s.FieldByName("ACAO")->AsInteger() == 0 ? 1 : 0);
    s.Post();
}

void TFormTratarRetorno::btnSelectAllClick() { FDM->MarcarTodos(); }
void TFormTratarRetorno::btnSelectNoneClick() { FDM->DesmarcarTodos(); }
void TFormTratarRetorno::btnRelatorioClick() { FDM->VisualizarRelatorio(); }

// Setting the maximum to 0 makes the first Progresso call with titles to process set its own,
// since the two then differ.
void TFormTratarRetorno::ExibirProgresso(bool Visivel) {
    pbProgresso->SetMax(0);
    pbProgresso->SetPosition(0);
    lbProgresso->SetCaption("");
    pbProgresso->SetVisible(Visivel);
    lbProgresso->SetVisible(Visivel);
}

// Called by the module during its work. ProcessMessages lets the bar repaint, but also delivers
// waiting clicks, which is why btnOKClick disables OK and Fechar before the run starts.
void TFormTratarRetorno::Progresso(int Total, const std::string& Texto, int Posicao) {
    if (pbProgresso->Max() != Total) pbProgresso->SetMax(Total);
    pbProgresso->SetPosition(Posicao);
    lbProgresso->SetCaption(Texto);
    ui::Application().ProcessMessages();
}

void TFormTratarRetorno::btnOKClick() {
    // A ticked settlement that matched no boleto settles nothing: the user
    // is told before its tariff alone is booked.
    if (const int n = FDM->SelecionadosSemBoleto(); n > 0) {
        const std::string texto =
            n == 1 ? std::string("1 título marcado não corresponde a nenhum boleto do sistema: dele será lançada "
                                 "apenas a tarifa, sem liquidar nenhuma conta a receber.")
                   : rtl::Format("%d títulos marcados não correspondem a nenhum boleto do sistema: deles será lançada "
                                 "apenas a tarifa, sem liquidar nenhuma conta a receber.",
                                 {n});
        // Any answer but Yes leaves here with nothing booked and no button disabled yet, so the
        // user can change the ticks and try again.
        if (ui::MessageDlg(texto + "\r\n\r\nConfirma o processamento?", ui::mtWarning, ui::mbYesNo, ui::mbNo) !=
            ui::mrYes)
            return;
    }
    btnOK->SetEnabled(false);
    btnFechar->SetEnabled(false);
    // The destructor enables both buttons again however the function ends, also when Processar
    // throws.
    struct TReabilitar {
        TFormTratarRetorno& f;
        ~TReabilitar() {
            f.btnOK->SetEnabled(true);
            f.btnFechar->SetEnabled(true);
        }
    } reabilitar{*this};
    ui::TWaitCursor espera;
    ExibirProgresso(true);
    try {
        // The order matters: the file is moved only once Processar has returned, so a failed run
        // leaves it in place to be opened again. The path must be read before LimparTela empties
        // the edit.
        FDM->Processar(frameFiltroConta->CodigoConta);
        FDM->MoverArquivoProcessado(rtl::Trim(edArquivoRetorno->Text()));
    } catch (...) {
        // Only the progress display is undone before the exception goes on to the caller.
        // LimparTela is skipped, so the path stays on the screen.
        ExibirProgresso(false);
        throw;
    }
    if (!FDM->Avisos().empty()) {
        std::string texto;
        // One message for all warnings, one per line: the break goes before each except the first.
        // Shown before LimparTela resets the module.
        for (const std::string& a : FDM->Avisos()) texto += (texto.empty() ? "" : "\r\n") + a;
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    }
    LimparTela();
}

void TFormTratarRetorno::LimparTela() {
    edArquivoRetorno->SetText("");
    lbBancoValor->SetCaption("");
    lbCedenteValor->SetCaption("");
    frameFiltroConta->Limpar();
    lbTitulosValor->SetCaption("");
    ExibirProgresso(false);
    FDM->LimparTitulos();
    btnAbrir->SetEnabled(false);
    btnRelatorio->SetEnabled(false);
    // Must follow LimparTitulos, because it decides by whether the dataset still has rows.
    habilitarBotoes();
}

void RegistrarTelaTratarRetorno() {
    RegistrarTela<TFormTratarRetorno>("ratarRetorno1");
    // A static initializer runs once, so the report enters the catalogue a single time however
    // often this function is called. The screen registration above runs on each call.
    static const bool catalogado = [] {
        TRelatorio("RetornoCobranca1", "Retorno de Cobrança", "RetornoCobranca1.xml").Registrar();
        return true;
    }();
    (void)catalogado;
}

}  // namespace quarv
