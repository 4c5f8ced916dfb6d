/*
 * Runs two selection windows, one for promissory notes and one for payment booklets, that share
 * their two top boxes and the check of the sale number. Both constructors place the controls and
 * end in NovaSelecao, which loads the stored choices. On printing, VendaValidada turns the sale
 * box into a number or throws before anything is stored or printed. The form choice, sale and
 * document then go to ImprimirPromissoria or ImprimirCarne.
 */
#include "business/finance/UnitSEPromissoria.h"

#include "business/finance/ImpressaoPromissoria.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The index in this list is stored and passed on as Formulario, so the order must follow the tp
// constants, from tpMatricial to tpPreImpressoMatricial.
constexpr const char* TiposPromissoria[] = {"Matricial", "Gráfico", "Pré-Impresso (Gráfico)",
                                            "Pré-Impresso (Matricial)"};
// Same rule for the booklets: the positions must follow the tc constants, from tc3Folhas to
// tcGrafico.
constexpr const char* TiposCarne[] = {"Matricial - 3 folhas por página", "Matricial - 4 folhas por página",
                                      "Matricial - 6 folhas por página", "Pré-Impresso (Gráfico)",
                                      "Resumo de Vencimentos", "Gráfico"};

// "Pedido nº:", "Nº Documento:" at the top of a selection window.
void filtrosVenda(TFormMSelecRel& f, ui::TEdit*& pedido, ui::TEdit*& documento) {
    // The second box ends at 35 + 21 = 56, and both windows place their own controls from 62 down.
    // The pointers come back through the reference parameters.
    ui::Place<ui::TLabel>(f.SbSelecao, &f, "lbPedido", 8, 11, 100, 15, "Pedido nº:");
    pedido = ui::Place<ui::TEdit>(f.SbSelecao, &f, "FramePedido", 112, 8, 80, 21, "");
    ui::Place<ui::TLabel>(f.SbSelecao, &f, "lbNumDocumento", 8, 38, 100, 15, "Nº Documento:");
    documento = ui::Place<ui::TEdit>(f.SbSelecao, &f, "edNumDocumento", 112, 35, 120, 21, "");
}

}  // namespace

// Works in three steps: an empty box gives 0, a text that is no positive whole number is refused
// without a query, and the rest is looked up in VENDAS. So " 12 " is searched as 12, while "12a",
// "0" and "-5" throw at once.
int VendaValidada(const ui::TEdit* Edit, db::TIBDatabase* BancoDados) {
    const std::string texto = rtl::Trim(Edit->Text());
    if (texto.empty()) return 0;
    int numero = 0;
    if (!rtl::TryStrToInt(texto, numero) || numero <= 0)
        throw rtl::Exception(rtl::Format("Pedido %s não localizado", {texto}));
    // Stays false unless the query returns a row; the row's content does not matter.
    bool existe = false;
    ConsultarLinhas(
        "select 1 from VENDAS where NUMERO = :NUMERO", [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
        [&](db::TIBSQL&) { existe = true; }, BancoDados);
    if (!existe) throw rtl::Exception(rtl::Format("Pedido %d não localizado", {numero}));
    return numero;
}

// ---------------------------------------------------------------- promissory notes

TFormSEPromissoria::TFormSEPromissoria(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPromissoria");
    SetCaption("Promissória - Seleção");
    SetClientWidth(600);
    SetClientHeight(220);
    filtrosVenda(*this, FramePedido, edNumDocumento);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lbTipo", 8, 65, 100, 15, "&Tipo:");
    cbTipo = ui::Place<ui::TComboBox>(sb, this, "cbTipo", 112, 62, 220, 21, "");
    cbTipo->SetStyle(ui::csDropDownList);
    for (const char* t : TiposPromissoria) cbTipo->Items().Add(t);
    // Covers a type changed by the user; NovaSelecao calls tipoAlterado itself after setting the
    // index.
    cbTipo->OnChange = [this](ui::TObject*) { tipoAlterado(); };
    ui::Place<ui::TLabel>(sb, this, "lbLayout", 8, 92, 100, 15, "&Layout:");
    edLayout = ui::Place<ui::TEdit>(sb, this, "edLayout", 112, 89, 300, 21, "");
    btnLayout = ui::Place<ui::TSpeedButton>(sb, this, "btnLayout", 416, 89, 23, 21, "...");
    btnLayout->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.DefaultExt = "lpr";
        d.Filter = "Layout de Promissórias (*.lpr)|*.lpr|Todos os Arquivos (*.*)|*.*";
        d.FileName = edLayout->Text();
        // A cancelled dialog leaves the layout text as it was.
        if (d.Execute()) edLayout->SetText(d.FileName);
    };
    NovaSelecao();
}

// Among the four types, the pre-printed matrix form is the one that takes a layout file.
void TFormSEPromissoria::tipoAlterado() {
    const bool layout = cbTipo->ItemIndex() == tpPreImpressoMatricial;
    edLayout->SetEnabled(layout);
    btnLayout->SetEnabled(layout);
}

