#include "business/declarations/efd-contribuicoes/REZoEPCBloco_P.h"

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"

using namespace rtl;

namespace quarv::efd {

TDateTime DataFimBlocoP() { return EncodeDate(2025, 1, 1); }

void TBloco_P::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    QtdRegistrosP010 = QtdRegistrosP100 = QtdRegistrosP110 = QtdRegistrosP199 = QtdRegistrosP200 =
        QtdRegistrosP210 = 0;
}

void TBloco_P::GravarRegistroP001() {
    if (DT_INI >= DataFimBlocoP()) return;
    LinhaAbertura();
    if (FAbertura->IND_MOV != TREZoIndMov::imComDados) return;
    GravarLista(FAbertura->RegistroP010, QtdRegistrosP010, [&](const TRegistroP010& e) {
        ValidarFmt(CNPJValido(e.CNPJ), "(P-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {e.CNPJ});
        Linha(CampoTexto("P010") + CampoTexto(e.CNPJ, 14));
        GravarLista(e.RegistroP100, QtdRegistrosP100, [&](const TRegistroP100& r) {
            Linha(CampoTexto("P100") + CampoData(r.DT_INI) + CampoData(r.DT_FIN) +
                  CampoMoeda(r.VL_REC_TOT_EST) + CampoTexto(r.COD_ATIV_ECON) +
                  CampoMoeda(r.VL_REC_ATIV_ESTAB) + CampoMoeda(r.VL_EXC) +
                  CampoMoeda(r.VL_BC_CONT) + CampoNumero(r.ALIQ_CONT.ToDouble(), 0, 4) +
                  CampoMoeda(r.VL_CONT_APU) + CampoTexto(r.COD_CTA) + CampoTexto(r.INFO_COMPL));
            GravarLista(r.RegistroP110, QtdRegistrosP110, [&](const TRegistroP110& d) {
                Linha(CampoTexto("P110") + CampoTexto(d.NUM_CAMPO) + CampoTexto(d.COD_DET) +
                      CampoMoeda(d.DET_VALOR) + CampoTexto(d.INF_COMPL));
            });
            GravarLista(r.RegistroP199, QtdRegistrosP199, [&](const TRegistroP199& p) {
                Linha(CampoTexto("P199") + CampoTexto(p.NUM_PROC) + CampoTexto(p.IND_PROC));
            });
        });
    });
    GravarLista(FAbertura->RegistroP200, QtdRegistrosP200, [&](const TRegistroP200& r) {
        Linha(CampoTexto("P200") + CampoTexto(r.PER_REF) + CampoMoeda(r.VL_TOT_CONT_APU) +
              CampoMoeda(r.VL_TOT_AJ_REDUC) + CampoMoeda(r.VL_TOT_AJ_ACRES) +
              CampoMoeda(r.VL_TOT_CONT_DEV) + CampoTexto(r.COD_REC));
        GravarLista(r.RegistroP210, QtdRegistrosP210, [&](const TRegistroP210& a) {
            Linha(CampoTexto("P210") + CampoTexto(a.IND_AJ) + CampoMoeda(a.VL_AJ) + CampoTexto(a.COD_AJ) +
                  CampoTexto(a.NUM_DOC) + CampoTexto(a.DESCR_AJ) + CampoData(a.DT_REF));
        });
    });
}

void TBloco_P::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    const std::pair<const char*, int> contadores[] = {{"P010", QtdRegistrosP010}, {"P100", QtdRegistrosP100},
                                                      {"P110", QtdRegistrosP110}, {"P199", QtdRegistrosP199},
                                                      {"P200", QtdRegistrosP200}, {"P210", QtdRegistrosP210}};
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
