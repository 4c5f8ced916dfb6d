/*
 * Holds block C in memory as a tree of plain records, rooted at TRegistroC001, which TBloco_C
 * fills and later writes as lines. A child carries no key or pointer to its parent; the list it
 * sits in is the only link. The NovoRegistro methods hang a new record on the last parent added,
 * so parents must be created first and children before the next parent. Nothing here computes or
 * checks a value: totals, bases and taxes stay as the caller sets them. Children are declared
 * ahead of their parents because the parent's list names their type.
 */
#pragma once
// The register model of block C of the EFD-Contribuições file: per
// establishment (C010) the invoices of goods (C100) with their texts (C110),
// processes (C111), import data (C120), items (C170) and their consolidation
// (C175); the same documents consolidated per item (C180, C190); consumer
// invoices (C380, C395); fiscal-printer sales (C400, C490); utility bills
// (C500, C600) and SAT sales (C860).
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
// Adds no field of its own; TRegistroProcesso carries them all, so a change there also reaches
// C188, C198, C489, C499, C509, C609 and C890. Being a separate type keeps its list distinct from
// theirs.
struct TRegistroC111 : TRegistroProcesso {};
struct TRegistroC120 {
    // The default is a real code, not a blank: a record left untouched declares an import
    // declaration.
    uint8_t COD_DOC_IMP = 0;   // 0 import declaration "0", 1 simplified declaration "1"
    std::string NUM_DOC_IMP;
    rtl::Currency VL_PIS_IMP, VL_COFINS_IMP;
    std::string NUM_ACDRAW;
};
// Carries PIS and COFINS side by side in one record, unlike C181/C185 or C481/C485, where each tax
// has a record of its own.
struct TRegistroC170 {
    std::string NUM_ITEM, COD_ITEM, DESCR_COMPL;
    rtl::Variant QTD;
    std::string UNID;
    rtl::Currency VL_ITEM, VL_DESC;
    uint8_t IND_MOV = 0;    // 0 the goods moved "0", 1 they did not "1"
    uint8_t CST_ICMS = 0;   // position in TabCstIcms
    std::string CFOP, COD_NAT;
    rtl::Currency VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    // An unset field means monthly; to declare no period the caller must store 2.
    uint8_t IND_APUR = 0;   // 0 monthly "0", 1 ten-day "1", 2 none
    uint8_t CST_IPI = 14;   // position in TabCstIpi
    std::string COD_ENQ;
    rtl::Currency VL_BC_IPI, ALIQ_IPI, VL_IPI;
    // The number is an index into the table, not the tax code itself: storing the digits of a code
    // here selects whatever entry stands at that position.
    uint8_t CST_PIS = 33;   // position in TabCstPis
    // Two ways to state the tax share this record: base with percentage rate, or quantity with
    // rate per unit. VL_PIS is set apart from both and is not recalculated when one of them
    // changes.
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    uint8_t CST_COFINS = 33;   // position in TabCstCofins
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
    // Not a field of the register: an entry's credit-base nature ("01" to
    // "18"), which C170 does not carry and block M's M105/M505 declare.
    std::string NaturezaCredito;
};
// The tax members run COFINS before PIS, the reverse of C170. Assign them by name: they share the
// type Variant, so a positional initialiser in the C170 order would compile and swap the two
// taxes.
struct TRegistroC175 {
    rtl::Variant ALIQ_COFINS, ALIQ_COFINS_QUANT, ALIQ_PIS, ALIQ_PIS_QUANT;
    std::string CFOP, COD_CTA;
    uint8_t CST_COFINS = 33, CST_PIS = 33;
    std::string INFO_COMPL;
    rtl::Variant QUANT_BC_COFINS, QUANT_BC_PIS, VL_BC_COFINS, VL_BC_PIS, VL_COFINS, VL_DESC, VL_OPR, VL_PIS;
};
using TRegistroC110List = TListaRegistros<TRegistroC110>;
using TRegistroC111List = TListaRegistros<TRegistroC111>;
using TRegistroC120List = TListaRegistros<TRegistroC120>;
using TRegistroC170List = TListaRegistros<TRegistroC170>;
using TRegistroC175List = TListaRegistros<TRegistroC175>;

