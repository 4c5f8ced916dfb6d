#include "framework/EdicaoConta.h"

namespace quarv {

TFrameEdicaoConta::TFrameEdicaoConta(ui::TComponent* AOwner) : TframeEdicaoCampoEstrangeiro(AOwner) {
    edNumeroConta = NovaCaixaNoLugarDoCodigo("edNumeroConta", 64, 93);
    // The base frame's name follows the wider account number.
    edNome->SetBounds(160, 0, 221, 21);
    edNome->SetReadOnly(true);
    edNome->SetColor(ui::clBtnFace);
    edNome->TabStop = false;
    edNumeroConta->OnChange = [this](ui::TObject*) {
        if (FOnNumeroContaAlterado) FOnNumeroContaAlterado(edNumeroConta);
    };
}

}  // namespace quarv
