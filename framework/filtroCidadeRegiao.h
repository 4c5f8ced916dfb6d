#pragma once
// Two column filters: the registered city names and the clients' regions.
#include <string>

#include "framework/filtroCampo.h"

namespace quarv {

class TframeFiltroCidadeRegiao : public ui::TFrame {
public:
    explicit TframeFiltroCidadeRegiao(ui::TComponent* AOwner = nullptr);

    TframeFiltroCampo* frameFiltroCidade;
    TframeFiltroCampo* frameFiltroRegiao;

    std::string GetCidade() const { return frameFiltroCidade->Text(); }
    std::string GetRegiao() const { return frameFiltroRegiao->Text(); }
    void Limpar();
    void SetBancoDados(db::TIBDatabase* bd);
};

}  // namespace quarv