// The totals below are independent of the lists at the end: adding a C170 item does not raise
// VL_MERC, VL_PIS or any other total. Add the child records before the document is written, since
// a later call writes only newly added documents. With LiberarEscritos set, a pointer to this
// record must not be used after writing.
struct TRegistroC100 {
    uint8_t IND_OPER = 0;   // 0 entry "0", 1 exit "1"
    uint8_t IND_EMIT = 0;   // 0 own issue "0", 1 issued by others "1"
    std::string COD_PART, COD_MOD;
    uint8_t COD_SIT = 0;    // the situation code, "00" … "08"
    std::string SER, NUM_DOC, CHV_NFE;
    rtl::TDateTime DT_DOC = 0, DT_E_S = 0;
    rtl::Currency VL_DOC;
    // Cash is the default, so a document without payment data needs an explicit 3.
    uint8_t IND_PGTO = 0;   // 0 cash "0", 1 instalments "1", 2 other ("9" before July 2012, then "2"), 3 none
    rtl::Currency VL_DESC, VL_ABAT_NT, VL_MERC;
    // From 5 on the position and the written code part ways: 4 gives "4", but 5 gives "9". Code 9
    // must therefore be stored as 5, not 9.
    uint8_t IND_FRT = 0;    // IndFrtParaTexto: 0 … 4 "0" … "4", 5 "9", 6 none
    rtl::Currency VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_RET, VL_IPI, VL_PIS,
        VL_COFINS, VL_PIS_ST, VL_COFINS_ST;
    TRegistroC110List RegistroC110;
    TRegistroC111List RegistroC111;
    TRegistroC120List RegistroC120;
    TRegistroC170List RegistroC170;
    TRegistroC175List RegistroC175;
};
using TRegistroC100List = TListaRegistros<TRegistroC100>;

