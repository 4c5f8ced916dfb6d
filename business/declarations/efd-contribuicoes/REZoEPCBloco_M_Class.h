/*
 * Plain structs form a tree rooted at TRegistroM001, in which each parent owns its children
 * through a list or a unique_ptr. The COFINS half mirrors the PIS half, M100 with M500, M200 with
 * M600, M300 with M700 and M400 with M800, and the shared line writers rely on this, so a change
 * to one side normally needs the same change in its twin. M350 is the exception without a twin.
 * Nothing is calculated or checked here: totals, balances and codes stay as the caller stored
 * them, and an invalid enumeration value shows up only when the block is written.
 */
#pragma once
// The register model of block M of the EFD-Contribuições file: the
// assessment of PIS/Pasep (M100 … M410) and of COFINS (M500 … M810) for the
// period. Unassigned optional numbers (Variant Null) are written as empty
// fields, an assigned zero as a formatted zero.
#include <cstdint>
#include <memory>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

// ---- PIS/Pasep credit ---------------------------------------------------------
struct TRegistroM105 {
    // The number is the code itself, so 2 is written as "02", unlike COD_AJ in M110, which counts
    // from zero. Zero gives an empty field.
    uint8_t NAT_BC_CRED = 0;   // 1 … 18 the credit-base codes; 0 none
    // Not the CST code: assigning 50 directly would mean position 50. Convert the text first, as
    // in TextoParaCstPis("50").
    uint8_t CST_PIS = 33;      // position in TabCstPis
    // Variants, because an absent base and a base of zero are different statements in the file.
    // With only VL_BC_PIS set to 100 the six fields come out as three empty ones, 100,00 and two
    // empty ones.
    rtl::Variant VL_BC_PIS_TOT, VL_BC_PIS_CUM, VL_BC_PIS_NC, VL_BC_PIS, QUANT_BC_PIS_TOT, QUANT_BC_PIS;
    std::string DESC_CRED;
};
struct TRegistroM115 {
    rtl::Currency DET_VALOR_AJ;
    // Left at 33, the field is written empty in M115.
    uint8_t CST_PIS = 33;
    // Currency has no unassigned state, so these two appear as 0,00 when the caller never touches
    // them.
    rtl::Currency DET_BC_CRED, DET_ALIQ;
    // Zero stands for no date and is written as an empty field.
    rtl::TDateTime DT_OPER_AJ = 0;
    std::string DESC_AJ, COD_CTA, INFO_COMPL;
};
using TRegistroM105List = TListaRegistros<TRegistroM105>;
using TRegistroM115List = TListaRegistros<TRegistroM115>;
struct TRegistroM110 {
    uint8_t IND_AJ = 0;   // 0 reduction "0", 1 addition "1"
    rtl::Currency VL_AJ;
    // Zero-based, so the written code is one higher: 2 becomes "03". The default is therefore a
    // real code, "01", and a forgotten assignment goes unnoticed.
    uint8_t COD_AJ = 0;   // 0 … 5 "01" … "06"
    std::string NUM_DOC, DESCR_AJ;
    rtl::TDateTime DT_REF = 0;
    TRegistroM115List RegistroM115;
};
using TRegistroM110List = TListaRegistros<TRegistroM110>;
struct TRegistroM100 {
    std::string COD_CRED;
    uint8_t IND_CRED_ORI = 0;   // 0 own operations "0", 1 merger or split "1"
    // A credit is assessed either by value and percentage or by quantity and rate per unit; the
    // pair not used stays Null and its fields empty. A rate of 1.65 is written with four decimals,
    // as 1,6500.
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT;
    rtl::Currency VL_CRED, VL_AJUS_ACRES, VL_AJUS_REDUC, VL_CRED_DIF, VL_CRED_DISP;
    uint8_t IND_DESC_CRED = 0;   // 0 whole credit used "0", 1 part of it "1"
    // Null leaves the field empty and an assigned 0.0 writes 0,00, so a credit of which nothing
    // was used should be given an explicit zero.
    rtl::Variant VL_CRED_DESC;
    rtl::Currency SLD_CRED;
    TRegistroM105List RegistroM105;
    TRegistroM110List RegistroM110;
};
using TRegistroM100List = TListaRegistros<TRegistroM100>;

