#pragma once
// The register windows of the justification variants: the button that sets
// the next code is shown to MASTER users only.
#include "framework/UnitMCadastro.h"

namespace quarv {

// btnDefinirValorSequencia visible exactly when the current user is MASTER.
void MostrarSequenciaParaMaster(TFormMCadastro& Form);

// The rule over a register window base (TFormMCadastro or its master/detail
// variant).
template <class TBase>
class TCadastroSequenciaMaster : public TBase {
public:
    using TBase::TBase;
    void AtualizaBotoes() override {
        TBase::AtualizaBotoes();
        MostrarSequenciaParaMaster(*this);
    }
};

class TFormMCadastroQUARV : public TCadastroSequenciaMaster<TFormMCadastro> {
public:
    using TCadastroSequenciaMaster::TCadastroSequenciaMaster;
};

}  // namespace quarv
