#pragma once
// "Caixa": the cash desk's movements; the entries typed here are kept here,
// the others are shown read-only.
#include <functional>

#include "framework/UnitMCadastro.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TDBValueComboBox;
class TDBEdit;
class TDBMemo;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMCaixa;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormCaixa : public TFormMCadastro {
public:
    explicit TFormCaixa(ui::TComponent* AOwner);
    TFormCaixa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBValueComboBox* CBDC = nullptr;
    ui::TDBEdit* edNumLancto = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edNumDoc = nullptr;
    TCaixasDespesaGrupo DespesaGrupo;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCusto = nullptr;
    ui::TDBEdit* edHistorico = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameResponsavel = nullptr;
    ui::TSpeedButton* btnManutencaoCaixa = nullptr;
    ui::TMenuItem* MovimentodoCaixa1 = nullptr;
    ui::TMenuItem* ResumoFinanceiroDiario1 = nullptr;
    ui::TMenuItem* FichadeMovimentacao1 = nullptr;

    TDMCaixa* DMCaixa() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void FormCreate(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    // The cash-day dialog on the cash desk's account, modal.
    void btnManutencaoCaixaClick();

private:
    void montar();
};

// The cash reports of a popup menu, in this order: "&Movimento do Caixa...",
// "&Resumo Financeiro Diário..." and "Ficha de Movimentação", owned by the
// menu's owner.
struct TRelatoriosCaixa {
    ui::TMenuItem* Movimento;
    ui::TMenuItem* Resumo;
    ui::TMenuItem* Ficha;
};
TRelatoriosCaixa AdicionarRelatoriosCaixa(ui::TPopupMenu& Menu, std::function<void()> Movimento,
                                          std::function<void()> Resumo, std::function<void()> Ficha);

// What a click on the main window's menu item does (nothing without one).
void ExecutarItemMenuPrincipal(const char* Item);

}  // namespace quarv
