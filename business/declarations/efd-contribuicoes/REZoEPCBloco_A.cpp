/*
 * Writes block A from the record tree under FRegistroA001, one text line per record. Callers first
 * build the tree through the NovoRegistro methods, which attach to the last parent entered, and
 * then call GravarRegistroA001, which goes down from the establishments through the documents to
 * their child lines. FEscrita remembers what has been written, so the call can be repeated as
 * documents are added. The counters filled on the way feed Entradas9900, which therefore has to
 * run after the writing.
 */
#include "business/declarations/efd-contribuicoes/REZoEPCBloco_A.h"

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Exception.h"

using namespace rtl;

namespace quarv::efd {

// Replacing the two roots frees the old tree, so record pointers handed out earlier become
// invalid. ZerarContadores comes last because it writes through FRegistroA990, which is still null
// when the constructor calls this.
void TBloco_A::CriarRegistros() {
    FRegistroA001 = std::make_unique<TRegistroA001>();
    FRegistroA990 = std::make_unique<TRegistroA990>();
    ZerarContadores();
}

void TBloco_A::ZerarContadores() {
    QtdRegistrosA010 = QtdRegistrosA100 = QtdRegistrosA110 = QtdRegistrosA111 = QtdRegistrosA120 =
        QtdRegistrosA170 = 0;
    FRegistroA990->QTD_LIN_A = 0;
    // The writing position is reset together with the counters; otherwise the next file would
    // continue where the last one stopped.
    FEscrita.Zerar();
}

TRegistroA100* TBloco_A::NovoRegistroA100() {
    TRegistroA010* r = FRegistroA001->RegistroA010.Ultimo();
    if (!r) throw Exception("O registro A100 deve ser filho do registro A010, e não existe nenhum A010 pai!");
    return r->RegistroA100.New();
}

// Looks in the last establishment alone. After a new A010 without documents this throws, even if
// an earlier establishment has some.
TRegistroA100* TBloco_A::UltimoA100() const {
    TRegistroA010* r = FRegistroA001->RegistroA010.Ultimo();
    TRegistroA100* d = r ? r->RegistroA100.Ultimo() : nullptr;
    if (!d) throw Exception("Os registros A110, A111, A120 e A170 devem ser filhos do registro A100, e não existe nenhum A100 pai!");
    return d;
}

void TBloco_A::GravarRegistroA001() {
    // The line count doubles as the sign that A001 is out: a repeated call finds it above zero and
    // goes straight on to the new records.
    if (FRegistroA990->QTD_LIN_A == 0) Linha(CampoTexto("A001") + CampoInteiro(static_cast<int>(FRegistroA001->IND_MOV)));
    if (FRegistroA001->IND_MOV == TREZoIndMov::imComDados) GravarRegistroA010();
}

void TBloco_A::GravarRegistroA010() {
    FEscrita.LiberarEscritos = LiberarEscritos;
    FEscrita.Estabelecimentos(
        FRegistroA001->RegistroA010, QtdRegistrosA010, "A", "A010",
        [&](const TRegistroA010& r) {
            ValidarFmt(CNPJValido(r.CNPJ), "(A-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ});
            Linha(CampoTexto("A010") + CampoTexto(r.CNPJ, 14));
        },
        [&](TRegistroA010& r) {
            // A document counts as written once it has passed through here, so its child records
            // must be complete before the call.
            FEscrita.Grupo(r.RegistroA100, QtdRegistrosA100, [&](const TRegistroA100& d) { GravarRegistroA100(d); });
        });
}

void TBloco_A::GravarRegistroA100(const TRegistroA100& d) {
    // Situation 2 blanks the service key, both dates and the payment form but keeps participant,
    // series and number. The blanked fields are still appended, because a reader finds values by
    // their position.
    const bool cancelado = d.COD_SIT == 2;
    auto valor = [&](rtl::Currency v) { return CampoMoeda(v, cancelado); };
    std::string l = CampoTexto("A100");
    l += CampoTexto(d.IND_OPER == 0 ? "0" : d.IND_OPER == 1 ? "1" : "");
    l += CampoTexto(d.IND_EMIT == 0 ? "0" : d.IND_EMIT == 1 ? "1" : "");
    l += CampoTexto(d.COD_PART);
    l += CampoTexto(d.COD_SIT == 0 ? "00" : d.COD_SIT == 2 ? "02" : "");
    l += CampoTexto(d.SER);
    l += CampoTexto(d.SUB);
    l += CampoTexto(d.NUM_DOC);
    l += cancelado ? CampoVazio() : CampoTexto(d.CHV_NFSE);
    l += CampoData(cancelado ? 0 : d.DT_DOC);
    l += CampoData(cancelado ? 0 : d.DT_EXE_SERV);
    l += valor(d.VL_DOC);
    // Position 3 stands for no payment form and gives an empty field, while position 2 is printed
    // as "9".
    const uint8_t pgto = cancelado ? 3 : d.IND_PGTO;
    l += CampoTexto(pgto == 0 ? "0" : pgto == 1 ? "1" : pgto == 2 ? "9" : "");
    for (rtl::Currency v : {d.VL_DESC, d.VL_BC_PIS, d.VL_PIS, d.VL_BC_COFINS, d.VL_COFINS, d.VL_PIS_RET, d.VL_COFINS_RET,
                     d.VL_ISS})
        l += valor(v);
    Linha(std::move(l));
    for (const auto& r : d.RegistroA110) Linha(CampoTexto("A110") + CampoTexto(r->COD_INF) + CampoTexto(r->TXT_COMPL));
    QtdRegistrosA110 += d.RegistroA110.Count();
    for (const auto& r : d.RegistroA111)
        Linha(CampoTexto("A111") + CampoTexto(r->NUM_PROC) + CampoTexto(IndProcParaTexto(r->IND_PROC)));
    QtdRegistrosA111 += d.RegistroA111.Count();
    for (const auto& r : d.RegistroA120)
        Linha(CampoTexto("A120") + CampoMoeda(r->VL_TOT_SERV) + CampoMoeda(r->VL_BC_PIS) +
              CampoMoeda(r->VL_PIS_IMP) + CampoData(r->DT_PAG_PIS) + CampoMoeda(r->VL_BC_COFINS) +
              CampoMoeda(r->VL_COFINS_IMP) + CampoData(r->DT_PAG_COFINS) +
              CampoTexto(r->LOC_EXE_SERV == 0 ? "0" : r->LOC_EXE_SERV == 1 ? "1" : ""));
    QtdRegistrosA120 += d.RegistroA120.Count();
    for (const auto& r : d.RegistroA170) {
        std::string i = CampoTexto("A170");
        i += CampoInteiro(r->NUM_ITEM);
        i += CampoTexto(r->COD_ITEM);
        i += CampoTexto(r->DESCR_COMPL);
        i += CampoMoeda(r->VL_ITEM);
        i += CampoMoeda(r->VL_DESC);
        // The code table is consulted for 1 to 18 only; 0, the start value, leaves the field
        // empty, and so would 19.
        i += CampoTexto(r->NAT_BC_CRED >= 1 && r->NAT_BC_CRED <= 18 ? NatBcCredParaTexto(r->NAT_BC_CRED) : "");
        i += CampoTexto(r->IND_ORIG_CRED < 2 ? IndOrigCredParaTexto(r->IND_ORIG_CRED) : "");
        i += CampoTexto(CstPisParaTexto(r->CST_PIS));
        i += CampoMoeda(r->VL_BC_PIS);
        i += CampoDecimal(r->ALIQ_PIS, 4);
        i += CampoMoeda(r->VL_PIS);
        i += CampoTexto(CstCofinsParaTexto(r->CST_COFINS));
        i += CampoMoeda(r->VL_BC_COFINS);
        i += CampoDecimal(r->ALIQ_COFINS, 4);
        i += CampoMoeda(r->VL_COFINS);
        i += CampoTexto(r->COD_CTA);
        i += CampoTexto(r->COD_CCUS);
        Linha(std::move(i));
    }
    QtdRegistrosA170 += d.RegistroA170.Count();
}

// Uses the counters and not the lists, since written documents may already be freed when
// LiberarEscritos is on.
void TBloco_A::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    Entrada(Lista, "A010", QtdRegistrosA010);
    Entrada(Lista, "A100", QtdRegistrosA100);
    Entrada(Lista, "A110", QtdRegistrosA110);
    Entrada(Lista, "A111", QtdRegistrosA111);
    Entrada(Lista, "A120", QtdRegistrosA120);
    Entrada(Lista, "A170", QtdRegistrosA170);
}

}  // namespace quarv::efd
