/*
 * Turns the records of block F into text lines, walking from the opening record through each
 * establishment to its registers and their children. A child has no reference to its parent in the
 * file, so each one is written directly after the parent's line. The writers also keep one counter
 * per register, which is reset before a run and handed over for the 9900 totals afterwards. The
 * period start decides whether the presumed-profit registers appear, and the regime held in block
 * 0 decides on F205, so both must be set before writing. Amounts are formatted as filled in, never
 * calculated.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_F.h"

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Format.h"

using namespace rtl;

namespace quarv::efd {

// Compared with DT_INI, the start of the period: one starting on 2011-12-01 leaves these registers
// out, one starting on 2012-01-01 already has them.
TDateTime DataInicioF500() { return EncodeDate(2012, 1, 1); }

namespace {
// 0 … Ultimo-1 as "01", "02" …, Ultimo as "99", anything else empty.
std::string CodigoOu99(uint8_t Valor, uint8_t Ultimo) {
    // With Ultimo 5, the value 0 gives "01", 4 gives "05", 5 gives "99" and 6 gives an empty field
    // instead of an error.
    if (Valor < Ultimo) return Format("%.2d", {static_cast<int>(Valor) + 1});
    return Valor == Ultimo ? "99" : "";
}
// The position is the stored COD_CRED, so inserting or moving an entry changes the meaning of
// every record filled by index. The code cannot be computed from the index because the series has
// gaps: 5 is "106", but 6 is "108" and 8 is "199".
constexpr std::string_view CodCredF800[] = {"101", "102", "103", "104", "105", "106", "108", "109", "199",
                                            "201", "202", "203", "204", "205", "206", "208", "299", "301",
                                            "302", "303", "304", "305", "306", "307", "308", "399"};
}  // namespace

// Resets the counters of the base as well as those of this block. A counter left out of the list
// would carry the total of an earlier run into the next one, so a new register has to be added
// here and in Entradas9900.
void TBloco_F::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    for (int* q : {&QtdRegistrosF010, &QtdRegistrosF100, &QtdRegistrosF111, &QtdRegistrosF120, &QtdRegistrosF129,
                   &QtdRegistrosF130, &QtdRegistrosF139, &QtdRegistrosF150, &QtdRegistrosF200, &QtdRegistrosF205,
                   &QtdRegistrosF210, &QtdRegistrosF211, &QtdRegistrosF500, &QtdRegistrosF510, &QtdRegistrosF525,
                   &QtdRegistrosF550, &QtdRegistrosF559, &QtdRegistrosF560, &QtdRegistrosF600, &QtdRegistrosF700,
                   &QtdRegistrosF800})
        *q = 0;
}

// The opening line is written in either case. Establishments that were filled in while IND_MOV
// says there is no data are passed over silently.
void TBloco_F::GravarRegistroF001() {
    LinhaAbertura();
    if (FAbertura->IND_MOV != TREZoIndMov::imComDados) return;
    // The counter travels with the list, so that the lines written and the total later reported by
    // Entradas9900 belong together.
    GravarLista(FAbertura->RegistroF010, QtdRegistrosF010, [&](const TRegistroF010& e) { GravarRegistroF010(e); });
}

// Writes one establishment with everything below it. The F010 line has to come first, and the
// groups follow in ascending register order; a new register belongs at its place in that sequence.
void TBloco_F::GravarRegistroF010(const TRegistroF010& e) {
    ValidarFmt(CNPJValido(e.CNPJ), "(F-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {e.CNPJ});
    Linha(CampoTexto("F010") + CampoTexto(e.CNPJ, 14));
    GravarLista(e.RegistroF100, QtdRegistrosF100, [&](const TRegistroF100& r) { GravarRegistroF100(r); });
    GravarLista(e.RegistroF120, QtdRegistrosF120, [&](const TRegistroF120& r) { GravarRegistroF120(r); });
    GravarLista(e.RegistroF130, QtdRegistrosF130, [&](const TRegistroF130& r) { GravarRegistroF130(r); });
    GravarLista(e.RegistroF150, QtdRegistrosF150, [&](const TRegistroF150& r) { GravarRegistroF150(r); });
    GravarLista(e.RegistroF200, QtdRegistrosF200, [&](const TRegistroF200& r) { GravarRegistroF200(r); });
    // Only F500, F510, F525 and F550 depend on the period; F560 below stands outside this test and
    // is written for any period. Records filled in for an earlier period are dropped without a
    // message.
    if (DT_INI >= DataInicioF500()) {
        GravarLista(e.RegistroF500, QtdRegistrosF500, [&](const TRegistroF500& r) {
            // Both lists are positional: discount, base, rate, value. Swapping two of them would
            // still compile, since all are Currency.
            LinhaReceita("F500", r, r.VL_REC_CAIXA, {r.VL_DESC_PIS, r.VL_BC_PIS, r.ALIQ_PIS, r.VL_PIS},
                         {r.VL_DESC_COFINS, r.VL_BC_COFINS, r.ALIQ_COFINS, r.VL_COFINS}, TFormaBase::Valor);
        });
        GravarLista(e.RegistroF510, QtdRegistrosF510, [&](const TRegistroF510& r) {
            // The base is a quantity and the rate an amount per unit, so the QUANT fields take the
            // places that VL_BC and ALIQ have in F500.
            LinhaReceita("F510", r, r.VL_REC_CAIXA, {r.VL_DESC_PIS, r.QUANT_BC_PIS, r.ALIQ_PIS_QUANT, r.VL_PIS},
                         {r.VL_DESC_COFINS, r.QUANT_BC_COFINS, r.ALIQ_COFINS_QUANT, r.VL_COFINS},
                         TFormaBase::QuantidadeMoeda);
        });
        GravarLista(e.RegistroF525, QtdRegistrosF525, [&](const TRegistroF525& r) {
            // F525 does not share the shape of its neighbours: it has a CST per contribution but
            // no base, rate or value, so it builds its own line.
            Linha(CampoTexto("F525") + CampoMoeda(r.VL_REC) + CampoTexto(CodigoOu99(r.IND_REC, 5)) +
                  CampoTexto(r.CNPJ_CPF) + CampoTexto(r.NUM_DOC) + CampoTexto(r.COD_ITEM) +
                  CampoMoeda(r.VL_REC_DET) + CampoTexto(CstPisParaTexto(r.CST_PIS)) +
                  CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoTexto(r.INFO_COMPL) + CampoTexto(r.COD_CTA));
        });
        GravarLista(e.RegistroF550, QtdRegistrosF550, [&](const TRegistroF550& r) {
            LinhaReceita("F550", r, r.VL_REC_COMP, {r.VL_DESC_PIS, r.VL_BC_PIS, r.ALIQ_PIS, r.VL_PIS},
                         {r.VL_DESC_COFINS, r.VL_BC_COFINS, r.ALIQ_COFINS, r.VL_COFINS}, TFormaBase::Valor);
            // Nested in the F550 callback so that the processes follow their own F550 line; a loop
            // after the outer list would attach them all to the last one.
            GravarLista(r.RegistroF559, QtdRegistrosF559, [&](const TRegistroF559& p) {
                Linha(CampoTexto("F559") + CampoTexto(p.NUM_PROC, 20) + CampoTexto(IndProcParaTexto(p.IND_PROC), 1));
            });
        });
    }
    GravarLista(e.RegistroF560, QtdRegistrosF560, [&](const TRegistroF560& r) {
        // Takes quantities like F510 but a different form, which gives the base three decimals and
        // the rate four.
        LinhaReceita("F560", r, r.VL_REC_COMP, {r.VL_DESC_PIS, r.QUANT_BC_PIS, r.ALIQ_PIS_QUANT, r.VL_PIS},
                     {r.VL_DESC_COFINS, r.QUANT_BC_COFINS, r.ALIQ_COFINS_QUANT, r.VL_COFINS},
                     TFormaBase::Quantidade);
    });
    GravarLista(e.RegistroF600, QtdRegistrosF600, [&](const TRegistroF600& r) {
        // The withholding base has four decimals, while the amounts withheld go through
        // CampoMoeda.
        Linha(CampoTexto("F600") + CampoTexto(CodigoOu99(r.IND_NAT_RET, 5)) + CampoData(r.DT_RET) +
              CampoDecimal(r.VL_BC_RET.ToDouble(), 4) + CampoMoeda(r.VL_RET) + CampoTexto(r.COD_REC) +
              CampoTexto(ZeroOuUmParaTexto(r.IND_NAT_REC)) + CampoTexto(r.CNPJ) +
              CampoMoeda(r.VL_RET_PIS) + CampoMoeda(r.VL_RET_COFINS) + CampoTexto(r.IND_DEC));
    });
    GravarLista(e.RegistroF700, QtdRegistrosF700, [&](const TRegistroF700& r) {
        // The limit is 4 here and not 5 as in F525 and F600: 3 gives "04" and 4 already gives
        // "99".
        Linha(CampoTexto("F700") + CampoTexto(CodigoOu99(r.IND_ORI_DED, 4)) +
              CampoTexto(ZeroOuUmParaTexto(r.IND_NAT_DED)) + CampoMoeda(r.VL_DED_PIS) +
              CampoMoeda(r.VL_DED_COFINS) + CampoMoeda(r.VL_BC_OPER) + CampoTexto(r.CNPJ) +
              CampoTexto(r.INF_COMP));
    });
    GravarLista(e.RegistroF800, QtdRegistrosF800, [&](const TRegistroF800& r) {
        // The check must precede the table access below, as an index of 26 or more would read past
        // its end. Unlike CodigoOu99, which leaves the field empty, this stops the writing with an
        // exception.
        if (r.COD_CRED >= std::size(CodCredF800))
            throw Exception("Valor informado inválido para ser convertido em TREZoCodCredF800");
        Linha(CampoTexto("F800") + CampoTexto(r.IND_NAT_EVEN) + CampoData(r.DT_EVEN) + CampoTexto(r.CNPJ_SUCED) +
              CampoTexto(r.PA_CONT_CRED) + CampoTexto(CodCredF800[r.COD_CRED]) +
              CampoMoeda(r.VL_CRED_PIS) + CampoMoeda(r.VL_CRED_COFINS) +
              CampoMoeda(r.PER_CRED_CIS));
    });
}

// Differs from F120 and F130, whose bases go through CampoMoeda and only the rates have four
// decimals.
void TBloco_F::GravarRegistroF100(const TRegistroF100& r) {
    // The bases and rates always carry four decimals, whatever the mask.
    auto quatro = [&](Currency v) { return CampoNumero(v.ToDouble(), 0, 4, false, '0', "0.0000"); };
    Linha(CampoTexto("F100") + CampoTexto(IndOperF100ParaTexto(r.IND_OPER)) + CampoTexto(r.COD_PART) +
          CampoTexto(r.COD_ITEM) + CampoData(r.DT_OPER) + CampoMoeda(r.VL_OPER) +
          CampoTexto(CstPisParaTexto(r.CST_PIS)) + quatro(r.VL_BC_PIS) + quatro(r.ALIQ_PIS) +
          CampoMoeda(r.VL_PIS) + CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + quatro(r.VL_BC_COFINS) +
          quatro(r.ALIQ_COFINS) + CampoMoeda(r.VL_COFINS) + CampoTexto(NatBcCredParaTexto(r.NAT_BC_CRED)) +
          CampoTexto(IndOrigCredParaTexto(r.IND_ORIG_CRED)) + CampoTexto(r.COD_CTA) + CampoTexto(r.COD_CCUS) +
          CampoTexto(r.DESC_DOC_OPER));
    // Must come after the line above, because the F111 lines refer to the F100 that precedes them.
    GravarProcessos("F111", r.RegistroF111, QtdRegistrosF111);
}

void TBloco_F::GravarRegistroF120(const TRegistroF120& r) {
    Linha(CampoTexto("F120") + CampoTexto(NatBcCredParaTexto(r.NAT_BC_CRED)) +
          CampoTexto(IdentBemImobParaTexto(r.IDENT_BEM_IMOB)) + CampoTexto(IndOrigCredParaTexto(r.IND_ORIG_CRED)) +
          CampoTexto(IndUtilBemImobParaTexto(r.IND_UTIL_BEM_IMOB)) + CampoMoeda(r.VL_OPER_DEP) +
          CampoMoeda(r.PARC_OPER_NAO_BC_CRED) + CampoTexto(CstPisParaTexto(r.CST_PIS)) +
          CampoMoeda(r.VL_BC_PIS) + CampoDecimal(r.ALIQ_PIS.ToDouble(), 4) +
          CampoMoeda(r.VL_PIS) + CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) +
          CampoMoeda(r.VL_BC_COFINS) + CampoDecimal(r.ALIQ_COFINS.ToDouble(), 4) +
          CampoMoeda(r.VL_COFINS) + CampoTexto(r.COD_CTA) + CampoTexto(r.COD_CCUS) +
          CampoTexto(r.DESC_BEM_IMOB));
    GravarProcessos("F129", r.RegistroF129, QtdRegistrosF129);
}

// Has the shape of F120 plus the month of acquisition, the credit base and the parcel index, which
// sit between the shared fields; the order of the terms is the order of the fields in the line.
void TBloco_F::GravarRegistroF130(const TRegistroF130& r) {
    Linha(CampoTexto("F130") + CampoTexto(NatBcCredParaTexto(r.NAT_BC_CRED)) +
          CampoTexto(IdentBemImobParaTexto(r.IDENT_BEM_IMOB)) + CampoTexto(IndOrigCredParaTexto(r.IND_ORIG_CRED)) +
          CampoTexto(IndUtilBemImobParaTexto(r.IND_UTIL_BEM_IMOB)) + CampoTexto(r.MES_OPER_AQUIS) +
          CampoMoeda(r.VL_OPER_AQUIS) + CampoMoeda(r.PARC_OPER_NAO_BC_CRED, true) +
          CampoMoeda(r.VL_BC_CRED) + CampoTexto(IndNrParcParaTexto(r.IND_NR_PARC)) +
          CampoTexto(CstPisParaTexto(r.CST_PIS)) + CampoMoeda(r.VL_BC_PIS) +
          CampoDecimal(r.ALIQ_PIS.ToDouble(), 4) + CampoMoeda(r.VL_PIS) +
          CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoMoeda(r.VL_BC_COFINS) +
          CampoDecimal(r.ALIQ_COFINS.ToDouble(), 4) + CampoMoeda(r.VL_COFINS) + CampoTexto(r.COD_CTA) +
          CampoTexto(r.COD_CCUS) + CampoTexto(r.DESC_BEM_IMOB));
    GravarProcessos("F139", r.RegistroF139, QtdRegistrosF139);
}

// The one base, VL_BC_MEN_EST, precedes both contributions, so each has only a CST, a rate and a
// credit. It is written as filled in and not derived from VL_BC_EST.
void TBloco_F::GravarRegistroF150(const TRegistroF150& r) {
    Linha(CampoTexto("F150") + CampoTexto(NatBcCredParaTexto(r.NAT_BC_CRED)) + CampoMoeda(r.VL_TOT_EST) +
          CampoMoeda(r.EST_IMP) + CampoMoeda(r.VL_BC_EST) +
          CampoMoeda(r.VL_BC_MEN_EST) + CampoTexto(CstPisParaTexto(r.CST_PIS)) +
          CampoDecimal(r.ALIQ_PIS.ToDouble(), 4) + CampoMoeda(r.VL_CRED_PIS) +
          CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoDecimal(r.ALIQ_COFINS.ToDouble(), 4) +
          CampoMoeda(r.VL_CRED_COFINS) + CampoTexto(r.DESC_EST) + CampoTexto(r.COD_CTA));
}

// Writes the sale, then its incurred costs, budgeted costs and processes, in that order.
void TBloco_F::GravarRegistroF200(const TRegistroF200& r) {
    std::string l = CampoTexto("F200");
    // Pointers avoid copying the six strings; their order is the field order of the line.
    for (const std::string* t : {&r.IND_OPER, &r.UNID_IMOB, &r.IDENT_EMP, &r.DESC_UNID_IMOB, &r.NUM_CONT,
                                 &r.CPF_CNPJ_ADQU})
        l += CampoTexto(*t);
    l += CampoData(r.DT_OPER) + CampoMoeda(r.VL_TOT_VEND) + CampoMoeda(r.VL_REC_ACUM) +
         CampoMoeda(r.VL_TOT_REC) + CampoTexto(CstPisParaTexto(r.CST_PIS)) +
         CampoMoeda(r.VL_BC_PIS) + CampoDecimal(r.ALIQ_PIS.ToDouble(), 4) +
         CampoMoeda(r.VL_PIS) + CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) +
         CampoMoeda(r.VL_BC_COFINS) + CampoDecimal(r.ALIQ_COFINS.ToDouble(), 4) +
         CampoMoeda(r.VL_COFINS) + CampoMoeda(r.PERC_REC_RECEB) + CampoTexto(r.IND_NAT_EMP) +
         CampoTexto(r.INF_COMP);
    Linha(std::move(l));
    // The incurred costs (F205) are not part of the cumulative regime.
    const bool cumulativo = Bloco_0 && Bloco_0->Registro0110()->COD_INC_TRIB == 1;
    if (r.RegistroF205 && !cumulativo) {
        const TRegistroF205& c = *r.RegistroF205;
        std::string f = CampoTexto("F205");
        // The five cost amounts come first, followed by two equal halves for PIS and COFINS: CST,
        // rate and four credit amounts.
        for (Currency v : {c.VL_CUS_INC_ACUM_ANT, c.VL_CUS_INC_PER_ESC, c.VL_CUS_INC_ACUM, c.VL_EXC_BC_CUS_INC_ACUM,
                           c.VL_BC_CUS_INC})
            f += CampoMoeda(v);
        f += CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoDecimal(c.ALIQ_PIS.ToDouble(), 4);
        for (Currency v : {c.VL_CRED_PIS_ACUM, c.VL_CRED_PIS_DESC_ANT, c.VL_CRED_PIS_DESC, c.VL_CRED_PIS_DESC_FUT})
            f += CampoMoeda(v);
        f += CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoDecimal(c.ALIQ_COFINS.ToDouble(), 4);
        for (Currency v : {c.VL_CRED_COFINS_ACUM, c.VL_CRED_COFINS_DESC_ANT, c.VL_CRED_COFINS_DESC,
                           c.VL_CRED_COFINS_DESC_FUT})
            f += CampoMoeda(v);
        Linha(std::move(f));
        // F205 is a single optional record and does not pass through GravarLista, so it is counted
        // by hand; without this its 9900 total would stay at zero.
        ++QtdRegistrosF205;
    }
    GravarLista(r.RegistroF210, QtdRegistrosF210, [&](const TRegistroF210& c) {
        Linha(CampoTexto("F210") + CampoMoeda(c.VL_CUS_ORC) + CampoMoeda(c.VL_EXC) +
              CampoMoeda(c.VL_CUS_ORC_AJU) + CampoMoeda(c.VL_BC_CRED) +
              CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoDecimal(c.ALIQ_PIS.ToDouble(), 4) +
              CampoMoeda(c.VL_CRED_PIS_UTIL) + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) +
              CampoDecimal(c.ALIQ_COFINS.ToDouble(), 4) + CampoMoeda(c.VL_CRED_COFINS_UTIL));
    });
    GravarProcessos("F211", r.RegistroF211, QtdRegistrosF211);
}

// The record is a generic parameter because the four register types share no base class; it must
// offer CST_PIS, CST_COFINS, COD_MOD, CFOP, COD_CTA and INFO_COMPL. Fields whose names differ
// between the registers are passed separately. A list of more than four amounts does not compile,
// but a shorter one does and leaves the rest at their default.
void TBloco_F::LinhaReceita(const char* Reg, const auto& r, Currency Receita, const Currency (&Pis)[4],
                            const Currency (&Cofins)[4], TFormaBase Forma) {
    // F500 and F550 get two decimals, F560 three, and F510 falls to the last branch.
    auto base = [&](Currency v) {
        return Forma == TFormaBase::Valor           ? CampoDecimal(v.ToDouble(), 2)
               : Forma == TFormaBase::Quantidade    ? CampoDecimal(v.ToDouble(), 3)
                                                    : CampoMoeda(v);
    };
    auto aliquota = [&](Currency v) {
        return Forma == TFormaBase::QuantidadeMoeda ? CampoMoeda(v) : CampoDecimal(v.ToDouble(), 4);
    };
    // Indices 0 to 3 are discount, base, rate and value, as the callers list them.
    auto contribuicao = [&](const std::string& cst, const Currency (&v)[4]) {
        return CampoTexto(cst) + CampoMoeda(v[0]) + base(v[1]) + aliquota(v[2]) +
               CampoMoeda(v[3]);
    };
    // The form also governs the CFOP: a zero gives an empty field for F500, F550 and F560, but not
    // for F510.
    Linha(CampoTexto(Reg) + CampoMoeda(Receita) + contribuicao(CstPisParaTexto(r.CST_PIS), Pis) +
          contribuicao(CstCofinsParaTexto(r.CST_COFINS), Cofins) + CampoTexto(r.COD_MOD) +
          CampoInteiro(r.CFOP, 4, Forma != TFormaBase::QuantidadeMoeda) + CampoTexto(r.COD_CTA) +
          CampoTexto(r.INFO_COMPL));
}

// Gives meaningful totals only after the block has been written. The opening and closing lines,
// F001 and F990, are not in this list.
void TBloco_F::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    const std::pair<const char*, int> contadores[] = {
        {"F010", QtdRegistrosF010}, {"F100", QtdRegistrosF100}, {"F111", QtdRegistrosF111},
        {"F120", QtdRegistrosF120}, {"F129", QtdRegistrosF129}, {"F130", QtdRegistrosF130},
        {"F139", QtdRegistrosF139}, {"F150", QtdRegistrosF150}, {"F200", QtdRegistrosF200},
        {"F205", QtdRegistrosF205}, {"F210", QtdRegistrosF210}, {"F211", QtdRegistrosF211},
        {"F500", QtdRegistrosF500}, {"F510", QtdRegistrosF510}, {"F525", QtdRegistrosF525},
        {"F550", QtdRegistrosF550}, {"F559", QtdRegistrosF559}, {"F560", QtdRegistrosF560},
        {"F600", QtdRegistrosF600}, {"F700", QtdRegistrosF700}, {"F800", QtdRegistrosF800}};
    // Registers with a count of zero are passed on as well.
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