// ---- PIS/Pasep due ------------------------------------------------------------
struct TRegistroM205 {
    // Both codes are padded with zeros on writing: NUM_CAMPO "8" becomes "08" and COD_REC "6912"
    // becomes "006912". NUM_CAMPO names the M200 field that the debit details, with the register
    // code counted as field 1, so "08" is VL_CONT_NC_REC.
    std::string NUM_CAMPO, COD_REC;
    rtl::Currency VL_DEBITO;
};
// The values are the base before the exclusions, the two exclusions and the base after them. The
// last one is not derived from the others, so the caller must keep the four consistent.
struct TRegistroM211 {
    TREZoIndTipCoop IND_TIP_COOP = TREZoIndTipCoop::itcProdAgropecuaria;
    rtl::Currency VL_BC_CONT_ANT_EXC_COOP, VL_EXC_COOP_GER, VL_EXC_ESP_COOP, VL_BC_CONT;
};
struct TRegistroM215 {
    uint8_t IND_AJ_BC = 0;   // 0 reduction "0", 1 addition "1"
    rtl::Currency VL_AJ_BC;
    TREZoTabCodAjBaseCalcContrib COD_AJ_BC = TREZoTabCodAjBaseCalcContrib::cabVendasCanceladas;
    std::string NUM_DOC, DESCR_AJ_BC;
    rtl::TDateTime DT_REF = 0;
    std::string COD_CTA, CNPJ, INFO_COMPL;
};
struct TRegistroM225 {
    rtl::Currency DET_VALOR_AJ;
    // Same convention as in M115: a position, with 33 giving an empty CST field.
    uint8_t CST_PIS = 33;
    rtl::Currency DET_BC_CRED, DET_ALIQ;
    rtl::TDateTime DT_OPER_AJ = 0;
    std::string DESC_AJ, COD_CTA, INFO_COMPL;
};
using TRegistroM225List = TListaRegistros<TRegistroM225>;
struct TRegistroM220 {
    uint8_t IND_AJ = 0;
    rtl::Currency VL_AJ;
    uint8_t COD_AJ = 0;
    std::string NUM_DOC, DESCR_AJ;
    rtl::TDateTime DT_REF = 0;
    TRegistroM225List RegistroM225;
};
// Its four amounts go to the line writer as one array in this order, so reordering the fields here
// means checking the call as well.
struct TRegistroM230 {
    std::string CNPJ;
    rtl::Currency VL_VEND, VL_NAO_RECEB, VL_CONT_DIF, VL_CRED_DIF;
    std::string COD_CRED;
};
using TRegistroM205List = TListaRegistros<TRegistroM205>;
using TRegistroM215List = TListaRegistros<TRegistroM215>;
using TRegistroM220List = TListaRegistros<TRegistroM220>;
using TRegistroM230List = TListaRegistros<TRegistroM230>;
struct TRegistroM210 {
    TREZoCodCont COD_CONT = TREZoCodCont::ccNaoAcumAliqBasica;
    // The three base adjustment fields are the ones that set the longer line of version 005 apart.
    // VL_BC_CONT_AJUS is not computed from VL_BC_CONT and the adjustments; the caller supplies it.
    rtl::Currency VL_REC_BRT, VL_BC_CONT, VL_AJUS_ACRES_BC_PIS, VL_AJUS_REDUC_BC_PIS, VL_BC_CONT_AJUS;
    rtl::Variant ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT;
    rtl::Currency VL_CONT_APUR, VL_AJUS_ACRES, VL_AJUS_REDUC;
    // Null and zero are kept apart here too: with just VL_CONT_DIFER_ANT set to 0.0, the line ends
    // in an empty field, 0,00 and VL_CONT_PER.
    rtl::Variant VL_CONT_DIFER, VL_CONT_DIFER_ANT;
    rtl::Currency VL_CONT_PER;
    // Always present, so NovoRegistroM211 can return it without a check. Its presence says nothing
    // about writing, and values set for a company that is no cooperative don't reach the file. The
    // unique_ptr also makes TRegistroM210 impossible to copy.
    std::unique_ptr<TRegistroM211> RegistroM211 = std::make_unique<TRegistroM211>();
    TRegistroM215List RegistroM215;
    TRegistroM220List RegistroM220;
    TRegistroM230List RegistroM230;
};
using TRegistroM210List = TListaRegistros<TRegistroM210>;
struct TRegistroM200 {
    // The order is that of the M200 line: seven non-cumulative amounts, four cumulative ones, then
    // the overall total. All twelve are written even when untouched, as 0,00.
    rtl::Currency VL_TOT_CONT_NC_PER, VL_TOT_CRED_DESC, VL_TOT_CRED_DESC_ANT, VL_TOT_CONT_NC_DEV, VL_RET_NC,
        VL_OUT_DED_NC, VL_CONT_NC_REC, VL_TOT_CONT_CUM_PER, VL_RET_CUM, VL_OUT_DED_CUM, VL_CONT_CUM_REC,
        VL_TOT_CONT_REC;
    TRegistroM205List RegistroM205;
    TRegistroM210List RegistroM210;
};

