/*
 * Declares the record-editing window for account movements on top of TFormMCadastro: it overrides
 * the base's data-module factory and its hooks for entering edit, refreshing buttons, record
 * changes and the form's own events. The widgets are public pointers that start null, so none can
 * be used before it has been assigned.
 */
#pragma once
// "Movimentação de contas": the account movements; the ones typed here are
// kept here in full, those of other modules only take observations and
// reconciliation marks.
#include "framework/UnitMCadastro.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
class TMenuItem;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMMovContas;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormMovContas : public TFormMCadastro {
public:
    explicit TFormMovContas(ui::TComponent* AOwner);
    TFormMovContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edNumLancto = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edNumDoc = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameContaDebito = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameContaCredito = nullptr;
    // Held by value, unlike the frames around it, so its full header has to be included above; the
    // pointer members get by with forward declarations.
    TCaixasDespesaGrupo DespesaGrupo;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCusto = nullptr;
    ui::TDBEdit* edHistorico = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TDBCheckBox* chkDebitoConciliado = nullptr;
    ui::TDBEdit* edDebitoDataConciliacao = nullptr;
    ui::TDBCheckBox* chkCreditoConciliado = nullptr;
    ui::TDBEdit* edCreditoDataConciliacao = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameResponsavel = nullptr;
    ui::TSpeedButton* btnManutencaoCaixa = nullptr;
    ui::TMenuItem* FichadeMovimentao1 = nullptr;

    // Returns the module under its derived type, which is only forward declared here: a caller
    // that reaches into it must include that type's own header.
    TDMMovContas* DMMovContas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void FormCreate(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    // The account maintenance window, modal.
    void btnManutencaoCaixaClick();

private:
    void montar();
};

}  // namespace quarv
