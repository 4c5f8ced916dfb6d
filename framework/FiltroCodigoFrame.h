#pragma once
// A foreign-key filter frame that keeps an integer of its owner equal to the
// code chosen (0 when none), so the owner reads the variable, not the frame.
// A typed code that finds no row keeps no restriction (0), unless the frame
// keeps it as typed (FManterCodigoDesconhecido): the owner then filters on a
// code no row has and finds nothing, instead of everything.
#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TFrameFiltroCodigo : public TFrameFiltroCampoEstrangeiro {
public:
    using TFrameFiltroCampoEstrangeiro::TFrameFiltroCampoEstrangeiro;

    // The owner's variable (none: nothing is kept).
    void SetVariavel(int* Variavel);
    void Limpar() override;
    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;

protected:
    bool FManterCodigoDesconhecido = false;

private:
    void manter();
    int* FVariavel = nullptr;
};

}  // namespace quarv
