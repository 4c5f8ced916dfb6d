/*
 * Sets one button's visibility from the user's MASTER flag, and leaves a form without that button
 * alone.
 */
#include "framework/UnitMCadastroQUARV.h"

#include "common/Usuario.h"
#include "platform/ui/Buttons.h"

namespace quarv {

void MostrarSequenciaParaMaster(TFormMCadastro& Form) {
    if (Form.btnDefinirValorSequencia) Form.btnDefinirValorSequencia->SetVisible(Usuario.Master != 0);
}

}  // namespace quarv
