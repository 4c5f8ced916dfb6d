#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C.h"

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Exception.h"

using namespace rtl;

namespace quarv::efd {

TDateTime DataIndPgto2012() { return EncodeDate(2012, 7, 1); }

namespace {
double Valor(const Variant& v) { return v.IsNull() ? 0.0 : v.AsDouble(); }
const char* ZeroOuUm(uint8_t v) { return v == 0 ? "0" : v == 1 ? "1" : ""; }
}  // namespace

void TBloco_C::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    QtdRegistrosC010 = QtdRegistrosC100 = QtdRegistrosC110 = QtdRegistrosC111 = QtdRegistrosC120 =
        QtdRegistrosC170 = 0;
    FC100Escritos.clear();
}

TRegistroC100* TBloco_C::NovoRegistroC100() {
    TRegistroC010* r = FAbertura->RegistroC010.Ultimo();
    if (!r) throw Exception("O registro C100 deve ser filho do registro C010, e não existe nenhum C010 pai!");
    return r->RegistroC100.New();
}

TRegistroC100* TBloco_C::UltimoC100(const char* Registro) const {
    TRegistroC010* r = FAbertura->RegistroC010.Ultimo();
    TRegistroC100* d = r ? r->RegistroC100.Ultimo() : nullptr;
    if (!d)
        throw Exception(std::string("O registro ") + Registro +
                        " deve ser filho do registro C100, e não existe nenhum C100 pai!");
    return d;
}

void TBloco_C::GravarRegistroC001() {
    if (QtdLinhas() == 0) LinhaAbertura();
    if (FAbertura->IND_MOV == TREZoIndMov::imComDados) GravarRegistroC010();
}

