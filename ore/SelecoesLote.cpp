/*
 * Builds the selection dialogs for reports on lots: an analysis bulletin by day, a recipient's
 * receipt derived from it, and weighing labels by period. Two local helpers lay out the pair of
 * lot boxes and read them as whole numbers. The receipt reuses the bulletin's controls and
 * printing code, changing its behaviour through two members, relatorio_ and exigirDestinatario_.
 * Bad input is refused by exceptions raised before the report starts, except for the label period,
 * whose refusal simply returns.
 */
#include "ore/SelecoesLote.h"

#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFinH.h"
#include "ore/JanelasMinerio.h"
#include "ore/Parametro.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

namespace {
// A whole number typed (0 when empty).
int Inteiro(const ui::TEdit* e, const char* campo) {
    // Blanks around the number are ignored: " 12 " gives 12, a blank box gives 0, and "12a" throws
    // with the field's name in the message. A typed 0 and an empty box are therefore the same to
    // the caller.
    const std::string t = rtl::Trim(e->Text());
    int v = 0;
    if (!t.empty() && !rtl::TryStrToInt(t, v)) throw rtl::Exception(std::string("Valor inválido em '") + campo + "': " + t);
    return v;
}

// "Lote:" ... "a", with their label.
void FaixaLotes(ui::TWinControl* pai, ui::TComponent* dono, int y, ui::TEdit*& inicial, ui::TEdit*& final) {
    // The label sits 3 lower than the boxes to line up with their text. The two edits are handed
    // back through the reference parameters, and the caller's fields must be filled this way
    // before its first reset.
    ui::Place<ui::TLabel>(pai, dono, "lblLote", 8, y + 3, 40, 16, "Lote:");
    inicial = ui::Place<ui::TEdit>(pai, dono, "edLoteInicial", 56, y, 80, 22);
    ui::Place<ui::TLabel>(pai, dono, "lblLoteA", 144, y + 3, 16, 16, "a");
    final = ui::Place<ui::TEdit>(pai, dono, "edLoteFinal", 164, y, 80, 22);
}
}  // namespace

TFormBoletimAnaliseSelecao::TFormBoletimAnaliseSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormBoletimAnaliseSelecao");
    SetCaption("Boletim de Análise - Seleção");
    SetClientWidth(530);
    SetClientHeight(200);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblData", 8, 11, 40, 16, "Data:");
    edData = ui::Place<ui::TEdit>(SbSelecao, this, "edData", 56, 8, 96, 22);
    FaixaLotes(SbSelecao, this, 38, edLoteInicial, edLoteFinal);
    FrameDestinatario = FrameClienteQuarv(SbSelecao, this, "FrameDestinatario", "Destinatário", 8, 68);
    FrameDestinatario->AlargarRotulo(36);
    // Needs the date box, both lot boxes and the recipient frame in place, as the reset touches
    // them all.
    NovaSelecao();
}

void TFormBoletimAnaliseSelecao::NovaSelecao() {
    edData->SetText(TextoData(DiaLojaPadrao()));
    edLoteInicial->SetText("");
    edLoteFinal->SetText("");
    FrameDestinatario->Limpar();
    TFormMSelecRel::NovaSelecao();
    // Done after the base reset, so the cursor ends in the date box whatever that reset does with
    // the focus.
    SetActiveControl(edData);
}

void TFormBoletimAnaliseSelecao::VisualizaImprime(ui::TObject* Sender) {
    const int destinatario = FrameDestinatario->GetCodigo();
    // A code of 0 means no recipient was chosen. That is accepted here unless the derived form has
    // made the recipient mandatory.
    if (exigirDestinatario_ && destinatario == 0) throw rtl::Exception("Informe o destinatário");
    // The day as typed (rtl::TypedToDate): a text that is no date is refused
    // naming the field, never read as 0.
    if (rtl::Trim(edData->Text()).empty()) throw rtl::Exception("Informe a data");
    const rtl::TDateTime data = rtl::TypedToDate(edData->Text(), "Data");
    TParametroArray p;
    AdicionarParametro(p, "DATA", rtl::Variant::FromDate(data));
    // Inteiro may throw while the parameters are being gathered, which leaves the report
    // unstarted. Both boxes report errors under the same name, "Lote".
    AdicionarParametro(p, "LOTE_INICIAL", rtl::Variant(Inteiro(edLoteInicial, "Lote")));
    AdicionarParametro(p, "LOTE_FINAL", rtl::Variant(Inteiro(edLoteFinal, "Lote")));
    AdicionarParametro(p, "DESTINATARIO", rtl::Variant(destinatario));
    // The report name comes from a member, so the derived form prints its own template through
    // this same method.
    ExecutarRelatorio(Sender, relatorio_, p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormReciboDestinatarioSelecao::TFormReciboDestinatarioSelecao(ui::TComponent* AOwner)
    : TFormBoletimAnaliseSelecao(AOwner) {
    // The base constructor has already built and reset the controls; these assignments replace its
    // name and caption, and the two members are not read until printing.
    SetName("FormReciboDestinatarioSelecao");
    SetCaption("Recibo do Destinatário");
    relatorio_ = "ReciboDestinatario1";
    exigirDestinatario_ = true;
}

TFormEtiquetasPesagemSelecao::TFormEtiquetasPesagemSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormEtiquetasPesagemSelecao");
    SetCaption("Etiquetas - Seleção");
    SetClientWidth(420);
    SetClientHeight(170);
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFinH>(SbSelecao, this, "FramePeriodo", 8, 8);
    // Points the frame at this form's dates, which are read back below once Validar has accepted
    // the period.
    FramePeriodo->DataInicial = &DataInicial;
    FramePeriodo->DataFinal = &DataFinal;
    // The lot row goes 8 below the period frame: a frame 50 high puts it at 66.
    FaixaLotes(SbSelecao, this, 8 + FramePeriodo->Height() + 8, edLoteInicial, edLoteFinal);
    NovaSelecao();
}

void TFormEtiquetasPesagemSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    edLoteInicial->SetText("");
    edLoteFinal->SetText("");
    TFormMSelecRel::NovaSelecao();
}

void TFormEtiquetasPesagemSelecao::VisualizaImprime(ui::TObject* Sender) {
    // Checked before the dates are read into the parameters; on refusal the dialog keeps its
    // contents and nothing is printed.
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
    AdicionarParametro(p, "LOTE_INICIAL", rtl::Variant(Inteiro(edLoteInicial, "Lote")));
    AdicionarParametro(p, "LOTE_FINAL", rtl::Variant(Inteiro(edLoteFinal, "Lote")));
    ExecutarRelatorio(Sender, "EtiquetaPesagemMin1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv::vovozez
