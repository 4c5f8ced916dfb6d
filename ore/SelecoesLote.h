#pragma once
// The report selections of the weighing and analysis windows: the analysis
// bulletin and the recipient's receipt (a date, a lot range and a
// recipient) and the weighing labels (a period and a lot range).
#include "framework/UnitMSelecRel.h"

namespace ui {
class TEdit;
}

namespace quarv {
class TframeFiltroDataIniFinH;
class TFrameFiltroCampoEstrangeiro;
}

namespace quarv::vovozez {

// "Boletim de Análise - Seleção" ("BoletimAnaliseMin1"); the receipt below
// shares its filters.
class TFormBoletimAnaliseSelecao : public TFormMSelecRel {
public:
    explicit TFormBoletimAnaliseSelecao(ui::TComponent* AOwner);
    ui::TEdit *edData, *edLoteInicial, *edLoteFinal;
    TFrameFiltroCampoEstrangeiro* FrameDestinatario;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

protected:
    const char* relatorio_ = "BoletimAnaliseMin1";
    bool exigirDestinatario_ = false;
};

// "Recibo do Destinatário" ("ReciboDestinatario1"): a recipient is required.
class TFormReciboDestinatarioSelecao : public TFormBoletimAnaliseSelecao {
public:
    explicit TFormReciboDestinatarioSelecao(ui::TComponent* AOwner);
};

// "Etiquetas - Seleção" ("EtiquetaPesagemMin1").
class TFormEtiquetasPesagemSelecao : public TFormMSelecRel {
public:
    explicit TFormEtiquetasPesagemSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFinH* FramePeriodo;
    ui::TEdit *edLoteInicial, *edLoteFinal;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv::vovozez