// ---- deferred amounts, payroll, revenues without contribution ---------------------
struct TRegistroM300 {
    TREZoCodCont COD_CONT = TREZoCodCont::ccNaoAcumAliqBasica;
    rtl::Currency VL_CONT_APUR_DIFER;
    // Zero-based like COD_AJ, so 0 is written as "01" and there is no value for an absent nature.
    uint8_t NAT_CRED_DESC = 0;   // 0 … 3 "01" … "04"
    rtl::Currency VL_CRED_DESC_DIFER, VL_CONT_DIFER_ANT;
    std::string PER_APUR;
    rtl::TDateTime DT_RECEB = 0;
};
using TRegistroM300List = TListaRegistros<TRegistroM300>;
struct TRegistroM350 {
    // VL_TOT_FOL also decides whether M350 is written: 100 writes it, while 0 and -1 leave it out
    // whatever the other four fields hold.
    rtl::Currency VL_TOT_FOL, VL_EXC_BC, VL_TOT_BC, ALIQ_PIS_FOL, VL_TOT_CONT_FOL;
};
struct TRegistroM410 {
    std::string NAT_REC;
    rtl::Currency VL_REC;
    std::string COD_CTA, DESC_COMPL;
};
using TRegistroM410List = TListaRegistros<TRegistroM410>;
struct TRegistroM400 {
    uint8_t CST_PIS = 33;
    rtl::Currency VL_TOT_REC;
    std::string COD_CTA, DESC_COMPL;
    // Details the revenue by NAT_REC. VL_TOT_REC is not summed from these children.
    TRegistroM410List RegistroM410;
};
using TRegistroM400List = TListaRegistros<TRegistroM400>;

// ---- COFINS credit ----------------------------------------------------------------
struct TRegistroM505 {
    uint8_t NAT_BC_CRED = 0;
    // TextoParaCstCofins gives the position. The PIS converter belongs to the other table and
    // should not be used here.
    uint8_t CST_COFINS = 33;   // position in TabCstCofins
    rtl::Variant VL_BC_COFINS_TOT, VL_BC_COFINS_CUM, VL_BC_COFINS_NC, VL_BC_COFINS, QUANT_BC_COFINS_TOT,
        QUANT_BC_COFINS;
    std::string DESC_CRED;
};
struct TRegistroM515 {
    rtl::Currency DET_VALOR_AJ;
    uint8_t CST_COFINS = 33;
    rtl::Currency DET_BC_CRED, DET_ALIQ;
    rtl::TDateTime DT_OPER_AJ = 0;
    std::string DESC_AJ, COD_CTA, INFO_COMPL;
};
using TRegistroM505List = TListaRegistros<TRegistroM505>;
using TRegistroM515List = TListaRegistros<TRegistroM515>;
struct TRegistroM510 {
    uint8_t IND_AJ = 0;
    rtl::Currency VL_AJ;
    uint8_t COD_AJ = 0;
    std::string NUM_DOC, DESCR_AJ;
    rtl::TDateTime DT_REF = 0;
    TRegistroM515List RegistroM515;
};
using TRegistroM510List = TListaRegistros<TRegistroM510>;
struct TRegistroM500 {
    std::string COD_CRED;
    uint8_t IND_CRED_ORI = 0;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT;
    // VL_CRED_DIFER corresponds to VL_CRED_DIF in M100; the name differs, the place in the line is
    // the same.
    rtl::Currency VL_CRED, VL_AJUS_ACRES, VL_AJUS_REDUC, VL_CRED_DIFER, VL_CRED_DISP;
    uint8_t IND_DESC_CRED = 0;
    rtl::Variant VL_CRED_DESC;
    rtl::Currency SLD_CRED;
    TRegistroM505List RegistroM505;
    TRegistroM510List RegistroM510;
};
using TRegistroM500List = TListaRegistros<TRegistroM500>;

