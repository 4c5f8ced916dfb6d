#pragma once
// The register model of block P of the EFD-Contribuições file: the social
// security contribution on gross revenue, per establishment (P010) and
// activity (P100), and its consolidation per period (P200).
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::efd {

struct TRegistroP110 {
    std::string NUM_CAMPO, COD_DET;
    rtl::Currency DET_VALOR;
    std::string INF_COMPL;
};
struct TRegistroP199 {
    std::string NUM_PROC, IND_PROC;
};
using TRegistroP110List = TListaRegistros<TRegistroP110>;
using TRegistroP199List = TListaRegistros<TRegistroP199>;
struct TRegistroP100 {
    rtl::TDateTime DT_INI = 0, DT_FIN = 0;
    rtl::Currency VL_REC_TOT_EST;
    std::string COD_ATIV_ECON;
    rtl::Currency VL_REC_ATIV_ESTAB, VL_EXC, VL_BC_CONT, ALIQ_CONT, VL_CONT_APU;
    std::string COD_CTA, INFO_COMPL;
    TRegistroP110List RegistroP110;
    TRegistroP199List RegistroP199;
};
using TRegistroP100List = TListaRegistros<TRegistroP100>;
struct TRegistroP010 {
    std::string CNPJ;
    TRegistroP100List RegistroP100;
};
using TRegistroP010List = TListaRegistros<TRegistroP010>;
struct TRegistroP210 {
    std::string IND_AJ;
    rtl::Currency VL_AJ;
    std::string COD_AJ, NUM_DOC, DESCR_AJ;
    rtl::TDateTime DT_REF = 0;
};
using TRegistroP210List = TListaRegistros<TRegistroP210>;
struct TRegistroP200 {
    std::string PER_REF;
    rtl::Currency VL_TOT_CONT_APU, VL_TOT_AJ_REDUC, VL_TOT_AJ_ACRES, VL_TOT_CONT_DEV;
    std::string COD_REC;
    TRegistroP210List RegistroP210;
};
using TRegistroP200List = TListaRegistros<TRegistroP200>;
struct TRegistroP001 : TOpenBlocos {
    TRegistroP010List RegistroP010;
    TRegistroP200List RegistroP200;
};

}  // namespace quarv::efd
