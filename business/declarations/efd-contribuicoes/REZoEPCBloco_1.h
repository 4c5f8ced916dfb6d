#pragma once
// The writer of block 1 of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistro1001 : TOpenBlocos {};

class TBloco_1 : public TBlocoComAbertura<TRegistro1001> {
public:
    TRegistro1001* Registro1001() const { return FAbertura.get(); }
    TRegistroX990* Registro1990() const { return FEncerramento.get(); }

    void GravarRegistro1001() { LinhaAbertura(); }
    void GravarRegistro1990() { GravarX990(); }

    const char* Letra() const override { return "1"; }
    void GravarAbertura() override { GravarRegistro1001(); }
};

}  // namespace quarv::efd
