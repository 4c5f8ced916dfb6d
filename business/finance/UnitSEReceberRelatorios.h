/*
 * Declares two report selection windows that share one shape: each builds on TFormMSelecRel, holds
 * its filter controls as pointers, and overrides NovaSelecao and VisualizaImprime. Beside the
 * controls, each form keeps its own date bounds and a people module. RegistrarSelecoesReceber is
 * the one free function offered to the rest of the program.
 */
#pragma once
// Receivables report selections: "Contas a receber por situação"
// ("Receber3") and "Contas recebidas em carteira" ("Receber4").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
// Forward declarations are enough while only pointers are held here; code that reaches into a
// control must include that control's own header.
class TCheckBox;
class TComboBox;
}  // namespace ui

namespace quarv {

class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroFuncionario;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormSEReceberSituacao : public TFormMSelecRel {
public:
    explicit TFormSEReceberSituacao(ui::TComponent* AOwner);
    ~TFormSEReceberSituacao() override;

    ui::TComboBox* cbSituacao = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TFrameFiltroFuncionario* frameFiltroFuncionarioIni = nullptr;
    TFrameFiltroFuncionario* frameFiltroFuncionarioFin = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameDevedor = nullptr;
    ui::TCheckBox* chkAgruparVendedor = nullptr;
    ui::TCheckBox* chkAgruparDevedor = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    // A raw pointer releases nothing when the form goes, so any release has to be written in the
    // out-of-line destructor.
    TDMPessoas2* FDMPessoas = nullptr;
};

class TFormSEReceberEmCarteira : public TFormMSelecRel {
public:
    explicit TFormSEReceberEmCarteira(ui::TComponent* AOwner);
    ~TFormSEReceberEmCarteira() override;

    TframeFiltroConta* FrameConta = nullptr;
    ui::TComboBox* cbCarteira = nullptr;
    TframeFiltroDataIniFin* FrameVencimento = nullptr;
    TframeFiltroDataIniFin* FrameBaixa = nullptr;
    TframeFiltroDataIniFin* FrameConfirmacao = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameDevedor = nullptr;
    ui::TCheckBox* chkAgruparDevedor = nullptr;
    TFrameFiltroFuncionario* FrameVendedor = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The wallets of the chosen account; a typed one not among them is cleared.
    void CodigoContaChange();

private:
    // Start and end bounds in pairs, one pair for each of the three date frames above, zeroed so
    // that none is read uninitialised.
    rtl::TDateTime FVencIni = 0, FVencFin = 0, FBaixaIni = 0, FBaixaFin = 0, FConfIni = 0, FConfFin = 0;
    TDMPessoas2* FDMPessoas = nullptr;
};

void RegistrarSelecoesReceber();

}  // namespace quarv
