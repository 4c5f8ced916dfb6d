/*
 * Turns the block D model into file lines, depth first: D001, then each D010 followed by its
 * documents, each document followed by its children and its processes. Every writer joins its
 * fields in column order, hands the text to Linha and passes each child list to GravarLista with
 * the counter of that register. Entradas9900 reads those counters, so it has to run after the
 * writing and before ZerarContadores. The start of the period decides the freight codes of D100
 * and the last column of D500.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_D.h"

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"

using namespace rtl;

namespace quarv::efd {

TDateTime DataIndFrt2012() { return EncodeDate(2012, 7, 1); }
TDateTime DataChaveD500() { return EncodeDate(2025, 4, 1); }

namespace {
// Values 0 to 5 print as their own digit, 6 prints as 9, and anything from 7 up gives an empty
// field.
std::string IndNatFrt(uint8_t v) { return v <= 5 ? std::to_string(v) : v == 6 ? "9" : ""; }
// IND_FRT of the layout before July 2012.
std::string IndFrtAte2012(uint8_t v) {
    // The stored value is a position and not the code: 0 prints as 1, 1 as 2 and 2 as 0. Positions
    // 3 and 4 have no code in this table and give an empty field.
    switch (v) {
    case 0: return "1";
    case 1: return "2";
    case 2: return "0";
    case 5: return "9";
    default: return "";
    }
}
}  // namespace

// The base class resets its own counters first. The list must name every counter of the block: one
// left out would carry its total into the next file. A new register needs an entry here and
// another in Entradas9900.
void TBloco_D::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    for (int* q : {&QtdRegistrosD010, &QtdRegistrosD100, &QtdRegistrosD101, &QtdRegistrosD105, &QtdRegistrosD111,
                   &QtdRegistrosD200, &QtdRegistrosD201, &QtdRegistrosD205, &QtdRegistrosD209, &QtdRegistrosD300,
                   &QtdRegistrosD309, &QtdRegistrosD350, &QtdRegistrosD359, &QtdRegistrosD500, &QtdRegistrosD501,
                   &QtdRegistrosD505, &QtdRegistrosD509, &QtdRegistrosD600, &QtdRegistrosD601, &QtdRegistrosD605,
                   &QtdRegistrosD609})
        *q = 0;
}

void TBloco_D::ValidarModelo(const char* Registro, const std::string& COD_MOD, const char* Modelos) const {
    // The accepted models are one string searched with find. The empty model is tested apart
    // because find reports an empty text at position 0, which would pass as valid.
    const bool valido = !COD_MOD.empty() && std::string_view(Modelos).find(COD_MOD) != std::string_view::npos;
    // The register name is split for the message, so D100 appears as (D-100). The model takes the
    // place of %s.
    ValidarFmt(valido, std::string("(") + Registro[0] + "-" + (Registro + 1) + ") O Modelo do Documento \"%s\" é inválido!",
               {COD_MOD});
}

void TBloco_D::GravarRegistroD001() {
    LinhaAbertura();
    // The opening line is written in either case. Establishments follow only when IND_MOV declares
    // data, so records appended under another value are neither written nor counted.
    if (FAbertura->IND_MOV == TREZoIndMov::imComDados) GravarRegistroD010();
}

void TBloco_D::GravarRegistroD010() {
    // The lists are written type by type. A D500 appended before a D100 still comes after it in
    // the file, and the next establishment starts only when all six lists are done.
    GravarLista(FAbertura->RegistroD010, QtdRegistrosD010, [&](const TRegistroD010& e) {
        ValidarFmt(CNPJValido(e.CNPJ), "(D-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {e.CNPJ});
        Linha(CampoTexto("D010") + CampoTexto(e.CNPJ, 14));
        GravarLista(e.RegistroD100, QtdRegistrosD100, [&](const TRegistroD100& r) { GravarRegistroD100(r); });
        GravarLista(e.RegistroD200, QtdRegistrosD200, [&](const TRegistroD200& r) { GravarRegistroD200(r); });
        GravarLista(e.RegistroD300, QtdRegistrosD300, [&](const TRegistroD300& r) { GravarRegistroD300(r); });
        GravarLista(e.RegistroD350, QtdRegistrosD350, [&](const TRegistroD350& r) { GravarRegistroD350(r); });
        GravarLista(e.RegistroD500, QtdRegistrosD500, [&](const TRegistroD500& r) { GravarRegistroD500(r); });
        GravarLista(e.RegistroD600, QtdRegistrosD600, [&](const TRegistroD600& r) { GravarRegistroD600(r); });
    });
}

void TBloco_D::LinhaFrete(const char* Reg, uint8_t IND_NAT_FRT, Currency VL_ITEM, uint8_t CST, uint8_t NAT_BC_CRED,
                          Currency VL_BC, Currency ALIQ, Currency VL, const std::string& COD_CTA) {
    // The fourth character of the register name picks the CST table: D101 has 1 there and uses
    // PIS, D105 has 5 and uses COFINS. Reg therefore needs at least four characters, and any
    // ending other than 1 is treated as COFINS.
    const std::string cst = Reg[3] == '1' ? CstPisParaTexto(CST) : CstCofinsParaTexto(CST);
    Linha(CampoTexto(Reg) + CampoTexto(IndNatFrt(IND_NAT_FRT)) + CampoMoeda(VL_ITEM) + CampoTexto(cst) +
          CampoTexto(NatBcCredParaTexto(NAT_BC_CRED)) + CampoMoeda(VL_BC) +
          CampoDecimal(ALIQ.ToDouble(), 4) + CampoMoeda(VL) + CampoTexto(COD_CTA));
}

// Unlike LinhaFrete, this one receives the CST already as text and writes it before the item
// value, not after it. The two column orders must not be mixed.
void TBloco_D::LinhaCredito(const char* Reg, const std::string& CST, Currency VL_ITEM, uint8_t NAT_BC_CRED,
                            Currency VL_BC, Currency ALIQ, Currency VL, const std::string& COD_CTA) {
    Linha(CampoTexto(Reg) + CampoTexto(CST) + CampoMoeda(VL_ITEM) +
          CampoTexto(NatBcCredParaTexto(NAT_BC_CRED)) + CampoMoeda(VL_BC) +
          CampoDecimal(ALIQ.ToDouble(), 4) + CampoMoeda(VL) + CampoTexto(COD_CTA));
}

// The same columns as LinhaCredito without the nature of the credit base, which D201 and D205 do
// not carry.
void TBloco_D::LinhaConsolidado(const char* Reg, const std::string& CST, Currency VL_ITEM, Currency VL_BC,
                                Currency ALIQ, Currency VL, const std::string& COD_CTA) {
    Linha(CampoTexto(Reg) + CampoTexto(CST) + CampoMoeda(VL_ITEM) + CampoMoeda(VL_BC) +
          CampoDecimal(ALIQ.ToDouble(), 4) + CampoMoeda(VL) + CampoTexto(COD_CTA));
}

// The record type is left open because D601 and D605 share the class, item, discount and account
// members. The members whose names differ by contribution, such as VL_BC_PIS and VL_BC_COFINS, are
// passed separately.
void TBloco_D::LinhaClasse(const char* Reg, const auto& r, const std::string& CST, const Variant& VL_BC,
                           const Variant& ALIQ, const Variant& VL) {
    Linha(CampoTexto(Reg) + CampoInteiro(r.COD_CLASS, 4) + CampoNumeroVariante(r.VL_ITEM) +
          CampoNumeroVariante(r.VL_DESC) + CampoTexto(CST) + CampoNumeroVariante(VL_BC) +
          CampoDecimalVariante(ALIQ, 4) + CampoNumeroVariante(VL) + CampoTexto(r.COD_CTA));
}

void TBloco_D::GravarRegistroD100(const TRegistroD100& r) {
    ValidarModelo("D100", r.COD_MOD, "07 08 8B 09 10 11 26 27 57");
    // The period start comes from block 0 when it is linked and from this block's own date
    // otherwise, so the pointer may be null.
    const TDateTime inicio = Bloco_0 ? Bloco_0->DT_INI : DT_INI;
    // Cancelled and unusable documents write their zero amounts empty.
    const bool cancelado = r.COD_SIT >= 2 && r.COD_SIT <= 5;
    // Ties the situation to every amount of the line, so no call can forget it. Situations 2 to 5
    // count as cancelled; 0, 1 and 6 upwards do not.
    auto moeda = [&](Currency v) { return CampoMoeda(v, cancelado); };
    // A column is known only by its position. A value that does not apply still has to add its
    // empty field, or all the following ones would shift.
    std::string l = CampoTexto("D100");
    l += CampoTexto(r.IND_OPER);
    l += CampoTexto(ZeroOuUmParaTexto(r.IND_EMIT));
    l += CampoTexto(r.COD_PART);
    l += CampoTexto(r.COD_MOD);
    l += CampoTexto(CodSitParaTexto(r.COD_SIT));
    l += CampoTexto(r.SER);
    l += CampoTexto(r.SUB);
    l += CampoTexto(r.NUM_DOC);
    l += CampoTexto(r.CHV_CTE);
    l += CampoData(r.DT_DOC);
    l += CampoData(r.DT_A_P);
    l += CampoTexto(r.TP_CT_e);
    l += CampoTexto(r.CHV_CTE_REF);
    l += moeda(r.VL_DOC);
    l += moeda(r.VL_DESC);
    // The comparison is strict, so a period starting on 1 July 2012 already uses the newer table.
    // The period decides, not the date of the document: IND_FRT 0 in a file starting in June 2012
    // is written as 1.
    l += CampoTexto(inicio < DataIndFrt2012() ? IndFrtAte2012(r.IND_FRT) : IndFrtParaTexto(r.IND_FRT));
    // The order inside the braces is the order of the columns.
    for (Currency v : {r.VL_SERV, r.VL_BC_ICMS, r.VL_ICMS, r.VL_NT}) l += moeda(v);
    l += CampoTexto(r.COD_INF);
    l += CampoTexto(r.COD_CTA);
    Linha(std::move(l));
    // The children come after the line of their document, and all D101 come before the first D105.
    // Two items give D101, D101, D105, D105 and not alternating pairs.
    GravarLista(r.RegistroD101, QtdRegistrosD101, [&](const TRegistroD101& c) {
        LinhaFrete("D101", c.IND_NAT_FRT, c.VL_ITEM, c.CST_PIS, c.NAT_BC_CRED, c.VL_BC_PIS, c.ALIQ_PIS, c.VL_PIS,
                   c.COD_CTA);
    });
    GravarLista(r.RegistroD105, QtdRegistrosD105, [&](const TRegistroD105& c) {
        LinhaFrete("D105", c.IND_NAT_FRT, c.VL_ITEM, c.CST_COFINS, c.NAT_BC_CRED, c.VL_BC_COFINS, c.ALIQ_COFINS,
                   c.VL_COFINS, c.COD_CTA);
    });
    GravarProcessos("D111", r.RegistroD111, QtdRegistrosD111);
}

void TBloco_D::GravarRegistroD200(const TRegistroD200& r) {
    ValidarModelo("D200", r.COD_MOD, "07 08 8B 09 10 11 26 27 57");
    const uint8_t s = r.COD_SIT;
    // Only situations 0, 1, 6, 7 and 8 are written. The cancelled ones, 2 to 5, and unknown values
    // leave the field empty, and the amounts here do not depend on the situation.
    Linha(CampoTexto("D200") + CampoTexto(r.COD_MOD) +
          CampoTexto(s == 0 || s == 1 || s == 6 || s == 7 || s == 8 ? CodSitParaTexto(s) : std::string()) +
          CampoTexto(r.SER) + CampoTexto(r.SUB) + CampoInteiro(r.NUM_DOC_INI, 9) + CampoInteiro(r.NUM_DOC_FIN, 9) +
          CampoInteiro(r.CFOP, 4) + CampoData(r.DT_REF) + CampoMoeda(r.VL_DOC) +
          CampoMoeda(r.VL_DESC));
    GravarLista(r.RegistroD201, QtdRegistrosD201, [&](const TRegistroD201& c) {
        LinhaConsolidado("D201", CstPisParaTexto(c.CST_PIS), c.VL_ITEM, c.VL_BC_PIS, c.ALIQ_PIS, c.VL_PIS, c.COD_CTA);
    });
    GravarLista(r.RegistroD205, QtdRegistrosD205, [&](const TRegistroD205& c) {
        LinhaConsolidado("D205", CstCofinsParaTexto(c.CST_COFINS), c.VL_ITEM, c.VL_BC_COFINS, c.ALIQ_COFINS,
                         c.VL_COFINS, c.COD_CTA);
    });
    GravarProcessos("D209", r.RegistroD209, QtdRegistrosD209);
}

void TBloco_D::GravarRegistroD300(const TRegistroD300& r) {
    ValidarModelo("D300", r.COD_MOD, "13 14 15 16 18");
    // PIS and COFINS share this one line, so the register has no child per contribution, only its
    // processes. SUB is a number of width 3 here, while D200 writes it as text.
    Linha(CampoTexto("D300") + CampoTexto(r.COD_MOD) + CampoTexto(r.SER) + CampoInteiro(r.SUB, 3) +
          CampoInteiro(r.NUM_DOC_INI, 6) + CampoInteiro(r.NUM_DOC_FIN, 6) + CampoInteiro(r.CFOP, 4) +
          CampoData(r.DT_REF) + CampoMoeda(r.VL_DOC) + CampoMoeda(r.VL_DESC) +
          CampoTexto(CstPisParaTexto(r.CST_PIS)) + CampoMoeda(r.VL_BC_PIS) +
          CampoDecimal(r.ALIQ_PIS.ToDouble(), 4) + CampoMoeda(r.VL_PIS) +
          CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoMoeda(r.VL_BC_COFINS) +
          CampoDecimal(r.ALIQ_COFINS.ToDouble(), 4) + CampoMoeda(r.VL_COFINS) + CampoTexto(r.COD_CTA));
    GravarProcessos("D309", r.RegistroD309, QtdRegistrosD309);
}

void TBloco_D::GravarRegistroD350(const TRegistroD350& r) {
    ValidarModelo("D350", r.COD_MOD, "2E 13 14 15 16");
    // Each contribution has two sets of columns, base with rate and quantity with rate per
    // quantity. Both are always written, in this order, whichever is filled. Quantities have three
    // decimals and rates four.
    Linha(CampoTexto("D350") + CampoTexto(r.COD_MOD) + CampoTexto(r.ECF_MOD) + CampoTexto(r.ECF_FAB) +
          CampoData(r.DT_DOC) + CampoInteiro(r.CRO, 3) + CampoInteiro(r.CRZ, 6) + CampoInteiro(r.NUM_COO_FIN, 6) +
          CampoDecimal(r.GT_FIN.ToDouble(), 2) + CampoDecimal(r.VL_BRT.ToDouble(), 2) +
          CampoTexto(CstPisParaTexto(r.CST_PIS)) + CampoNumeroVariante(r.VL_BC_PIS) +
          CampoDecimalVariante(r.ALIQ_PIS, 4) + CampoDecimalVariante(r.QUANT_BC_PIS, 3) +
          CampoDecimalVariante(r.ALIQ_PIS_QUANT, 4) + CampoNumeroVariante(r.VL_PIS) +
          CampoTexto(CstCofinsParaTexto(r.CST_COFINS)) + CampoNumeroVariante(r.VL_BC_COFINS) +
          CampoDecimalVariante(r.ALIQ_COFINS, 4) + CampoDecimalVariante(r.QUANT_BC_COFINS, 3) +
          CampoDecimalVariante(r.ALIQ_COFINS_QUANT, 4) + CampoNumeroVariante(r.VL_COFINS) + CampoTexto(r.COD_CTA));
    GravarProcessos("D359", r.RegistroD359, QtdRegistrosD359);
}

void TBloco_D::GravarRegistroD500(const TRegistroD500& r) {
    ValidarModelo("D500", r.COD_MOD, "21 22");
    // Cancelled and unusable documents write their zero amounts empty.
    const bool cancelado = r.COD_SIT >= 2 && r.COD_SIT <= 5;
    std::string l = CampoTexto("D500");
    l += CampoTexto(ZeroOuUmParaTexto(r.IND_OPER));
    l += CampoTexto(ZeroOuUmParaTexto(r.IND_EMIT));
    l += CampoTexto(r.COD_PART);
    l += CampoTexto(r.COD_MOD);
    // Each situation is written as its own two-digit code.
    l += CampoTexto(CodSitParaTexto(r.COD_SIT));
    l += CampoTexto(r.SER);
    l += CampoInteiro(r.SUB, 3);
    l += CampoInteiro(r.NUM_DOC, 9);
    l += CampoData(r.DT_DOC);
    l += CampoData(r.DT_A_P);
    // The PIS and COFINS amounts are not in this loop because COD_INF stands between them and the
    // other eight.
    for (Currency v : {r.VL_DOC, r.VL_DESC, r.VL_SERV, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS, r.VL_ICMS})
        l += CampoMoeda(v, cancelado);
    l += CampoTexto(r.COD_INF);
    l += CampoMoeda(r.VL_PIS, cancelado);
    l += CampoMoeda(r.VL_COFINS, cancelado);
    // The column itself is absent before April 2025, not just empty. The line has 22 fields with
    // the register name in a March 2025 file and 23 from April on, and a key filled in for an
    // earlier period is not written.
    if (DT_INI >= DataChaveD500()) l += CampoTexto(r.CHV_DOCe);
    Linha(std::move(l));
    GravarLista(r.RegistroD501, QtdRegistrosD501, [&](const TRegistroD501& c) {
        LinhaCredito("D501", CstPisParaTexto(c.CST_PIS), c.VL_ITEM, c.NAT_BC_CRED, c.VL_BC_PIS, c.ALIQ_PIS, c.VL_PIS,
                     c.COD_CTA);
    });
    GravarLista(r.RegistroD505, QtdRegistrosD505, [&](const TRegistroD505& c) {
        LinhaCredito("D505", CstCofinsParaTexto(c.CST_COFINS), c.VL_ITEM, c.NAT_BC_CRED, c.VL_BC_COFINS,
                     c.ALIQ_COFINS, c.VL_COFINS, c.COD_CTA);
    });
    GravarProcessos("D509", r.RegistroD509, QtdRegistrosD509);
}

void TBloco_D::GravarRegistroD600(const TRegistroD600& r) {
    ValidarModelo("D600", r.COD_MOD, "21 22");
    // IND_REC prints as a digit from 0 to 9; from 10 up the field is empty.
    std::string l = CampoTexto("D600") + CampoTexto(r.COD_MOD) + CampoInteiro(r.COD_MUN, 7) + CampoTexto(r.SER) +
                    CampoInteiro(r.SUB, 3) + CampoTexto(r.IND_REC <= 9 ? std::to_string(r.IND_REC) : std::string()) +
                    CampoInteiro(r.QTD_CONS, 10) + CampoData(r.DT_DOC_INI) + CampoData(r.DT_DOC_FIN);
    // No text column interrupts the amounts here, so all ten fit in one loop, with PIS and COFINS
    // last.
    for (Currency v : {r.VL_DOC, r.VL_DESC, r.VL_SERV, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS, r.VL_ICMS,
                       r.VL_PIS, r.VL_COFINS})
        l += CampoMoeda(v);
    Linha(std::move(l));
    GravarLista(r.RegistroD601, QtdRegistrosD601, [&](const TRegistroD601& c) {
        LinhaClasse("D601", c, CstPisParaTexto(c.CST_PIS), c.VL_BC_PIS, c.ALIQ_PIS, c.VL_PIS);
    });
    GravarLista(r.RegistroD605, QtdRegistrosD605, [&](const TRegistroD605& c) {
        LinhaClasse("D605", c, CstCofinsParaTexto(c.CST_COFINS), c.VL_BC_COFINS, c.ALIQ_COFINS, c.VL_COFINS);
    });
    GravarProcessos("D609", r.RegistroD609, QtdRegistrosD609);
}

void TBloco_D::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    // The counts are copied at the moment of the call. The names are typed by hand beside the
    // counters, so a wrong pair would credit one register with the total of another.
    const std::pair<const char*, int> contadores[] = {
        {"D010", QtdRegistrosD010}, {"D100", QtdRegistrosD100}, {"D101", QtdRegistrosD101},
        {"D105", QtdRegistrosD105}, {"D111", QtdRegistrosD111}, {"D200", QtdRegistrosD200},
        {"D201", QtdRegistrosD201}, {"D205", QtdRegistrosD205}, {"D209", QtdRegistrosD209},
        {"D300", QtdRegistrosD300}, {"D309", QtdRegistrosD309}, {"D350", QtdRegistrosD350},
        {"D359", QtdRegistrosD359}, {"D500", QtdRegistrosD500}, {"D501", QtdRegistrosD501},
        {"D505", QtdRegistrosD505}, {"D509", QtdRegistrosD509}, {"D600", QtdRegistrosD600},
        {"D601", QtdRegistrosD601}, {"D605", QtdRegistrosD605}, {"D609", QtdRegistrosD609}};
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
