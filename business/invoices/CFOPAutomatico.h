#pragma once
// The CFOP of a goods item when the note generation is given none: from the
// note kind, whether the operation stays in the state, the model, the
// goods' destination, the item's product type, its effective ICMS CST, and
// its SUFRAMA relief and fuel flags.
#include <array>
#include <string>

namespace quarv {

// The ST CFOPs of the settings "notafiscal.cfop_st_<n>" (n the position of
// the product type: 0 for "00" ... 10 for "10", 11 for "99"; default 5405)
// and "notafiscal.cfop_st_0_1" (interstate, type "00"; default 6404).
struct TCFOPSubstituicao {
    std::array<int, 12> Interno{5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405, 5405};
    int Interestadual00 = 6404;
};

struct TEntradaCFOP {
    int TipoNF = 0;
    std::string UF;                     // the state whose rules apply (UFTributacao)
    bool ReferenciaConsumidor = false;
    std::string Modelo;
    int Destinacao = 0;                 // 0 final consumer, 1 resale, 2 industrialisation
    bool Suframa = false;               // relief motive 7
    bool Combustivel = false;
    std::string TipoItem;               // "00" .. "10", "99"
    std::string ICMS_CST;               // the effective one, origin digit first
};

struct TRegrasCFOP {
    std::string UFEmpresa;
    int IndicadorIE = 0;                // of the recipient: 2 non-contributor
    TCFOPSubstituicao Substituicao;
};

// 0 when no code applies; a kind above 10 raises "Tipo de Nota Fiscal inválido".
int CFOPAutomatico(const TEntradaCFOP& E, const TRegrasCFOP& Regras);

}  // namespace quarv
