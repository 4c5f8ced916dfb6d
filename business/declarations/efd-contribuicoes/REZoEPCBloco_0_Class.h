#pragma once
// The register model of block 0 of the EFD-Contribuições file: the company
// and period (0000), the accountant (0100), the tax regime (0110, 0111), the
// establishments (0140) with their participants, units, items, operation
// natures and texts, the chart of accounts (0500) and the cost centres
// (0600). Coded fields hold the position of the code in the layout's list.
#include <cstdint>
#include <memory>
#include <string>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace quarv::efd {

struct TRegistro0000 {
    TREZoCodVer COD_VER = TREZoCodVer::cvVersao001;
    uint8_t TIPO_ESCRIT = 0;   // 0 original filing "0", 1 rectifying "1"
    // 0 opening, 1 split, 2 merger, 3 incorporation, 4 closing ("0" … "4"); 5 none (empty)
    uint8_t IND_SIT_ESP = 0;
    std::string NUM_REC_ANTERIOR;
    rtl::TDateTime DT_INI = 0;
    rtl::TDateTime DT_FIN = 0;
    std::string NOME, CNPJ, UF;
    int32_t COD_MUN = 0;
    std::string SUFRAMA;
    // 0 company in general "00", 1 cooperative "01", 2 payroll-based entity "02",
    // 3 to 5 their SCP counterparts "03" … "05"; 6 none (empty)
    uint8_t IND_NAT_PJ = 0;
    // 0 industry, 1 services, 2 trade, 3 financial, 4 real estate ("0" … "4"), 5 other "9"
    uint8_t IND_ATIV = 0;
};

struct TRegistro0035 {
    std::string COD_SCP, NOME_SCP, INF_COMP;
};
using TRegistro0035List = TListaRegistros<TRegistro0035>;

struct TRegistro0100 {
    std::string NOME, CPF, CRC, CNPJ, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
    int32_t COD_MUN = 0;
};
using TRegistro0100List = TListaRegistros<TRegistro0100>;

struct TRegistro0111 {
    rtl::Currency REC_BRU_NCUM_TRIB_MI, REC_BRU_NCUM_NT_MI, REC_BRU_NCUM_EXP, REC_BRU_CUM, REC_BRU_TOTAL;
};

struct TRegistro0110 {
    uint8_t COD_INC_TRIB = 0;    // 0 non-cumulative "1", 1 cumulative "2", 2 both "3"
    uint8_t IND_APRO_CRED = 0;   // 0 direct appropriation "1", 1 proportional apportionment "2"
    uint8_t COD_TIPO_CONT = 0;   // 0 basic rate "1", 1 specific rates "2"
    // 0 cash basis "1", 1 accrual basis consolidated "2", 2 accrual basis detailed "9"
    uint8_t IND_REG_CUM = 0;
    std::unique_ptr<TRegistro0111> Registro0111 = std::make_unique<TRegistro0111>();
};

struct TRegistro0120 {
    std::string MES_DISPENSA, INF_COMP;
};
using TRegistro0120List = TListaRegistros<TRegistro0120>;

struct TRegistro0145 {
    std::string COD_INC_TRIB;
    rtl::Currency VL_REC_TOT, VL_REC_ATIV, VL_REC_DEMAIS_ATIV;
    std::string INFO_COMPL;
};

struct TRegistro0150 {
    std::string COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE;
    int32_t COD_MUN = 0;
    std::string SUFRAMA, END, NUM, COMPL, BAIRRO;
};
using TRegistro0150List = TListaRegistros<TRegistro0150>;

struct TRegistro0190 {
    std::string UNID, DESCR;
};
using TRegistro0190List = TListaRegistros<TRegistro0190>;

struct TRegistro0205 {
    std::string DESCR_ANT_ITEM;
    rtl::TDateTime DT_INI = 0, DT_FIM = 0;
    std::string COD_ANT_ITEM;
};
using TRegistro0205List = TListaRegistros<TRegistro0205>;

