/*
 * Declares the selection windows for received and issued cheques, both built on TFormMSelecRel,
 * whose NovaSelecao and VisualizaImprime they override. The controls are public raw pointers that
 * start null, so they can be used only once something has assigned them. Frames, editors and
 * widgets are forward declarations here, which means code that calls into them must include their
 * own headers.
 */
#pragma once
// The cheques received ("ChequesRecebidos1") and issued ("ChequesEmitidos1").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TListBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoData;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCliente;
class TframeFiltroBanco;
class TframeFiltroCampo;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

// "", "Normal", "Quitado", "Devolvido", "Inutilizado" (position - 1 is the
// situation code, -1 any).
void PreencherSituacoesCheque(ui::TComboBox& Combo);

class TFormSEChequesRecebidos : public TFormMSelecRel {
public:
    explicit TFormSEChequesRecebidos(ui::TComponent* AOwner);
    TframeFiltroDataIniFin *FrameVencimento = nullptr, *FrameEntrada = nullptr, *FrameEmissao = nullptr,
                           *FrameQuitacao = nullptr;
    TframeFiltroCampo *FrameEmitente = nullptr, *FrameFavorecido = nullptr;
    TframeFiltroBanco* frameFiltroBanco = nullptr;
    TFrameFiltroCliente* FrameCliente = nullptr;
    TEdicaoNumero *edControle = nullptr, *edNumCheque = nullptr;
    ui::TListBox* LBNumCheque = nullptr;
    ui::TButton *btAddNumCheque = nullptr, *btDelNumCheque = nullptr, *btLimpaLBNumCheque = nullptr;
    ui::TComboBox* CBSituacao = nullptr;
    ui::TCheckBox *chkAgruparBanco = nullptr, *chkAgruparSituacao = nullptr;
    TEdicaoData* edDataBase = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The settlement period only for "Quitado" (its dates kept).
    void CBSituacaoChange();
    void btAddNumChequeClick();
    void btDelNumChequeClick();
    void btLimpaLBNumChequeClick();
    // Each pair holds the start and end of one period. A pair that nothing has filled reads as 0,
    // the zero value of TDateTime, and not as an indeterminate number.
    rtl::TDateTime FVenctoIni = 0, FVenctoFin = 0, FEntradaIni = 0, FEntradaFin = 0, FEmissaoIni = 0, FEmissaoFin = 0,
                   FQuitacaoIni = 0, FQuitacaoFin = 0;
    std::string FBanco;
};

class TFormSEChequesEmitidos : public TFormMSelecRel {
public:
    explicit TFormSEChequesEmitidos(ui::TComponent* AOwner);
    // Declared here and defined out of line, because TDMCadastro is an incomplete type in this
    // header and cannot properly be destroyed from it.
    ~TFormSEChequesEmitidos() override;
    TframeFiltroConta* FrameConta = nullptr;
    TframeFiltroDataIniFin *FrameVencimento = nullptr, *FrameEmissao = nullptr;
    TframeFiltroCampo* FrameFavorecido = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFornecedor = nullptr;
    ui::TCheckBox *chkCooperado = nullptr, *chkNaoCooperado = nullptr, *chkAgruparSituacao = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    ui::TRadioGroup *rgTipoRelatorio = nullptr, *rgOrdenacao = nullptr;
    TEdicaoData* edDataBase = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FVenctoIni = 0, FVenctoFin = 0, FEmissaoIni = 0, FEmissaoFin = 0;

private:
    // Private, unlike the controls: other code reaches the suppliers through FrameFornecedor and
    // not through this pointer.
    TDMCadastro* FDMFornecedores = nullptr;
};

}  // namespace quarv
