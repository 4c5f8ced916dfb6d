#pragma once
// "Juros/carência": the titles' own interest rate and grace days, or typed
// ones. The frame has no fine rate, so typed rates charge no fine.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace ui {
class TEditNumero;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TframeJurosCarencia : public ui::TFrame {
public:
    explicit TframeJurosCarencia(ui::TComponent* AOwner = nullptr);

    ui::TRadioGroup* rgJurosCarencia = nullptr;
    ui::TEditNumero* edJuros = nullptr;
    ui::TEditNumero* edCarencia = nullptr;

    // Shows the values without firing the change event.
    void Carregar(bool TaxasTitulo, int Carencia, double TaxaJuros, double TaxaMulta);
    void SetPadrao(bool Padrao);
    void SetJuros(double Taxa);
    void SetCarencia(int Dias);
    bool GetPadrao() const;
    double GetTaxaJuros() const;
    int GetCarencia() const;
    double GetTaxaMulta() const { return 0; }
    void SetOnChange(ui::TNotifyEvent e) { FOnChange = std::move(e); }
    // The radio group, and the edits only together with typed rates.
    void Habilitar(bool v);

private:
    void mostrar();
    void habilitarEdicoes();
    void mudou();
    double lerTaxaJuros() const;
    int lerCarencia() const;
    bool FPadrao = true;
    double FTaxaJuros = 0;
    int FCarencia = 0;
    std::string FTextoEntrada;
    ui::TNotifyEvent FOnChange;
};

}  // namespace quarv
