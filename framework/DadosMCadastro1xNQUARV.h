#pragma once
// The master/detail register with the justification rules of
// TDMCadastroQUARV: current user, deletion justification from the company
// settings, highlighted search fields from the settings.
#include "framework/DadosMCadastro1xN.h"
#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMCadastro1xNQUARV : public TCadastroComJustificativa<TDMCadastro1xN> {
public:
    using TCadastroComJustificativa::TCadastroComJustificativa;
};

}  // namespace quarv
