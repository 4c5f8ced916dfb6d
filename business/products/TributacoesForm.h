#pragma once
// "Tributações": the tax rules' register window. The ICMS group shows for
// ICMS rules (the ISS rate for ISS ones); the situation code decides which
// of the multi-phase or single-phase (fuel) fields apply, and the ICMS
// adjustment code applies only with a fiscal observation.
#include <string>
#include <utility>
#include <vector>

#include "framework/UnitMCadastro.h"

namespace ui {
class TControl;
class TDBComboBox;
class TDBGrid;
class TDBEdit;
class TDBValueComboBox;
class TGroupBox;
class TLabel;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMTextos;
class TDMTributacoes;
class TframeEdicaoCampoEstrangeiro;
struct TTela;

class TFormTributacoes : public TFormMCadastro {
public:
    explicit TFormTributacoes(ui::TComponent* AOwner);
    TFormTributacoes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edCodigo = nullptr, *edAliquotaISS = nullptr;
    ui::TDBValueComboBox *cbIncidencia = nullptr, *cbOrigem = nullptr, *cbTipo = nullptr;
    ui::TGroupBox* gbICMS = nullptr;
    TframeEdicaoCampoEstrangeiro* FrameObsFiscal = nullptr;
    ui::TDBComboBox* cbAjuste = nullptr;                       // "&Cód. ajuste ICMS:"
    ui::TPanel *pnMultifasico = nullptr, *pnMonofasico = nullptr;
    // "Índice nas impressoras fiscais": the rule's index in each fiscal
    // printer (the module's TabelaDetalhe), shown for the codes 00 and 20.
    ui::TLabel* lbIndices = nullptr;
    ui::TDBGrid* grdIndices = nullptr;
    db::TDataSource dsIndices;
    // The controls the situation code enables, by field of the panels.
    ui::TControl* Controle(const std::string& Nome) const;

    TDMTributacoes* DMTributacoes() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    // The enabling rules by the tax and the situation code.
    void AtualizarCampos();
    void PesquisarObsFiscal();

private:
    void montar();
    std::vector<std::pair<ui::TLabel*, ui::TControl*>> FRotulos;   // each label with its control
    std::vector<std::pair<std::string, ui::TControl*>> FControles;
    TDMTextos* FPesqTextos = nullptr;   // the fiscal texts' search, owned
};

void RegistrarTelaTributacoes();

}  // namespace quarv
