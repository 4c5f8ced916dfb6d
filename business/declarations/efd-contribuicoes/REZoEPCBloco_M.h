#pragma once
// The writer of block M of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroM001 : TOpenBlocos {};

class TBloco_M : public TBlocoComAbertura<TRegistroM001> {
public:
    TRegistroM001* RegistroM001() const { return FAbertura.get(); }
    TRegistroX990* RegistroM990() const { return FEncerramento.get(); }

    void GravarRegistroM001() { LinhaAbertura(); }
    void GravarRegistroM990() { GravarX990(); }

    const char* Letra() const override { return "M"; }
    void GravarAbertura() override { GravarRegistroM001(); }
};

}  // namespace quarv::efd
