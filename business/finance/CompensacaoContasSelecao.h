#pragma once
// "Compensação de Contas - Seleção": the demonstrative of the offsets, one
// by its ID (F5 searches them) or those of a period and person.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TSpeedButton;
}

namespace quarv {

class TDMCompensacaoContas;
class TDMPessoas2;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroDataIniFin;

class TFormCompensacaoContasSelecao : public TFormMSelecRel {
public:
    explicit TFormCompensacaoContasSelecao(ui::TComponent* AOwner);
    ~TFormCompensacaoContasSelecao() override;

    TEdicaoNumero* edID = nullptr;
    ui::TSpeedButton* btnPesquisarID = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePessoa = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The offsets' search; the one chosen goes into the ID.
    void PesquisarID();

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TDMPessoas2* FDMPessoas = nullptr;
    TDMCompensacaoContas* FDMCompensacao = nullptr;
};

// The demonstrative of one offset, previewed.
void ImprimirDemonstrativoCompensacao(int ID);
void RegistrarSelecaoCompensacao();

}  // namespace quarv
