#pragma once
// A cheque-printing device for tests: it keeps each cheque it printed, and
// fails the next prints when asked.
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/ImpressoraCheques.h"

namespace dev::teste {

struct TEstadoImpressoraCheques {
    TConfigImpressoraCheques Config;
    std::vector<TChequeImpressao> Impressos;
    int Ativacoes = 0, Desativacoes = 0;
    int FalharProximas = 0;   // prints that raise "Papel ausente"
    bool Ativa = false;
    // The cheques as text lines, one per cheque (for a sample file).
    std::string Texto() const;
};

// Registers the simulator as the driver; its state is shared with the caller.
std::shared_ptr<TEstadoImpressoraCheques> InstalarImpressoraChequesSimulada();

}  // namespace dev::teste
