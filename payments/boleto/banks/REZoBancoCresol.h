#pragma once
// The Cresol layout (bank 133) on the Cresol SCRS scheme: its CNAB 400
// work, bar code and code tables under Cresol's number and name, and the
// CNAB 240 remittance (segments P, Q and R) and return.
#include <string>

#include "payments/boleto/banks/REZoBancoCresolSCRS.h"

namespace quarv::boleto {

class TREZoBancoCresol : public TREZoBancoCresolSCRS {
public:
    explicit TREZoBancoCresol(TREZoBanco* banco);

    std::string GetCodigoMulta(TREZoTitulo& t) override;
    int GetPosicaoNossoNumeroRetorno() override;
    std::string MontarCampoNossoNumero(TREZoTitulo& t) override;
    std::string GerarRegistroHeader240(int numeroRemessa) override;
    std::string GerarRegistroTransacao240(TREZoTitulo& t) override;
    void LerRetorno240(const TLinhasRetorno& linhas) override;
};

}  // namespace quarv::boleto
