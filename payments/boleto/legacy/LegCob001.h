#pragma once
// Tables of the legacy pack's Banco do Brasil unit (001) that the SICOOB
// and Credisis units read their CNAB 400 returns with, unchanged.
#include <span>

#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

// Occurrence texts of a CNAB 400 return (positions 109-110).
std::span<const unidade::TCodigoTextoLeg> OcorrenciasRetorno400BB();
// Rejection texts of a CNAB 400 return (positions 81-82).
std::span<const unidade::TCodigoTextoLeg> RejeicoesRetorno400BB();

}  // namespace quarv::legado
