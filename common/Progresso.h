#pragma once
// The progress window of long operations (see IndicadorProgresso.h, through
// which data modules show it).
#include <functional>
#include <string>
#include <string_view>

#include "common/IndicadorProgresso.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFProgresso : public ui::TForm {
public:
    TFProgresso(ui::TComponent* AOwner, std::string_view AStatus);
    // Created owned by the application, shown and painted at once.
    static TFProgresso* Inicializar(std::string_view AStatus, int AMaxValue, bool AHabilitarParar);

    ui::TLabel* lblAguarde;
    ui::TProgressBar* pbBarra;
    ui::TSpeedButton* btnParar;
    ui::TLabel* lblStatus;

    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Progresso() const { return FProgresso; }
    // Raises EProcessoInterrompido when a stop was requested.
    void SetProgresso(int Value);
    // False, changing nothing, once the position is past the maximum.
    bool IncProgresso();
    const std::string& Status() const { return FStatus; }
    void SetStatus(std::string_view Value);
    bool HabilitarParar() const { return FHabilitarParar; }
    void SetHabilitarParar(bool Value);
    bool Parar() const { return FParar; }
    void SetParar(bool Value) { FParar = Value; }
    TTipoParadaProgresso TipoParada() const { return FTipoParada; }
    void SetTipoParada(TTipoParadaProgresso Value) { FTipoParada = Value; }

private:
    void btnPararClick() { SetParar(true); }
    int FMaxValue = 100;
    int FProgresso = 0;
    std::string FStatus;
    bool FParar = false;
    bool FHabilitarParar = false;
    TTipoParadaProgresso FTipoParada = ppUsuario;
};

// Each text a progress window shows, as it shows it (a test follows a long
// operation's steps so); empty: none.
void RegistrarObservadorProgresso(std::function<void(const std::string& Status)> Observador);

}  // namespace quarv
