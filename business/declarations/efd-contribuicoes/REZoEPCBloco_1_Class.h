/*
 * Holds the values of block 1 and has no logic of its own. The tree hangs from TRegistro1001,
 * which has one list for each top-level register, and the records below own their children, three
 * levels deep for the credits (1100, 1101, 1102). PIS and COFINS have parallel branches built from
 * separate types, so a change to a PIS record has to be repeated by hand in its COFINS twin,
 * except where one inherits from the other. Totals and balances are stored as given; nothing here
 * computes or checks them. A child is declared before its parent, because the parent holds the
 * list of children by value.
 */
#pragma once
// The register model of block 1 of the EFD-Contribuições file: processes,
// out-of-period base adjustments, the control of credits carried between
// periods, extemporaneous contributions, withholdings, the real-estate
// special regime and the consolidated documents of presumed-profit firms.
#include <cstdint>
#include <memory>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

// The PIS and COFINS values come twice, once plain and once with the suffix _SUSP. They are
// Variants so that a value not given stays distinct from zero, a difference the Currency in
// VL_OPER cannot express.
struct TRegistro1011 {
    std::string REG_REF, CHAVE_DOC, COD_PART, COD_ITEM;
    rtl::TDateTime DT_OPER = 0;
    rtl::Currency VL_OPER;
    int32_t CST_PIS = 0;
    rtl::Variant VL_BC_PIS, ALIQ_PIS, VL_PIS;
    int32_t CST_COFINS = 0;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    int32_t CST_PIS_SUSP = 0;
    rtl::Variant VL_BC_PIS_SUSP, ALIQ_PIS_SUSP, VL_PIS_SUSP;
    int32_t CST_COFINS_SUSP = 0;
    rtl::Variant VL_BC_COFINS_SUSP, ALIQ_COFINS_SUSP, VL_COFINS_SUSP;
    std::string COD_CTA, COD_CCUS, DESC_DOC_OPER;
};
using TRegistro1011List = TListaRegistros<TRegistro1011>;
struct TRegistro1010 {
    std::string NUM_PROC, ID_SEC_JUD, ID_VARA;
    int32_t IND_NAT_ACAO = 0;
    std::string DESC_DEC_JUD;
    rtl::TDateTime DT_SENT_JUD = 0;
    TRegistro1011List Registro1011;
};
struct TRegistro1020 {
    std::string NUM_PROC;
    int32_t IND_NAT_ACAO = 0;
    rtl::TDateTime DT_DEC_ADM = 0;
};
struct TRegistro1050 {
    rtl::TDateTime DT_REF = 0;
    // There is no neutral start value: a record whose IND_AJ_BC is never set reads as
    // cabVendasCanceladas, so whoever creates the record has to choose the code.
    TREZoTabCodAjBaseCalcContrib IND_AJ_BC = TREZoTabCodAjBaseCalcContrib::cabVendasCanceladas;
    std::string CNPJ;
    // VL_AJ_TOT is stored beside the amounts per CST and not derived from them. Changing one of
    // the parts leaves the total as it was.
    rtl::Currency VL_AJ_TOT, VL_AJ_CST01, VL_AJ_CST02, VL_AJ_CST03, VL_AJ_CST04, VL_AJ_CST05, VL_AJ_CST06,
        VL_AJ_CST07, VL_AJ_CST08, VL_AJ_CST09, VL_AJ_CST49, VL_AJ_CST99;
    TREZoIndicadorApropAjuste IND_APROP = TREZoIndicadorApropAjuste::iaaReferenteAPISCofins;
    std::string NUM_REC, INFO_COMPL;
};

