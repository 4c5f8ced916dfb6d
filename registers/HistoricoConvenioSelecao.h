/*
 * Declares the filter window of the agreement history report, which keeps its lookup modules and
 * period dates as private state shared by the constructor, the frames and VisualizaImprime.
 */
#pragma once
// "Histórico de convênios - Seleção": the agreements' history by due date,
// sale date, receipt date, agreement and payment method
// ("HistoricoConvenio1").
#include "framework/UnitMSelecRel.h"

namespace quarv {

class TDMCadastro;
class TDMConvenio;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroFormaPagto;
class TframeFiltroDataIniFin;
class TframeFiltroDataIniFinH;

class TFormHistoricoConvenioSelecao : public TFormMSelecRel {
public:
    explicit TFormHistoricoConvenioSelecao(ui::TComponent* AOwner);
    ~TFormHistoricoConvenioSelecao() override;

    TFrameFiltroCampoEstrangeiro* FrameConvenio = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    TframeFiltroDataIniFinH* FrameDataVenda = nullptr;
    TframeFiltroDataIniFinH* FrameRecebimento = nullptr;
    TFrameFiltroFormaPagto* FrameFormaPagto = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    TDMConvenio* FDMConvenio = nullptr;
    // Null when no payment method module could be created.
    TDMCadastro* FDMFormaPagto = nullptr;
    // The period frames hold the addresses of these fields; VisualizaImprime reads them once the
    // frames have validated.
    rtl::TDateTime FVencimentoInicial = 0, FVencimentoFinal = 0;
    rtl::TDateTime FVendaInicial = 0, FVendaFinal = 0;
    rtl::TDateTime FRecebimentoInicial = 0, FRecebimentoFinal = 0;
};

}  // namespace quarv
