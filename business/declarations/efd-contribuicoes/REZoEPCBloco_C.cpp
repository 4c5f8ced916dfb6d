/*
 * Turns the record tree of block C into text lines, parents before children. GravarRegistroC001
 * starts the run, GravarRegistroC010 walks the establishments and GravarGrupos hands each kind of
 * document to its own method, which writes the document line and then its child lists. FEscrita
 * handles establishments and top-level documents, so that repeated calls add only what is new,
 * while GravarLista and GravarProcessos write the child lists of a document in one go. Each
 * register has a counter, which ZerarContadores clears and Entradas9900 reports once the lines are
 * written. DT_INI and the layout version in Bloco_0 change some of the fields and registers.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C.h"

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Exception.h"

using namespace rtl;

namespace quarv::efd {

// First day of the newer payment code in C100: a file starting on 30 June 2012 prints "9" for
// position 2, one starting on 1 July 2012 prints "2".
TDateTime DataIndPgto2012() { return EncodeDate(2012, 7, 1); }
// Files whose DT_INI lies before this day get no C860 group; the day itself is included.
TDateTime DataInicioC860() { return EncodeDate(2015, 5, 1); }

namespace {
// For fields that need a number even when nothing was assigned, such as VL_PIS and VL_COFINS of
// C170. AsDouble is not reached for a null value.
double numeroOuZero(const Variant& v) { return v.IsNull() ? 0.0 : v.AsDouble(); }
}  // namespace

// Names the same 42 registers as the table in Entradas9900. A counter for a new register has to be
// added in both places: left out here, it would carry its number over into the next file; left out
// there, its lines would not be reported in block 9.
void TBloco_C::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    for (int* q : {&QtdRegistrosC010, &QtdRegistrosC100, &QtdRegistrosC110, &QtdRegistrosC111, &QtdRegistrosC120,
                   &QtdRegistrosC170, &QtdRegistrosC175, &QtdRegistrosC180, &QtdRegistrosC181, &QtdRegistrosC185,
                   &QtdRegistrosC188, &QtdRegistrosC190, &QtdRegistrosC191, &QtdRegistrosC195, &QtdRegistrosC198,
                   &QtdRegistrosC199, &QtdRegistrosC380, &QtdRegistrosC381, &QtdRegistrosC385, &QtdRegistrosC395,
                   &QtdRegistrosC396, &QtdRegistrosC400, &QtdRegistrosC405, &QtdRegistrosC481, &QtdRegistrosC485,
                   &QtdRegistrosC489, &QtdRegistrosC490, &QtdRegistrosC491, &QtdRegistrosC495, &QtdRegistrosC499,
                   &QtdRegistrosC500, &QtdRegistrosC501, &QtdRegistrosC505, &QtdRegistrosC509, &QtdRegistrosC600,
                   &QtdRegistrosC601, &QtdRegistrosC605, &QtdRegistrosC609, &QtdRegistrosC860, &QtdRegistrosC870,
                   &QtdRegistrosC880, &QtdRegistrosC890})
        *q = 0;
    // Has to go with the counters. If FEscrita kept its position, a new file would start with
    // counts of zero and yet skip the records it takes as already written.
    FEscrita.Zerar();
}

// Records are attached to the establishment entered last, so the order in which a caller creates
// them decides which C010 owns them. Both register names are passed on, the one being added and
// the parent it needs.
TRegistroC010* TBloco_C::UltimoC010(const char* Registro) const {
    return Ultimo(FAbertura->RegistroC010, Registro, "C010");
}

// May be called several times for one file. The opening line goes out while the line count is
// still zero, and later calls write just the additions. With any IND_MOV other than imComDados the
// lists are not visited, even if they hold records.
void TBloco_C::GravarRegistroC001() {
    if (QtdLinhas() == 0) LinhaAbertura();
    if (FAbertura->IND_MOV == TREZoIndMov::imComDados) GravarRegistroC010();
}

void TBloco_C::GravarRegistroC010() {
    // Copied at each call, so a caller can switch the freeing of written documents on or off
    // between two partial writes.
    FEscrita.LiberarEscritos = LiberarEscritos;
    FEscrita.Estabelecimentos(
        FAbertura->RegistroC010, QtdRegistrosC010, "C", "C010",
        [&](const TRegistroC010& r) {
            // The CNPJ is checked before its line is composed, and the message quotes the value as
            // entered so that the user can find the establishment.
            ValidarFmt(CNPJValido(r.CNPJ), "(C-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ});
            Linha(CampoTexto("C010") + CampoTexto(r.CNPJ, 14) +
                  CampoTexto(r.IND_ESCRI == 0 ? "1" : r.IND_ESCRI == 1 ? "2" : ""));
        },
        [&](TRegistroC010& r) { GravarGrupos(r); });
}

// The groups follow the ascending order of the register numbers, which is the order of the lines
// in the file, so a new group belongs at its place in the sequence and not at the end. Each call
// pairs a list with the counter of the same register; a mismatch would still compile and would put
// wrong numbers into block 9.
void TBloco_C::GravarGrupos(TRegistroC010& e) {
    FEscrita.Grupo(e.RegistroC100, QtdRegistrosC100, [&](const TRegistroC100& r) { GravarRegistroC100(r); });
    FEscrita.Grupo(e.RegistroC180, QtdRegistrosC180, [&](const TRegistroC180& r) { GravarRegistroC180(r); });
    FEscrita.Grupo(e.RegistroC190, QtdRegistrosC190, [&](const TRegistroC190& r) { GravarRegistroC190(r); });
    FEscrita.Grupo(e.RegistroC380, QtdRegistrosC380, [&](const TRegistroC380& r) { GravarRegistroC380(r); });
    FEscrita.Grupo(e.RegistroC395, QtdRegistrosC395, [&](const TRegistroC395& r) { GravarRegistroC395(r); });
    FEscrita.Grupo(e.RegistroC400, QtdRegistrosC400, [&](const TRegistroC400& r) { GravarRegistroC400(r); });
    FEscrita.Grupo(e.RegistroC490, QtdRegistrosC490, [&](const TRegistroC490& r) { GravarRegistroC490(r); });
    FEscrita.Grupo(e.RegistroC500, QtdRegistrosC500, [&](const TRegistroC500& r) { GravarRegistroC500(r); });
    FEscrita.Grupo(e.RegistroC600, QtdRegistrosC600, [&](const TRegistroC600& r) { GravarRegistroC600(r); });
    // For an earlier file, C860 records stay in the tree without being written or counted, and
    // their children C870, C880 and C890 stay out with them.
    if (DT_INI >= DataInicioC860())
        FEscrita.Grupo(e.RegistroC860, QtdRegistrosC860, [&](const TRegistroC860& r) { GravarRegistroC860(r); });
}

void TBloco_C::GravarRegistroC100(const TRegistroC100& r) {
    // Cancelled and unusable documents carry their identification only.
    const bool cancelado = r.COD_SIT >= 2 && r.COD_SIT <= 5;
    // One buffer is reserved up front and appended to, which avoids the temporary strings that
    // joining some thirty fields would create for each document.
    std::string l;
    l.reserve(192);
    // For a cancelled document this still appends a field, only an empty one. Skipping it would
    // shift the fields that follow, as the layout identifies them by position.
    auto moeda = [&](Currency v) { cancelado ? AnexarTexto(l, {}) : AnexarMoeda(l, v); };
    AnexarTexto(l, "C100");
    AnexarTexto(l, IndOperParaTexto(r.IND_OPER));
    AnexarTexto(l, ZeroOuUmParaTexto(r.IND_EMIT));
    // Both branches are string views, so the participant code is not copied into a temporary
    // string; the view stays valid because r outlives the call.
    AnexarTexto(l, cancelado ? std::string_view() : std::string_view(r.COD_PART));
    AnexarTexto(l, r.COD_MOD);
    AnexarTexto(l, CodSitParaTexto(r.COD_SIT));
    AnexarTexto(l, r.SER);
    AnexarTexto(l, r.NUM_DOC);
    // The key has a rule of its own: situations 2, 3 and 4 lose participant, dates and amounts but
    // keep the key, while 5 loses the key as well.
    AnexarTexto(l, r.COD_SIT == 5 ? std::string_view() : std::string_view(r.CHV_NFE));
    l += CampoData(cancelado ? 0 : r.DT_DOC);
    l += CampoData(cancelado ? 0 : r.DT_E_S);
    moeda(r.VL_DOC);
    // Position 3 prints as an empty field, so a cancelled document shows no payment form whatever
    // IND_PGTO holds.
    const uint8_t pgto = cancelado ? 3 : r.IND_PGTO;
    AnexarTexto(l, pgto == 0 ? "0" : pgto == 1 ? "1" : pgto == 2 ? (DT_INI < DataIndPgto2012() ? "9" : "2") : "");
    moeda(r.VL_DESC);
    moeda(r.VL_ABAT_NT);
    moeda(r.VL_MERC);
    AnexarTexto(l, IndFrtParaTexto(cancelado ? 6 : r.IND_FRT));
    for (Currency v : {r.VL_FRT, r.VL_SEG, r.VL_OUT_DA, r.VL_BC_ICMS, r.VL_ICMS, r.VL_BC_ICMS_ST, r.VL_ICMS_RET,
                       r.VL_IPI, r.VL_PIS, r.VL_COFINS, r.VL_PIS_ST, r.VL_COFINS_ST})
        moeda(v);
    Linha(std::move(l));
    // The child lists are written whatever the situation is. A cancelled document has child lines
    // if the caller added some.
    GravarLista(r.RegistroC110, QtdRegistrosC110, [&](const TRegistroC110& c) {
        Linha(CampoTexto("C110") + CampoTexto(c.COD_INF) + CampoTexto(c.TXT_COMPL));
    });
    GravarProcessos("C111", r.RegistroC111, QtdRegistrosC111);
    GravarLista(r.RegistroC120, QtdRegistrosC120, [&](const TRegistroC120& c) {
        Linha(CampoTexto("C120") + CampoTexto(ZeroOuUmParaTexto(c.COD_DOC_IMP)) + CampoTexto(c.NUM_DOC_IMP) +
              CampoMoeda(c.VL_PIS_IMP) + CampoMoeda(c.VL_COFINS_IMP) +
              CampoTexto(c.NUM_ACDRAW, 20));
    });
    GravarLista(r.RegistroC170, QtdRegistrosC170, [&](const TRegistroC170& c) { GravarRegistroC170(c); });
    GravarLista(r.RegistroC175, QtdRegistrosC175, [&](const TRegistroC175& c) { GravarRegistroC175(c); });
}

// Prints the item as it was filled in; the contribution is not recalculated from base and rate.
// PIS and COFINS each offer two pairs for the calculation, value base with percentage rate and
// quantity base with rate per unit, and the four fields are always present, so a caller leaves the
// unused pair unassigned. Bases by value get 2 decimals, quantities 3, rates 4, and the item
// quantity 5.
void TBloco_C::GravarRegistroC170(const TRegistroC170& r) {
    std::string l;
    l.reserve(256);
    AnexarTexto(l, "C170");
    AnexarTexto(l, r.NUM_ITEM);
    AnexarTexto(l, r.COD_ITEM);
    AnexarTexto(l, r.DESCR_COMPL);
    AnexarDecimalVariante(l, r.QTD, 5);
    AnexarTexto(l, r.UNID);
    AnexarMoeda(l, r.VL_ITEM);
    AnexarMoeda(l, r.VL_DESC);
    AnexarTexto(l, ZeroOuUmParaTexto(r.IND_MOV));
    AnexarTexto(l, CstIcmsParaTexto(r.CST_ICMS));
    AnexarTexto(l, r.CFOP, 4);
    AnexarTexto(l, r.COD_NAT);
    for (Currency v : {r.VL_BC_ICMS, r.ALIQ_ICMS, r.VL_ICMS, r.VL_BC_ICMS_ST, r.ALIQ_ST, r.VL_ICMS_ST})
        AnexarMoeda(l, v);
    AnexarTexto(l, ZeroOuUmParaTexto(r.IND_APUR));
    AnexarTexto(l, CstIpiParaTexto(r.CST_IPI));
    AnexarTexto(l, r.COD_ENQ);
    AnexarMoeda(l, r.VL_BC_IPI, true);
    AnexarMoeda(l, r.ALIQ_IPI, true);
    AnexarMoeda(l, r.VL_IPI, true);
    AnexarTexto(l, CstPisParaTexto(r.CST_PIS));
    AnexarDecimalVariante(l, r.VL_BC_PIS, 2);
    AnexarDecimalVariante(l, r.ALIQ_PIS, 4);
    AnexarDecimalVariante(l, r.QUANT_BC_PIS, 3);
    AnexarDecimalVariante(l, r.ALIQ_PIS_QUANT, 4);
    // Unlike the base and rate fields before it, the amount does not pass a null on: an unassigned
    // VL_PIS is written as the number 0.
    l += CampoNumero(numeroOuZero(r.VL_PIS));
    AnexarTexto(l, CstCofinsParaTexto(r.CST_COFINS));
    AnexarDecimalVariante(l, r.VL_BC_COFINS, 2);
    AnexarDecimalVariante(l, r.ALIQ_COFINS, 4);
    AnexarDecimalVariante(l, r.QUANT_BC_COFINS, 3);
    AnexarDecimalVariante(l, r.ALIQ_COFINS_QUANT, 4);
    l += CampoNumero(numeroOuZero(r.VL_COFINS));
    AnexarTexto(l, r.COD_CTA);
    Linha(std::move(l));
}

// The sequence of the appends is the field layout of the line, so a field may not be moved or made
// conditional. The percentage rates ask for 4 decimals explicitly, where the amounts take the
// defaults of the helper.
void TBloco_C::GravarRegistroC175(const TRegistroC175& r) {
    std::string l = CampoTexto("C175");
    l += CampoTexto(r.CFOP, 4);
    l += CampoNumeroVariante(r.VL_OPR);
    l += CampoNumeroVariante(r.VL_DESC);
    l += CampoTexto(CstPisParaTexto(r.CST_PIS));
    l += CampoNumeroVariante(r.VL_BC_PIS);
    l += CampoNumeroVariante(r.ALIQ_PIS, 8, 4);
    l += CampoDecimalVariante(r.QUANT_BC_PIS, 3);
    l += CampoDecimalVariante(r.ALIQ_PIS_QUANT, 4);
    l += CampoNumeroVariante(r.VL_PIS);
    l += CampoTexto(CstCofinsParaTexto(r.CST_COFINS));
    l += CampoNumeroVariante(r.VL_BC_COFINS);
    l += CampoNumeroVariante(r.ALIQ_COFINS, 8, 4);
    l += CampoDecimalVariante(r.QUANT_BC_COFINS, 3);
    l += CampoDecimalVariante(r.ALIQ_COFINS_QUANT, 4);
    l += CampoNumeroVariante(r.VL_COFINS);
    l += CampoTexto(r.COD_CTA);
    l += CampoTexto(r.INFO_COMPL);
    Linha(std::move(l));
}

// The PIS details (C181) are written as a complete list before the COFINS details (C185), not in
// pairs. The lists are independent and may differ in length.
void TBloco_C::GravarRegistroC180(const TRegistroC180& r) {
    Linha(CampoTexto("C180") + CampoTexto(r.COD_MOD, 2) + CampoData(r.DT_DOC_INI) + CampoData(r.DT_DOC_FIN) +
          CampoTexto(r.COD_ITEM) + CampoTexto(r.COD_NCM) + CampoTexto(r.EX_IPI) +
          CampoMoeda(r.VL_TOT_ITEM));
    GravarLista(r.RegistroC181, QtdRegistrosC181, [&](const TRegistroC181& c) {
        Linha(CampoTexto("C181") + CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoTexto(c.CFOP, 4) +
              CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_DESC) + CampoNumeroVariante(c.VL_BC_PIS) +
              CampoDecimalVariante(c.ALIQ_PIS, 4) + CampoDecimalVariante(c.QUANT_BC_PIS, 3) +
              CampoDecimalVariante(c.ALIQ_PIS_QUANT, 4) + CampoNumeroVariante(c.VL_PIS) + CampoTexto(c.COD_CTA));
    });
    GravarLista(r.RegistroC185, QtdRegistrosC185, [&](const TRegistroC185& c) {
        Linha(CampoTexto("C185") + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoTexto(c.CFOP, 4) +
              CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_DESC) +
              CampoNumeroVariante(c.VL_BC_COFINS) + CampoDecimalVariante(c.ALIQ_COFINS, 4) +
              CampoDecimalVariante(c.QUANT_BC_COFINS, 3) + CampoDecimalVariante(c.ALIQ_COFINS_QUANT, 4) +
              CampoNumeroVariante(c.VL_COFINS) + CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C188", r.RegistroC188, QtdRegistrosC188);
}

// Same shape as C180, but the details also name the participant, and import documents (C199)
// follow the processes. CFOP is an integer in C191 and C195 and a text in C181 and C185, hence the
// different helpers with the same width of 4.
void TBloco_C::GravarRegistroC190(const TRegistroC190& r) {
    Linha(CampoTexto("C190") + CampoTexto(r.COD_MOD, 2) + CampoData(r.DT_REF_INI) + CampoData(r.DT_REF_FIN) +
          CampoTexto(r.COD_ITEM) + CampoTexto(r.COD_NCM) + CampoTexto(r.EX_IPI) +
          CampoMoeda(r.VL_TOT_ITEM));
    GravarLista(r.RegistroC191, QtdRegistrosC191, [&](const TRegistroC191& c) {
        Linha(CampoTexto("C191") + CampoTexto(c.CNPJ_CPF_PART) + CampoTexto(CstPisParaTexto(c.CST_PIS)) +
              CampoInteiro(c.CFOP, 4) + CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_DESC) +
              CampoNumeroVariante(c.VL_BC_PIS) + CampoDecimalVariante(c.ALIQ_PIS, 4) +
              CampoDecimalVariante(c.QUANT_BC_PIS, 3) + CampoDecimalVariante(c.ALIQ_PIS_QUANT, 4) +
              CampoNumeroVariante(c.VL_PIS) + CampoTexto(c.COD_CTA));
    });
    GravarLista(r.RegistroC195, QtdRegistrosC195, [&](const TRegistroC195& c) {
        Linha(CampoTexto("C195") + CampoTexto(c.CNPJ_CPF_PART) + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) +
              CampoInteiro(c.CFOP, 4) + CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_DESC) +
              CampoNumeroVariante(c.VL_BC_COFINS) + CampoDecimalVariante(c.ALIQ_COFINS, 4) +
              CampoDecimalVariante(c.QUANT_BC_COFINS, 3) + CampoDecimalVariante(c.ALIQ_COFINS_QUANT, 4) +
              CampoMoeda(c.VL_COFINS) + CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C198", r.RegistroC198, QtdRegistrosC198);
    GravarLista(r.RegistroC199, QtdRegistrosC199, [&](const TRegistroC199& c) {
        Linha(CampoTexto("C199") + CampoTexto(ZeroOuUmParaTexto(c.COD_DOC_IMP)) + CampoTexto(c.NUM_DOC_IMP) +
              CampoMoeda(c.VL_PIS_IMP) + CampoMoeda(c.VL_COFINS_IMP) +
              CampoTexto(c.NUM_ACDRAW));
    });
}

// The flag true on the two document numbers works as on the sub-series of C500: a number that is
// zero gives an empty field instead of digits.
void TBloco_C::GravarRegistroC380(const TRegistroC380& r) {
    Linha(CampoTexto("C380") + CampoTexto(r.COD_MOD, 2) + CampoData(r.DT_DOC_INI) + CampoData(r.DT_DOC_FIN) +
          CampoInteiro(r.NUM_DOC_INI, 6, true) + CampoInteiro(r.NUM_DOC_FIN, 6, true) +
          CampoMoeda(r.VL_DOC) + CampoMoeda(r.VL_DOC_CANC));
    GravarLista(r.RegistroC381, QtdRegistrosC381, [&](const TRegistroC381& c) {
        Linha(CampoTexto("C381") + CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoTexto(c.COD_ITEM) +
              CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_BC_PIS) +
              CampoDecimalVariante(c.ALIQ_PIS, 4) + CampoDecimalVariante(c.QUANT_BC_PIS, 3) +
              CampoDecimalVariante(c.ALIQ_PIS_QUANT, 4) + CampoNumeroVariante(c.VL_PIS) + CampoTexto(c.COD_CTA));
    });
    GravarLista(r.RegistroC385, QtdRegistrosC385, [&](const TRegistroC385& c) {
        Linha(CampoTexto("C385") + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoTexto(c.COD_ITEM) +
              CampoMoeda(c.VL_ITEM) + CampoNumeroVariante(c.VL_BC_COFINS) +
              CampoDecimalVariante(c.ALIQ_COFINS, 4) + CampoDecimalVariante(c.QUANT_BC_COFINS, 3) +
              CampoDecimalVariante(c.ALIQ_COFINS_QUANT, 4) + CampoNumeroVariante(c.VL_COFINS) +
              CampoTexto(c.COD_CTA));
    });
}

void TBloco_C::GravarRegistroC395(const TRegistroC395& r) {
    Linha(CampoTexto("C395") + CampoTexto(r.COD_MOD) + CampoTexto(r.COD_PART) + CampoTexto(r.SER) +
          CampoTexto(r.SUB_SER) + CampoTexto(r.NUM_DOC) + CampoData(r.DT_DOC) + CampoMoeda(r.VL_DOC));
    GravarLista(r.RegistroC396, QtdRegistrosC396, [&](const TRegistroC396& c) {
        Linha(CampoTexto("C396") + CampoTexto(c.COD_ITEM) + CampoMoeda(c.VL_ITEM) +
              CampoMoeda(c.VL_DESC) + CampoTexto(NatBcCredParaTexto(c.NAT_BC_CRED)) +
              CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoMoeda(c.VL_BC_PIS) +
              CampoDecimal(c.ALIQ_PIS.ToDouble(), 4) + CampoMoeda(c.VL_PIS) +
              CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoMoeda(c.VL_BC_COFINS) +
              CampoDecimal(c.ALIQ_COFINS.ToDouble(), 4) + CampoMoeda(c.VL_COFINS) +
              CampoTexto(c.COD_CTA));
    });
}

// Builds the five tax fields that C481, C485, C491 and C495 have in common, in the order base,
// rate, quantity, rate per unit, amount. Without an event handler the Variant helpers do the
// formatting. With one, Nulos decides field by field whether a zero is left empty: a rate of 0
// with Nulos[1] set gives an empty field, and with Nulos[1] clear a zero with four decimals. The
// array is taken by reference with its size, so passing one that has not exactly five flags does
// not compile.
std::string TBloco_C::CamposComEvento(bool ComEvento, const bool (&Nulos)[5], const Variant& VlBc, const Variant& Aliq,
                                      const Variant& QuantBc, const Variant& AliqQuant, const Variant& Vl) const {
    if (!ComEvento)
        return CampoDecimalVariante(VlBc, 2) + CampoDecimalVariante(Aliq, 4) + CampoDecimalVariante(QuantBc, 3) +
               CampoDecimalVariante(AliqQuant, 4) + CampoDecimalVariante(Vl, 2);
    // An unassigned value is written as the empty field.
    auto decimal = [&](const Variant& v, int d, bool nulo) {
        return v.IsNull() ? CampoVazio() : CampoDecimal(v.AsDouble(), d, nulo);
    };
    return decimal(VlBc, 2, Nulos[0]) + decimal(Aliq, 4, Nulos[1]) + decimal(QuantBc, 3, Nulos[2]) +
           decimal(AliqQuant, 4, Nulos[3]) + (Vl.IsNull() ? CampoVazio() : CampoNumero(Vl.AsDouble(), 0, 2, Nulos[4]));
}

void TBloco_C::GravarRegistroC400(const TRegistroC400& r) {
    Linha(CampoTexto("C400") + CampoTexto(r.COD_MOD) + CampoTexto(r.ECF_MOD) + CampoTexto(r.ECF_FAB) +
          CampoInteiro(r.ECF_CX, 3));
    GravarLista(r.RegistroC405, QtdRegistrosC405, [&](const TRegistroC405& z) {
        Linha(CampoTexto("C405") + CampoData(z.DT_DOC) + CampoInteiro(z.CRO, 3) + CampoInteiro(z.CRZ, 6) +
              CampoInteiro(z.NUM_COO_FIN, 6) + CampoMoeda(z.GT_FIN) + CampoMoeda(z.VL_BRT));
        // Declared outside the lambda, so a flag that the handler sets for one C481 still holds
        // for the next one under the same C405 unless the handler changes it. The next C405 starts
        // again with five false flags.
        bool nulos[5] = {false, false, false, false, false};
        GravarLista(z.RegistroC481, QtdRegistrosC481, [&](const TRegistroC481& c) {
            // The handler has to run before the line is composed, because CamposComEvento reads
            // the flags it sets.
            if (OnBeforeWriteRegistroC481)
                OnBeforeWriteRegistroC481(c, nulos[0], nulos[1], nulos[2], nulos[3], nulos[4]);
            Linha(CampoTexto("C481") + CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoMoeda(c.VL_ITEM) +
                  CamposComEvento(bool(OnBeforeWriteRegistroC481), nulos, c.VL_BC_PIS, c.ALIQ_PIS, c.QUANT_BC_PIS,
                                  c.ALIQ_PIS_QUANT, c.VL_PIS) +
                  CampoTexto(c.COD_ITEM) + CampoTexto(c.COD_CTA));
        });
        // COFINS has its own flags, so what a handler chose for the PIS lines does not carry over
        // to C485.
        bool nulosCofins[5] = {false, false, false, false, false};
        GravarLista(z.RegistroC485, QtdRegistrosC485, [&](const TRegistroC485& c) {
            if (OnBeforeWriteRegistroC485)
                OnBeforeWriteRegistroC485(c, nulosCofins[0], nulosCofins[1], nulosCofins[2], nulosCofins[3],
                                          nulosCofins[4]);
            Linha(CampoTexto("C485") + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) +
                  CampoMoeda(c.VL_ITEM) +
                  CamposComEvento(bool(OnBeforeWriteRegistroC485), nulosCofins, c.VL_BC_COFINS, c.ALIQ_COFINS,
                                  c.QUANT_BC_COFINS, c.ALIQ_COFINS_QUANT, c.VL_COFINS) +
                  CampoTexto(c.COD_ITEM) + CampoTexto(c.COD_CTA));
        });
    });
    // Processes belong to the C400 equipment and not to a day, so they follow after the last C405
    // with its details.
    GravarProcessos("C489", r.RegistroC489, QtdRegistrosC489);
}

void TBloco_C::GravarRegistroC490(const TRegistroC490& r) {
    Linha(CampoTexto("C490") + CampoData(r.DT_DOC_INI) + CampoData(r.DT_DOC_FIN) + CampoTexto(r.COD_MOD));
    // As in C405, the flags last for the whole list of one C490 and start at false again for the
    // next.
    bool nulos[5] = {false, false, false, false, false};
    GravarLista(r.RegistroC491, QtdRegistrosC491, [&](const TRegistroC491& c) {
        if (OnBeforeWriteRegistroC491) OnBeforeWriteRegistroC491(c, nulos[0], nulos[1], nulos[2], nulos[3], nulos[4]);
        Linha(CampoTexto("C491") + CampoTexto(c.COD_ITEM) + CampoTexto(CstPisParaTexto(c.CST_PIS)) +
              CampoInteiro(c.CFOP, 4) + CampoMoeda(c.VL_ITEM) +
              CamposComEvento(bool(OnBeforeWriteRegistroC491), nulos, c.VL_BC_PIS, c.ALIQ_PIS, c.QUANT_BC_PIS,
                              c.ALIQ_PIS_QUANT, c.VL_PIS) +
              CampoTexto(c.COD_CTA));
    });
    bool nulosCofins[5] = {false, false, false, false, false};
    GravarLista(r.RegistroC495, QtdRegistrosC495, [&](const TRegistroC495& c) {
        if (OnBeforeWriteRegistroC495)
            OnBeforeWriteRegistroC495(c, nulosCofins[0], nulosCofins[1], nulosCofins[2], nulosCofins[3],
                                      nulosCofins[4]);
        Linha(CampoTexto("C495") + CampoTexto(c.COD_ITEM) + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) +
              CampoInteiro(c.CFOP, 4) + CampoMoeda(c.VL_ITEM) +
              CamposComEvento(bool(OnBeforeWriteRegistroC495), nulosCofins, c.VL_BC_COFINS, c.ALIQ_COFINS,
                              c.QUANT_BC_COFINS, c.ALIQ_COFINS_QUANT, c.VL_COFINS) +
              CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C499", r.RegistroC499, QtdRegistrosC499);
}

void TBloco_C::GravarRegistroC500(const TRegistroC500& r) {
    // The electronic key (field 15) exists from layout version "006" on.
    const bool comChave = !Bloco_0 || Bloco_0->Registro0000()->COD_VER >= TREZoCodVer::cvVersao006;
    // Without a Bloco_0 the line takes the form with the key, like the layouts from cvVersao006
    // on. The version test compares enumerators, so TREZoCodVer must stay in ascending order.
    std::string l = CampoTexto("C500");
    l += CampoTexto(r.COD_PART);
    l += CampoTexto(r.COD_MOD, 2);
    l += CampoTexto(CodSitParaTexto(r.COD_SIT));
    l += CampoTexto(r.SER);
    // The sub-series is optional: empty when the bill has none.
    l += CampoInteiro(r.SUB, 3, true);
    l += CampoInteiro(r.NUM_DOC, 9);
    l += CampoData(r.DT_DOC);
    l += CampoData(r.DT_ENT);
    l += CampoMoeda(r.VL_DOC);
    l += CampoMoeda(r.VL_ICMS);
    l += CampoTexto(r.COD_INF);
    l += CampoMoeda(r.VL_PIS);
    l += CampoMoeda(r.VL_COFINS);
    // For older layouts the field is left out altogether and not written empty, so the line ends
    // after 14 fields. This works without shifting anything because the key is the last field.
    if (comChave) l += CampoTexto(r.CHV_DOCe);
    Linha(std::move(l));
    GravarLista(r.RegistroC501, QtdRegistrosC501, [&](const TRegistroC501& c) {
        Linha(CampoTexto("C501") + CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoMoeda(c.VL_ITEM) +
              CampoTexto(NatBcCredParaTexto(c.NAT_BC_CRED)) + CampoMoeda(c.VL_BC_PIS) +
              CampoDecimal(c.ALIQ_PIS.ToDouble(), 4) + CampoMoeda(c.VL_PIS) + CampoTexto(c.COD_CTA));
    });
    GravarLista(r.RegistroC505, QtdRegistrosC505, [&](const TRegistroC505& c) {
        Linha(CampoTexto("C505") + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoMoeda(c.VL_ITEM) +
              CampoTexto(NatBcCredParaTexto(c.NAT_BC_CRED)) + CampoMoeda(c.VL_BC_COFINS) +
              CampoDecimal(c.ALIQ_COFINS.ToDouble(), 4) + CampoMoeda(c.VL_COFINS) +
              CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C509", r.RegistroC509, QtdRegistrosC509);
}

void TBloco_C::GravarRegistroC600(const TRegistroC600& r) {
    std::string l = CampoTexto("C600");
    l += CampoTexto(r.COD_MOD, 2);
    l += CampoInteiro(r.COD_MUN, 7);
    l += CampoTexto(r.SER, 4);
    // No flag for an empty zero here, in contrast to the sub-series of C500.
    l += CampoInteiro(r.SUB, 3);
    l += CampoInteiro(r.COD_CONS, 2);
    l += CampoInteiro(r.QTD_CONS);
    l += CampoInteiro(r.QTD_CANC);
    l += CampoData(r.DT_DOC);
    l += CampoMoeda(r.VL_DOC);
    l += CampoMoeda(r.VL_DESC);
    l += CampoInteiro(r.CONS);
    // The order inside the braces is the order of the fields in the line; sorting or grouping the
    // names differently would put amounts under the wrong heading.
    for (Currency v : {r.VL_FORN, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS, r.VL_ICMS, r.VL_BC_ICMS_ST,
                       r.VL_ICMS_ST, r.VL_PIS, r.VL_COFINS})
        l += CampoMoeda(v);
    Linha(std::move(l));
    GravarLista(r.RegistroC601, QtdRegistrosC601, [&](const TRegistroC601& c) {
        Linha(CampoTexto("C601") + CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoMoeda(c.VL_ITEM) +
              CampoMoeda(c.VL_BC_PIS) + CampoDecimal(c.ALIQ_PIS.ToDouble(), 4) +
              CampoMoeda(c.VL_PIS) + CampoTexto(c.COD_CTA));
    });
    GravarLista(r.RegistroC605, QtdRegistrosC605, [&](const TRegistroC605& c) {
        Linha(CampoTexto("C605") + CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoMoeda(c.VL_ITEM) +
              CampoMoeda(c.VL_BC_COFINS) + CampoDecimal(c.ALIQ_COFINS.ToDouble(), 4) +
              CampoMoeda(c.VL_COFINS) + CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C609", r.RegistroC609, QtdRegistrosC609);
}

void TBloco_C::GravarRegistroC860(const TRegistroC860& r) {
    Linha(CampoTexto("C860") + CampoTexto(r.COD_MOD, 2) + CampoInteiro(r.NR_SAT, 9) + CampoData(r.DT_DOC) +
          CampoInteiro(r.DOC_INI, 6) + CampoInteiro(r.DOC_FIN, 6));
    // The rate of CST "05" (tax substitution) is empty when zero.
    auto aliquota = [&](const Variant& v, const std::string& cst) {
        // A null rate is empty for any code. A rate of 0 is empty under "05" and written with four
        // decimals under a code such as "01". The comparison uses the printed code, since CST_PIS
        // and CST_COFINS are passed through a conversion first and are not that code themselves.
        return v.IsNull() ? CampoVazio() : CampoDecimal(v.AsDouble(), 4, cst == "05");
    };
    GravarLista(r.RegistroC870, QtdRegistrosC870, [&](const TRegistroC870& c) {
        // Converted once and used twice, so the code that selects the rule for the rate is the
        // same one that appears in the line.
        const std::string pis = CstPisParaTexto(c.CST_PIS), cofins = CstCofinsParaTexto(c.CST_COFINS);
        Linha(CampoTexto("C870") + CampoTexto(c.COD_ITEM) + CampoTexto(c.CFOP, 4) + CampoNumeroVariante(c.VL_ITEM) +
              CampoNumeroVariante(c.VL_DESC) + CampoTexto(pis) + CampoNumeroVariante(c.VL_BC_PIS) +
              aliquota(c.ALIQ_PIS, pis) + CampoNumeroVariante(c.VL_PIS) + CampoTexto(cofins) +
              CampoNumeroVariante(c.VL_BC_COFINS) + aliquota(c.ALIQ_COFINS, cofins) +
              CampoNumeroVariante(c.VL_COFINS) + CampoTexto(c.COD_CTA));
    });
    // The counterpart of C870 for items taxed by quantity: quantity bases with 3 decimals and
    // rates per unit with 4 replace the value bases and percentage rates, and there is no discount
    // field.
    GravarLista(r.RegistroC880, QtdRegistrosC880, [&](const TRegistroC880& c) {
        Linha(CampoTexto("C880") + CampoTexto(c.COD_ITEM) + CampoTexto(c.CFOP, 4) + CampoNumeroVariante(c.VL_ITEM) +
              CampoTexto(CstPisParaTexto(c.CST_PIS)) + CampoDecimalVariante(c.QUANT_BC_PIS, 3) +
              CampoDecimalVariante(c.ALIQ_PIS_QUANT, 4) + CampoNumeroVariante(c.VL_PIS) +
              CampoTexto(CstCofinsParaTexto(c.CST_COFINS)) + CampoDecimalVariante(c.QUANT_BC_COFINS, 3) +
              CampoDecimalVariante(c.ALIQ_COFINS_QUANT, 4) + CampoNumeroVariante(c.VL_COFINS) +
              CampoTexto(c.COD_CTA));
    });
    GravarProcessos("C890", r.RegistroC890, QtdRegistrosC890);
}

void TBloco_C::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    // The counters are copied into the table when the method runs, so calling it before the block
    // is written would report the numbers of an earlier moment. Each name has to stand beside its
    // own counter, as nothing else ties the two together.
    const std::pair<const char*, int> contadores[] = {
        {"C010", QtdRegistrosC010}, {"C100", QtdRegistrosC100}, {"C110", QtdRegistrosC110},
        {"C111", QtdRegistrosC111}, {"C120", QtdRegistrosC120}, {"C170", QtdRegistrosC170},
        {"C175", QtdRegistrosC175}, {"C180", QtdRegistrosC180}, {"C181", QtdRegistrosC181},
        {"C185", QtdRegistrosC185}, {"C188", QtdRegistrosC188}, {"C190", QtdRegistrosC190},
        {"C191", QtdRegistrosC191}, {"C195", QtdRegistrosC195}, {"C198", QtdRegistrosC198},
        {"C199", QtdRegistrosC199}, {"C380", QtdRegistrosC380}, {"C381", QtdRegistrosC381},
        {"C385", QtdRegistrosC385}, {"C395", QtdRegistrosC395}, {"C396", QtdRegistrosC396},
        {"C400", QtdRegistrosC400}, {"C405", QtdRegistrosC405}, {"C481", QtdRegistrosC481},
        {"C485", QtdRegistrosC485}, {"C489", QtdRegistrosC489}, {"C490", QtdRegistrosC490},
        {"C491", QtdRegistrosC491}, {"C495", QtdRegistrosC495}, {"C499", QtdRegistrosC499},
        {"C500", QtdRegistrosC500}, {"C501", QtdRegistrosC501}, {"C505", QtdRegistrosC505},
        {"C509", QtdRegistrosC509}, {"C600", QtdRegistrosC600}, {"C601", QtdRegistrosC601},
        {"C605", QtdRegistrosC605}, {"C609", QtdRegistrosC609}, {"C860", QtdRegistrosC860},
        {"C870", QtdRegistrosC870}, {"C880", QtdRegistrosC880}, {"C890", QtdRegistrosC890}};
    // Reports in table order, which is ascending by register.
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
