/*
 * Holds the block as a tree of plain structs: the opening record owns the establishments, an
 * establishment owns its documents, and a document owns its PIS lines, COFINS lines and referenced
 * processes. Nothing is calculated or checked here, so the caller fills in every total and rate.
 * Coded fields hold small indices rather than the digits of the layout, and their text is chosen
 * at writing. Currency fields start at zero, while Variant fields can also be empty, which gives a
 * blank field instead of "0,00".
 */
#pragma once
// The register model of block D of the EFD-Contribuições file: per
// establishment (D010) the transport services taken (D100) and rendered
// (D200), transport tickets (D300, D350), communication services taken
// (D500) and rendered (D600).
#include <cstdint>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

// One PIS line of a transport document. PIS and COFINS are kept in separate lists, so a D100 may
// own two D101 and a single D105; nothing here pairs them up.
struct TRegistroD101 {
    uint8_t IND_NAT_FRT = 0;   // 0 … 5 "0" … "5", 6 "9"
    rtl::Currency VL_ITEM;
    // The default 33 is written as an empty CST field, and so is NAT_BC_CRED 0; a NAT_BC_CRED of
    // 13 is written as "13".
    uint8_t CST_PIS = 33, NAT_BC_CRED = 0;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroD105 {
    uint8_t IND_NAT_FRT = 0;
    rtl::Currency VL_ITEM;
    uint8_t CST_COFINS = 33, NAT_BC_CRED = 0;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
// Adds nothing to its base, but the separate type gives each kind of process line its own list
// type.
struct TRegistroD111 : TRegistroProcesso {};
using TRegistroD101List = TListaRegistros<TRegistroD101>;
using TRegistroD105List = TListaRegistros<TRegistroD105>;
using TRegistroD111List = TListaRegistros<TRegistroD111>;
struct TRegistroD100 {
    std::string IND_OPER;
    uint8_t IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    uint8_t COD_SIT = 0;
    // SUB and NUM_DOC are text here, whereas D500 keeps both as integers; leading zeros therefore
    // survive only in this register.
    std::string SER, SUB, NUM_DOC, CHV_CTE;
    rtl::TDateTime DT_DOC = 0, DT_A_P = 0;
    std::string TP_CT_e, CHV_CTE_REF;
    // A zero amount is written as "0,00" for a regular document (COD_SIT 0) but left empty for a
    // cancelled one (COD_SIT 2).
    rtl::Currency VL_DOC, VL_DESC;
    // Store the index and not the digit of the layout: the same 0 comes out as "1" for June 2012
    // and as "0" for July 2012.
    uint8_t IND_FRT = 0;   // IndFrtParaTexto (before July 2012: 0 "1", 1 "2", 2 "0", 5 "9")
    rtl::Currency VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT;
    std::string COD_INF, COD_CTA;
    TRegistroD101List RegistroD101;
    TRegistroD105List RegistroD105;
    TRegistroD111List RegistroD111;
};
using TRegistroD100List = TListaRegistros<TRegistroD100>;

struct TRegistroD201 {
    uint8_t CST_PIS = 33;
    rtl::Currency VL_ITEM, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroD205 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_ITEM, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroD209 : TRegistroProcesso {};
using TRegistroD201List = TListaRegistros<TRegistroD201>;
using TRegistroD205List = TListaRegistros<TRegistroD205>;
using TRegistroD209List = TListaRegistros<TRegistroD209>;
struct TRegistroD200 {
    std::string COD_MOD;
    // The index equals the number in the code, so 2 to 5 are gaps and not shifted positions.
    uint8_t COD_SIT = 0;   // 0 "00", 1 "01", 6 "06", 7 "07", 8 "08"
    std::string SER, SUB;
    int32_t NUM_DOC_INI = 0, NUM_DOC_FIN = 0, CFOP = 0;
    rtl::TDateTime DT_REF = 0;
    rtl::Currency VL_DOC, VL_DESC;
    TRegistroD201List RegistroD201;
    TRegistroD205List RegistroD205;
    TRegistroD209List RegistroD209;
};
using TRegistroD200List = TListaRegistros<TRegistroD200>;

struct TRegistroD309 : TRegistroProcesso {};
using TRegistroD309List = TListaRegistros<TRegistroD309>;
struct TRegistroD300 {
    std::string COD_MOD, SER;
    // SUB is a number and gets its zeros back at writing: 2 becomes "002".
    int32_t SUB = 0, NUM_DOC_INI = 0, NUM_DOC_FIN = 0, CFOP = 0;
    rtl::TDateTime DT_REF = 0;
    rtl::Currency VL_DOC, VL_DESC;
    uint8_t CST_PIS = 33;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
    TRegistroD309List RegistroD309;
};
using TRegistroD300List = TListaRegistros<TRegistroD300>;

struct TRegistroD359 : TRegistroProcesso {};
using TRegistroD359List = TListaRegistros<TRegistroD359>;
struct TRegistroD350 {
    std::string COD_MOD, ECF_MOD, ECF_FAB;
    rtl::TDateTime DT_DOC = 0;
    int32_t CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    rtl::Currency GT_FIN, VL_BRT;
    uint8_t CST_PIS = 33;
    // As Variants, the base by value with its rate and the base by quantity with its rate can each
    // stay empty, which a Currency zero could not express.
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
    TRegistroD359List RegistroD359;
};
using TRegistroD350List = TListaRegistros<TRegistroD350>;

struct TRegistroD501 {
    uint8_t CST_PIS = 33;
    rtl::Currency VL_ITEM;
    uint8_t NAT_BC_CRED = 0;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroD505 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_ITEM;
    uint8_t NAT_BC_CRED = 0;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroD509 : TRegistroProcesso {};
using TRegistroD501List = TListaRegistros<TRegistroD501>;
using TRegistroD505List = TListaRegistros<TRegistroD505>;
using TRegistroD509List = TListaRegistros<TRegistroD509>;
// Unlike in D100, IND_OPER is an index here and not text. The document also carries its own VL_PIS
// and VL_COFINS, which are not summed from the D501 and D505 lines.
struct TRegistroD500 {
    uint8_t IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    uint8_t COD_SIT = 0;   // the situation code, "00" … "08"
    std::string SER;
    int32_t SUB = 0, NUM_DOC = 0;
    rtl::TDateTime DT_DOC = 0, DT_A_P = 0;
    rtl::Currency VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS;
    std::string COD_INF;
    rtl::Currency VL_PIS, VL_COFINS;
    // Written from April 2025 on: the line has 22 fields, register name included, up to March 2025
    // and 23 afterwards.
    std::string CHV_DOCe;
    TRegistroD501List RegistroD501;
    TRegistroD505List RegistroD505;
    TRegistroD509List RegistroD509;
};
using TRegistroD500List = TListaRegistros<TRegistroD500>;

struct TRegistroD601 {
    // The leading zero is lost in the integer and restored at writing: 101 becomes "0101".
    int32_t COD_CLASS = 0;
    // An amount never assigned leaves its field empty, so a D601 with only VL_PIS set to 0.5 shows
    // "0,50" between blanks.
    rtl::Variant VL_ITEM, VL_DESC;
    uint8_t CST_PIS = 33;
    rtl::Variant VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroD605 {
    int32_t COD_CLASS = 0;
    rtl::Variant VL_ITEM, VL_DESC;
    uint8_t CST_COFINS = 33;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroD609 : TRegistroProcesso {};
using TRegistroD601List = TListaRegistros<TRegistroD601>;
using TRegistroD605List = TListaRegistros<TRegistroD605>;
using TRegistroD609List = TListaRegistros<TRegistroD609>;
struct TRegistroD600 {
    std::string COD_MOD;
    int32_t COD_MUN = 0;
    std::string SER;
    int32_t SUB = 0;
    uint8_t IND_REC = 0;   // 0 … 9 "0" … "9"
    int32_t QTD_CONS = 0;
    rtl::TDateTime DT_DOC_INI = 0, DT_DOC_FIN = 0;
    rtl::Currency VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    TRegistroD601List RegistroD601;
    TRegistroD605List RegistroD605;
    TRegistroD609List RegistroD609;
};
using TRegistroD600List = TListaRegistros<TRegistroD600>;

// The whole group of one establishment is written before the next D010, because a line belongs to
// the establishment above it.
struct TRegistroD010 {
    std::string CNPJ;
    TRegistroD100List RegistroD100;
    TRegistroD200List RegistroD200;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
};
using TRegistroD010List = TListaRegistros<TRegistroD010>;

// IND_MOV comes from the base. Marked as having data but without establishments, the block still
// consists of just D001 and D990.
struct TRegistroD001 : TOpenBlocos {
    TRegistroD010List RegistroD010;
};

}  // namespace quarv::efd
