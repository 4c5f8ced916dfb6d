#pragma once
// The number of a delivery ("Nº Entrega:"), an exchange ("Nº Troca:") or an
// order batch ("Nº Lote:") for a dialog or a report selection, with the
// search of its register (the button or F5); each frame owns the register
// module it searches with.
#include <functional>

#include "platform/db/IBDatabase.h"
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMEntregas;
class TDMLotesPedido;
class TDMTrocas;
class TEdicaoNumero;

class TFrameFiltroEntrega : public ui::TFrame {
public:
    explicit TFrameFiltroEntrega(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroEntrega() override;
    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edEntrega = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;   // "Pesquisar entregas"
    // The connection searched (the main one when null).
    db::TIBDatabase* BancoDados = nullptr;
    int GetEntregaID() const;   // 0 when empty
    void SetEntregaID(int ID);
    void Pesquisar();

private:
    TDMEntregas* FDMEntregas = nullptr;
};

class TFrameFiltroTroca : public ui::TFrame {
public:
    explicit TFrameFiltroTroca(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroTroca() override;
    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edTroca = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;
    int GetNumero() const;
    void SetNumero(int Numero);
    void Pesquisar();

private:
    TDMTrocas* FDMTrocas = nullptr;
};

class TframeFiltroLotePedidos : public ui::TFrame {
public:
    explicit TframeFiltroLotePedidos(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroLotePedidos() override;
    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edLote = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;
    int GetLote() const;   // 0 when empty
    void SetLote(int Lote);
    void Limpar();
    void Pesquisar();

private:
    TDMLotesPedido* FDMLotes = nullptr;
};

}  // namespace quarv
