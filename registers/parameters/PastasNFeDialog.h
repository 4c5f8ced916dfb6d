#pragma once
// "Configuração de pastas para gravação do arquivo XML": the folders (and
// their monthly, per-CNPJ, per-model and per-series splits) where the NF-e,
// CT-e, MDF-e and NFS-e files are written. The keys are read when the
// dialog is made and written, each in its own short transaction, on OK.
// Folder values are templates ("{dados}" the user's data folder of the
// program, "{app}" the program's folder, "{anomes}"
// the year and month) kept as typed.
#include <vector>

#include "framework/UnitMDialogo.h"

namespace ui {
class TPageControl;
class TWinControl;
}  // namespace ui

namespace quarv {

class TParametros;
struct TPropriedade;

class TdlgPastasNFe : public TdlgModelo {
public:
    // Parametros null: those of the main database.
    explicit TdlgPastasNFe(ui::TComponent* AOwner = nullptr, TParametros* Parametros = nullptr);

    ui::TPageControl* pcPastas = nullptr;   // "NF-e", "CT-e", "MDF-e", "NFS-e"
    // The control of a key; null when the dialog has none.
    ui::TWinControl* Controle(const char* Chave) const;
    void Gravar();

private:
    struct TControlePasta {
        const char* Chave;
        const TPropriedade* Propriedade;
        ui::TWinControl* Controle;
    };
    std::vector<TControlePasta> FControles;
    TParametros* FParametros;
};

}  // namespace quarv