// The PIS half of an item's consolidation; C185 is the COFINS half. They are separate lists with
// nothing pairing their entries, so the caller has to add both.
struct TRegistroC181 {
    uint8_t CST_PIS = 33;
    std::string CFOP;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_DESC, VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC185 {
    uint8_t CST_COFINS = 33;
    std::string CFOP;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_DESC, VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC188 : TRegistroProcesso {};
using TRegistroC181List = TListaRegistros<TRegistroC181>;
using TRegistroC185List = TListaRegistros<TRegistroC185>;
using TRegistroC188List = TListaRegistros<TRegistroC188>;
// TBloco_C declares no NovoRegistro method for this record or its children; they are added through
// the lists, starting from the C010 that owns them.
struct TRegistroC180 {
    std::string COD_MOD;
    rtl::TDateTime DT_DOC_INI = 0, DT_DOC_FIN = 0;
    std::string COD_ITEM, COD_NCM, EX_IPI;
    rtl::Currency VL_TOT_ITEM;
    TRegistroC181List RegistroC181;
    TRegistroC185List RegistroC185;
    TRegistroC188List RegistroC188;
};
using TRegistroC180List = TListaRegistros<TRegistroC180>;

struct TRegistroC191 {
    std::string CNPJ_CPF_PART;
    uint8_t CST_PIS = 33;
    // A number here but text in C170 and C181, so a value taken from those needs converting; unset
    // is 0 rather than an empty string.
    int32_t CFOP = 0;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_DESC, VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC195 {
    std::string CNPJ_CPF_PART;
    uint8_t CST_COFINS = 33;
    int32_t CFOP = 0;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_DESC, VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT;
    // A Currency, while C191 holds its VL_PIS as a Variant; code shared between the two records
    // must allow for the different types.
    rtl::Currency VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC198 : TRegistroProcesso {};
// Has the same members as C120 but belongs to C190's consolidation; the two types are unrelated
// and do not convert to each other.
struct TRegistroC199 {
    uint8_t COD_DOC_IMP = 0;   // 0 import declaration "0", 1 simplified declaration "1"
    std::string NUM_DOC_IMP;
    rtl::Currency VL_PIS_IMP, VL_COFINS_IMP;
    std::string NUM_ACDRAW;
};
using TRegistroC191List = TListaRegistros<TRegistroC191>;
using TRegistroC195List = TListaRegistros<TRegistroC195>;
using TRegistroC198List = TListaRegistros<TRegistroC198>;
using TRegistroC199List = TListaRegistros<TRegistroC199>;
struct TRegistroC190 {
    std::string COD_MOD;
    rtl::TDateTime DT_REF_INI = 0, DT_REF_FIN = 0;
    std::string COD_ITEM, COD_NCM, EX_IPI;
    rtl::Currency VL_TOT_ITEM;
    TRegistroC191List RegistroC191;
    TRegistroC195List RegistroC195;
    TRegistroC198List RegistroC198;
    TRegistroC199List RegistroC199;
};
using TRegistroC190List = TListaRegistros<TRegistroC190>;

// Consumer invoices issued, consolidated per period.
struct TRegistroC381 {
    uint8_t CST_PIS = 33;
    std::string COD_ITEM;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC385 {
    uint8_t CST_COFINS = 33;
    std::string COD_ITEM;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
using TRegistroC381List = TListaRegistros<TRegistroC381>;
using TRegistroC385List = TListaRegistros<TRegistroC385>;
struct TRegistroC380 {
    std::string COD_MOD;
    rtl::TDateTime DT_DOC_INI = 0, DT_DOC_FIN = 0;
    // Kept as numbers, so leading zeros are lost: "000123" is held as 123.
    int32_t NUM_DOC_INI = 0, NUM_DOC_FIN = 0;
    rtl::Currency VL_DOC, VL_DOC_CANC;
    TRegistroC381List RegistroC381;
    TRegistroC385List RegistroC385;
};
using TRegistroC380List = TListaRegistros<TRegistroC380>;

// Consumer invoices received with a right to credit.
struct TRegistroC396 {
    std::string COD_ITEM;
    rtl::Currency VL_ITEM, VL_DESC;
    // The same nature that C170 keeps as text in NaturezaCredito: "01" there is 1 here.
    uint8_t NAT_BC_CRED = 0;   // 1 … 18 the credit-base codes; 0 none
    uint8_t CST_PIS = 33;
    // Only a value base and a percentage rate fit here; there are no members for a base by
    // quantity.
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
using TRegistroC396List = TListaRegistros<TRegistroC396>;
struct TRegistroC395 {
    std::string COD_MOD, COD_PART, SER, SUB_SER, NUM_DOC;
    rtl::TDateTime DT_DOC = 0;
    rtl::Currency VL_DOC;
    TRegistroC396List RegistroC396;
};
using TRegistroC395List = TListaRegistros<TRegistroC395>;

// Fiscal-printer sales per equipment and Z reduction.
struct TRegistroC481 {
    // OnBeforeWriteRegistroC481 sees this record just before its line. Since its flags carry over
    // within the list, a handler that sets one for the first item must clear it for the second if
    // that item's zero is to be written.
    uint8_t CST_PIS = 33;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_ITEM, COD_CTA;
};
struct TRegistroC485 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_ITEM, COD_CTA;
};
struct TRegistroC489 : TRegistroProcesso {};
using TRegistroC481List = TListaRegistros<TRegistroC481>;
using TRegistroC485List = TListaRegistros<TRegistroC485>;
using TRegistroC489List = TListaRegistros<TRegistroC489>;
// One day's reduction of one printer. The item records hang here, whereas the processes (C489)
// hang on the printer in C400.
struct TRegistroC405 {
    rtl::TDateTime DT_DOC = 0;
    int32_t CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    rtl::Currency GT_FIN, VL_BRT;
    TRegistroC481List RegistroC481;
    TRegistroC485List RegistroC485;
};
using TRegistroC405List = TListaRegistros<TRegistroC405>;
struct TRegistroC400 {
    std::string COD_MOD, ECF_MOD, ECF_FAB;
    int32_t ECF_CX = 0;
    TRegistroC405List RegistroC405;
    TRegistroC489List RegistroC489;
};
using TRegistroC400List = TListaRegistros<TRegistroC400>;

// Fiscal-printer and electronic coupon sales consolidated per period.
struct TRegistroC491 {
    // Items here hang directly on the period, with no printer or reduction between, and carry a
    // CFOP that C481 lacks.
    std::string COD_ITEM;
    uint8_t CST_PIS = 33;
    int32_t CFOP = 0;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC495 {
    std::string COD_ITEM;
    uint8_t CST_COFINS = 33;
    int32_t CFOP = 0;
    rtl::Currency VL_ITEM;
    rtl::Variant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC499 : TRegistroProcesso {};
using TRegistroC491List = TListaRegistros<TRegistroC491>;
using TRegistroC495List = TListaRegistros<TRegistroC495>;
using TRegistroC499List = TListaRegistros<TRegistroC499>;
struct TRegistroC490 {
    rtl::TDateTime DT_DOC_INI = 0, DT_DOC_FIN = 0;
    std::string COD_MOD;
    TRegistroC491List RegistroC491;
    TRegistroC495List RegistroC495;
    TRegistroC499List RegistroC499;
};
using TRegistroC490List = TListaRegistros<TRegistroC490>;

// Utility bills (energy, water, gas) and their daily consolidation.
struct TRegistroC501 {
    // Goes under the last C500 of the last C010, so both must exist before NovoRegistroC501 is
    // called.
    uint8_t CST_PIS = 33;
    rtl::Currency VL_ITEM;
    uint8_t NAT_BC_CRED = 0;
    rtl::Currency VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC505 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_ITEM;
    uint8_t NAT_BC_CRED = 0;
    rtl::Currency VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC509 : TRegistroProcesso {};
using TRegistroC501List = TListaRegistros<TRegistroC501>;
using TRegistroC505List = TListaRegistros<TRegistroC505>;
using TRegistroC509List = TListaRegistros<TRegistroC509>;
struct TRegistroC500 {
    std::string COD_PART, COD_MOD;
    // uint8_t is normally a character type to C++ streams: sent to one directly, 0 comes out as a
    // control character, not as a digit.
    uint8_t COD_SIT = 0;
    std::string SER;
    // NUM_DOC is an int32_t, unlike the text in C100, so it holds at most 2147483647.
    int32_t SUB = 0, NUM_DOC = 0;
    rtl::TDateTime DT_DOC = 0, DT_ENT = 0;
    rtl::Currency VL_DOC, VL_ICMS;
    std::string COD_INF;
    rtl::Currency VL_PIS, VL_COFINS;
    std::string CHV_DOCe;
    TRegistroC501List RegistroC501;
    TRegistroC505List RegistroC505;
    TRegistroC509List RegistroC509;
};
using TRegistroC500List = TListaRegistros<TRegistroC500>;

struct TRegistroC601 {
    uint8_t CST_PIS = 33;
    rtl::Currency VL_ITEM, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC605 {
    uint8_t CST_COFINS = 33;
    rtl::Currency VL_ITEM, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC609 : TRegistroProcesso {};
using TRegistroC601List = TListaRegistros<TRegistroC601>;
using TRegistroC605List = TListaRegistros<TRegistroC605>;
using TRegistroC609List = TListaRegistros<TRegistroC609>;
struct TRegistroC600 {
    std::string COD_MOD;
    int32_t COD_MUN = 0;
    std::string SER;
    int32_t SUB = 0, COD_CONS = 0, QTD_CONS = 0, QTD_CANC = 0;
    rtl::TDateTime DT_DOC = 0;
    rtl::Currency VL_DOC, VL_DESC;
    int32_t CONS = 0;
    rtl::Currency VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS,
        VL_COFINS;
    TRegistroC601List RegistroC601;
    TRegistroC605List RegistroC605;
    TRegistroC609List RegistroC609;
};
using TRegistroC600List = TListaRegistros<TRegistroC600>;

// SAT equipment sales.
struct TRegistroC870 {
    // Tax on a value base goes here and tax by quantity goes in C880. The members also differ in
    // order: COD_ITEM comes before CFOP here and after it in C880.
    std::string COD_ITEM, CFOP;
    rtl::Variant VL_ITEM, VL_DESC, ALIQ_COFINS, ALIQ_PIS;
    std::string COD_CTA;
    uint8_t CST_COFINS = 33, CST_PIS = 33;
    rtl::Variant VL_BC_COFINS, VL_BC_PIS, VL_COFINS, VL_PIS;
};
struct TRegistroC880 {
    std::string CFOP;
    rtl::Variant VL_ITEM;
    std::string COD_ITEM;
    rtl::Variant ALIQ_COFINS_QUANT, ALIQ_PIS_QUANT;
    std::string COD_CTA;
    uint8_t CST_COFINS = 33, CST_PIS = 33;
    rtl::Variant QUANT_BC_COFINS, QUANT_BC_PIS, VL_COFINS, VL_PIS;
};
struct TRegistroC890 : TRegistroProcesso {};
using TRegistroC870List = TListaRegistros<TRegistroC870>;
using TRegistroC880List = TListaRegistros<TRegistroC880>;
using TRegistroC890List = TListaRegistros<TRegistroC890>;
struct TRegistroC860 {
    std::string COD_MOD;
    // The last number is declared before the first: a positional initialiser with 1 and 50 would
    // give DOC_FIN 1 and DOC_INI 50.
    int32_t DOC_FIN = 0, DOC_INI = 0;
    rtl::TDateTime DT_DOC = 0;
    int32_t NR_SAT = 0;
    TRegistroC870List RegistroC870;
    TRegistroC880List RegistroC880;
    TRegistroC890List RegistroC890;
};
using TRegistroC860List = TListaRegistros<TRegistroC860>;

struct TRegistroC010 {
    std::string CNPJ;
    // The written code is one above the stored value, so storing 1 declares "2", per document. The
    // field does not restrict the lists below: a record can be added to any of them whatever it
    // holds.
    uint8_t IND_ESCRI = 0;   // 0 consolidated "1", 1 per document "2"
    TRegistroC100List RegistroC100;
    TRegistroC180List RegistroC180;
    TRegistroC190List RegistroC190;
    TRegistroC380List RegistroC380;
    TRegistroC395List RegistroC395;
    TRegistroC400List RegistroC400;
    TRegistroC490List RegistroC490;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC860List RegistroC860;
};
using TRegistroC010List = TListaRegistros<TRegistroC010>;

// The opening record and root of the tree. TBloco_C reaches every establishment through this list,
// and its last entry receives the records added by the NovoRegistro methods.
struct TRegistroC001 : TOpenBlocos {
    TRegistroC010List RegistroC010;
};

}  // namespace quarv::efd
