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
                  CampoNumero(r.VL_REC_TOT_EST.ToDouble()) + CampoTexto(r.COD_ATIV_ECON) +
                  CampoNumero(r.VL_REC_ATIV_ESTAB.ToDouble()) + CampoNumero(r.VL_EXC.ToDouble()) +
                  CampoNumero(r.VL_BC_CONT.ToDouble()) + CampoNumero(r.ALIQ_CONT.ToDouble(), 0, 4) +
                  CampoNumero(r.VL_CONT_APU.ToDouble()) + CampoTexto(r.COD_CTA) + CampoTexto(r.INFO_COMPL));
            GravarLista(r.RegistroP110, QtdRegistrosP110, [&](const TRegistroP110& d) {
                Linha(CampoTexto("P110") + CampoTexto(d.NUM_CAMPO) + CampoTexto(d.COD_DET) +
                      CampoNumero(d.DET_VALOR.ToDouble()) + CampoTexto(d.INF_COMPL));
            });
            GravarLista(r.RegistroP199, QtdRegistrosP199, [&](const TRegistroP199& p) {
                Linha(CampoTexto("P199") + CampoTexto(p.NUM_PROC) + CampoTexto(p.IND_PROC));
            });
        });
    });
    GravarLista(FAbertura->RegistroP200, QtdRegistrosP200, [&](const TRegistroP200& r) {
        Linha(CampoTexto("P200") + CampoTexto(r.PER_REF) + CampoNumero(r.VL_TOT_CONT_APU.ToDouble()) +
              CampoNumero(r.VL_TOT_AJ_REDUC.ToDouble()) + CampoNumero(r.VL_TOT_AJ_ACRES.ToDouble()) +
              CampoNumero(r.VL_TOT_CONT_DEV.ToDouble()) + CampoTexto(r.COD_REC));
        GravarLista(r.RegistroP210, QtdRegistrosP210, [&](const TRegistroP210& a) {
            Linha(CampoTexto("P210") + CampoTexto(a.IND_AJ) + CampoNumero(a.VL_AJ.ToDouble()) + CampoTexto(a.COD_AJ) +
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