// Credits carried between periods: PIS (1100 … 1102) and COFINS (1500 … 1502).
struct TRegistro1102 {
    // Each of the three shares can stay unassigned, which is not the same as a share of zero.
    rtl::Variant VL_CRED_PIS_TRIB_MI, VL_CRED_PIS_NT_MI, VL_CRED_PIS_EXP;
};
struct TRegistro1101 {
    std::string COD_PART, COD_ITEM, COD_MOD, SER, SUB_SER;
    int32_t NUM_DOC = 0;
    rtl::TDateTime DT_OPER = 0;
    std::string CHV_NFE;
    rtl::Currency VL_OPER;
    int32_t CFOP = 0;
    std::string NAT_BC_CRED;
    int32_t IND_ORIG_CRED = 0, CST_PIS = 0;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA, COD_CCUS, DESC_COMPL;
    int32_t PER_ESCRIT = 0;
    std::string CNPJ;
    // The owning pointer makes TRegistro1101 movable but not copyable. Test it for null before
    // reading through it.
    std::unique_ptr<TRegistro1102> Registro1102;   // at most one; absent allowed
};
using TRegistro1101List = TListaRegistros<TRegistro1101>;
struct TRegistro1100 {
    // The period is a plain integer and keeps no leading zero: 012015 is held as 12015, so the
    // width has to be restored on writing. Do not type the zero in a C++ literal, since 012015 is
    // octal there and gives 5133.
    int32_t PER_APU_CRED = 0, ORIG_CRED = 0;
    std::string CNPJ_SUC;
    int32_t COD_CRED = 0;
    // The closing balance SLD_CRED_FIM is an input like the amounts before it; the struct does not
    // subtract the credits used from the credits available.
    rtl::Currency VL_CRED_APU, VL_CRED_EXT_APU, VL_TOT_CRED_APU, VL_CRED_DESC_PA_ANT, VL_CRED_PER_PA_ANT,
        VL_CRED_DCOMP_PA_ANT, SD_CRED_DISP_EFD, VL_CRED_DESC_EFD, VL_CRED_PER_EFD, VL_CRED_DCOMP_EFD, VL_CRED_TRANS,
        VL_CRED_OUT, SLD_CRED_FIM;
    TRegistro1101List Registro1101;
};
struct TRegistro1502 {
    rtl::Variant VL_CRED_COFINS_TRIB_MI, VL_CRED_COFINS_NT_MI, VL_CRED_COFINS_EXP;
};
// Field for field the twin of TRegistro1101, with COFINS in place of PIS. The two share no base,
// so a field added to one does not appear in the other.
struct TRegistro1501 {
    std::string COD_PART, COD_ITEM, COD_MOD, SER, SUB_SER;
    int32_t NUM_DOC = 0;
    rtl::TDateTime DT_OPER = 0;
    std::string CHV_NFE;
    rtl::Currency VL_OPER;
    int32_t CFOP = 0;
    std::string NAT_BC_CRED;
    int32_t IND_ORIG_CRED = 0, CST_COFINS = 0;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS, DESC_COMPL;
    int32_t PER_ESCRIT = 0;
    std::string CNPJ;
    std::unique_ptr<TRegistro1502> Registro1502;
};
using TRegistro1501List = TListaRegistros<TRegistro1501>;
struct TRegistro1500 {
    int32_t PER_APU_CRED = 0, ORIG_CRED = 0;
    std::string CNPJ_SUC;
    int32_t COD_CRED = 0;
    rtl::Currency VL_CRED_APU, VL_CRED_EXT_APU, VL_TOT_CRED_APU, VL_CRED_DESC_PA_ANT, VL_CRED_PER_PA_ANT,
        VL_CRED_DCOMP_PA_ANT, SD_CRED_DISP_EFD, VL_CRED_DESC_EFD, VL_CRED_PER_EFD, VL_CRED_DCOMP_EFD, VL_CRED_TRANS,
        VL_CRED_OUT, SLD_CRED_FIM;
    TRegistro1501List Registro1501;
};

