#pragma once
// The collection filter ("Nº Cobrança:"): a collection number typed or
// chosen through the collections register's search; the number is taken as
// typed.
#include "framework/EdicaoNumero.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TDMCadastro;

class TFrameFiltroCobranca : public ui::TFrame {
public:
    // Without the collections subsystem in this build the search says so.
    explicit TFrameFiltroCobranca(ui::TComponent* AOwner = nullptr);
    ~TFrameFiltroCobranca() override;

    ui::TLabel* lblCobranca;
    TEdicaoNumero* edCobranca;
    ui::TSpeedButton* btnPesquisarCobranca;

    void SetFocus();
    void Limpar();
    // The box's number; 0 when empty.
    int GetNumero() const;
    // F5 and the button: the collections register's search; the chosen
    // collection's number goes into the box.
    void Pesquisar();
    TDMCadastro* DMCobranca() const { return FDMCobranca; }

private:
    TDMCadastro* FDMCobranca = nullptr;
};

}  // namespace quarv
