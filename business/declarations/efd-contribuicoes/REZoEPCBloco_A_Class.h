#pragma once
// The register model of block A of the EFD-Contribuições file: per
// establishment (A010) the service documents (A100) with their complementary
// texts (A110), processes (A111), import data (A120) and items (A170).
#include <cstdint>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::efd {

struct TRegistroA110 {
    std::string COD_INF, TXT_COMPL;
};
struct TRegistroA111 {
    std::string NUM_PROC;
    uint8_t IND_PROC = 0;   // 0 federal court "1", 1 federal revenue "3", 2 other "9", 3 none (empty)
};
struct TRegistroA120 {
    rtl::Currency VL_TOT_SERV, VL_BC_PIS, VL_PIS_IMP;
    rtl::TDateTime DT_PAG_PIS = 0;
    rtl::Currency VL_BC_COFINS, VL_COFINS_IMP;
    rtl::TDateTime DT_PAG_COFINS = 0;
    uint8_t LOC_EXE_SERV = 0;   // 0 done in Brazil "0", 1 done abroad with result here "1"
};
struct TRegistroA170 {
    int32_t NUM_ITEM = 0;
    std::string COD_ITEM, DESCR_COMPL;
    rtl::Currency VL_ITEM, VL_DESC;
    uint8_t NAT_BC_CRED = 0;     // 1 … 18 the credit-base codes; 0 none
    uint8_t IND_ORIG_CRED = 0;   // 0 domestic market "0", 1 import "1", 2 none
    uint8_t CST_PIS = 33;        // position in TabCstPis
    rtl::Currency VL_BC_PIS;
    double ALIQ_PIS = 0;
    rtl::Currency VL_PIS;
    uint8_t CST_COFINS = 33;     // position in TabCstCofins
    rtl::Currency VL_BC_COFINS;
    double ALIQ_COFINS = 0;
    rtl::Currency VL_COFINS;
    std::string COD_CTA, COD_CCUS;
};
using TRegistroA110List = TListaRegistros<TRegistroA110>;
using TRegistroA111List = TListaRegistros<TRegistroA111>;
using TRegistroA120List = TListaRegistros<TRegistroA120>;
using TRegistroA170List = TListaRegistros<TRegistroA170>;

struct TRegistroA100 {
    uint8_t IND_OPER = 0;   // 0 service taken "0", 1 service given "1"
    uint8_t IND_EMIT = 0;   // 0 own issue "0", 1 issued by others "1"
    std::string COD_PART;
    uint8_t COD_SIT = 0;    // 0 regular "00", 2 cancelled "02"
    std::string SER, SUB, NUM_DOC, CHV_NFSE;
    rtl::TDateTime DT_DOC = 0, DT_EXE_SERV = 0;
    rtl::Currency VL_DOC;
    uint8_t IND_PGTO = 0;   // 0 cash "0", 1 instalments "1", 2 other "9", 3 none (empty)
    rtl::Currency VL_DESC, VL_BC_PIS, VL_PIS, VL_BC_COFINS, VL_COFINS, VL_PIS_RET, VL_COFINS_RET, VL_ISS;
    TRegistroA110List RegistroA110;
    TRegistroA111List RegistroA111;
    TRegistroA120List RegistroA120;
    TRegistroA170List RegistroA170;
};
using TRegistroA100List = TListaRegistros<TRegistroA100>;

struct TRegistroA010 {
    std::string CNPJ;
    TRegistroA100List RegistroA100;
};
using TRegistroA010List = TListaRegistros<TRegistroA010>;

struct TRegistroA001 : TOpenBlocos {
    TRegistroA010List RegistroA010;
};
struct TRegistroA990 {
    int32_t QTD_LIN_A = 0;
};

}  // namespace quarv::efd
