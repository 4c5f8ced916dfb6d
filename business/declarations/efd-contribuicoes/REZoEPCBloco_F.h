#pragma once
// The writer of block F of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroF001 : TOpenBlocos {};

class TBloco_F : public TBlocoComAbertura<TRegistroF001> {
public:
    TRegistroF001* RegistroF001() const { return FAbertura.get(); }
    TRegistroX990* RegistroF990() const { return FEncerramento.get(); }

    void GravarRegistroF001() { LinhaAbertura(); }
    void GravarRegistroF990() { GravarX990(); }

    const char* Letra() const override { return "F"; }
    void GravarAbertura() override { GravarRegistroF001(); }
};

}  // namespace quarv::efd