struct TRegistro0206 {
    std::string COD_COMB;
};

struct TRegistro0208 {
    uint8_t COD_TAB = 0;   // 1 to 12 the beverage tables "01" … "12"; 0 not given
    std::string COD_GRU, MARCA_COM;
};

struct TRegistro0200 {
    std::string COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV;
    // 0 goods for resale "00" … 10 other inputs "10", 11 other "99"
    uint8_t TIPO_ITEM = 0;
    std::string COD_NCM, EX_IPI, COD_GEN, COD_LST;
    rtl::Variant ALIQ_ICMS;   // Null: not given
    TRegistro0205List Registro0205;
    std::unique_ptr<TRegistro0206> Registro0206 = std::make_unique<TRegistro0206>();
    std::unique_ptr<TRegistro0208> Registro0208 = std::make_unique<TRegistro0208>();
};
using TRegistro0200List = TListaRegistros<TRegistro0200>;

struct TRegistro0400 {
    std::string COD_NAT, DESCR_NAT;
};
using TRegistro0400List = TListaRegistros<TRegistro0400>;

struct TRegistro0450 {
    std::string COD_INF, TXT;
};
using TRegistro0450List = TListaRegistros<TRegistro0450>;

struct TRegistro0140 {
    std::string COD_EST, NOME, CNPJ, UF, IE;
    int32_t COD_MUN = 0;
    std::string IM, SUFRAMA;
    std::unique_ptr<TRegistro0145> Registro0145 = std::make_unique<TRegistro0145>();
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
};
using TRegistro0140List = TListaRegistros<TRegistro0140>;

struct TRegistro0500 {
    rtl::TDateTime DT_ALT = 0;
    // 0 assets "01", 1 liabilities "02", 2 equity "03", 3 results "04", 4 clearing "05", 5 other "09"
    uint8_t COD_NAT_CC = 0;
    uint8_t IND_CTA = 0;   // 0 synthetic "S", 1 analytic "A"
    std::string NIVEL, COD_CTA, NOME_CTA, COD_CTA_REF, CNPJ_EST;
};
using TRegistro0500List = TListaRegistros<TRegistro0500>;

struct TRegistro0600 {
    rtl::TDateTime DT_ALT = 0;
    std::string COD_CCUS, CCUS;
};
using TRegistro0600List = TListaRegistros<TRegistro0600>;

// Revenue of the period by block; each REC_NRB_… is Null when not given.
struct TRegistro0900 {
    rtl::Currency REC_TOTAL_BLOCO_A;
    rtl::Variant REC_NRB_BLOCO_A;
    rtl::Currency REC_TOTAL_BLOCO_C;
    rtl::Variant REC_NRB_BLOCO_C;
    rtl::Currency REC_TOTAL_BLOCO_D;
    rtl::Variant REC_NRB_BLOCO_D;
    rtl::Currency REC_TOTAL_BLOCO_F;
    rtl::Variant REC_NRB_BLOCO_F;
    rtl::Currency REC_TOTAL_BLOCO_I;
    rtl::Variant REC_NRB_BLOCO_I;
    rtl::Currency REC_TOTAL_BLOCO_1;
    rtl::Variant REC_NRB_BLOCO_1;
    rtl::Currency REC_TOTAL_PERIODO;
    rtl::Variant REC_TOTAL_NRB_PERIODO;
};

struct TRegistro0001 : TOpenBlocos {
    TRegistro0035List Registro0035;
    TRegistro0100List Registro0100;
    std::unique_ptr<TRegistro0110> Registro0110 = std::make_unique<TRegistro0110>();
    TRegistro0120List Registro0120;
    TRegistro0140List Registro0140;
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
    std::unique_ptr<TRegistro0900> Registro0900;   // empty unless the caller puts one here
};

struct TRegistro0990 {
    int32_t QTD_LIN_0 = 0;
};

}  // namespace quarv::efd
