#pragma once
// The collection range: two column filters over the products' collections,
// "Coleção:" and "a"; an empty end sets no bound.
#include <string>

#include "platform/ui/Forms.h"

namespace quarv {

class TframeFiltroCampo;

class TframeFiltroColecaoIniFin : public ui::TFrame {
public:
    explicit TframeFiltroColecaoIniFin(ui::TComponent* AOwner = nullptr);

    TframeFiltroCampo* frameInicial;
    TframeFiltroCampo* frameFinal;

    std::string GetColecaoInicial() const;
    std::string GetColecaoFinal() const;
    void Limpar();
    void SetFocus();
};

}  // namespace quarv