void TFormSEPromissoria::NovaSelecao() {
    FramePedido->SetText("");
    edNumDocumento->SetText("");
    const TConfigPromissoria c = LerConfigPromissoria(true);
    // A stored type outside the list falls back to tpMatricial, so the combo box has a valid entry
    // after a reset.
    cbTipo->SetItemIndex(c.Formulario >= tpMatricial && c.Formulario <= tpPreImpressoMatricial ? c.Formulario
                                                                                                : tpMatricial);
    edLayout->SetText(c.Layout);
    tipoAlterado();
    TFormMSelecRel::NovaSelecao();
}

void TFormSEPromissoria::VisualizaImprime(ui::TObject* Sender) {
    // Comes first because it may throw; a wrong sale number then leaves the stored settings
    // untouched. A result of 0 means no sale was given.
    const int venda = VendaValidada(FramePedido, BancoDados);
    TConfigPromissoria c;
    c.Formulario = cbTipo->ItemIndex();
    c.Layout = rtl::Trim(edLayout->Text());
    const std::string documento = rtl::Trim(edNumDocumento->Text());
    // Stored before printing, so the choice is kept even if the print fails.
    GravarConfigPromissoria(c);
    // Captures the locals by reference and therefore has to run within this call.
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ImprimirPromissoria(c.Formulario, venda, documento, false, visualizar, c.Layout, BancoDados);
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---------------------------------------------------------------- booklets

TFormSECarne::TFormSECarne(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSECarne");
    SetCaption("Carnê - Seleção");
    SetClientWidth(500);
    SetClientHeight(270);
    filtrosVenda(*this, FramePedido, edNumDocumento);
    // A typed document rules out the down payment, so the tick box is switched as the text
    // changes.
    edNumDocumento->OnChange = [this](ui::TObject*) { documentoAlterado(); };
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lbFormulario", 8, 65, 100, 15, "F&ormulário:");
    cbFormulario = ui::Place<ui::TComboBox>(sb, this, "cbFormulario", 112, 62, 240, 21, "");
    cbFormulario->SetStyle(ui::csDropDownList);
    for (const char* t : TiposCarne) cbFormulario->Items().Add(t);
    chkIncluirEntrada = ui::Place<ui::TCheckBox>(sb, this, "chkIncluirEntrada", 112, 90, 200, 17,
                                                 "Incluir entrada no carnê");
    gbVias = ui::Place<ui::TGroupBox>(sb, this, "gbVias", 112, 114, 200, 60, "Vias");
    chkViaCliente = ui::Place<ui::TCheckBox>(gbVias, this, "chkViaCliente", 10, 22, 80, 17, "Cliente");
    chkViaLoja = ui::Place<ui::TCheckBox>(gbVias, this, "chkViaLoja", 100, 22, 80, 17, "Loja");
    NovaSelecao();
}

// Blanks alone count as no document, the same trimmed test VisualizaImprime applies, so the box
// and the printed result agree.
void TFormSECarne::documentoAlterado() { chkIncluirEntrada->SetEnabled(rtl::Trim(edNumDocumento->Text()).empty()); }

void TFormSECarne::NovaSelecao() {
    FramePedido->SetText("");
    edNumDocumento->SetText("");
    const TConfigCarne c = LerConfigCarne();
    cbFormulario->SetItemIndex(c.Formulario >= tc3Folhas && c.Formulario <= tcGrafico ? c.Formulario : tc3Folhas);
    chkIncluirEntrada->SetChecked(c.IncluirEntrada);
    chkViaCliente->SetChecked(c.ViaCliente);
    chkViaLoja->SetChecked(c.ViaLoja);
    // Needs the document box already cleared, so that the down payment box becomes available
    // again.
    documentoAlterado();
    TFormMSelecRel::NovaSelecao();
}

void TFormSECarne::VisualizaImprime(ui::TObject* Sender) {
    const int venda = VendaValidada(FramePedido, BancoDados);
    // c keeps the tick as the user left it, apart from the value used for printing. With the box
    // ticked and document "123" typed, the booklet prints without the down payment but
    // IncluirEntrada is stored as true.
    TConfigCarne c;
    c.Formulario = cbFormulario->ItemIndex();
    c.IncluirEntrada = chkIncluirEntrada->Checked();
    c.ViaCliente = chkViaCliente->Checked();
    c.ViaLoja = chkViaLoja->Checked();
    const std::string documento = rtl::Trim(edNumDocumento->Text());
    // With a document typed the down payment is not asked.
    const bool entrada = c.IncluirEntrada && documento.empty();
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        ImprimirCarne(c.Formulario, venda, documento, c.Vias(), entrada, visualizar, false, BancoDados);
    });
    // Stored after printing, unlike the promissory note: an exception while printing keeps the
    // former settings.
    GravarConfigCarne(c);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void RegistrarSelecaoPromissoria() {
    RegistrarTela<TFormSEPromissoria>("NotaPromissria1");
    RegistrarTela<TFormSECarne>("Carn1");
}

}  // namespace quarv