// ---- COFINS due ---------------------------------------------------------------------
struct TRegistroM605 {
    std::string NUM_CAMPO, COD_REC;
    rtl::Currency VL_DEBITO;
};
// Has the same field order as TRegistroM211 because one writer, LinhaCooperativa, serves both.
struct TRegistroM611 {
    TREZoIndTipCoop IND_TIP_COOP = TREZoIndTipCoop::itcProdAgropecuaria;
    rtl::Currency VL_BC_CONT_ANT_EXC_COOP, VL_EXC_COOP_GER, VL_EXC_ESP_COOP, VL_BC_CONT;
};
struct TRegistroM615 {
    uint8_t IND_AJ_BC = 0;
    rtl::Currency VL_AJ_BC;
    TREZoTabCodAjBaseCalcContrib COD_AJ_BC = TREZoTabCodAjBaseCalcContrib::cabVendasCanceladas;
    std::string NUM_DOC, DESCR_AJ_BC;
    rtl::TDateTime DT_REF = 0;
    std::string COD_CTA, CNPJ, INFO_COMPL;
};
struct TRegistroM625 {
    rtl::Currency DET_VALOR_AJ;
    uint8_t CST_COFINS = 33;
    rtl::Currency DET_BC_CRED, DET_ALIQ;
    rtl::TDateTime DT_OPER_AJ = 0;
    std::string DESC_AJ, COD_CTA, INFO_COMPL;
};
using TRegistroM625List = TListaRegistros<TRegistroM625>;
struct TRegistroM620 {
    uint8_t IND_AJ = 0;
    rtl::Currency VL_AJ;
    uint8_t COD_AJ = 0;
    std::string NUM_DOC, DESCR_AJ;
    rtl::TDateTime DT_REF = 0;
    TRegistroM625List RegistroM625;
};
struct TRegistroM630 {
    std::string CNPJ;
    rtl::Currency VL_VEND, VL_NAO_RECEB, VL_CONT_DIF, VL_CRED_DIF;
    std::string COD_CRED;
};
using TRegistroM605List = TListaRegistros<TRegistroM605>;
using TRegistroM615List = TListaRegistros<TRegistroM615>;
using TRegistroM620List = TListaRegistros<TRegistroM620>;
using TRegistroM630List = TListaRegistros<TRegistroM630>;
struct TRegistroM610 {
    TREZoCodCont COD_CONT = TREZoCodCont::ccNaoAcumAliqBasica;
    rtl::Currency VL_REC_BRT, VL_BC_CONT, VL_AJUS_ACRES_BC_COFINS, VL_AJUS_REDUC_BC_COFINS, VL_BC_CONT_AJUS;
    rtl::Variant ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT;
    rtl::Currency VL_CONT_APUR, VL_AJUS_ACRES, VL_AJUS_REDUC;
    rtl::Variant VL_CONT_DIFER, VL_CONT_DIFER_ANT;
    rtl::Currency VL_CONT_PER;
    // Same ownership as RegistroM211 in M210: created with its parent and written for
    // cooperatives.
    std::unique_ptr<TRegistroM611> RegistroM611 = std::make_unique<TRegistroM611>();
    TRegistroM615List RegistroM615;
    TRegistroM620List RegistroM620;
    TRegistroM630List RegistroM630;
};
using TRegistroM610List = TListaRegistros<TRegistroM610>;
struct TRegistroM600 {
    rtl::Currency VL_TOT_CONT_NC_PER, VL_TOT_CRED_DESC, VL_TOT_CRED_DESC_ANT, VL_TOT_CONT_NC_DEV, VL_RET_NC,
        VL_OUT_DED_NC, VL_CONT_NC_REC, VL_TOT_CONT_CUM_PER, VL_RET_CUM, VL_OUT_DED_CUM, VL_CONT_CUM_REC,
        VL_TOT_CONT_REC;
    TRegistroM605List RegistroM605;
    TRegistroM610List RegistroM610;
};

struct TRegistroM700 {
    TREZoCodCont COD_CONT = TREZoCodCont::ccNaoAcumAliqBasica;
    rtl::Currency VL_CONT_APUR_DIFER;
    uint8_t NAT_CRED_DESC = 0;
    rtl::Currency VL_CRED_DESC_DIFER, VL_CONT_DIFER_ANT;
    std::string PER_APUR;
    rtl::TDateTime DT_RECEB = 0;
};
using TRegistroM700List = TListaRegistros<TRegistroM700>;
struct TRegistroM810 {
    std::string NAT_REC;
    rtl::Currency VL_REC;
    std::string COD_CTA, DESC_COMPL;
};
using TRegistroM810List = TListaRegistros<TRegistroM810>;
struct TRegistroM800 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_TOT_REC;
    std::string COD_CTA, DESC_COMPL;
    TRegistroM810List RegistroM810;
};
using TRegistroM800List = TListaRegistros<TRegistroM800>;

// M200, M350 and M600 are built with the root, so code can go through these pointers without
// testing them, as long as nobody resets them. The lists start empty, and an empty list writes no
// line.
struct TRegistroM001 : TOpenBlocos {
    TRegistroM100List RegistroM100;
    std::unique_ptr<TRegistroM200> RegistroM200 = std::make_unique<TRegistroM200>();
    TRegistroM300List RegistroM300;
    std::unique_ptr<TRegistroM350> RegistroM350 = std::make_unique<TRegistroM350>();
    TRegistroM400List RegistroM400;
    TRegistroM500List RegistroM500;
    std::unique_ptr<TRegistroM600> RegistroM600 = std::make_unique<TRegistroM600>();
    TRegistroM700List RegistroM700;
    TRegistroM800List RegistroM800;
};

}  // namespace quarv::efd