// Extemporaneous contributions: PIS (1200 …) and COFINS (1600 …).
struct TRegistro1210 {
    std::string CNPJ;
    // Starts at 33 and not at 0, like CST_PIS of A170, where the number is a position in a table
    // and not the code that is printed.
    uint8_t CST_PIS = 33;
    std::string COD_PART;
    rtl::TDateTime DT_OPER = 0;
    rtl::Currency VL_OPER, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA, DESC_COMPL;
};
struct TRegistro1220 {
    int32_t PER_APU_CRED = 0, ORIG_CRED = 0, COD_CRED = 0;
    rtl::Currency VL_CRED;
};
using TRegistro1210List = TListaRegistros<TRegistro1210>;
using TRegistro1220List = TListaRegistros<TRegistro1220>;
struct TRegistro1200 {
    int32_t PER_APUR_ANT = 0;
    std::string NAT_CONT_REC;
    rtl::Currency VL_CONT_APUR, VL_CRED_PIS_DESC, VL_CONT_DEV, VL_OUT_DED, VL_CONT_EXT, VL_MUL, VL_JUR;
    rtl::TDateTime DT_RECOL = 0;
    // Both lists are direct children of 1200: a 1220 entry belongs to the contribution as a whole
    // and not to one of the 1210 documents.
    TRegistro1210List Registro1210;
    TRegistro1220List Registro1220;
};
struct TRegistro1610 {
    std::string CNPJ;
    uint8_t CST_COFINS = 33;
    std::string COD_PART;
    rtl::TDateTime DT_OPER = 0;
    rtl::Currency VL_OPER, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, DESC_COMPL;
};
// The same fields as 1220.
struct TRegistro1620 : TRegistro1220 {};
using TRegistro1610List = TListaRegistros<TRegistro1610>;
using TRegistro1620List = TListaRegistros<TRegistro1620>;
struct TRegistro1600 {
    int32_t PER_APUR_ANT = 0;
    std::string NAT_CONT_REC;
    rtl::Currency VL_CONT_APUR, VL_CRED_COFINS_DESC, VL_CONT_DEV, VL_OUT_DED, VL_CONT_EXT, VL_MUL, VL_JUR;
    rtl::TDateTime DT_RECOL = 0;
    TRegistro1610List Registro1610;
    // TRegistro1620 inherits its fields from TRegistro1220 but is a type of its own, so the two
    // lists cannot be exchanged by mistake, while a field added to 1220 turns up here as well.
    TRegistro1620List Registro1620;
};

// Withholdings: PIS (1300) and COFINS (1700).
struct TRegistro1300 {
    // TRegistro1700 derives from this struct, so a field added, renamed or removed here changes
    // the COFINS withholdings too.
    int32_t IND_NAT_RET = 0, PR_REC_RET = 0;
    rtl::Currency VL_RET_APU, VL_RET_DED, VL_RET_PER, VL_RET_DCOMP, SLD_RET;
};
// The same fields as 1300.
struct TRegistro1700 : TRegistro1300 {};

// Adds nothing to the shared process record; the separate name gives register 1809 a list type of
// its own.
struct TRegistro1809 : TRegistroProcesso {};
using TRegistro1809List = TListaRegistros<TRegistro1809>;
struct TRegistro1800 {
    std::string INC_IMOB;
    rtl::Currency REC_RECEB_RET, REC_FIN_RET, BC_FIN_RET, ALIQ_RET_FIN, VL_REC_UNI;
    rtl::TDateTime DT_REC_UNI = 0;
    std::string COD_REC;
    TRegistro1809List Registro1809;
};
struct TRegistro1900 {
    std::string CNPJ, COD_MOD, SER, SUB_SER;
    // An untouched record counts as a regular document, so other situations must be set
    // explicitly.
    TREZoCodSitF COD_SIT = TREZoCodSitF::csfRegular;
    rtl::Currency VL_TOT_REC;
    int32_t QUANT_DOC = 0;
    uint8_t CST_PIS = 33, CST_COFINS = 33;
    int32_t CFOP = 0;
    std::string INF_COMPL, COD_CTA;
};

using TRegistro1010List = TListaRegistros<TRegistro1010>;
using TRegistro1020List = TListaRegistros<TRegistro1020>;
using TRegistro1050List = TListaRegistros<TRegistro1050>;
using TRegistro1100List = TListaRegistros<TRegistro1100>;
using TRegistro1200List = TListaRegistros<TRegistro1200>;
using TRegistro1300List = TListaRegistros<TRegistro1300>;
using TRegistro1500List = TListaRegistros<TRegistro1500>;
using TRegistro1600List = TListaRegistros<TRegistro1600>;
using TRegistro1700List = TListaRegistros<TRegistro1700>;
using TRegistro1800List = TListaRegistros<TRegistro1800>;
using TRegistro1900List = TListaRegistros<TRegistro1900>;

// IND_MOV comes from TOpenBlocos. In blocks A and C that flag decides whether anything below the
// opening line is written, and nothing in this struct sets it when a list receives entries.
struct TRegistro1001 : TOpenBlocos {
    TRegistro1010List Registro1010;
    TRegistro1020List Registro1020;
    TRegistro1050List Registro1050;
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1300List Registro1300;
    TRegistro1500List Registro1500;
    TRegistro1600List Registro1600;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    TRegistro1900List Registro1900;
};

}  // namespace quarv::efd
