/*
 * Builds the filter window for the agreement history report and turns its filters into report
 * parameters. The constructor creates the lookup modules, stacks five filter frames in the
 * selection area and ends by resetting them. The three period frames receive the addresses of the
 * form's date fields, so the dates reach VisualizaImprime through those fields, while the
 * agreement and payment method are read from their frames as codes. The report runs only after all
 * three periods have validated.
 */
#include "registers/HistoricoConvenioSelecao.h"

#include "common/UnitDados.h"
#include "framework/FiltroFormaPagtoFrame.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroDataIniFinH.h"
#include "registers/ConvenioDados.h"
#include "registers/ListagemFuncionariosSelecao.h"

namespace quarv {

namespace {
// The form owns the new frame and SbSelecao is its parent. An altura of 0 keeps the frame's own
// height, which lets callers place the next frame from the real Height() of the one above.
template <class T>
T* Quadro(TFormMSelecRel& f, const char* nome, int y, int altura) {
    auto* q = new T(&f);
    q->SetName(nome);
    // At its own size, or at the height given.
    q->SetParent(f.SbSelecao);
    q->SetBounds(8, y, q->Width(), altura ? altura : q->Height());
    return q;
}
}  // namespace

TFormHistoricoConvenioSelecao::TFormHistoricoConvenioSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormHistoricoConvenioSelecao");
    SetCaption("Histórico de convênios - Seleção");
    SetClientWidth(607);
    SetClientHeight(337);

    db::TIBDatabase* bd = GetBancoDados();
    // The module has to exist before FrameConvenio is initialised with it, and it gets no owner,
    // so the destructor frees it.
    FDMConvenio = ui::New<TDMConvenio>(nullptr, bd, true);
    FrameConvenio = Quadro<TFrameFiltroCampoEstrangeiro>(*this, "FrameConvenio", 8, 0);
    FrameConvenio->Inicializar("Convênio", FDMConvenio, "CODIGO", "NOME_RAZAOSOCIAL", "00000");

    FrameVencimento = Quadro<TframeFiltroDataIniFin>(*this, "FrameVencimento", 38, 0);
    FrameVencimento->SetCaption("Vencimento");
    FrameVencimento->DataInicial = &FVencimentoInicial;
    FrameVencimento->DataFinal = &FVencimentoFinal;
    AfastarDoRotulo(*FrameVencimento, 0, 3);
    // Each frame starts below the bottom of the previous one, so a changed height moves everything
    // under it. If FrameVencimento were 60 high, this one would start at 38 + 60 + 6 = 104.
    FrameDataVenda = Quadro<TframeFiltroDataIniFinH>(*this, "FrameDataVenda", 38 + FrameVencimento->Height() + 6, 0);
    FrameDataVenda->SetCaption("Data da venda");
    FrameDataVenda->DataInicial = &FVendaInicial;
    FrameDataVenda->DataFinal = &FVendaFinal;
    AfastarDoRotulo(*FrameDataVenda, 30, 0);
    FrameRecebimento = Quadro<TframeFiltroDataIniFinH>(*this, "FrameRecebimento",
                                                       FrameDataVenda->Top() + FrameDataVenda->Height() + 6, 0);
    FrameRecebimento->SetCaption("Recebimento");
    FrameRecebimento->DataInicial = &FRecebimentoInicial;
    FrameRecebimento->DataFinal = &FRecebimentoFinal;
    AfastarDoRotulo(*FrameRecebimento, 30, 0);

    FrameFormaPagto = Quadro<TFrameFiltroFormaPagto>(*this, "FrameFormaPagto",
                                                     FrameRecebimento->Top() + FrameRecebimento->Height() + 8, 0);
    // FDMFormaPagto stays null when the financial services are unavailable or return no module;
    // the frame is still created and initialised with that null pointer.
    if (ServicosFinanceiroDisponiveis()) {
        FDMFormaPagto = ServicosFinanceiro().CriarDMFormaPagamento(nullptr, bd, false);
        if (FDMFormaPagto) FDMFormaPagto->SetModoInterno(true);
    }
    // The frame's fields move right by 8 and the frame widens to keep them.
    for (int i = 0; i < FrameFormaPagto->ControlCount(); ++i)
        if (ui::TControl* c = FrameFormaPagto->Controls(i); c != FrameFormaPagto->lbCaption)
            c->SetBounds(c->Left() + 8, c->Top(), c->Width(), c->Height());
    FrameFormaPagto->SetBounds(FrameFormaPagto->Left(), FrameFormaPagto->Top(), FrameFormaPagto->Width() + 8,
                               FrameFormaPagto->Height());
    FrameFormaPagto->Inicializar("Forma de pagto.", FDMFormaPagto, "CODIGO", "SIGLA", "DESCRICAO", "00000",
                                 ClasseFormFormaPagamento());
    // Must come last, since it clears all five frames and then focuses one of them.
    NovaSelecao();
}

// Both modules were created without an owner, so nothing but this destructor releases them.
TFormHistoricoConvenioSelecao::~TFormHistoricoConvenioSelecao() {
    ui::Free(FDMConvenio);
    ui::Free(FDMFormaPagto);
}

void TFormHistoricoConvenioSelecao::NovaSelecao() {
    FrameConvenio->Limpar();
    FrameVencimento->Limpar();
    FrameDataVenda->Limpar();
    FrameRecebimento->Limpar();
    FrameFormaPagto->Limpar();
    // The inherited reset runs before the focus is set, so the cursor ends on the agreement
    // whatever the base class does.
    TFormMSelecRel::NovaSelecao();
    FrameConvenio->SetFocus();
}

void TFormHistoricoConvenioSelecao::VisualizaImprime(ui::TObject* Sender) {
    // Open ends of due and sale dates stand for the earliest and latest
    // dates; those of the receipt dates stay 0.
    if (!FrameVencimento->Validar(true, true) || !FrameDataVenda->Validar(true, true) ||
        !FrameRecebimento->Validar(false, true))
        return;
    // The date fields are read only past the validation above. The names given here must match the
    // parameters that HistoricoConvenio1 expects.
    TParametroArray p;
    AdicionarParametro(p, "VENCIMENTO_INICIAL", rtl::Variant::FromDate(FVencimentoInicial));
    AdicionarParametro(p, "VENCIMENTO_FINAL", rtl::Variant::FromDate(FVencimentoFinal));
    AdicionarParametro(p, "RECEBIMENTO_INICIAL", rtl::Variant::FromDate(FRecebimentoInicial));
    AdicionarParametro(p, "RECEBIMENTO_FINAL", rtl::Variant::FromDate(FRecebimentoFinal));
    AdicionarParametro(p, "DATA_VENDA_INICIAL", rtl::Variant::FromDate(FVendaInicial));
    AdicionarParametro(p, "DATA_VENDA_FINAL", rtl::Variant::FromDate(FVendaFinal));
    AdicionarParametro(p, "CONVENIO", rtl::Variant(FrameConvenio->GetCodigo()));
    AdicionarParametro(p, "FORMA_PAGAMENTO", rtl::Variant(FrameFormaPagto->GetCodigo()));
    ExecutarRelatorio(Sender, "HistoricoConvenio1", p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
