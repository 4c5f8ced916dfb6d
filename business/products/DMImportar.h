#pragma once
// Registers brought in from other systems' files: the pharmacy price guide
// (prices and names of products already registered, all or nothing), a
// SPED Fiscal file (units, products, tax rules and the inventory as a stock
// adjustment) and the older point-of-sale database.
#include <string>
#include <string_view>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TProgressBar;
}

namespace quarv {

// The n-th "|"-separated field of a SPED line ("|0000|..."): 0 the register.
std::string CampoSeparado(std::string_view Linha, int n);

class TDMImportar : public ui::TComponent {
public:
    explicit TDMImportar(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);

    // "Farmacias.zip" of the folder; the number of products updated.
    int ImportarGuiaFarmacia(const std::string& Pasta);
    void ImportarSpedFiscal(const std::string& Arquivo);
    void ImportarPDV(const std::string& Arquivo);
    [[noreturn]] void ImportarQuarv();
    void SetBarraProgresso(ui::TProgressBar* Barra) { FBarra = Barra; }

    db::TIBDatabase* BancoDados() const;

private:
    void maximo(int n);
    void posicao(int n);
    db::TIBDatabase* FBancoDados = nullptr;
    ui::TProgressBar* FBarra = nullptr;
};

}  // namespace quarv
