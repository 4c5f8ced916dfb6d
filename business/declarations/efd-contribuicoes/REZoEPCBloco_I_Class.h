#pragma once
// The register model of block I of the EFD-Contribuições file: the
// operations of financial institutions, insurers and similar legal persons.
#include <cstdint>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"

namespace quarv::efd {

// I199, I299 and I399 write the origin as one character ("1", "3", "9").
struct TRegistroI399 : TRegistroProcesso {};
using TRegistroI399List = TListaRegistros<TRegistroI399>;
struct TRegistroI300 {
    TRegistroI399List RegistroI399;
    std::string COD_COMP;
    rtl::Currency DET_VALOR;
    std::string COD_CTA, INFO_COMPL;
};
using TRegistroI300List = TListaRegistros<TRegistroI300>;
struct TRegistroI299 : TRegistroProcesso {};
using TRegistroI299List = TListaRegistros<TRegistroI299>;
struct TRegistroI200 {
    TRegistroI299List RegistroI299;
    TRegistroI300List RegistroI300;
    std::string NUM_CAMPO, COD_DET;
    rtl::Currency DET_VALOR;
    std::string COD_CTA, INFO_COMPL;
};
using TRegistroI200List = TListaRegistros<TRegistroI200>;
struct TRegistroI199 : TRegistroProcesso {};
using TRegistroI199List = TListaRegistros<TRegistroI199>;
struct TRegistroI100 {
    TRegistroI199List RegistroI199;
    TRegistroI200List RegistroI200;
    rtl::Currency VL_REC;
    uint8_t CST_PIS_COFINS = 7;   // position in TabCstPisCofinsI100 (the last one empty)
    rtl::Currency VL_TOT_DED_GER, VL_TOT_DED_ESP;
    double ALIQ_COFINS = 0;
    rtl::Currency VL_BC_PIS;
    double ALIQ_PIS = 0;
    rtl::Currency VL_PIS, VL_BC_COFINS, VL_COFINS;
    std::string INFO_COMPL;
};
using TRegistroI100List = TListaRegistros<TRegistroI100>;
struct TRegistroI010 {
    TRegistroI100List RegistroI100;
    std::string CNPJ;
    int32_t IND_ATIV = 0;
    std::string INFO_COMPL;
};
using TRegistroI010List = TListaRegistros<TRegistroI010>;
struct TRegistroI001 : TOpenBlocos {
    TRegistroI010List RegistroI010;
};

}  // namespace quarv::efd
