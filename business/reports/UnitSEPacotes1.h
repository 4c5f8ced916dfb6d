#pragma once
// "Listagem de Pacotes - Seleção": each product bundle of a period (or one
// bundle) with its items and totals; a bundle without items still prints
// its header and total.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMCadastro;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroDataIniFin;

class TFormSEPacotes1 : public TFormMSelecRel {
public:
    explicit TFormSEPacotes1(ui::TComponent* AOwner);
    ~TFormSEPacotes1() override;
    TFrameFiltroCampoEstrangeiro* FramePacote = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    TDMCadastro* FDMPacotes = nullptr;
};

}  // namespace quarv
