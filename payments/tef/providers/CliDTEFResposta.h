#pragma once
// The reply of a CliDTEF payment: the receipt the client library wrote and
// the fixed-position logs of its last transaction (plain and extended)
// turned into numbered reply fields, and those fields read into the reply.
#include <string>
#include <string_view>
#include <vector>

#include "payments/tef/providers/Banese.h"

namespace quarv::tef {

// The reply field lines ("FFF-000 = value") of a transaction: its control
// number, the receipt's lines (the first copy up to the line with
// "NSU D-TEF", the second after it) and the two logs as the library gave
// them (cut at the first zero byte and at 258 characters).
std::vector<std::string> MontarResposta(const std::string& Controle, const std::vector<std::string>& Linhas,
                                        std::string_view LogSimples, std::string_view LogEstendido);

class TREZoTEFDRespCliDTEF : public TREZoTEFDRespEscapada {
public:
    void ProcessarTipoInterno(const TREZoTEFLinha& ALinha) override { TREZoTEFDResp::ProcessarTipoInterno(ALinha); }

protected:
    bool LerCampoProprio(const TREZoTEFLinha& linha) override;
    void CompletarComprovantes() override {}   // each copy as the receipt split them
};

}  // namespace quarv::tef
