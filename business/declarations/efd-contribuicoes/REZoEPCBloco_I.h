#pragma once
// The writer of block I of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroI001 : TOpenBlocos {};

class TBloco_I : public TBlocoComAbertura<TRegistroI001> {
public:
    TRegistroI001* RegistroI001() const { return FAbertura.get(); }
    TRegistroX990* RegistroI990() const { return FEncerramento.get(); }

    void GravarRegistroI001() { LinhaAbertura(); }
    void GravarRegistroI990() { GravarX990(); }

    const char* Letra() const override { return "I"; }
    void GravarAbertura() override { GravarRegistroI001(); }
};

}  // namespace quarv::efd
