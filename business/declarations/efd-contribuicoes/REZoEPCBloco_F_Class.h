/*
 * Plain records that the caller fills and the block F writer reads, arranged as a tree from the
 * opening record through the establishments to their registers. Parents own their children through
 * lists, apart from the single optional F205 of a sale. Coded fields are mostly indices translated
 * at writing, while those held as text go out as entered. Totals, bases and rates are independent
 * fields, so their agreement is up to the caller.
 */
#pragma once
// The register model of block F of the EFD-Contribuições file: per
// establishment (F010) the other revenues and credits (F100), fixed assets
// (F120, F130), opening stock (F150), real-estate activity (F200), the
// presumed-profit revenues (F500 … F560), withholdings (F600), deductions
// (F700) and credits of corporate events (F800).
#include <cstdint>
#include <memory>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::efd {

// The five process types have the same content as their base; separate types keep the list of one
// register from being given to another.
struct TRegistroF111 : TRegistroProcesso {};
struct TRegistroF129 : TRegistroProcesso {};
struct TRegistroF139 : TRegistroProcesso {};
struct TRegistroF211 : TRegistroProcesso {};
struct TRegistroF559 : TRegistroProcesso {};
using TRegistroF111List = TListaRegistros<TRegistroF111>;
using TRegistroF129List = TListaRegistros<TRegistroF129>;
using TRegistroF139List = TListaRegistros<TRegistroF139>;
using TRegistroF211List = TListaRegistros<TRegistroF211>;
using TRegistroF559List = TListaRegistros<TRegistroF559>;