void TBloco_C::GravarRegistroC010() {
    const auto& lista = FAbertura->RegistroC010;
    const int n = lista.Count();
    const int w = QtdRegistrosC010;
    if (n == 0)
        throw Exception("O bloco C está marcado com dados, mas não existe nenhum registro C010 (estabelecimento)!");
    FC100Escritos.resize(static_cast<size_t>(n), 0);
    if (w < n) {
        for (int i = w; i < n; ++i) {
            const TRegistroC010& r = *lista[i];
            ValidarFmt(CNPJValido(r.CNPJ), "(C-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ});
            Linha(CampoTexto("C010") + CampoTexto(r.CNPJ, 14) +
                  CampoTexto(r.IND_ESCRI == 0 ? "1" : r.IND_ESCRI == 1 ? "2" : ""));
            GravarGrupos(static_cast<size_t>(i));
        }
        QtdRegistrosC010 = n;
    } else {
        GravarGrupos(static_cast<size_t>(w - 1));
    }
}

void TBloco_C::GravarGrupos(size_t Estabelecimento) {
    TRegistroC100List& docs = FAbertura->RegistroC010[static_cast<int>(Estabelecimento)]->RegistroC100;
    int& escritos = FC100Escritos[Estabelecimento];
    for (int j = escritos; j < docs.Count(); ++j) GravarRegistroC100(*docs[j]);
    QtdRegistrosC100 += docs.Count() - escritos;
    escritos = docs.Count();
    if (LiberarEscritos) {
        docs.Clear();
        escritos = 0;
    }
}

void TBloco_C::GravarRegistroC100(const TRegistroC100& r) {
    // Cancelled and unusable documents carry their identification only.
    const bool cancelado = r.COD_SIT >= 2 && r.COD_SIT <= 5;
    auto moeda = [&](Currency v) { return cancelado ? CampoVazio() : CampoNumero(v.ToDouble()); };
    std::string l = CampoTexto("C100");
    l += CampoTexto(IndOperParaTexto(r.IND_OPER));
    l += CampoTexto(ZeroOuUm(r.IND_EMIT));
    l += CampoTexto(cancelado ? std::string() : r.COD_PART);
    l += CampoTexto(r.COD_MOD);
    l += CampoTexto(CodSitParaTexto(r.COD_SIT));
    l += CampoTexto(r.SER);
    l += CampoTexto(r.NUM_DOC);
    l += CampoTexto(r.COD_SIT == 5 ? std::string() : r.CHV_NFE);
    l += CampoData(cancelado ? 0 : r.DT_DOC);
    l += CampoData(cancelado ? 0 : r.DT_E_S);
    l += moeda(r.VL_DOC);
    const uint8_t pgto = cancelado ? 3 : r.IND_PGTO;
    l += CampoTexto(pgto == 0 ? "0" : pgto == 1 ? "1" : pgto == 2 ? (DT_INI < DataIndPgto2012() ? "9" : "2") : "");
    l += moeda(r.VL_DESC);
    l += moeda(r.VL_ABAT_NT);
    l += moeda(r.VL_MERC);
    l += CampoTexto(IndFrtParaTexto(cancelado ? 6 : r.IND_FRT));
    for (Currency v : {r.VL_FRT, r.VL_SEG, r.VL_OUT_DA, r.VL_BC_ICMS, r.VL_ICMS, r.VL_BC_ICMS_ST, r.VL_ICMS_RET,
                       r.VL_IPI, r.VL_PIS, r.VL_COFINS, r.VL_PIS_ST, r.VL_COFINS_ST})
        l += moeda(v);
    Linha(std::move(l));
    for (const auto& c : r.RegistroC110) Linha(CampoTexto("C110") + CampoTexto(c->COD_INF) + CampoTexto(c->TXT_COMPL));
    QtdRegistrosC110 += r.RegistroC110.Count();
    for (const auto& c : r.RegistroC111)
        Linha(CampoTexto("C111") + CampoTexto(c->NUM_PROC) + CampoTexto(c->IND_PROC < 4 ? TabIndProc[c->IND_PROC] : ""));
    QtdRegistrosC111 += r.RegistroC111.Count();
    for (const auto& c : r.RegistroC120)
        Linha(CampoTexto("C120") + CampoTexto(ZeroOuUm(c->COD_DOC_IMP)) + CampoTexto(c->NUM_DOC_IMP) +
              CampoNumero(c->VL_PIS_IMP.ToDouble()) + CampoNumero(c->VL_COFINS_IMP.ToDouble()) +
              CampoTexto(c->NUM_ACDRAW, 20));
    QtdRegistrosC120 += r.RegistroC120.Count();
    for (const auto& c : r.RegistroC170) GravarRegistroC170(*c);
    QtdRegistrosC170 += r.RegistroC170.Count();
}

void TBloco_C::GravarRegistroC170(const TRegistroC170& r) {
    auto moeda = [&](Currency v) { return CampoNumero(v.ToDouble()); };
    auto moedaOuVazio = [&](Currency v) { return CampoNumero(v.ToDouble(), 0, 2, true); };
    std::string l;
    l.reserve(256);
    l += CampoTexto("C170");
    l += CampoTexto(r.NUM_ITEM);
    l += CampoTexto(r.COD_ITEM);
    l += CampoTexto(r.DESCR_COMPL);
    l += CampoDecimalVariante(r.QTD, 5);
    l += CampoTexto(r.UNID);
    l += moeda(r.VL_ITEM);
    l += moeda(r.VL_DESC);
    l += CampoTexto(ZeroOuUm(r.IND_MOV));
    l += CampoTexto(CstIcmsParaTexto(r.CST_ICMS));
    l += CampoTexto(r.CFOP, 4);
    l += CampoTexto(r.COD_NAT);
    for (Currency v : {r.VL_BC_ICMS, r.ALIQ_ICMS, r.VL_ICMS, r.VL_BC_ICMS_ST, r.ALIQ_ST, r.VL_ICMS_ST}) l += moeda(v);
    l += CampoTexto(ZeroOuUm(r.IND_APUR));
    l += CampoTexto(CstIpiParaTexto(r.CST_IPI));
    l += CampoTexto(r.COD_ENQ);
    l += moedaOuVazio(r.VL_BC_IPI);
    l += moedaOuVazio(r.ALIQ_IPI);
    l += moedaOuVazio(r.VL_IPI);
    l += CampoTexto(CstPisParaTexto(r.CST_PIS));
    l += CampoDecimalVariante(r.VL_BC_PIS, 2);
    l += CampoDecimalVariante(r.ALIQ_PIS, 4);
    l += CampoDecimalVariante(r.QUANT_BC_PIS, 3);
    l += CampoDecimalVariante(r.ALIQ_PIS_QUANT, 4);
    l += CampoNumero(Valor(r.VL_PIS));
    l += CampoTexto(CstCofinsParaTexto(r.CST_COFINS));
    l += CampoDecimalVariante(r.VL_BC_COFINS, 2);
    l += CampoDecimalVariante(r.ALIQ_COFINS, 4);
    l += CampoDecimalVariante(r.QUANT_BC_COFINS, 3);
    l += CampoDecimalVariante(r.ALIQ_COFINS_QUANT, 4);
    l += CampoNumero(Valor(r.VL_COFINS));
    l += CampoTexto(r.COD_CTA);
    Linha(std::move(l));
}

void TBloco_C::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    Entrada(Lista, "C010", QtdRegistrosC010);
    Entrada(Lista, "C100", QtdRegistrosC100);
    Entrada(Lista, "C110", QtdRegistrosC110);
    Entrada(Lista, "C111", QtdRegistrosC111);
    Entrada(Lista, "C120", QtdRegistrosC120);
    Entrada(Lista, "C170", QtdRegistrosC170);
}

}  // namespace quarv::efd
