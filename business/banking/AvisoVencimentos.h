#pragma once
// "Aviso de vencimentos": what falls due, read-only, with the totals of the
// kinds the user may see (asterisks for the others).
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
}  // namespace ui

namespace quarv {

class TDMAvisoVencimentos;

class TFormAvisoVencimentos : public ui::TForm {
public:
    TFormAvisoVencimentos(ui::TComponent* AOwner, TDMAvisoVencimentos& DM);
    ~TFormAvisoVencimentos() override;

    ui::TDBGrid* GrdDocumentos = nullptr;
    ui::TDBEdit* edPagar = nullptr;
    ui::TDBEdit* edReceber = nullptr;
    ui::TDBEdit* edChequesEmitidos = nullptr;
    ui::TDBEdit* edChequesRecebidos = nullptr;
    ui::TButton* btnFechar = nullptr;

private:
    db::TDataSource FDSDocumentos, FDSTotais;
};

}  // namespace quarv
