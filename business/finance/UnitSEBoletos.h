#pragma once
// "Boletos - Seleção": the company's boletos by due, issue and processing
// dates, payer, account, wallet, variant, agreement and nosso número range,
// linked to receivables and/or stand-alone, grouped as asked ("Boletos1").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMClientes;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormSEBoletos : public TFormMSelecRel {
public:
    explicit TFormSEBoletos(ui::TComponent* AOwner);
    ~TFormSEBoletos() override;

    TframeFiltroDataIniFin *FrameVencimento = nullptr, *FrameEmissao = nullptr, *FrameProcessamento = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePagador = nullptr;
    TframeFiltroConta* FrameConta = nullptr;
    ui::TComboBox *cbCarteira = nullptr, *cbPadrao = nullptr, *cbConvenio = nullptr;
    TEdicaoNumero *edNossoNumeroInicial = nullptr, *edNossoNumeroFinal = nullptr;
    ui::TCheckBox *chkAgruparPagador = nullptr, *chkAgruparContaCarteira = nullptr, *chkAgruparRemessa = nullptr,
                  *chkMostrarTitulosVinculados = nullptr, *chkMostrarVinculados = nullptr, *chkMostrarAvulsos = nullptr;
    ui::TGroupBox* gbVinculados = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The account's wallets, variants and agreements; a typed wallet or
    // agreement not among them is cleared.
    void CodigoContaChange();

private:
    rtl::TDateTime FVencIni = 0, FVencFin = 0, FEmisIni = 0, FEmisFin = 0, FProcIni = 0, FProcFin = 0;
    TDMClientes* FDMClientes = nullptr;
};

void RegistrarSelecaoBoletos();

}  // namespace quarv