// Each contribution has its own CST, base, rate and value, and neither is derived from the other.
struct TRegistroF100 {
    uint8_t IND_OPER = 0;
    std::string COD_PART, COD_ITEM;
    rtl::TDateTime DT_OPER = 0;
    rtl::Currency VL_OPER;
    // An index for CstPisParaTexto and not the CST code itself; 33 is what a record has whose CST
    // was never set, and it is the same default in all registers here.
    uint8_t CST_PIS = 33;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    // Indices too, translated by NatBcCredParaTexto and IndOrigCredParaTexto; they are shared by
    // PIS and COFINS.
    uint8_t NAT_BC_CRED = 0, IND_ORIG_CRED = 0;
    std::string COD_CTA, COD_CCUS, DESC_DOC_OPER;
    TRegistroF111List RegistroF111;
};
// The first four fields are indices, each with its own translation function, so a value valid for
// one may mean something else in another.
struct TRegistroF120 {
    uint8_t NAT_BC_CRED = 0, IDENT_BEM_IMOB = 0, IND_ORIG_CRED = 0, IND_UTIL_BEM_IMOB = 0;
    rtl::Currency VL_OPER_DEP, PARC_OPER_NAO_BC_CRED;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS, DESC_BEM_IMOB;
    TRegistroF129List RegistroF129;
};
struct TRegistroF130 {
    uint8_t NAT_BC_CRED = 0, IDENT_BEM_IMOB = 0, IND_ORIG_CRED = 0, IND_UTIL_BEM_IMOB = 0;
    // Text that is written as entered, with no check of its form by the writer.
    std::string MES_OPER_AQUIS;
    rtl::Currency VL_OPER_AQUIS, PARC_OPER_NAO_BC_CRED, VL_BC_CRED;
    // An index translated by IndNrParcParaTexto, not the number of parcels itself.
    uint8_t IND_NR_PARC = 0;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS, DESC_BEM_IMOB;
    TRegistroF139List RegistroF139;
};
// Has no child records, and its base is common to both contributions, which is why there is no
// VL_BC_PIS or VL_BC_COFINS.
struct TRegistroF150 {
    uint8_t NAT_BC_CRED = 0;
    rtl::Currency VL_TOT_EST, EST_IMP, VL_BC_EST, VL_BC_MEN_EST;
    uint8_t CST_PIS = 33;
    rtl::Currency ALIQ_PIS, VL_CRED_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency ALIQ_COFINS, VL_CRED_COFINS;
    std::string DESC_EST, COD_CTA;
};
// Defined ahead of F200, whose destructor deletes it through a unique_ptr and needs the complete
// type.
struct TRegistroF205 {
    rtl::Currency VL_CUS_INC_ACUM_ANT, VL_CUS_INC_PER_ESC, VL_CUS_INC_ACUM, VL_EXC_BC_CUS_INC_ACUM, VL_BC_CUS_INC;
    uint8_t CST_PIS = 33;
    rtl::Currency ALIQ_PIS, VL_CRED_PIS_ACUM, VL_CRED_PIS_DESC_ANT, VL_CRED_PIS_DESC, VL_CRED_PIS_DESC_FUT;
    uint8_t CST_COFINS = 33;
    // The same four credit amounts as for PIS; the writer lists both sets in this order.
    rtl::Currency ALIQ_COFINS, VL_CRED_COFINS_ACUM, VL_CRED_COFINS_DESC_ANT, VL_CRED_COFINS_DESC,
        VL_CRED_COFINS_DESC_FUT;
};
// Budgeted costs, of which a sale may have several, unlike the single F205. They are written in
// any regime.
struct TRegistroF210 {
    rtl::Currency VL_CUS_ORC, VL_EXC, VL_CUS_ORC_AJU, VL_BC_CRED;
    uint8_t CST_PIS = 33;
    rtl::Currency ALIQ_PIS, VL_CRED_PIS_UTIL;
    uint8_t CST_COFINS = 33;
    rtl::Currency ALIQ_COFINS, VL_CRED_COFINS_UTIL;
};
using TRegistroF210List = TListaRegistros<TRegistroF210>;
// Cannot be copied because of the unique_ptr it holds, so fill it in place in its list.
struct TRegistroF200 {
    std::string IND_OPER, UNID_IMOB, IDENT_EMP, DESC_UNID_IMOB, NUM_CONT, CPF_CNPJ_ADQU;
    rtl::TDateTime DT_OPER = 0;
    rtl::Currency VL_TOT_VEND, VL_REC_ACUM, VL_TOT_REC;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    // PERC_REC_RECEB is a percentage held as Currency and formatted like an amount.
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS, PERC_REC_RECEB;
    std::string IND_NAT_EMP, INF_COMP;
    // Null means no F205 line. A record set here is also left out when COD_INC_TRIB in block 0 is
    // 1.
    std::unique_ptr<TRegistroF205> RegistroF205;   // at most one; absent allowed
    TRegistroF210List RegistroF210;
    TRegistroF211List RegistroF211;
};
// F500 and F550: revenues by cash and by accrual, with a rate on the value.
struct TRegistroF500 {
    rtl::Currency VL_REC_CAIXA;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_DESC_PIS, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_DESC_COFINS, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_MOD;
    // Zero means no CFOP and leaves the field empty.
    int32_t CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
};
// Same layout as F500, but the base is a quantity and the rate an amount per unit, so values must
// not be carried over from the VL_BC and ALIQ fields.
struct TRegistroF510 {
    rtl::Currency VL_REC_CAIXA;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_DESC_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_DESC_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_MOD;
    // A zero is not blanked here as it is in F500, F550 and F560.
    int32_t CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
};
struct TRegistroF525 {
    rtl::Currency VL_REC;
    uint8_t IND_REC = 0;   // 0 … 4 "01" … "05", 5 "99"
    std::string CNPJ_CPF, NUM_DOC, COD_ITEM;
    // The detail amount beside VL_REC; the writer does not compare the two.
    rtl::Currency VL_REC_DET;
    uint8_t CST_PIS = 33, CST_COFINS = 33;
    std::string INFO_COMPL, COD_CTA;
};
struct TRegistroF550 {
    rtl::Currency VL_REC_COMP;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_DESC_PIS, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_DESC_COFINS, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_MOD;
    int32_t CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
    // Among the revenue registers only F550 has processes; they are written directly after its
    // line.
    TRegistroF559List RegistroF559;
};
// The quantity-based counterpart of F550. Its base is written with three decimals and its rate
// with four, whereas F510 formats both as amounts.
struct TRegistroF560 {
    rtl::Currency VL_REC_COMP;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_DESC_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_DESC_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_MOD;
    int32_t CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
};
struct TRegistroF600 {
    uint8_t IND_NAT_RET = 0;   // 0 … 4 "01" … "05", 5 "99"
    rtl::TDateTime DT_RET = 0;
    rtl::Currency VL_BC_RET, VL_RET;
    std::string COD_REC;
    // The default 0 is a real value and is written as "0"; a record without this indication has to
    // be set to 9.
    uint8_t IND_NAT_REC = 0;   // 0 "0", 1 "1", 9 none
    std::string CNPJ;
    rtl::Currency VL_RET_PIS, VL_RET_COFINS;
    std::string IND_DEC;
};
// The indices of F700 and F600 are not interchangeable: 4 is "99" for IND_ORI_DED but "05" for
// IND_NAT_RET.
struct TRegistroF700 {
    uint8_t IND_ORI_DED = 0;   // 0 … 3 "01" … "04", 4 "99"
    uint8_t IND_NAT_DED = 0;   // 0 "0", 1 "1"
    rtl::Currency VL_DED_PIS, VL_DED_COFINS, VL_BC_OPER;
    std::string CNPJ, INF_COMP;
};
struct TRegistroF800 {
    std::string IND_NAT_EVEN;
    rtl::TDateTime DT_EVEN = 0;
    std::string CNPJ_SUCED, PA_CONT_CRED;
    // A position in the writer's table and not the code: 0 is "101", 8 is "199" and 25 is "399".
    // Storing 101 itself makes the writing fail with an exception.
    uint8_t COD_CRED = 0;   // 0 … 25, the credit codes "101" … "399"
    // PER_CRED_CIS is a percentage, again held as Currency and written like an amount.
    rtl::Currency VL_CRED_PIS, VL_CRED_COFINS, PER_CRED_CIS;
};
using TRegistroF100List = TListaRegistros<TRegistroF100>;
using TRegistroF120List = TListaRegistros<TRegistroF120>;
using TRegistroF130List = TListaRegistros<TRegistroF130>;
using TRegistroF150List = TListaRegistros<TRegistroF150>;
using TRegistroF200List = TListaRegistros<TRegistroF200>;
using TRegistroF500List = TListaRegistros<TRegistroF500>;
using TRegistroF510List = TListaRegistros<TRegistroF510>;
using TRegistroF525List = TListaRegistros<TRegistroF525>;
using TRegistroF550List = TListaRegistros<TRegistroF550>;
using TRegistroF560List = TListaRegistros<TRegistroF560>;
using TRegistroF600List = TListaRegistros<TRegistroF600>;
using TRegistroF700List = TListaRegistros<TRegistroF700>;
using TRegistroF800List = TListaRegistros<TRegistroF800>;

// The output order is set by the writer and not by the order of these lists.
struct TRegistroF010 {
    std::string CNPJ;
    TRegistroF100List RegistroF100;
    TRegistroF120List RegistroF120;
    TRegistroF130List RegistroF130;
    TRegistroF150List RegistroF150;
    TRegistroF200List RegistroF200;
    // F500, F510, F525 and F550 can be filled for any period, but are ignored when it starts
    // before 2012.
    TRegistroF500List RegistroF500;
    TRegistroF510List RegistroF510;
    TRegistroF525List RegistroF525;
    TRegistroF550List RegistroF550;
    TRegistroF560List RegistroF560;
    TRegistroF600List RegistroF600;
    TRegistroF700List RegistroF700;
    TRegistroF800List RegistroF800;
};
using TRegistroF010List = TListaRegistros<TRegistroF010>;

// The establishments are written only if IND_MOV, inherited from the base, is imComDados; adding
// one here does not set it.
struct TRegistroF001 : TOpenBlocos {
    TRegistroF010List RegistroF010;
};

}  // namespace quarv::efd
