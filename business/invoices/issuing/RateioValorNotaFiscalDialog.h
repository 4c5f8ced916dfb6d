#pragma once
// The apportionment dialog of a header value typed on a note with products
// and services: over which kinds of rows the value is spread.
#include "framework/UnitMDialogo.h"

namespace ui {
class TCheckBox;
class TLabel;
}  // namespace ui

namespace quarv {

// The kinds of rows of a note a header value is spread over.
struct TTiposItensNota {
    bool Produtos = false;
    bool Servicos = false;
    bool operator==(const TTiposItensNota&) const = default;
};

class TdlgRateioValorNotaFiscal : public TdlgModelo {
public:
    explicit TdlgRateioValorNotaFiscal(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblTexto;
    ui::TCheckBox* chkProdutos;
    ui::TCheckBox* chkServicos;

    // The kinds checked (an empty set when neither is).
    void SetTiposItens(TTiposItensNota& Tipos) const;
};

// Shows the dialog (both kinds checked when it opens, its cancel button
// disabled); false when closed without OK (the kinds then left as they were).
bool SelecionarTiposItensRateio(TTiposItensNota& Tipos);

}  // namespace quarv
