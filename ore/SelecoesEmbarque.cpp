/*
 * Builds three selection dialogs that turn their controls into named parameters and run a report
 * with them. They share a layout helper that places the period and client frames and tells each
 * form where its own controls begin. A constructor places the controls and then resets them
 * through NovaSelecao; VisualizaImprime validates the period, gathers the parameters, runs the
 * report and hands over to the base class. The period dates live in the form, and the frame
 * reaches them through pointers.
 */
#include "ore/SelecoesEmbarque.h"

#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "ore/JanelasMinerio.h"
#include "ore/ListaMinerio.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFinH.h"
#include "ore/Parametro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

namespace {
// The period frame and the client code below it; the y after them.
int Periodo(TFormMSelecRel& f, TframeFiltroDataIniFinH*& frame, rtl::TDateTime* ini, rtl::TDateTime* fim,
            TFrameFiltroCampoEstrangeiro*& cliente) {
    frame = ColocarFrame<TframeFiltroDataIniFinH>(f.SbSelecao, &f, "FramePeriodo", 8, 8);
    // The frame receives the addresses of the form's own date fields, so DataInicial and DataFinal
    // must live as long as the frame does.
    frame->DataInicial = ini;
    frame->DataFinal = fim;
    // Positions follow the real frame heights with gaps of 8: a period frame 50 high puts the
    // client at 66, and a client frame 24 high then makes the result 98.
    const int y = 8 + frame->Height() + 8;
    cliente = FrameClienteQuarv(f.SbSelecao, &f, "FrameCliente", "Cliente", 8, y);
    return y + cliente->Height() + 8;
}
}  // namespace

TFormSelecaoListagemEmbarque::TFormSelecaoListagemEmbarque(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoListagemEmbarque");
    SetCaption("Listagem de Embarques - Seleção");
    SetClientWidth(530);
    SetClientHeight(230);
    const int y = Periodo(*this, FramePeriodo, &DataInicial, &DataFinal, FrameCliente);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblProcesso", 8, y + 3, 80, 16, "&Processo:");
    edProcesso = ui::Place<ui::TEdit>(SbSelecao, this, "edProcesso", 96, y, 110, 22);
    chkAgruparProcesso =
        ui::Place<ui::TCheckBox>(SbSelecao, this, "chkAgruparProcesso", 8, y + 30, 220, 20, "Agrupar por processo");
    // Comes last because the reset dereferences the controls placed above. Called from a
    // constructor, it runs this class's version even for a derived object.
    NovaSelecao();
}

void TFormSelecaoListagemEmbarque::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    edProcesso->SetText("");
    chkAgruparProcesso->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
}

void TFormSelecaoListagemEmbarque::VisualizaImprime(ui::TObject* Sender) {
    // A refused period ends the request here: no report runs and the base class is not called.
    if (!FramePeriodo->Validar(false, true)) return;
    std::string processo;
    // Punctuation is dropped and the digits stay text, so leading zeros survive: "012.345/2024"
    // becomes "0123452024".
    for (char c : edProcesso->Text())
        if (c >= '0' && c <= '9') processo += c;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // A value the engine binds: the process digits as they are.
    AdicionarParametro(p, "PROCESSO", rtl::Variant(processo));
    AdicionarParametro(p, "AGRUPAR_PROCESSO", rtl::Variant(Marcado(chkAgruparProcesso)));
    ExecutarRelatorio(Sender, "EmbarqueVovozez1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormSelecaoSpreadEmbarque::TFormSelecaoSpreadEmbarque(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoSpreadEmbarque");
    SetCaption("Listagem de Embarques - Seleção");
    SetClientWidth(530);
    SetClientHeight(200);
    const int y = Periodo(*this, FramePeriodo, &DataInicial, &DataFinal, FrameCliente);
    ui::Place<ui::TLabel>(SbSelecao, this, "lblTaxaAdm", 8, y + 3, 80, 16, "Taxa Adm.:");
    edTaxaAdm = ui::Numero(ui::Place<ui::TEditNumero>(SbSelecao, this, "edTaxaAdm", 96, y, 80, 22), "Taxa Adm.");
    NovaSelecao();
}

void TFormSelecaoSpreadEmbarque::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    // The box starts from the rate kept in the ini file, or 0 when none is stored. The mask shows
    // at most three decimals, so 2.5 appears without padding zeros.
    edTaxaAdm->SetText(TextoNumero(TextoParaDecimal(GetIniFile2().ReadString("ListagemSpread", "TaxaAdm", "0")),
                                   "0.###"));
    TFormMSelecRel::NovaSelecao();
}

void TFormSelecaoSpreadEmbarque::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    // Read once as a percentage, then used in two scales: 2.5 goes to the report as 0.025 and to
    // the ini file as 2.5.
    const double taxa = edTaxaAdm->Valor();
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    AdicionarParametro(p, "TAXA_ADM", rtl::Variant(taxa / 100));
    ExecutarRelatorio(Sender, "EmbarqueVovozez2", p);
    // Saved after the report call, so an exception there leaves the earlier rate in place.
    GetIniFile2().WriteString("ListagemSpread", "TaxaAdm", DecimalParaTexto(taxa));
    GetIniFile2().UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

TFormLotesEmbarqueSelecao::TFormLotesEmbarqueSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormLotesEmbarqueSelecao");
    SetCaption("Lotes do Embarque - Seleção");
    SetClientWidth(530);
    SetClientHeight(200);
    const int y = Periodo(*this, FramePeriodo, &DataInicial, &DataFinal, FrameCliente);
    FrameEmbarque = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "FrameEmbarque", 8, y);
    FrameEmbarque->Inicializar("Embarque #", NovaListaEmbarques(this), "ID", "NOME_CLIENTE", "00000");
    FrameEmbarque->AlargarRotulo(24);
    NovaSelecao();
}

void TFormLotesEmbarqueSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    FrameCliente->Limpar();
    FrameEmbarque->Limpar();
    // Must follow the Limpar above, which would otherwise wipe the preset. After SetIdEmbarque(37)
    // the next reset fills in 37, and the one after that leaves the field cleared. The
    // constructor's own reset has already run by the time a caller can set an ID, so another
    // NovaSelecao is needed for it to show.
    if (idEmbarque_ > 0) FrameEmbarque->SetCodigo(idEmbarque_);
    idEmbarque_ = 0;
    TFormMSelecRel::NovaSelecao();
}

void TFormLotesEmbarqueSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(false, true)) return;
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(DataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(DataFinal));
    AdicionarParametro(p, "CLIENTE", rtl::Variant(FrameCliente->GetCodigo()));
    // The shipment goes along with the period and client rather than replacing them, so the period
    // must be valid even when a shipment is chosen.
    AdicionarParametro(p, "ID", rtl::Variant(FrameEmbarque->GetCodigo()));
    // "&Imprimir" previews too.
    DMRelatorio().Executar("EntradaVovozez3", p, true, 1, false, TZoomRelatorio::LarguraPagina);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv::vovozez
