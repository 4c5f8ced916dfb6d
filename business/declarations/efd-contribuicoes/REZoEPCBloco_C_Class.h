#pragma once
// The register model of block C of the EFD-Contribuições file: per
// establishment (C010) the invoices of goods (C100) with their texts (C110),
// processes (C111), import data (C120) and items (C170).
#include <cstdint>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

struct TRegistroC110 {
    std::string COD_INF, TXT_COMPL;
};
struct TRegistroC111 {
    std::string NUM_PROC;
    uint8_t IND_PROC = 0;   // position in TabIndProc
};
struct TRegistroC120 {
    uint8_t COD_DOC_IMP = 0;   // 0 import declaration "0", 1 simplified declaration "1"
    std::string NUM_DOC_IMP;
    rtl::Currency VL_PIS_IMP, VL_COFINS_IMP;
    std::string NUM_ACDRAW;
};
struct TRegistroC170 {
    std::string NUM_ITEM, COD_ITEM, DESCR_COMPL;
    rtl::Variant QTD;
    std::string UNID;
    rtl::Currency VL_ITEM, VL_DESC;
    uint8_t IND_MOV = 0;    // 0 the goods moved "0", 1 they did not "1"
    uint8_t CST_ICMS = 0;   // position in TabCstIcms
    std::string CFOP, COD_NAT;
    rtl::Currency VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    uint8_t IND_APUR = 0;   // 0 monthly "0", 1 ten-day "1", 2 none
    uint8_t CST_IPI = 14;   // position in TabCstIpi
    std::string COD_ENQ;
    rtl::Currency VL_BC_IPI, ALIQ_IPI, VL_IPI;
    uint8_t CST_PIS = 33;   // position in TabCstPis
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    uint8_t CST_COFINS = 33;   // position in TabCstCofins
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
using TRegistroC110List = TListaRegistros<TRegistroC110>;
using TRegistroC111List = TListaRegistros<TRegistroC111>;
using TRegistroC120List = TListaRegistros<TRegistroC120>;
using TRegistroC170List = TListaRegistros<TRegistroC170>;

struct TRegistroC100 {
    uint8_t IND_OPER = 0;   // 0 entry "0", 1 exit "1"
    uint8_t IND_EMIT = 0;   // 0 own issue "0", 1 issued by others "1"
    std::string COD_PART, COD_MOD;
    uint8_t COD_SIT = 0;    // the situation code, "00" … "08"
    std::string SER, NUM_DOC, CHV_NFE;
    rtl::TDateTime DT_DOC = 0, DT_E_S = 0;
    rtl::Currency VL_DOC;
    uint8_t IND_PGTO = 0;   // 0 cash "0", 1 instalments "1", 2 other ("9" before July 2012, then "2"), 3 none
    rtl::Currency VL_DESC, VL_ABAT_NT, VL_MERC;
    uint8_t IND_FRT = 0;    // IndFrtParaTexto: 0 … 4 "0" … "4", 5 "9", 6 none
    rtl::Currency VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_RET, VL_IPI, VL_PIS,
        VL_COFINS, VL_PIS_ST, VL_COFINS_ST;
    TRegistroC110List RegistroC110;
    TRegistroC111List RegistroC111;
    TRegistroC120List RegistroC120;
    TRegistroC170List RegistroC170;
};
using TRegistroC100List = TListaRegistros<TRegistroC100>;

struct TRegistroC010 {
    std::string CNPJ;
    uint8_t IND_ESCRI = 0;   // 0 consolidated "1", 1 per document "2"
    TRegistroC100List RegistroC100;
};
using TRegistroC010List = TListaRegistros<TRegistroC010>;

struct TRegistroC001 : TOpenBlocos {
    TRegistroC010List RegistroC010;
};

}  // namespace quarv::efd
