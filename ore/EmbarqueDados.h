#pragma once
// A shipment's figures: from its own fields (dry weight, impurity penalties,
// value by the LME, invoice with an ICMS surcharge or a CFEM discount) and
// from its lots (weighted grades and totals, the common LME and dollar).
#include <string>
#include <vector>

#include "ore/EntradaVovozezDados.h"
#include "platform/rtl/Currency.h"

namespace quarv::vovozez {

inline constexpr const char* MsgICMSInvalido = "ICMS inválido";
inline constexpr const char* MsgCFEMInvalido = "CFEM inválido";
inline constexpr const char* MsgICMSeCFEM = "Não é possível calcular ICMS e CFEM no mesmo embarque";
inline constexpr const char* MsgLMEDiferentes =
    "Impossível calcular o LME: embarque contém lotes com valor do LME diferentes.";
inline constexpr const char* MsgDolarDiferentes =
    "Impossível calcular a cotação do dólar: Embarque contém lotes com cotação do dólar diferentes.";

// The row of EMBARQUE the calculations read and write.
struct TEmbarque {
    int SobreporIndexadores = 0;
    double ValorLME = 0, ValorDolar = 0, PercLME = 100, TeorFerro = 0;
    double Teor[7] = {}, DescTeor[7] = {}, PenalTeor[7] = {};
    rtl::Currency ValorPenalPorcTeor[7] = {}, ValorPenalTeor[7] = {};
    double PesoUmido = 0, PercUmidade = 0, PesoSeco = 0, TeorEstanho = 0, EstanhoContido = 0;
    rtl::Currency ValorKg, ValorEmbarque;
    double ValorKgNF = 0;
    rtl::Currency ValorNF;
    double ICMS = 0;
    rtl::Currency ValorICMS;
    double CFEM = 0;
    rtl::Currency ValorCFEM;
    rtl::Currency ValorPenalTotal() const;
};

// The shipment from its own fields.
void CalcularValores(TEmbarque& e);
// The shipment from its lots; then its own figures again (every impurity's
// penalty from the aggregated grades). The warnings of lots that disagree
// on LME or dollar, one a line (empty when none).
std::string TotalizarLotes(TEmbarque& e, const std::vector<TLote>& lotes);
// The rates as typed: refused outside their bounds, or when both apply.
void ValidarICMS(const TEmbarque& e, double icms);
void ValidarCFEM(const TEmbarque& e, double cfem);

}  // namespace quarv::vovozez
