#pragma once
// "Análise": the register window of the laboratory results of the weighed
// and analysed lots.
#include "framework/UnitMCadastro.h"
#include "ore/LacreDados.h"

namespace ui {
class TDBEdit;
class TMemo;
class TMenuItem;
}  // namespace ui

namespace quarv::vovozez {

class TDMAnalise;

class TFormAnalise : public TFormMCadastro, public IObservadorLacre {
public:
    explicit TFormAnalise(ui::TComponent* AOwner);
    TFormAnalise(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    ~TFormAnalise() override;

    ui::TDBEdit *edData, *edLote, *edProduto, *edDestinatario, *edNomeDestinatario, *edPesoUmido, *edUmidade,
        *edTeorFerro, *edTeorEstanho, *edPesoSeco, *edEstanhoContido, *edDataAnalise;
    ui::TDBEdit* edTeor[7];
    ui::TMemo* edLacre;
    ui::TMenuItem* BoletimAnalise1;   // "&Boletim de Análise..."

    TDMAnalise& DM();
    TDMCadastro* CriarDM() override;
    // Focuses the moisture.
    void AoEntrarEdicao() override;
    void FormDestroy(ui::TObject* Sender) override;
    // The seals of the record shown again.
    void Atualizar() override;

private:
    void montar();
};

}  // namespace quarv::vovozez
