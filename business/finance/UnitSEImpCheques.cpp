/*
 * Selects cheques by account, number, entry and date and sends them to one of two printing
 * routines. The account drives the rest: changing it runs CarregarConfiguracao, which loads that
 * account's print type and layout and lets tipoAlterado enable the boxes the type uses.
 * VisualizaImprime collects the filters through Selecao, prints, and then writes type and layout
 * back under the same account.
 */
#include "business/finance/UnitSEImpCheques.h"

#include "business/finance/ImpressaoCheques.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/Relatorios.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// A number typed, read as every number in the windows (0 when empty); one
// that is no whole number is refused naming the box.
int numero(const ui::TEditNumero* e) { return static_cast<int>(e->Valor()); }

}  // namespace

TFormSEImpCheques::TFormSEImpCheques(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEImpCheques");
    SetCaption("Impressão de cheques - Seleção");
    SetClientWidth(520);
    SetClientHeight(330);
    auto* sb = SbSelecao;
    FrameConta = ColocarFrame<TframeFiltroConta>(sb, this, "FrameConta", 8, 4);
    // Choosing another account replaces the type and layout on screen, including changes not yet
    // printed with.
    FrameConta->OnAlterar = [this] { CarregarConfiguracao(); };
    int y = FrameConta->Top() + FrameConta->Height() + 6;
    // Places one "from a to" row and moves y down by 27. a and b are references to the member
    // pointers, so the created boxes are stored straight into the form's fields.
    auto par = [&](const char* rotulo, const char* n1, const char* n2, ui::TEditNumero*& a, ui::TEditNumero*& b) {
        ui::Place<ui::TLabel>(sb, this, std::string("lb") + n1, 8, y + 3, 110, 15, rotulo);
        // Both boxes of a row take their field name from the one label, so a refusal names the row
        // as the user sees it.
        const std::string campo = ui::CampoDoRotulo(rotulo);
        a = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, n1, 120, y, 70, 21, ""), campo, {}, "0");
        ui::Place<ui::TLabel>(sb, this, std::string("lb") + n2, 196, y + 3, 10, 15, "a");
        b = ui::Numero(ui::Place<ui::TEditNumero>(sb, this, n2, 210, y, 70, 21, ""), campo, {}, "0");
        a->Inteiro = b->Inteiro = true;
        y += 27;
    };
    par("Nº do cheque:", "edChequeIni", "edChequeFin", edChequeIni, edChequeFin);
    par("Nº do lançamento:", "edLancIni", "edLancFin", edLancIni, edLancFin);
    FramePeriodo = QuadroPeriodo(this, sb, "FramePeriodo", 8, y, &FInicial, &FFinal);
    FramePeriodo->SetCaption("Data de entrada:");
    // The period is optional here, unlike the number rows' empty boxes, which simply count as 0.
    FramePeriodo->SetPermitirVazio(true);
    y += FramePeriodo->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lbTipo", 8, y + 3, 40, 15, "Tipo:");
    cbTipo = ui::Place<ui::TComboBox>(sb, this, "cbTipo", 60, y, 300, 21, "");
    cbTipo->SetStyle(ui::csDropDownList);
    // The position in this list is used as the print format and compared with the fic constants,
    // so the order of the names must match them.
    for (const char* t : NomesFormatoImpressaoCheque) cbTipo->Items().Add(t);
    cbTipo->OnChange = [this](ui::TObject*) { tipoAlterado(); };
    y += 27;
    ui::Place<ui::TLabel>(sb, this, "lbLayout", 8, y + 3, 50, 15, "Layout:");
    edLayout = ui::Place<ui::TEdit>(sb, this, "edLayout", 60, y, 300, 21, "");
    btnLayout = ui::Place<ui::TSpeedButton>(sb, this, "btnLayout", 364, y, 23, 21, "...");
    btnLayout->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.DefaultExt = "lch";
        d.Filter = "Layout de Cheques (*.lch)|*.lch|Todos os Arquivos (*.*)|*.*";
        d.FileName = edLayout->Text();
        if (d.Execute()) edLayout->SetText(d.FileName);
    };
    y += 27;
    ui::Place<ui::TLabel>(sb, this, "lbFolha", 8, y + 3, 50, 15, "Folha:");
    edFolha = ui::Place<ui::TSpinEdit>(sb, this, "edFolha", 60, y, 50, 21, "");
    edFolha->SetMinValue(1);
    edFolha->SetMaxValue(4);
    edFolha->SetValue(1);
}

// The layout file matters for the text layout format alone, and the sheet for any format but the
// cheque printer.
void TFormSEImpCheques::tipoAlterado() {
    const int tipo = cbTipo->ItemIndex();
    edLayout->SetEnabled(tipo == ficTextoLayout);
    btnLayout->SetEnabled(tipo == ficTextoLayout);
    edFolha->SetEnabled(tipo != ficImpressoraCheques);
}

void TFormSEImpCheques::CarregarConfiguracao() {
    const TConfigImpressaoCheque c = LerConfigImpressaoCheque(FrameConta->CodigoConta);
    // A stored format outside 0 to 3 shows the first entry: 3 stays 3, while 4 or -1 becomes 0.
    cbTipo->SetItemIndex(c.Formato >= 0 && c.Formato < 4 ? c.Formato : 0);
    edLayout->SetText(c.Layout);
    edFolha->SetValue(1);
    // Called directly so that the boxes follow the type even if setting the index in code raises
    // no OnChange.
    tipoAlterado();
}

void TFormSEImpCheques::NovaSelecao() {
    FrameConta->Limpar();
    for (ui::TEditNumero* e : {edChequeIni, edChequeFin, edLancIni, edLancFin}) e->SetText("");
    FramePeriodo->Limpar();
    // Has to follow the clearing of the account, because it reads the settings for whatever
    // account the frame holds.
    CarregarConfiguracao();
    TFormMSelecRel::NovaSelecao();
    if (FrameConta->edNumConta->CanFocus()) FrameConta->edNumConta->SetFocus();
}

TSelecaoCheques TFormSEImpCheques::Selecao() const {
    TSelecaoCheques s;
    s.Conta = FrameConta->CodigoConta;
    s.ChequeInicial = numero(edChequeIni);
    s.ChequeFinal = numero(edChequeFin);
    s.LancamentoInicial = numero(edLancIni);
    s.LancamentoFinal = numero(edLancFin);
    s.DataInicial = FramePeriodo->GetDataInicial();
    s.DataFinal = FramePeriodo->GetDataFinal();
    s.Folha = edFolha->Value();
    return s;
}

void TFormSEImpCheques::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar()) return;
    // Read before printing starts, so a number that is refused stops the method with nothing
    // printed or saved.
    const TSelecaoCheques s = Selecao();
    const int tipo = cbTipo->ItemIndex();
    const std::string layout = edLayout->Text();
    // The lambda holds references to the locals above, so it must run before this method returns.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        if (tipo == ficTextoLayout) ImprimirChequesLayout(s, visualizar, layout);
        else ImprimirCheques(s, visualizar, 0, tipo);
    });
    // Comes after the printing, so an exception there leaves the account's stored type and layout
    // as they were.
    GravarConfigImpressaoCheque(s.Conta, {tipo, layout});
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarImpressaoCheques() {
    RegistrarTela<TFormSEImpCheques>("ImpressodeCheques1");
    RegistrarRelatoriosPadrao();
}

}  // namespace quarv
