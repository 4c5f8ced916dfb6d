#pragma once
// "Ficha do Cliente": the register card of one client, or of every active
// client, one card each.
#include "framework/UnitMSelecRel.h"

namespace quarv {

class TFrameFiltroCliente;

class TFormSEFichaCli : public TFormMSelecRel {
public:
    explicit TFormSEFichaCli(ui::TComponent* AOwner);
    TFrameFiltroCliente* frameFiltroCliente = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
