#pragma once
// The managers that speak the plain file exchange: each only names its
// files, executable, kind and component name; Auttar marks a second card
// of a sale and Elgin adds a PIX payment.
#include "payments/tef/TEFDClass.h"

namespace quarv::tef {

#define QUARV_PROVEDOR_TXT(Classe)                  \
    class Classe : public TREZoTEFDClassTXT {       \
    public:                                         \
        explicit Classe(TREZoTEFD& AOwner);         \
    };
QUARV_PROVEDOR_TXT(TREZoTEFDDial)
QUARV_PROVEDOR_TXT(TREZoTEFDDisc)
QUARV_PROVEDOR_TXT(TREZoTEFDHiper)
QUARV_PROVEDOR_TXT(TREZoTEFDGpu)
QUARV_PROVEDOR_TXT(TREZoTEFDGoodCard)
QUARV_PROVEDOR_TXT(TREZoTEFDFoxWin)
QUARV_PROVEDOR_TXT(TREZoTEFDPetroCard)
QUARV_PROVEDOR_TXT(TREZoTEFDCrediShop)
QUARV_PROVEDOR_TXT(TREZoTEFDConvCard)
QUARV_PROVEDOR_TXT(TREZoTEFDCliSitefModular)
QUARV_PROVEDOR_TXT(TREZoTEFDDirecao)
#undef QUARV_PROVEDOR_TXT

class TREZoTEFDAuttar : public TREZoTEFDClassTXT {
public:
    explicit TREZoTEFDAuttar(TREZoTEFD& AOwner);
    // A card or confirmation of a sale that already holds a card carries 099-000 = 1.
    void FinalizarRequisicao() override;
};

class TREZoTEFDElgin : public TREZoTEFDClassTXT {
public:
    explicit TREZoTEFDElgin(TREZoTEFD& AOwner);
    // A PIX payment through the manager, as a card payment.
    bool PIX(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = {}, int Moeda = 0);
};

// The executable of Auttar's manager: under "ProgramFiles(x86)", else
// "ProgramFiles", else "C:\Program Files (x86)".
std::string ExecutavelAuttar();

// Sets the four files and the executable of a file provider.
void DefinirArquivosTEF(TREZoTEFDClass& p, const std::string& req, const std::string& resp, const std::string& sts,
                        const std::string& tmp, const std::string& exe);

}  // namespace quarv::tef
