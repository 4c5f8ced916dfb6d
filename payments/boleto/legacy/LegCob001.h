#pragma once
// Tables of the legacy pack's Banco do Brasil unit (001) that the Caixa,
// SICOOB and Credisis units share with it.
#include <span>
#include <string>

#include "payments/boleto/legacy/LegUnidade.h"

namespace quarv::legado {

// The CNAB 400 remittance's movement code (null for a kind it lacks).
const char* MovimentoRemessa400BB(TTipoOcorrencia t);
// The kind of a CNAB 240 return's occurrence code (segment T, 16-17).
TTipoOcorrencia TipoOcorrenciaRetorno240BB(int codigo);
// Occurrence texts of a CNAB 400 return (positions 109-110).
std::span<const unidade::TCodigoTextoLeg> OcorrenciasRetorno400BB();
// Rejection texts of a CNAB 400 return (positions 81-82).
std::span<const unidade::TCodigoTextoLeg> RejeicoesRetorno400BB();
// The reasons of a CNAB 240 return (segment T, 214-223): its two-digit codes
// read from the left up to the first pair that is not a number, each known
// one adding a blank and its text.
std::string MotivosRetorno240BB(const std::string& codigos);

}  // namespace quarv::legado
