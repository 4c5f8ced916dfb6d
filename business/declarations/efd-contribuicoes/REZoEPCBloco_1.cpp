/*
 * Turns the block 1 register tree into text lines, parents before their children, and reports how
 * many lines of each register type were written. GravarRegistro1001 drives the work: it writes the
 * opening line, then walks each list in register order, building lines from the Campo helpers and
 * handing them to Linha. PIS and COFINS registers of the same shape go through shared line
 * writers. The counters filled during that walk are read afterwards by Entradas9900, and
 * ZerarContadores has to clear them before another run.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_1.h"

using namespace rtl;

namespace quarv::efd {

// Both ranges are closed: 56 and 63 pass, while 52, 57 to 62 and 67 do not. The same test decides
// on 1102 with the PIS code and on 1502 with the COFINS code, so a change here affects both.
bool CstCreditoRateado(int32_t Cst) { return (Cst >= 53 && Cst <= 56) || (Cst >= 63 && Cst <= 66); }

void TBloco_1::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    // The array holds pointers so that one loop can reset the members themselves. A new counter
    // must be added here and in Entradas9900. A counter left out would carry over: with three 1102
    // lines in one run and two in the next, it would report 5 instead of 2.
    for (int* q : {&QtdRegistros1010, &QtdRegistros1011, &QtdRegistros1020, &QtdRegistros1050, &QtdRegistros1100,
                   &QtdRegistros1101, &QtdRegistros1102, &QtdRegistros1200, &QtdRegistros1210, &QtdRegistros1220,
                   &QtdRegistros1300, &QtdRegistros1500, &QtdRegistros1501, &QtdRegistros1502, &QtdRegistros1600,
                   &QtdRegistros1610, &QtdRegistros1620, &QtdRegistros1700, &QtdRegistros1800, &QtdRegistros1809,
                   &QtdRegistros1900})
        *q = 0;
}

// Serves 1100 and 1500, which name these fields alike. The const auto& parameter makes this a
// template, and since its body is in this source file, it can be instantiated only from here. A
// register type lacking one of the fields fails to compile.
void TBloco_1::LinhaControleCreditos(const char* Reg, const auto& r) {
    std::string l = CampoTexto(Reg) + CampoInteiro(r.PER_APU_CRED, 6) + CampoInteiro(r.ORIG_CRED, 2) +
                    CampoTexto(r.CNPJ_SUC) + CampoInteiro(r.COD_CRED, 3);
    // The order in this list is the column order on the line: 13 amounts after 5 leading fields,
    // 18 in all. The entries must share one type, because the braced list is deduced as a single
    // initializer_list; a Variant among them would not compile.
    for (Currency v : {r.VL_CRED_APU, r.VL_CRED_EXT_APU, r.VL_TOT_CRED_APU, r.VL_CRED_DESC_PA_ANT,
                       r.VL_CRED_PER_PA_ANT, r.VL_CRED_DCOMP_PA_ANT, r.SD_CRED_DISP_EFD, r.VL_CRED_DESC_EFD,
                       r.VL_CRED_PER_EFD, r.VL_CRED_DCOMP_EFD, r.VL_CRED_TRANS, r.VL_CRED_OUT, r.SLD_CRED_FIM})
        l += CampoMoeda(v);
    Linha(std::move(l));
}

// The CST, base, rate and amount come in as arguments because their names differ between 1101
// (CST_PIS, VL_BC_PIS) and 1501 (CST_COFINS, VL_BC_COFINS). The remaining fields are read from d
// under common names.
void TBloco_1::LinhaDocumentoCredito(const char* Reg, const auto& d, int32_t Cst, Currency VlBc, Currency Aliq,
                                     Currency Vl) {
    Linha(CampoTexto(Reg) + CampoTexto(d.COD_PART) + CampoTexto(d.COD_ITEM) + CampoTexto(d.COD_MOD) +
          CampoTexto(d.SER) + CampoTexto(d.SUB_SER) + CampoInteiro(d.NUM_DOC) + CampoData(d.DT_OPER) +
          CampoTexto(d.CHV_NFE) + CampoMoeda(d.VL_OPER) + CampoInteiro(d.CFOP, 4) +
          CampoTexto(d.NAT_BC_CRED) + CampoInteiro(d.IND_ORIG_CRED) + CampoInteiro(Cst, 2) +
          CampoDecimal(VlBc.ToDouble(), 3) + CampoDecimal(Aliq.ToDouble(), 4) + CampoMoeda(Vl) +
          CampoTexto(d.COD_CTA) + CampoTexto(d.COD_CCUS) + CampoTexto(d.DESC_COMPL) + CampoInteiro(d.PER_ESCRIT, 6) +
          CampoTexto(d.CNPJ));
}

// The three shares are Variants rather than Currency, so they go through CampoDecimalVariante. The
// caller picks the PIS or COFINS fields and also does the counting.
void TBloco_1::LinhaOrigemCredito(const char* Reg, const Variant& TribMI, const Variant& NtMI, const Variant& Exp) {
    Linha(CampoTexto(Reg) + CampoDecimalVariante(TribMI, 2) + CampoDecimalVariante(NtMI, 2) +
          CampoDecimalVariante(Exp, 2));
}

void TBloco_1::LinhaExtemporanea(const char* Reg, const auto& r, Currency CredDesc) {
    std::string l = CampoTexto(Reg) + CampoInteiro(r.PER_APUR_ANT, 6) + CampoTexto(r.NAT_CONT_REC);
    // CredDesc takes the second amount column. It is passed in because 1200 calls it
    // VL_CRED_PIS_DESC and 1600 VL_CRED_COFINS_DESC.
    for (Currency v : {r.VL_CONT_APUR, CredDesc, r.VL_CONT_DEV, r.VL_OUT_DED, r.VL_CONT_EXT, r.VL_MUL, r.VL_JUR})
        l += CampoMoeda(v);
    l += CampoData(r.DT_RECOL);
    Linha(std::move(l));
}

// Shared by 1220 and 1620, which sit under 1200 and 1600 respectively.
void TBloco_1::LinhaCreditoExtemporaneo(const char* Reg, const auto& r) {
    Linha(CampoTexto(Reg) + CampoInteiro(r.PER_APU_CRED, 6) + CampoInteiro(r.ORIG_CRED, 2) +
          CampoInteiro(r.COD_CRED, 3) + CampoMoeda(r.VL_CRED));
}

void TBloco_1::LinhaRetencao(const char* Reg, const auto& r) {
    std::string l = CampoTexto(Reg) + CampoInteiro(r.IND_NAT_RET, 2) + CampoInteiro(r.PR_REC_RET, 6);
    // Five amounts follow the three leading fields, ending with the balance SLD_RET, so 1300 and
    // 1700 lines both have 8 columns.
    for (Currency v : {r.VL_RET_APU, r.VL_RET_DED, r.VL_RET_PER, r.VL_RET_DCOMP, r.SLD_RET})
        l += CampoMoeda(v);
    Linha(std::move(l));
}

void TBloco_1::GravarRegistro1001() {
    LinhaAbertura();
    // The opening line is already written by now, so a block without data still gets its 1001.
    // Lists filled in while IND_MOV says otherwise are skipped, and their counters stay untouched.
    if (FAbertura->IND_MOV != TREZoIndMov::imComDados) return;
    const TRegistro1001& b = *FAbertura;
    auto od4 = [&](const Variant& v) { return CampoDecimalVariante(v, 4); };
    auto od2 = [&](const Variant& v) { return CampoDecimalVariante(v, 2); };
    GravarLista(b.Registro1010, QtdRegistros1010, [&](const TRegistro1010& r) {
        Linha(CampoTexto("1010") + CampoTexto(r.NUM_PROC) + CampoTexto(r.ID_SEC_JUD) + CampoTexto(r.ID_VARA) +
              CampoInteiro(r.IND_NAT_ACAO, 2) + CampoTexto(r.DESC_DEC_JUD) + CampoData(r.DT_SENT_JUD));
        // Nested inside the parent's callback so that the 1011 lines come right after their own
        // 1010, before the next 1010 begins. The other parent and child registers below rely on
        // the same nesting.
        GravarLista(r.Registro1011, QtdRegistros1011, [&](const TRegistro1011& d) {
            Linha(CampoTexto("1011") + CampoTexto(d.REG_REF) + CampoTexto(d.CHAVE_DOC) + CampoTexto(d.COD_PART) +
                  CampoTexto(d.COD_ITEM) + CampoData(d.DT_OPER) + CampoMoeda(d.VL_OPER) +
                  CampoInteiro(d.CST_PIS, 2) + od4(d.VL_BC_PIS) + od4(d.ALIQ_PIS) + od2(d.VL_PIS) +
                  CampoInteiro(d.CST_COFINS, 2) + od4(d.VL_BC_COFINS) + od4(d.ALIQ_COFINS) + od2(d.VL_COFINS) +
                  CampoInteiro(d.CST_PIS_SUSP, 2) + od4(d.VL_BC_PIS_SUSP) + od4(d.ALIQ_PIS_SUSP) +
                  od2(d.VL_PIS_SUSP) + CampoInteiro(d.CST_COFINS_SUSP, 2) + od4(d.VL_BC_COFINS_SUSP) +
                  od4(d.ALIQ_COFINS_SUSP) + od2(d.VL_COFINS_SUSP) + CampoTexto(d.COD_CTA) + CampoTexto(d.COD_CCUS) +
                  CampoTexto(d.DESC_DOC_OPER));
        });
    });
    GravarLista(b.Registro1020, QtdRegistros1020, [&](const TRegistro1020& r) {
        Linha(CampoTexto("1020") + CampoTexto(r.NUM_PROC) + CampoInteiro(r.IND_NAT_ACAO, 2) + CampoData(r.DT_DEC_ADM));
    });
    GravarLista(b.Registro1050, QtdRegistros1050, [&](const TRegistro1050& r) {
        std::string l = CampoTexto("1050") + CampoData(r.DT_REF) + CampoTexto(CodAjBaseCalcParaTexto(r.IND_AJ_BC)) +
                        CampoTexto(r.CNPJ, 14);
        // The total comes first, followed by its breakdown by CST; the order here fixes the
        // columns.
        for (Currency v : {r.VL_AJ_TOT, r.VL_AJ_CST01, r.VL_AJ_CST02, r.VL_AJ_CST03, r.VL_AJ_CST04, r.VL_AJ_CST05,
                           r.VL_AJ_CST06, r.VL_AJ_CST07, r.VL_AJ_CST08, r.VL_AJ_CST09, r.VL_AJ_CST49, r.VL_AJ_CST99})
            l += CampoMoeda(v);
        l += CampoTexto(IndAproAjusteParaTexto(r.IND_APROP)) + CampoTexto(r.NUM_REC) + CampoTexto(r.INFO_COMPL);
        Linha(std::move(l));
    });
    GravarLista(b.Registro1100, QtdRegistros1100, [&](const TRegistro1100& r) {
        LinhaControleCreditos("1100", r);
        GravarLista(r.Registro1101, QtdRegistros1101, [&](const TRegistro1101& d) {
            LinhaDocumentoCredito("1101", d, d.CST_PIS, d.VL_BC_PIS, d.ALIQ_PIS, d.VL_PIS);
            // 1102 is a single optional child held by pointer, so it is written and counted by
            // hand instead of through GravarLista. Both conditions must hold: a 1101 with CST 50
            // drops its 1102 even if one was filled in, while CST 53 with a 1102 present gives two
            // lines and adds 1 to QtdRegistros1102.
            if (d.Registro1102 && CstCreditoRateado(d.CST_PIS)) {
                const TRegistro1102& o = *d.Registro1102;
                LinhaOrigemCredito("1102", o.VL_CRED_PIS_TRIB_MI, o.VL_CRED_PIS_NT_MI, o.VL_CRED_PIS_EXP);
                ++QtdRegistros1102;
            }
        });
    });
    GravarLista(b.Registro1200, QtdRegistros1200, [&](const TRegistro1200& r) {
        LinhaExtemporanea("1200", r, r.VL_CRED_PIS_DESC);
        GravarLista(r.Registro1210, QtdRegistros1210, [&](const TRegistro1210& d) {
            Linha(CampoTexto("1210") + CampoTexto(d.CNPJ) + CampoTexto(CstPisParaTexto(d.CST_PIS)) +
                  CampoTexto(d.COD_PART) + CampoData(d.DT_OPER) + CampoMoeda(d.VL_OPER) +
                  CampoMoeda(d.VL_BC_PIS) + CampoMoeda(d.ALIQ_PIS) +
                  CampoMoeda(d.VL_PIS) + CampoTexto(d.COD_CTA) + CampoTexto(d.DESC_COMPL));
        });
        // All 1210 lines of this 1200 come before its first 1220, because the two lists are walked
        // one after the other.
        GravarLista(r.Registro1220, QtdRegistros1220, [&](const TRegistro1220& d) { LinhaCreditoExtemporaneo("1220", d); });
    });
    GravarLista(b.Registro1300, QtdRegistros1300, [&](const TRegistro1300& r) { LinhaRetencao("1300", r); });
    GravarLista(b.Registro1500, QtdRegistros1500, [&](const TRegistro1500& r) {
        LinhaControleCreditos("1500", r);
        GravarLista(r.Registro1501, QtdRegistros1501, [&](const TRegistro1501& d) {
            LinhaDocumentoCredito("1501", d, d.CST_COFINS, d.VL_BC_COFINS, d.ALIQ_COFINS, d.VL_COFINS);
            // Tests the COFINS code here, independently of the PIS one in 1101: CST 66 with a 1502
            // present writes the line, CST 60 does not.
            if (d.Registro1502 && CstCreditoRateado(d.CST_COFINS)) {
                const TRegistro1502& o = *d.Registro1502;
                LinhaOrigemCredito("1502", o.VL_CRED_COFINS_TRIB_MI, o.VL_CRED_COFINS_NT_MI, o.VL_CRED_COFINS_EXP);
                ++QtdRegistros1502;
            }
        });
    });
    GravarLista(b.Registro1600, QtdRegistros1600, [&](const TRegistro1600& r) {
        LinhaExtemporanea("1600", r, r.VL_CRED_COFINS_DESC);
        GravarLista(r.Registro1610, QtdRegistros1610, [&](const TRegistro1610& d) {
            Linha(CampoTexto("1610") + CampoTexto(d.CNPJ) + CampoTexto(CstCofinsParaTexto(d.CST_COFINS)) +
                  CampoTexto(d.COD_PART) + CampoData(d.DT_OPER) + CampoMoeda(d.VL_OPER) +
                  CampoDecimal(d.VL_BC_COFINS.ToDouble(), 3) + CampoDecimal(d.ALIQ_COFINS.ToDouble(), 4) +
                  CampoMoeda(d.VL_COFINS) + CampoTexto(d.COD_CTA) + CampoTexto(d.DESC_COMPL));
        });
        GravarLista(r.Registro1620, QtdRegistros1620, [&](const TRegistro1620& d) { LinhaCreditoExtemporaneo("1620", d); });
    });
    GravarLista(b.Registro1700, QtdRegistros1700, [&](const TRegistro1700& r) { LinhaRetencao("1700", r); });
    GravarLista(b.Registro1800, QtdRegistros1800, [&](const TRegistro1800& r) {
        Linha(CampoTexto("1800") + CampoTexto(r.INC_IMOB) + CampoMoeda(r.REC_RECEB_RET) +
              CampoMoeda(r.REC_FIN_RET) + CampoMoeda(r.BC_FIN_RET) +
              CampoMoeda(r.ALIQ_RET_FIN) + CampoMoeda(r.VL_REC_UNI) +
              CampoData(r.DT_REC_UNI) + CampoTexto(r.COD_REC));
        // Runs inside the 1800 callback, so the processes follow the 1800 they belong to.
        GravarProcessos("1809", r.Registro1809, QtdRegistros1809);
    });
    GravarLista(b.Registro1900, QtdRegistros1900, [&](const TRegistro1900& r) {
        Linha(CampoTexto("1900") + CampoTexto(r.CNPJ) + CampoTexto(r.COD_MOD) + CampoTexto(r.SER) +
              CampoTexto(r.SUB_SER) + CampoTexto(CodSitFParaTexto(r.COD_SIT)) + CampoMoeda(r.VL_TOT_REC) +
              CampoInteiro(r.QUANT_DOC) + CampoTexto(CstPisParaTexto(r.CST_PIS)) +
              CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoInteiro(r.CFOP, 4, true) + CampoTexto(r.INF_COMPL) +
              CampoTexto(r.COD_CTA));
    });
}

// Must run after GravarRegistro1001, since it only reads the counters that the writing leaves
// behind. Each label is paired by hand with its counter, so a mismatch would compile and report a
// wrong total. Zero counts are passed to Entrada as well. The opening and closing registers are
// not among these pairs.
void TBloco_1::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    const std::pair<const char*, int> contadores[] = {
        {"1010", QtdRegistros1010}, {"1011", QtdRegistros1011}, {"1020", QtdRegistros1020},
        {"1050", QtdRegistros1050}, {"1100", QtdRegistros1100}, {"1101", QtdRegistros1101},
        {"1102", QtdRegistros1102}, {"1200", QtdRegistros1200}, {"1210", QtdRegistros1210},
        {"1220", QtdRegistros1220}, {"1300", QtdRegistros1300}, {"1500", QtdRegistros1500},
        {"1501", QtdRegistros1501}, {"1502", QtdRegistros1502}, {"1600", QtdRegistros1600},
        {"1610", QtdRegistros1610}, {"1620", QtdRegistros1620}, {"1700", QtdRegistros1700},
        {"1800", QtdRegistros1800}, {"1809", QtdRegistros1809}, {"1900", QtdRegistros1900}};
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
