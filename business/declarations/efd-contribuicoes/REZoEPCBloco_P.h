#pragma once
// The writer of block P of the EFD-Contribuições file: its opening and
// closing registers.
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistroP001 : TOpenBlocos {};

class TBloco_P : public TBlocoComAbertura<TRegistroP001> {
public:
    TRegistroP001* RegistroP001() const { return FAbertura.get(); }
    TRegistroX990* RegistroP990() const { return FEncerramento.get(); }

    // From 2025 the block is no longer part of the file: nothing is added.
    void GravarRegistroP001() {
        if (DT_INI >= rtl::EncodeDate(2025, 1, 1)) return;
        LinhaAbertura();
    }
    void GravarRegistroP990() { GravarX990(); }

    const char* Letra() const override { return "P"; }
    void GravarAbertura() override { GravarRegistroP001(); }
};

}  // namespace quarv::efd
