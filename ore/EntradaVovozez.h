#pragma once
// "Entrada de Minério": the register window billing the analysed lots.
// "&Alterar" opens a lot for billing (an analysed lot takes the day's
// quotations and parameters), "&Gravar" saves it and writes its purchase and
// payable, "&Excluir" reverses the billing.
#include <memory>
#include <string>
#include <vector>

#include "framework/UnitMCadastro.h"
#include "ore/LacreDados.h"

namespace ui {
class TDBCheckBox;
class TDBValueComboBox;
class TEdit;
class TMemo;
class TMenuItem;
}  // namespace ui

namespace quarv::vovozez {

class TDMEntradaVovozez;

class TFormEntradaVovozez : public TFormMCadastro, public IObservadorLacre {
public:
    explicit TFormEntradaVovozez(ui::TComponent* AOwner);
    TFormEntradaVovozez(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormEntradaVovozez() override;

    TDMEntradaVovozez& DM();
    ui::TDBCheckBox* chkCalcular;
    ui::TDBValueComboBox* cbCondicaoPagamento;
    ui::TDBValueComboBox* cbSituacao;
    ui::TMemo* edLacre;
    // "Demonstrativo de Entrega...", "Demonstrativo - Lacres...", "&Listagem...".
    ui::TMenuItem *DemonstrativoEntrega1, *DemonstrativoLacres1, *Listagem1;
    // The field edits by column name ("VALOR_LME", "DESC_TEOR_ARSENIO").
    ui::TEdit* Campo(const std::string& coluna) const;

    TDMCadastro* CriarDM() override;
    // Focuses the DNPM process.
    void AoEntrarEdicao() override;
    void FormDestroy(ui::TObject* Sender) override;
    // The computed fields typed only while "Calcular" is clear.
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The seals of the lot shown again.
    void Atualizar() override;

private:
    struct TCampo;
    void montar();
    void estados();
    std::vector<std::unique_ptr<TCampo>> campos_;
    ui::TEdit* edPenalTotal_ = nullptr;
};

}  // namespace quarv::vovozez
