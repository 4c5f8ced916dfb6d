#pragma once
// The writer of block D of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroD001 : TOpenBlocos {};

class TBloco_D : public TBlocoComAbertura<TRegistroD001> {
public:
    TRegistroD001* RegistroD001() const { return FAbertura.get(); }
    TRegistroX990* RegistroD990() const { return FEncerramento.get(); }

    void GravarRegistroD001() { LinhaAbertura(); }
    void GravarRegistroD990() { GravarX990(); }

    const char* Letra() const override { return "D"; }
    void GravarAbertura() override { GravarRegistroD001(); }
};

}  // namespace quarv::efd
