#include "framework/EdicaoFormaPagtoFrame.h"

namespace quarv {

TFrameEdicaoFormaPagto::TFrameEdicaoFormaPagto(ui::TComponent* AOwner) : TframeEdicaoCampoEstrangeiro(AOwner) {
    edSigla = NovaCaixaNoLugarDoCodigo("edSigla", 93, 40);
    SetCaption("Forma de Pagto.:");
    // The base frame's name follows the acronym.
    edNome->SetBounds(137, 0, 244, 21);
}

}  // namespace quarv
