#pragma once
// "Trocas": the exchange register window, with the items given back and the
// search of the sale items they come from.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBEdit;
class TDBMemo;
class TEdit;
class TEditNumero;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMTrocas;
class TframeEdicaoCampoEstrangeiro;
struct TTela;

class TFormTrocas : public TFormMCadastro1xN {
public:
    explicit TFormTrocas(ui::TComponent* AOwner);
    TFormTrocas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edData = nullptr, *edSituacao = nullptr, *edNotaFiscal = nullptr,
                *edValorTotal = nullptr;
    ui::TComboBox* cbTipoDevolucao = nullptr;   // "Desistência", "Devolução"
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnGerarNotaFiscal = nullptr, *btnAdicionar = nullptr;
    TframeEdicaoCampoEstrangeiro *frameCliente = nullptr, *frameResponsavel = nullptr;
    ui::TCheckBox *ckPesquisarTodas = nullptr, *ckPesquisarUltimas = nullptr;
    ui::TEditNumero* edQtdUltimas = nullptr;

    TDMTrocas* DMTrocas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // "&Adicionar": the search options copied to the module, then a new item.
    void btnAdicionarClick();
    void GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState Shift);

private:
    bool FMostrandoTipo = false;
    void montar();
    void mostrarTipo();
};

void RegistrarTelaTrocas();

}  // namespace quarv
