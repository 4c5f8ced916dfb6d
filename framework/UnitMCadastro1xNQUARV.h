#pragma once
// The master/detail register window of the justification variants: the
// next-code button is shown to MASTER users only.
#include "framework/UnitMCadastro1xN.h"
#include "framework/UnitMCadastroQUARV.h"

namespace quarv {

class TFormMCadastro1xNQUARV : public TCadastroSequenciaMaster<TFormMCadastro1xN> {
public:
    using TCadastroSequenciaMaster::TCadastroSequenciaMaster;
};

}  // namespace quarv
