/*
 * Turns the block 0 records held in memory into the lines of the file, and counts them as it goes.
 * Callers fill the tree under FRegistro0000 and FRegistro0001; items, units, participants and
 * texts hang from the last 0140 added. GravarRegistro0000, GravarRegistro0001 and
 * GravarRegistro0990 then run in that order, the second writing everything between the header and
 * the closing line. Lines pass through Linha, which keeps the running total that 0990 states,
 * while the QtdRegistros counters add up per register. LimparBloco must come before the block is
 * reused for another file.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0.h"

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;

namespace quarv::efd {

namespace {
// Valor is a position in the list, not the code itself: with {"0", "1", "2", "3", "4", "9"}, 5
// gives "9" and 6 gives an empty string, which leaves the field blank. Reordering a list at a call
// changes what existing records mean.
std::string Codigo(uint8_t Valor, std::initializer_list<std::string_view> Codigos) {
    return Valor < Codigos.size() ? std::string(Codigos.begin()[Valor]) : std::string();
}
// Pads to at least two digits: 7 gives "07", 10 stays "10".
std::string DoisDigitos(int v) { return Format("%.2d", {v}); }
}  // namespace

// First period start for which 0035 is written; the day itself counts, as the test is >=.
TDateTime DataInicio0035() { return EncodeDate(2014, 3, 1); }
// First period start for which 0145 is no longer written; the test is <, so a period starting on
// 2024-12-01 still has it and one starting on 2025-01-01 does not.
TDateTime DataFim0145() { return EncodeDate(2025, 1, 1); }

TBloco_0::TBloco_0() { CriarRegistros(); }

// Assigning the new records destroys the old ones with all their children, so pointers obtained
// earlier from the NovoRegistro methods or Registro0206 must not be used afterwards.
void TBloco_0::CriarRegistros() {
    FRegistro0000 = std::make_unique<TRegistro0000>();
    FRegistro0001 = std::make_unique<TRegistro0001>();
    FRegistro0990 = std::make_unique<TRegistro0990>();
    ZerarContadores();
}

// The writers add to these counters and never assign them, so writing the block a second time
// without this call in between would double the counts.
void TBloco_0::ZerarContadores() {
    QtdRegistros0035 = QtdRegistros0100 = QtdRegistros0110 = QtdRegistros0111 = QtdRegistros0120 =
        QtdRegistros0140 = QtdRegistros0145 = QtdRegistros0150 = QtdRegistros0190 = QtdRegistros0200 =
            QtdRegistros0205 = QtdRegistros0206 = QtdRegistros0208 = QtdRegistros0400 = QtdRegistros0450 =
                QtdRegistros0500 = QtdRegistros0600 = QtdRegistros0900 = 0;
    // The 0990 total starts again with the counters; the test lets this run before the record
    // exists.
    if (FRegistro0990) FRegistro0990->QTD_LIN_0 = 0;
}

// Empties the block for reuse but keeps the period. The dates are copied first because
// CriarRegistros replaces the 0000 that holds them; NOME, CNPJ and the other fields of 0000 are
// lost and must be filled again.
void TBloco_0::LimparBloco() {
    const TDateTime ini = FRegistro0000 ? FRegistro0000->DT_INI : 0;
    const TDateTime fin = FRegistro0000 ? FRegistro0000->DT_FIN : 0;
    // Lines still pending belong to the old records; left here, they would sit beside a 0990 count
    // that restarts at zero.
    LimparLinhasPendentes();
    CriarRegistros();
    // The period belongs to the component, which set it on 0000.
    FRegistro0000->DT_INI = ini;
    FRegistro0000->DT_FIN = fin;
}

// Adds a line and counts it for 0990. A line of this block added by another route must update
// QTD_LIN_0 itself, as GravarRegistro0990 does.
void TBloco_0::Linha(std::string Texto) {
    AdicionarLinha(std::move(Texto), true);
    ++FRegistro0990->QTD_LIN_0;
}

// Throws rather than returning null, so the callers use the result without a test. Registro is the
// child's number and serves the message alone.
TRegistro0140* TBloco_0::Ultimo0140(const char* Registro) const {
    TRegistro0140* r = FRegistro0001->Registro0140.Ultimo();
    if (!r)
        throw Exception(std::string("O registro ") + Registro +
                        " deve ser filho do registro 0140, e não existe nenhum 0140 pai!");
    return r;
}

// The parent is whichever 0140 was added last: with two establishments in the list, new records go
// under the second. An establishment's children must therefore be added before the next 0140.
TRegistro0150* TBloco_0::NovoRegistro0150() { return Ultimo0140("0150")->Registro0150.New(); }
TRegistro0190* TBloco_0::NovoRegistro0190() { return Ultimo0140("0190")->Registro0190.New(); }
TRegistro0200* TBloco_0::NovoRegistro0200() { return Ultimo0140("0200")->Registro0200.New(); }
TRegistro0450* TBloco_0::NovoRegistro0450() { return Ultimo0140("0450")->Registro0450.New(); }

// Gives the 0206 that the last item already carries, so two calls for one item return the same
// record. The search stays within the last 0140: items of an earlier establishment do not count,
// and the call throws if the last one has none yet.
TRegistro0206* TBloco_0::Registro0206() const {
    TRegistro0200* r = Ultimo0140("0206")->Registro0200.Ultimo();
    if (!r) throw Exception("O registro 0206 deve ser filho do registro 0200, e não existe nenhum 0200 pai!");
    return r->Registro0206.get();
}

void TBloco_0::GravarRegistro0000() {
    const TRegistro0000& r = *FRegistro0000;
    ValidarFmt(CNPJValido(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ});
    ValidarFmt(UFValida(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", {r.UF});
    ValidarFmt(MunicipioValido(r.COD_MUN), "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
               {IntToStr(r.COD_MUN)});
    std::string l = CampoTexto("0000");
    l += CampoTexto(CodVerParaTexto(r.COD_VER));
    l += CampoTexto(Codigo(r.TIPO_ESCRIT, {"0", "1"}));
    l += CampoTexto(Codigo(r.IND_SIT_ESP, {"0", "1", "2", "3", "4"}));
    // The field is written even when it does not apply, only blank, so the fields after it keep
    // their positions.
    l += CampoTexto(r.TIPO_ESCRIT == 1 ? r.NUM_REC_ANTERIOR : std::string());
    l += CampoData(r.DT_INI);
    l += CampoData(r.DT_FIN);
    l += CampoTexto(r.NOME);
    l += CampoTexto(r.CNPJ);
    l += CampoTexto(r.UF);
    l += CampoInteiro(r.COD_MUN, 7);
    l += CampoTexto(r.SUFRAMA, 9, true);
    l += CampoTexto(Codigo(r.IND_NAT_PJ, {"00", "01", "02", "03", "04", "05"}));
    l += CampoTexto(Codigo(r.IND_ATIV, {"0", "1", "2", "3", "4", "9"}));
    Linha(std::move(l));
}

// The calls follow the order the registers take in the file, children right after their parent, so
// they cannot be rearranged freely. 0000 must already have been written.
void TBloco_0::GravarRegistro0001() {
    const TRegistro0001& r = *FRegistro0001;
    Linha(CampoTexto("0001") + CampoInteiro(static_cast<int>(r.IND_MOV)));
    // A block marked as having no data ends at 0001; records left in the lists are neither written
    // nor counted.
    if (r.IND_MOV != TREZoIndMov::imComDados) return;
    if (DT_INI >= DataInicio0035()) {
        for (const auto& i : r.Registro0035)
            Linha(CampoTexto("0035") + CampoTexto(i->COD_SCP, 14) + CampoTexto(i->NOME_SCP) + CampoTexto(i->INF_COMP));
        // Stays inside the period test, so that 0035 records skipped for an earlier period do not
        // enter the count.
        QtdRegistros0035 += r.Registro0035.Count();
    }
    GravarRegistro0100();
    GravarRegistro0110();
    for (const auto& i : r.Registro0120)
        Linha(CampoTexto("0120") + CampoTexto(i->MES_DISPENSA, 6) + CampoTexto(i->INF_COMP));
    QtdRegistros0120 += r.Registro0120.Count();
    GravarRegistro0140();
    GravarRegistro0500();
    GravarRegistro0600();
    GravarRegistro0900();
}

void TBloco_0::GravarRegistro0100() {
    for (const auto& p : FRegistro0001->Registro0100) {
        const TRegistro0100& r = *p;
        // Either document is enough; this fails only when both are blank, spaces included.
        Validar(!(Trim(r.CPF).empty() && Trim(r.CNPJ).empty()),
                Format("(0-0100) CONTADOR %s: O CNPJ/CPF é obrigatório!", {r.NOME}));
        ValidarFmt(!r.CRC.empty(), "(0-0100) CONTADOR %s: O CRC é obrigatório!", {r.NOME});
        ValidarFmt(CPFValido(r.CPF), "(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", {r.NOME, r.CPF});
        ValidarFmt(CNPJValido(r.CNPJ), "(0-0100) CONTADOR %s: O CNPJ \"%s\" digitado é inválido!", {r.NOME, r.CNPJ});
        ValidarFmt(MunicipioValido(r.COD_MUN), "(0-0100) CONTADOR %s: O código do município \"%s\" digitado é inválido!",
                   {r.NOME, IntToStr(r.COD_MUN)});
        Validar(!r.NOME.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
        std::string l = CampoTexto("0100");
        l += CampoTexto(r.NOME);
        l += CampoTexto(r.CPF);
        l += CampoTexto(r.CRC);
        l += CampoTexto(r.CNPJ);
        l += CampoTexto(r.CEP, 8);
        l += CampoTexto(r.END);
        l += CampoTexto(r.NUM);
        l += CampoTexto(r.COMPL);
        l += CampoTexto(r.BAIRRO);
        l += CampoTexto(r.FONE, 10);
        l += CampoTexto(r.FAX, 10, true);
        l += CampoTexto(r.EMAIL);
        l += CampoInteiro(r.COD_MUN, 7);
        Linha(std::move(l));
    }
    QtdRegistros0100 += FRegistro0001->Registro0100.Count();
}

// The comparisons here use list positions, not the codes written: COD_INC_TRIB 1 stands for code
// "2" and IND_APRO_CRED 1 also for "2".
void TBloco_0::GravarRegistro0110() {
    const TRegistro0110& r = *FRegistro0001->Registro0110;
    const TRegistro0000& r0 = *FRegistro0000;
    const int versao = static_cast<int>(r0.COD_VER);
    std::string incTrib = Codigo(r.COD_INC_TRIB, {"1", "2", "3"});
    std::string aproCred = Codigo(r.IND_APRO_CRED, {"1", "2"});
    const std::string tipoCont = Codigo(r.COD_TIPO_CONT, {"1", "2"});
    std::string regCum = Codigo(r.IND_REG_CUM, {"1", "2", "9"});
    // From version 1 on, the credit method is left blank when COD_INC_TRIB is 1; the field itself
    // stays.
    if (versao >= 1 && r.COD_INC_TRIB == 1) aproCred.clear();
    std::string l = CampoTexto("0110") + CampoTexto(incTrib) + CampoTexto(aproCred) + CampoTexto(tipoCont);
    // Before version 3 the line has no regCum field at all; from then on it is there, but filled
    // only when COD_INC_TRIB is 1 and IND_ATIV is not 3.
    if (versao >= 3) {
        if (r.COD_INC_TRIB != 1 || r0.IND_ATIV == 3) regCum.clear();
        l += CampoTexto(regCum);
    }
    Linha(std::move(l));
    QtdRegistros0110 += 1;
    // 0111 follows for codes "1" and "3" combined with credit method "2". For example,
    // COD_INC_TRIB 2 and IND_APRO_CRED 1 write "3" and "2" on 0110, then a 0111 line. It must come
    // straight after its parent.
    if ((r.COD_INC_TRIB == 0 || r.COD_INC_TRIB == 2) && r.IND_APRO_CRED == 1) {
        const TRegistro0111& s = *r.Registro0111;
        Linha(CampoTexto("0111") + CampoMoeda(s.REC_BRU_NCUM_TRIB_MI) +
              CampoMoeda(s.REC_BRU_NCUM_NT_MI) + CampoMoeda(s.REC_BRU_NCUM_EXP) +
              CampoMoeda(s.REC_BRU_CUM) + CampoMoeda(s.REC_BRU_TOTAL));
        QtdRegistros0111 += 1;
    }
}

// Writes each establishment with all its children before the next one, since a line's place in the
// file is what ties it to its parent. The child counters therefore add up over establishments: 3
// participants in one and 2 in another give 5.
void TBloco_0::GravarRegistro0140() {
    const auto& lista = FRegistro0001->Registro0140;
    for (const auto& p : lista) {
        const TRegistro0140& r = *p;
        Linha(CampoTexto("0140") + CampoTexto(r.COD_EST) + CampoTexto(r.NOME) + CampoTexto(r.CNPJ) +
              CampoTexto(r.UF) + CampoTexto(r.IE) + CampoInteiro(r.COD_MUN, 7) + CampoTexto(r.IM) +
              CampoTexto(r.SUFRAMA));
        const TRegistro0145& r145 = *r.Registro0145;
        // Registro0145 is read without a null test, so a blank COD_INC_TRIB is what marks it as
        // not supplied.
        if (!r145.COD_INC_TRIB.empty() && DT_INI < DataFim0145()) {
            Linha(CampoTexto("0145") + CampoTexto(r145.COD_INC_TRIB) + CampoMoeda(r145.VL_REC_TOT) +
                  CampoMoeda(r145.VL_REC_ATIV) + CampoMoeda(r145.VL_REC_DEMAIS_ATIV) +
                  CampoTexto(r145.INFO_COMPL));
            QtdRegistros0145 += 1;
        }
        for (const auto& q : r.Registro0150) {
            const TRegistro0150& p150 = *q;
            if (!p150.CNPJ.empty())
                ValidarFmt(CNPJValido(p150.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!",
                           {p150.COD_PART, p150.NOME, p150.CNPJ});
            if (!p150.CPF.empty())
                ValidarFmt(CPFValido(p150.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!",
                           {p150.COD_PART, p150.NOME, p150.CPF});
            Validar(!p150.NOME.empty(), "(0-0150) O nome do participante é obrigatório!");
            // The country code is accepted with or without its leading zero. For other countries
            // the municipality is an empty field, not a missing one, so SUFRAMA and the address
            // stay in place.
            const bool brasil = p150.COD_PAIS == "01058" || p150.COD_PAIS == "1058";
            Linha(CampoTexto("0150") + CampoTexto(p150.COD_PART) + CampoTexto(p150.NOME) + CampoTexto(p150.COD_PAIS) +
                  CampoTexto(p150.CNPJ) + CampoTexto(p150.CPF) + CampoTexto(p150.IE) +
                  (brasil ? CampoInteiro(p150.COD_MUN, 7) : CampoVazio()) + CampoTexto(p150.SUFRAMA) +
                  CampoTexto(p150.END) + CampoTexto(p150.NUM) + CampoTexto(p150.COMPL) + CampoTexto(p150.BAIRRO));
        }
        QtdRegistros0150 += r.Registro0150.Count();
        for (const auto& q : r.Registro0190) Linha(CampoTexto("0190") + CampoTexto(q->UNID) + CampoTexto(q->DESCR));
        QtdRegistros0190 += r.Registro0190.Count();
        for (const auto& q : r.Registro0200) GravarRegistro0200(*q);
        QtdRegistros0200 += r.Registro0200.Count();
        for (const auto& q : r.Registro0400) Linha(CampoTexto("0400") + CampoTexto(q->COD_NAT) + CampoTexto(q->DESCR_NAT));
        QtdRegistros0400 += r.Registro0400.Count();
        for (const auto& q : r.Registro0450) Linha(CampoTexto("0450") + CampoTexto(q->COD_INF) + CampoTexto(q->TXT));
        QtdRegistros0450 += r.Registro0450.Count();
    }
    QtdRegistros0140 += lista.Count();
}

// Writes one item and its children; the 0200 count itself is kept by GravarRegistro0140, while
// those of 0205, 0206 and 0208 are kept here.
void TBloco_0::GravarRegistro0200(const TRegistro0200& r) {
    if (!r.COD_GEN.empty())
        ValidarFmt(GeneroValido(r.COD_GEN), "(0-0200) O código do gênero \"%s\" digitado é inválido!", {r.COD_GEN});
    std::string l = CampoTexto("0200");
    l += CampoTexto(r.COD_ITEM);
    l += CampoTexto(r.DESCR_ITEM);
    l += CampoTexto(r.COD_BARRA);
    l += CampoTexto(r.COD_ANT_ITEM);
    l += CampoTexto(r.UNID_INV);
    // 0 to 10 become "00" to "10", 11 becomes "99", and anything higher leaves the field blank.
    l += CampoTexto(r.TIPO_ITEM <= 10 ? DoisDigitos(r.TIPO_ITEM) : r.TIPO_ITEM == 11 ? std::string("99") : std::string());
    l += CampoTexto(r.COD_NCM);
    l += CampoTexto(r.EX_IPI);
    l += CampoTexto(r.COD_GEN);
    l += CampoTexto(r.COD_LST);
    l += CampoNumeroVariante(r.ALIQ_ICMS, 6, 2);
    Linha(std::move(l));
    for (const auto& q : r.Registro0205)
        Linha(CampoTexto("0205") + CampoTexto(q->DESCR_ANT_ITEM) + CampoData(q->DT_INI) + CampoData(q->DT_FIM) +
              CampoTexto(q->COD_ANT_ITEM));
    QtdRegistros0205 += r.Registro0205.Count();
    // The 0206 record exists on the item whether used or not, so a blank COD_COMB means no line.
    if (!Trim(r.Registro0206->COD_COMB).empty()) {
        Linha(CampoTexto("0206") + CampoTexto(r.Registro0206->COD_COMB));
        QtdRegistros0206 += 1;
    }
    const TRegistro0208& r208 = *r.Registro0208;
    // Zero means the item has no 0208. 1 to 12 give "01" to "12"; a higher value still writes the
    // line, with the table field blank.
    if (r208.COD_TAB != 0) {
        Linha(CampoTexto("0208") + CampoTexto(r208.COD_TAB <= 12 ? DoisDigitos(r208.COD_TAB) : std::string()) +
              CampoTexto(r208.COD_GRU) + CampoTexto(r208.MARCA_COM));
        QtdRegistros0208 += 1;
    }
}

void TBloco_0::GravarRegistro0500() {
    for (const auto& p : FRegistro0001->Registro0500) {
        const TRegistro0500& r = *p;
        const std::string nat = Codigo(r.COD_NAT_CC, {"01", "02", "03", "04", "05", "09"});
        const std::string ind = Codigo(r.IND_CTA, {"S", "A"});
        // The empty test is needed because find("") succeeds at position 0: a COD_NAT_CC of 6,
        // past the list, gives an empty code that would otherwise pass.
        ValidarFmt(!nat.empty() && std::string_view("01,02,03,04,05,09,10,99").find(nat) != std::string_view::npos,
                   "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!", {nat});
        ValidarFmt(ind == "S" || ind == "A", "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!",
                   {ind});
        Linha(CampoTexto("0500") + CampoData(r.DT_ALT) + CampoTexto(nat) + CampoTexto(ind, 1) + CampoTexto(r.NIVEL) +
              CampoTexto(r.COD_CTA) + CampoTexto(r.NOME_CTA) + CampoTexto(r.COD_CTA_REF) + CampoTexto(r.CNPJ_EST));
    }
    QtdRegistros0500 += FRegistro0001->Registro0500.Count();
}

void TBloco_0::GravarRegistro0600() {
    for (const auto& p : FRegistro0001->Registro0600)
        Linha(CampoTexto("0600") + CampoData(p->DT_ALT) + CampoTexto(p->COD_CCUS) + CampoTexto(p->CCUS));
    QtdRegistros0600 += FRegistro0001->Registro0600.Count();
}

void TBloco_0::GravarRegistro0900() {
    const TRegistro0900* r = FRegistro0001->Registro0900.get();
    // Unlike 0145 or 0206, this record may be null, which means it was not supplied: no line and
    // no count.
    if (!r) return;
    std::string l = CampoTexto("0900");
    l += CampoDecimal(r->REC_TOTAL_BLOCO_A.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_A, 2);
    l += CampoDecimal(r->REC_TOTAL_BLOCO_C.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_C, 2);
    l += CampoDecimal(r->REC_TOTAL_BLOCO_D.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_D, 2);
    l += CampoDecimal(r->REC_TOTAL_BLOCO_F.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_F, 2);
    l += CampoDecimal(r->REC_TOTAL_BLOCO_I.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_I, 2);
    l += CampoDecimal(r->REC_TOTAL_BLOCO_1.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_NRB_BLOCO_1, 2);
    l += CampoDecimal(r->REC_TOTAL_PERIODO.ToDouble(), 2);
    l += CampoDecimalVariante(r->REC_TOTAL_NRB_PERIODO, 2);
    Linha(std::move(l));
    QtdRegistros0900 += 1;
}

// The closing line counts itself, so the total goes up before the text is built, and
// AdicionarLinha is called directly because Linha would count it again. After 0000, 0001 and 0110
// the total is 3 and the line states 4. It must be called once, after every other line of the
// block.
void TBloco_0::GravarRegistro0990() {
    ++FRegistro0990->QTD_LIN_0;
    AdicionarLinha(CampoTexto("0990") + CampoInteiro(FRegistro0990->QTD_LIN_0), true);
}

}  // namespace quarv::efd
