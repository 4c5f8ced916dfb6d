#pragma once
// The progress of a long operation, shown in the progress window for as long
// as the indicator lives: a bar, a status line and an optional stop button.
// Data modules report their progress through it without reaching the window.
// Each advance lets pending messages run, so the stop button can be pressed;
// a requested stop raises at the next advance.
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace quarv {

// Who asked for the stop; it chooses the text of the exception.
enum TTipoParadaProgresso { ppUsuario = 0, ppSistema = 1 };

// Raised by an advance after a stop was requested.
class EProcessoInterrompido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TFProgresso;

class TIndicadorProgresso {
public:
    // Shows the window at once, owned by the application.
    TIndicadorProgresso(std::string_view Status, int MaxValue, bool HabilitarParar);
    ~TIndicadorProgresso();
    TIndicadorProgresso(const TIndicadorProgresso&) = delete;
    TIndicadorProgresso& operator=(const TIndicadorProgresso&) = delete;

    int MaxValue() const;
    void SetMaxValue(int Value);
    int Progresso() const;
    // Raises EProcessoInterrompido when a stop was requested.
    void SetProgresso(int Value);
    // False, changing nothing, once the position is past the maximum.
    bool IncProgresso();
    const std::string& Status() const;
    void SetStatus(std::string_view Value);
    // Hides the window (before a message box, say); it stays until the end.
    void Ocultar();

private:
    TFProgresso* FJanela;
};

}  // namespace quarv
