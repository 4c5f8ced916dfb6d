#pragma once
// The price-table filter ("Preço:"): one price table by code, 0 being the
// cash price shown as "A VISTA"; the owner's integer always holds the code
// typed.
#include "framework/FiltroCodigoFrame.h"

namespace quarv {

class TDMPrecos;

class TframeFiltroPreco : public TFrameFiltroCodigo {
public:
    explicit TframeFiltroPreco(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroPreco() override;

    void SetVariavel(int* Variavel);
    void Limpar() override;
    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;

private:
    void manterVariavel();
    TDMPrecos* FDMPrecos = nullptr;
    int* FPrecoHost = nullptr;
};

}  // namespace quarv
