#pragma once
// The writer of block C of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroC001 : TOpenBlocos {};

class TBloco_C : public TBlocoComAbertura<TRegistroC001> {
public:
    TRegistroC001* RegistroC001() const { return FAbertura.get(); }
    TRegistroX990* RegistroC990() const { return FEncerramento.get(); }

    void GravarRegistroC001() { LinhaAbertura(); }
    void GravarRegistroC990() { GravarX990(); }

    const char* Letra() const override { return "C"; }
    void GravarAbertura() override { GravarRegistroC001(); }
};

}  // namespace quarv::efd
