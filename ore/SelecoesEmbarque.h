#pragma once
// The shipment report selections: the shipment listing (period, client,
// mining process), the spread (period, client, administration rate kept
// for the user) and the lots of a shipment.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TCheckBox;
class TEdit;
class TEditNumero;
}  // namespace ui

namespace quarv {
class TframeFiltroDataIniFinH;
class TFrameFiltroCampoEstrangeiro;
}

namespace quarv::vovozez {

// "Listagem de Embarques - Seleção" ("EmbarqueVovozez1").
class TFormSelecaoListagemEmbarque : public TFormMSelecRel {
public:
    explicit TFormSelecaoListagemEmbarque(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    TFrameFiltroCampoEstrangeiro* FrameCliente;
    ui::TEdit* edProcesso;
    ui::TCheckBox* chkAgruparProcesso;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The spread ("EmbarqueVovozez2"), under the same caption.
class TFormSelecaoSpreadEmbarque : public TFormMSelecRel {
public:
    explicit TFormSelecaoSpreadEmbarque(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    TFrameFiltroCampoEstrangeiro* FrameCliente;
    ui::TEditNumero* edTaxaAdm;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// "Lotes do Embarque - Seleção" ("EntradaVovozez3"): the lots of a shipment,
// always previewed.
class TFormLotesEmbarqueSelecao : public TFormMSelecRel {
public:
    explicit TFormLotesEmbarqueSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    TFrameFiltroCampoEstrangeiro* FrameCliente;
    // "Embarque #": the shipment by its ID, its client's name beside.
    TFrameFiltroCampoEstrangeiro* FrameEmbarque;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    // The preset shipment, used by the next reset only.
    void SetIdEmbarque(int id) { idEmbarque_ = id; }
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int idEmbarque_ = 0;
};

}  // namespace quarv::vovozez
