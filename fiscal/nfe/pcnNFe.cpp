#include "fiscal/nfe/pcnNFe.h"

#include <iterator>

#include "platform/rtl/Format.h"

namespace quarv {

namespace {

constexpr std::string_view descricoesCombustivel[] = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO"};

}  // namespace

std::string TveicProd::CombDescricao() const {
    const int n = rtl::StrToIntDef(tpComb, 0);
    if (n >= 1 && n <= static_cast<int>(std::size(descricoesCombustivel)))
        return std::string(descricoesCombustivel[n - 1]);
    return tpComb;
}

TNFe::TNFe() {
    Emit.EnderEmit.cPais = 1058;
    Emit.EnderEmit.xPais = "BRASIL";
    Dest.EnderDest.cPais = 1058;
    Dest.EnderDest.xPais = "BRASIL";
}

}  // namespace quarv
