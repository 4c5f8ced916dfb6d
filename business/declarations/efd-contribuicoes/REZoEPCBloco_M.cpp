/*
 * Writes block M, where the PIS registers M100 to M410 and the COFINS registers M500 to M810 have
 * nearly the same structure. GravarRegistroM001 writes the opening line and then calls one method
 * per top-level register, each of which writes its records and their children depth first. The
 * text of a line comes from Linha helpers that both halves share, so a change to one helper alters
 * both taxes. Each line written is matched by a Qtd counter, which Entradas9900 passes on to block
 * 9. Bloco_0 is consulted for the layout version and the kind of legal person, which decide some
 * fields and the M211 and M611 lines.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_M.h"

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

using namespace rtl;

namespace quarv::efd {

namespace {
// COD_AJ 0 … 5 "01" … "06"; NAT_CRED_DESC 0 … 3 "01" … "04".
std::string CodigoDoisDigitos(uint8_t Valor, uint8_t Maximo, const char* Tipo) {
    // The type is unsigned, so an upper limit is enough. The exception leaves before Linha is
    // called, so no partial line is written for the bad record. With a maximum of 5, the value 6
    // throws.
    if (Valor > Maximo) throw Exception(std::string("Valor informado inválido para ser convertido em ") + Tipo);
    // The stored value is a zero-based position, and the precision in the format pads with a zero:
    // 0 gives 01 and 5 gives 06.
    return Format("%.2d", {static_cast<int>(Valor) + 1});
}
}  // namespace

// A counter left out of this list would carry its total into the next file, so a new register
// needs an entry here as well as in Entradas9900.
void TBloco_M::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    for (int* q : {&QtdRegistrosM100, &QtdRegistrosM105, &QtdRegistrosM110, &QtdRegistrosM115, &QtdRegistrosM200,
                   &QtdRegistrosM205, &QtdRegistrosM210, &QtdRegistrosM211, &QtdRegistrosM215, &QtdRegistrosM220,
                   &QtdRegistrosM225, &QtdRegistrosM230, &QtdRegistrosM300, &QtdRegistrosM350, &QtdRegistrosM400,
                   &QtdRegistrosM410, &QtdRegistrosM500, &QtdRegistrosM505, &QtdRegistrosM510, &QtdRegistrosM515,
                   &QtdRegistrosM600, &QtdRegistrosM605, &QtdRegistrosM610, &QtdRegistrosM611, &QtdRegistrosM615,
                   &QtdRegistrosM620, &QtdRegistrosM625, &QtdRegistrosM630, &QtdRegistrosM700, &QtdRegistrosM800,
                   &QtdRegistrosM810})
        *q = 0;
}

// Without a Bloco_0 the answer is false, so the cooperative registers are then left out.
bool TBloco_M::Cooperativa() const { return Bloco_0 && Bloco_0->Registro0000()->IND_NAT_PJ == 1; }

// The opening line is written on each call, unlike block I, which guards against a second one. The
// calls below follow the register order of the file, PIS first and COFINS after it, and must keep
// that order.
void TBloco_M::GravarRegistroM001() {
    LinhaAbertura();
    if (FAbertura->IND_MOV != TREZoIndMov::imComDados) return;
    GravarRegistroM100();
    GravarRegistroM200();
    GravarRegistroM300();
    GravarRegistroM350();
    GravarRegistroM400();
    GravarRegistroM500();
    GravarRegistroM600();
    GravarRegistroM700();
    GravarRegistroM800();
}

// ---- line shapes shared by the PIS registers and their COFINS twins -----------------

void TBloco_M::LinhaCredito(const char* Reg, const std::string& COD_CRED, uint8_t IND_CRED_ORI, const Variant& VL_BC,
                            const Variant& ALIQ, const Variant& QUANT_BC, const Variant& ALIQ_QUANT,
                            const Currency (&Valores)[5], uint8_t IND_DESC_CRED, const Variant& VL_CRED_DESC,
                            Currency SLD_CRED) {
    // Bases, quantities, rates and the discounted credit arrive as Variant, which can hold no
    // value, while the other amounts are Currency and therefore have a number. The order of the
    // terms is the field order of the line.
    std::string l = CampoTexto(Reg) + CampoTexto(COD_CRED) + CampoTexto(ZeroOuUmParaTexto(IND_CRED_ORI)) +
                    CampoNumeroVariante(VL_BC) + CampoDecimalVariante(ALIQ, 4) + CampoNumeroVariante(QUANT_BC, 3, 2) +
                    CampoDecimalVariante(ALIQ_QUANT, 4);
    // The five amounts are the credit, its increases, its reductions, the deferred part and the
    // available part. A caller that lists fewer still compiles, with the rest default-built, so
    // the list must be complete.
    for (Currency v : Valores) l += CampoMoeda(v);
    l += CampoTexto(ZeroOuUmParaTexto(IND_DESC_CRED)) + CampoNumeroVariante(VL_CRED_DESC) + CampoMoeda(SLD_CRED);
    Linha(std::move(l));
}

// Shared by M105 and M505. Positions 0 to 3 of Bases are money and 4 and 5 are quantities with
// three decimals, so a caller that swaps entries changes both the meaning and the format of a
// field.
void TBloco_M::LinhaBaseCredito(const char* Reg, uint8_t NAT_BC_CRED, const std::string& CST,
                                const Variant (&Bases)[6], const std::string& DESC_CRED) {
    Linha(CampoTexto(Reg) + CampoTexto(NatBcCredParaTexto(NAT_BC_CRED)) + CampoTexto(CST) + CampoNumeroVariante(Bases[0]) +
          CampoNumeroVariante(Bases[1]) + CampoNumeroVariante(Bases[2]) + CampoNumeroVariante(Bases[3]) +
          CampoDecimalVariante(Bases[4], 3) + CampoDecimalVariante(Bases[5], 3) + CampoTexto(DESC_CRED));
}

// Serves the adjustments of credits (M110, M510) and of contributions (M220, M620). A COD_AJ above
// 5 throws and stops the writing of the block.
void TBloco_M::LinhaAjuste(const char* Reg, uint8_t IND_AJ, Currency VL_AJ, uint8_t COD_AJ, const std::string& NUM_DOC,
                           const std::string& DESCR_AJ, TDateTime DT_REF) {
    Linha(CampoTexto(Reg) + CampoTexto(ZeroOuUmParaTexto(IND_AJ)) + CampoMoeda(VL_AJ) +
          CampoTexto(CodigoDoisDigitos(COD_AJ, 5, "TREZoCodAj")) + CampoTexto(NUM_DOC) + CampoTexto(DESCR_AJ) +
          CampoData(DT_REF));
}

// CstNulo affects just the CST field, changing the width and the last argument given to
// CampoTexto. The credit details M115 and M515 pass true, while the contribution details M225 and
// M625 pass false.
void TBloco_M::LinhaDetalheAjuste(const char* Reg, Currency DET_VALOR_AJ, const std::string& CST, bool CstNulo,
                                  Currency DET_BC_CRED, Currency DET_ALIQ, TDateTime DT_OPER_AJ,
                                  const std::string& DESC_AJ, const std::string& COD_CTA,
                                  const std::string& INFO_COMPL) {
    Linha(CampoTexto(Reg) + CampoMoeda(DET_VALOR_AJ) + CampoTexto(CST, CstNulo ? 2 : 0, CstNulo) +
          CampoNumero(DET_BC_CRED.ToDouble(), 0, 3) + CampoNumero(DET_ALIQ.ToDouble(), 8, 4) + CampoData(DT_OPER_AJ) +
          CampoTexto(DESC_AJ) + CampoTexto(COD_CTA) + CampoTexto(INFO_COMPL));
}

// The twelve amounts have no names here, so their order in the callers' lists for M200 and M600 is
// the file layout.
void TBloco_M::LinhaTotais(const char* Reg, const Currency (&Valores)[12]) {
    std::string l = CampoTexto(Reg);
    for (Currency v : Valores) l += CampoMoeda(v);
    Linha(std::move(l));
}

// The widths fill short codes with zeros on the left: as in block I, a NUM_CAMPO of 7 becomes 07.
void TBloco_M::LinhaDebito(const char* Reg, const std::string& NUM_CAMPO, const std::string& COD_REC,
                           Currency VL_DEBITO) {
    Linha(CampoTexto(Reg) + CampoTexto(NUM_CAMPO, 2) + CampoTexto(COD_REC, 6) + CampoMoeda(VL_DEBITO));
}

// Shared by M210 and M610. Its field count depends on the layout version, so the arrays arrive
// complete and this method picks what to write.
void TBloco_M::LinhaContribuicao(const char* Reg, TREZoCodCont COD_CONT, const Currency (&Bases)[5],
                                 const Variant (&Aliquotas)[3], const Currency (&Valores)[3],
                                 const Variant& VL_CONT_DIFER, const Variant& VL_CONT_DIFER_ANT,
                                 Currency VL_CONT_PER) {
    // The three base adjustments exist from layout version "005" on.
    const bool ajustesBase = !Bloco_0 || Bloco_0->Registro0000()->COD_VER >= TREZoCodVer::cvVersao005;
    std::string l = CampoTexto(Reg) + CampoTexto(CodContParaTexto(COD_CONT));
    // The five bases are gross revenue, calculation base, increase, reduction and adjusted base.
    // Older layouts stop after the second, which makes the line three fields shorter. With no
    // Bloco_0 the newer layout is used. The version test compares enumerators, so these must stay
    // declared in ascending order.
    for (int i = 0; i < (ajustesBase ? 5 : 2); ++i) l += CampoMoeda(Bases[i]);
    // The middle entry is a quantity, not a rate, which is why it has three decimals and its
    // neighbours have four.
    l += CampoDecimalVariante(Aliquotas[0], 4) + CampoDecimalVariante(Aliquotas[1], 3) +
         CampoDecimalVariante(Aliquotas[2], 4);
    for (Currency v : Valores) l += CampoMoeda(v);
    // The two deferred amounts are Variants and may hold no value, unlike the final contribution,
    // which is plain Currency.
    l += CampoNumeroVariante(VL_CONT_DIFER) + CampoNumeroVariante(VL_CONT_DIFER_ANT) +
         CampoMoeda(VL_CONT_PER);
    Linha(std::move(l));
}

// Shared by M211 and M611. The amounts are the base before exclusions, the general exclusion, the
// specific exclusion and the resulting base, in that order.
void TBloco_M::LinhaCooperativa(const char* Reg, TREZoIndTipCoop IND_TIP_COOP, const Currency (&Valores)[4]) {
    std::string l = CampoTexto(Reg) + CampoTexto(IndTipCoopParaTexto(IND_TIP_COOP));
    for (Currency v : Valores) l += CampoMoeda(v);
    Linha(std::move(l));
}

// Adjusts the calculation base (M215, M615), whereas LinhaAjuste adjusts the contribution or
// credit. The indicator and the code have conversion tables of their own, so the limit of 5 for
// COD_AJ does not apply.
void TBloco_M::LinhaAjusteBase(const char* Reg, uint8_t IND_AJ_BC, Currency VL_AJ_BC,
                               TREZoTabCodAjBaseCalcContrib COD_AJ_BC, const std::string& NUM_DOC,
                               const std::string& DESCR_AJ_BC, TDateTime DT_REF, const std::string& COD_CTA,
                               const std::string& CNPJ, const std::string& INFO_COMPL) {
    Linha(CampoTexto(Reg) + CampoTexto(IndAjBcParaTexto(IND_AJ_BC)) + CampoMoeda(VL_AJ_BC) +
          CampoTexto(CodAjBaseCalcParaTexto(COD_AJ_BC)) + CampoTexto(NUM_DOC) + CampoTexto(DESCR_AJ_BC) +
          CampoData(DT_REF) + CampoTexto(COD_CTA) + CampoTexto(CNPJ) + CampoTexto(INFO_COMPL));
}

// Shared by M230 and M630. The amounts are sales, the part not received, the deferred contribution
// and the deferred credit; the credit code closes the line.
void TBloco_M::LinhaDiferimento(const char* Reg, const std::string& CNPJ, const Currency (&Valores)[4],
                                const std::string& COD_CRED) {
    std::string l = CampoTexto(Reg) + CampoTexto(CNPJ);
    for (Currency v : Valores) l += CampoMoeda(v);
    l += CampoTexto(COD_CRED);
    Linha(std::move(l));
}

// Shared by M300 and M700. NAT_CRED_DESC is a position from 0 to 3, so 3 is written as 04 and 4
// throws.
void TBloco_M::LinhaDiferida(const char* Reg, TREZoCodCont COD_CONT, Currency VL_CONT_APUR_DIFER,
                             uint8_t NAT_CRED_DESC, Currency VL_CRED_DESC_DIFER, Currency VL_CONT_DIFER_ANT,
                             const std::string& PER_APUR, TDateTime DT_RECEB) {
    Linha(CampoTexto(Reg) + CampoTexto(CodContParaTexto(COD_CONT)) + CampoMoeda(VL_CONT_APUR_DIFER) +
          CampoTexto(CodigoDoisDigitos(NAT_CRED_DESC, 3, "TREZoNatCredDesc")) +
          CampoMoeda(VL_CRED_DESC_DIFER) + CampoMoeda(VL_CONT_DIFER_ANT) +
          CampoTexto(PER_APUR) + CampoData(DT_RECEB));
}

// Codigo holds a CST in the parent registers M400 and M800 and a revenue nature in their children
// M410 and M810; the rest of the line is the same.
void TBloco_M::LinhaReceita(const char* Reg, const std::string& Codigo, Currency Valor, const std::string& COD_CTA,
                            const std::string& DESC_COMPL) {
    Linha(CampoTexto(Reg) + CampoTexto(Codigo) + CampoMoeda(Valor) + CampoTexto(COD_CTA) +
          CampoTexto(DESC_COMPL));
}

// ---- PIS/Pasep --------------------------------------------------------------------

void TBloco_M::GravarRegistroM100() {
    // Each M100 is followed by all its M105 lines and then by its M110 lines, each with its own
    // M115. The children carry no key to the parent, so moving a nested call would attach them to
    // another record.
    GravarLista(FAbertura->RegistroM100, QtdRegistrosM100, [&](const TRegistroM100& r) {
        LinhaCredito("M100", r.COD_CRED, r.IND_CRED_ORI, r.VL_BC_PIS, r.ALIQ_PIS, r.QUANT_BC_PIS, r.ALIQ_PIS_QUANT,
                     {r.VL_CRED, r.VL_AJUS_ACRES, r.VL_AJUS_REDUC, r.VL_CRED_DIF, r.VL_CRED_DISP}, r.IND_DESC_CRED,
                     r.VL_CRED_DESC, r.SLD_CRED);
        GravarLista(r.RegistroM105, QtdRegistrosM105, [&](const TRegistroM105& b) {
            LinhaBaseCredito("M105", b.NAT_BC_CRED, CstPisParaTexto(b.CST_PIS),
                             {b.VL_BC_PIS_TOT, b.VL_BC_PIS_CUM, b.VL_BC_PIS_NC, b.VL_BC_PIS, b.QUANT_BC_PIS_TOT,
                              b.QUANT_BC_PIS},
                             b.DESC_CRED);
        });
        GravarLista(r.RegistroM110, QtdRegistrosM110, [&](const TRegistroM110& a) {
            LinhaAjuste("M110", a.IND_AJ, a.VL_AJ, a.COD_AJ, a.NUM_DOC, a.DESCR_AJ, a.DT_REF);
            GravarLista(a.RegistroM115, QtdRegistrosM115, [&](const TRegistroM115& d) {
                // The true marks the CST as one that may be missing, as in the COFINS twin M515.
                LinhaDetalheAjuste("M115", d.DET_VALOR_AJ, CstPisParaTexto(d.CST_PIS), true, d.DET_BC_CRED,
                                   d.DET_ALIQ, d.DT_OPER_AJ, d.DESC_AJ, d.COD_CTA, d.INFO_COMPL);
            });
        });
    });
}

void TBloco_M::GravarRegistroM200() {
    // M200 is a single record, not a list, and must exist whenever the block has data, since it is
    // dereferenced without a test. Its line is written even when all amounts are zero.
    const TRegistroM200& r = *FAbertura->RegistroM200;
    LinhaTotais("M200", {r.VL_TOT_CONT_NC_PER, r.VL_TOT_CRED_DESC, r.VL_TOT_CRED_DESC_ANT, r.VL_TOT_CONT_NC_DEV,
                         r.VL_RET_NC, r.VL_OUT_DED_NC, r.VL_CONT_NC_REC, r.VL_TOT_CONT_CUM_PER, r.VL_RET_CUM,
                         r.VL_OUT_DED_CUM, r.VL_CONT_CUM_REC, r.VL_TOT_CONT_REC});
    // No GravarLista is involved for a single record, so the counter is raised by hand.
    ++QtdRegistrosM200;
    GravarLista(r.RegistroM205, QtdRegistrosM205, [&](const TRegistroM205& d) {
        LinhaDebito("M205", d.NUM_CAMPO, d.COD_REC, d.VL_DEBITO);
    });
    // The answer depends on block 0 and not on the record, so it is taken once before the loop.
    const bool cooperativa = Cooperativa();
    GravarLista(r.RegistroM210, QtdRegistrosM210, [&](const TRegistroM210& c) {
        // The three braced groups match the array parameters by position: bases, then rate,
        // quantity and rate per quantity, then the amounts.
        LinhaContribuicao("M210", c.COD_CONT,
                          {c.VL_REC_BRT, c.VL_BC_CONT, c.VL_AJUS_ACRES_BC_PIS, c.VL_AJUS_REDUC_BC_PIS,
                           c.VL_BC_CONT_AJUS},
                          {c.ALIQ_PIS, c.QUANT_BC_PIS, c.ALIQ_PIS_QUANT},
                          {c.VL_CONT_APUR, c.VL_AJUS_ACRES, c.VL_AJUS_REDUC}, c.VL_CONT_DIFER, c.VL_CONT_DIFER_ANT,
                          c.VL_CONT_PER);
        // For a cooperative, each M210 must carry an M211, because the pointer is followed without
        // a test. For other legal persons the object is ignored, even if filled.
        if (cooperativa) {
            const TRegistroM211& k = *c.RegistroM211;
            LinhaCooperativa("M211", k.IND_TIP_COOP,
                             {k.VL_BC_CONT_ANT_EXC_COOP, k.VL_EXC_COOP_GER, k.VL_EXC_ESP_COOP, k.VL_BC_CONT});
            ++QtdRegistrosM211;
        }
        GravarLista(c.RegistroM215, QtdRegistrosM215, [&](const TRegistroM215& a) {
            LinhaAjusteBase("M215", a.IND_AJ_BC, a.VL_AJ_BC, a.COD_AJ_BC, a.NUM_DOC, a.DESCR_AJ_BC, a.DT_REF,
                            a.COD_CTA, a.CNPJ, a.INFO_COMPL);
        });
        GravarLista(c.RegistroM220, QtdRegistrosM220, [&](const TRegistroM220& a) {
            LinhaAjuste("M220", a.IND_AJ, a.VL_AJ, a.COD_AJ, a.NUM_DOC, a.DESCR_AJ, a.DT_REF);
            GravarLista(a.RegistroM225, QtdRegistrosM225, [&](const TRegistroM225& d) {
                // Here the CST is passed as false, unlike the credit detail M115.
                LinhaDetalheAjuste("M225", d.DET_VALOR_AJ, CstPisParaTexto(d.CST_PIS), false, d.DET_BC_CRED,
                                   d.DET_ALIQ, d.DT_OPER_AJ, d.DESC_AJ, d.COD_CTA, d.INFO_COMPL);
            });
        });
        GravarLista(c.RegistroM230, QtdRegistrosM230, [&](const TRegistroM230& d) {
            LinhaDiferimento("M230", d.CNPJ, {d.VL_VEND, d.VL_NAO_RECEB, d.VL_CONT_DIF, d.VL_CRED_DIF}, d.COD_CRED);
        });
    });
}

void TBloco_M::GravarRegistroM300() {
    // M300 hangs from the opening register, not from M200, so it is written after all of M200's
    // children.
    GravarLista(FAbertura->RegistroM300, QtdRegistrosM300, [&](const TRegistroM300& r) {
        LinhaDiferida("M300", r.COD_CONT, r.VL_CONT_APUR_DIFER, r.NAT_CRED_DESC, r.VL_CRED_DESC_DIFER,
                      r.VL_CONT_DIFER_ANT, r.PER_APUR, r.DT_RECEB);
    });
}

void TBloco_M::GravarRegistroM350() {
    const TRegistroM350& r = *FAbertura->RegistroM350;
    // The payroll total decides whether the register exists. At zero or below, no line is written
    // and the counter stays as it was, even if other fields are filled.
    if (r.VL_TOT_FOL <= Currency(0)) return;
    Linha(CampoTexto("M350") + CampoMoeda(r.VL_TOT_FOL) + CampoMoeda(r.VL_EXC_BC) +
          CampoMoeda(r.VL_TOT_BC) + CampoMoeda(r.ALIQ_PIS_FOL) +
          CampoMoeda(r.VL_TOT_CONT_FOL));
    ++QtdRegistrosM350;
}

void TBloco_M::GravarRegistroM400() {
    // Each M400 is followed by its M410 lines, which split its revenue by nature.
    GravarLista(FAbertura->RegistroM400, QtdRegistrosM400, [&](const TRegistroM400& r) {
        LinhaReceita("M400", CstPisParaTexto(r.CST_PIS), r.VL_TOT_REC, r.COD_CTA, r.DESC_COMPL);
        GravarLista(r.RegistroM410, QtdRegistrosM410, [&](const TRegistroM410& d) {
            LinhaReceita("M410", d.NAT_REC, d.VL_REC, d.COD_CTA, d.DESC_COMPL);
        });
    });
}

// ---- COFINS -------------------------------------------------------------------------

void TBloco_M::GravarRegistroM500() {
    // Same structure as M100, M105, M110 and M115. The fields have COFINS names, and the deferred
    // credit is VL_CRED_DIFER instead of VL_CRED_DIF.
    GravarLista(FAbertura->RegistroM500, QtdRegistrosM500, [&](const TRegistroM500& r) {
        LinhaCredito("M500", r.COD_CRED, r.IND_CRED_ORI, r.VL_BC_COFINS, r.ALIQ_COFINS, r.QUANT_BC_COFINS,
                     r.ALIQ_COFINS_QUANT, {r.VL_CRED, r.VL_AJUS_ACRES, r.VL_AJUS_REDUC, r.VL_CRED_DIFER, r.VL_CRED_DISP},
                     r.IND_DESC_CRED, r.VL_CRED_DESC, r.SLD_CRED);
        GravarLista(r.RegistroM505, QtdRegistrosM505, [&](const TRegistroM505& b) {
            // The COFINS CST has its own conversion function, so the PIS one must not be copied
            // over from M105.
            LinhaBaseCredito("M505", b.NAT_BC_CRED, CstCofinsParaTexto(b.CST_COFINS),
                             {b.VL_BC_COFINS_TOT, b.VL_BC_COFINS_CUM, b.VL_BC_COFINS_NC, b.VL_BC_COFINS,
                              b.QUANT_BC_COFINS_TOT, b.QUANT_BC_COFINS},
                             b.DESC_CRED);
        });
        GravarLista(r.RegistroM510, QtdRegistrosM510, [&](const TRegistroM510& a) {
            LinhaAjuste("M510", a.IND_AJ, a.VL_AJ, a.COD_AJ, a.NUM_DOC, a.DESCR_AJ, a.DT_REF);
            GravarLista(a.RegistroM515, QtdRegistrosM515, [&](const TRegistroM515& d) {
                LinhaDetalheAjuste("M515", d.DET_VALOR_AJ, CstCofinsParaTexto(d.CST_COFINS), true, d.DET_BC_CRED,
                                   d.DET_ALIQ, d.DT_OPER_AJ, d.DESC_AJ, d.COD_CTA, d.INFO_COMPL);
            });
        });
    });
}

void TBloco_M::GravarRegistroM600() {
    // The COFINS counterpart of M200, with the same twelve amounts in the same order. It is
    // likewise a single record that has to exist and is counted by hand.
    const TRegistroM600& r = *FAbertura->RegistroM600;
    LinhaTotais("M600", {r.VL_TOT_CONT_NC_PER, r.VL_TOT_CRED_DESC, r.VL_TOT_CRED_DESC_ANT, r.VL_TOT_CONT_NC_DEV,
                         r.VL_RET_NC, r.VL_OUT_DED_NC, r.VL_CONT_NC_REC, r.VL_TOT_CONT_CUM_PER, r.VL_RET_CUM,
                         r.VL_OUT_DED_CUM, r.VL_CONT_CUM_REC, r.VL_TOT_CONT_REC});
    ++QtdRegistrosM600;
    GravarLista(r.RegistroM605, QtdRegistrosM605, [&](const TRegistroM605& d) {
        LinhaDebito("M605", d.NUM_CAMPO, d.COD_REC, d.VL_DEBITO);
    });
    const bool cooperativa = Cooperativa();
    GravarLista(r.RegistroM610, QtdRegistrosM610, [&](const TRegistroM610& c) {
        LinhaContribuicao("M610", c.COD_CONT,
                          {c.VL_REC_BRT, c.VL_BC_CONT, c.VL_AJUS_ACRES_BC_COFINS, c.VL_AJUS_REDUC_BC_COFINS,
                           c.VL_BC_CONT_AJUS},
                          {c.ALIQ_COFINS, c.QUANT_BC_COFINS, c.ALIQ_COFINS_QUANT},
                          {c.VL_CONT_APUR, c.VL_AJUS_ACRES, c.VL_AJUS_REDUC}, c.VL_CONT_DIFER, c.VL_CONT_DIFER_ANT,
                          c.VL_CONT_PER);
        // The same condition as for M211, so a cooperative gets both cooperative registers or, if
        // a tax has no contribution records, just the other one.
        if (cooperativa) {
            const TRegistroM611& k = *c.RegistroM611;
            LinhaCooperativa("M611", k.IND_TIP_COOP,
                             {k.VL_BC_CONT_ANT_EXC_COOP, k.VL_EXC_COOP_GER, k.VL_EXC_ESP_COOP, k.VL_BC_CONT});
            ++QtdRegistrosM611;
        }
        // The children keep the PIS order: base adjustments, contribution adjustments with their
        // details, then deferrals.
        GravarLista(c.RegistroM615, QtdRegistrosM615, [&](const TRegistroM615& a) {
            LinhaAjusteBase("M615", a.IND_AJ_BC, a.VL_AJ_BC, a.COD_AJ_BC, a.NUM_DOC, a.DESCR_AJ_BC, a.DT_REF,
                            a.COD_CTA, a.CNPJ, a.INFO_COMPL);
        });
        GravarLista(c.RegistroM620, QtdRegistrosM620, [&](const TRegistroM620& a) {
            LinhaAjuste("M620", a.IND_AJ, a.VL_AJ, a.COD_AJ, a.NUM_DOC, a.DESCR_AJ, a.DT_REF);
            GravarLista(a.RegistroM625, QtdRegistrosM625, [&](const TRegistroM625& d) {
                LinhaDetalheAjuste("M625", d.DET_VALOR_AJ, CstCofinsParaTexto(d.CST_COFINS), false, d.DET_BC_CRED,
                                   d.DET_ALIQ, d.DT_OPER_AJ, d.DESC_AJ, d.COD_CTA, d.INFO_COMPL);
            });
        });
        GravarLista(c.RegistroM630, QtdRegistrosM630, [&](const TRegistroM630& d) {
            LinhaDiferimento("M630", d.CNPJ, {d.VL_VEND, d.VL_NAO_RECEB, d.VL_CONT_DIF, d.VL_CRED_DIF}, d.COD_CRED);
        });
    });
}

void TBloco_M::GravarRegistroM700() {
    // Uses the same line as M300, so both share the limit on NAT_CRED_DESC.
    GravarLista(FAbertura->RegistroM700, QtdRegistrosM700, [&](const TRegistroM700& r) {
        LinhaDiferida("M700", r.COD_CONT, r.VL_CONT_APUR_DIFER, r.NAT_CRED_DESC, r.VL_CRED_DESC_DIFER,
                      r.VL_CONT_DIFER_ANT, r.PER_APUR, r.DT_RECEB);
    });
}

void TBloco_M::GravarRegistroM800() {
    // The COFINS counterpart of M400 and M410, with the COFINS CST in the code field.
    GravarLista(FAbertura->RegistroM800, QtdRegistrosM800, [&](const TRegistroM800& r) {
        LinhaReceita("M800", CstCofinsParaTexto(r.CST_COFINS), r.VL_TOT_REC, r.COD_CTA, r.DESC_COMPL);
        GravarLista(r.RegistroM810, QtdRegistrosM810, [&](const TRegistroM810& d) {
            LinhaReceita("M810", d.NAT_REC, d.VL_REC, d.COD_CTA, d.DESC_COMPL);
        });
    });
}

void TBloco_M::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    // Each code is paired with its counter by hand, so a wrong pairing would compile and yield a
    // wrong total in block 9. The entries follow the order of the registers in the file.
    const std::pair<const char*, int> contadores[] = {
        {"M100", QtdRegistrosM100}, {"M105", QtdRegistrosM105}, {"M110", QtdRegistrosM110},
        {"M115", QtdRegistrosM115}, {"M200", QtdRegistrosM200}, {"M205", QtdRegistrosM205},
        {"M210", QtdRegistrosM210}, {"M211", QtdRegistrosM211}, {"M215", QtdRegistrosM215},
        {"M220", QtdRegistrosM220}, {"M225", QtdRegistrosM225}, {"M230", QtdRegistrosM230},
        {"M300", QtdRegistrosM300}, {"M350", QtdRegistrosM350}, {"M400", QtdRegistrosM400},
        {"M410", QtdRegistrosM410}, {"M500", QtdRegistrosM500}, {"M505", QtdRegistrosM505},
        {"M510", QtdRegistrosM510}, {"M515", QtdRegistrosM515}, {"M600", QtdRegistrosM600},
        {"M605", QtdRegistrosM605}, {"M610", QtdRegistrosM610}, {"M611", QtdRegistrosM611},
        {"M615", QtdRegistrosM615}, {"M620", QtdRegistrosM620}, {"M625", QtdRegistrosM625},
        {"M630", QtdRegistrosM630}, {"M700", QtdRegistrosM700}, {"M800", QtdRegistrosM800},
        {"M810", QtdRegistrosM810}};
    // Zero counts are passed on too; whether a register without lines gets an entry is decided by
    // Entrada.
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
