#pragma once
// The progress window of long operations: a bar, a status line and an
// optional stop button. Each advance lets pending messages run, so the stop
// button can be pressed; a requested stop raises at the next advance.
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Who asked for the stop; it chooses the text of the exception.
enum TTipoParadaProgresso { ppUsuario = 0, ppSistema = 1 };

// Raised by an advance after a stop was requested.
class EProcessoInterrompido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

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

}  // namespace quarv
