#pragma once
// "Emitir 2ª via de Documento Fiscal": a day's sales of the counter, one of
// which is chosen for its fiscal receipt to be issued again.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
}  // namespace ui

namespace quarv {
class TEdicaoData;
}

namespace quarv::pdv {

class TDMVenda;

class TFormEmitir2ViaCupom : public ui::TForm {
public:
    TFormEmitir2ViaCupom(ui::TComponent* AOwner, TDMVenda& Venda);
    ~TFormEmitir2ViaCupom() override;

    TEdicaoData* edData = nullptr;
    ui::TDBGrid* grdVendas = nullptr;
    ui::TButton* btnOK = nullptr;
    ui::TButton* btnCancelar = nullptr;

    // The chosen sale (0 when none: OK on an empty day).
    int NumPedido() const { return FNumPedido; }
    void SetNumPedido(int Numero) { FNumPedido = Numero; }

private:
    TDMVenda& FVenda;
    db::TDataSource fonte_;
    int FNumPedido = 0;
};

}  // namespace quarv::pdv
