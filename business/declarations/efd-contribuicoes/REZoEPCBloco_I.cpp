#include "business/declarations/efd-contribuicoes/REZoEPCBloco_I.h"

#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"

namespace quarv::efd {

void TBloco_I::ZerarContadores() {
    TBlocoComAbertura::ZerarContadores();
    QtdRegistrosI010 = QtdRegistrosI100 = QtdRegistrosI199 = QtdRegistrosI200 = QtdRegistrosI299 =
        QtdRegistrosI300 = QtdRegistrosI399 = 0;
    // The incremental writer keeps state of its own, so clearing the counters alone would leave it
    // at the previous file's position.
    FEscrita.Zerar();
}

void TBloco_I::GravarRegistroI001() {
    // The block may be written in several calls; I001 goes out just on the first, while no line
    // exists yet.
    if (QtdLinhas() == 0) LinhaAbertura();
    if (FAbertura->IND_MOV != TREZoIndMov::imComDados) return;
    // Copied on each call, so a caller can change the flag between parts.
    FEscrita.LiberarEscritos = LiberarEscritos;
    FEscrita.Estabelecimentos(
        FAbertura->RegistroI010, QtdRegistrosI010, "I", "I010",
        [&](const TRegistroI010& e) {
            // The check reports and does not stop: the I010 line follows even for an invalid CNPJ.
            ValidarFmt(CNPJValido(e.CNPJ), "(I-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {e.CNPJ});
            Linha(CampoTexto("I010") + CampoTexto(e.CNPJ, 14) + CampoInteiro(e.IND_ATIV, 2) +
                  CampoTexto(e.INFO_COMPL));
        },
        [&](TRegistroI010& e) {
            FEscrita.Grupo(e.RegistroI100, QtdRegistrosI100, [&](const TRegistroI100& r) { GravarRegistroI100(r); });
        });
}

// The list type is generic because I199, I299 and I399 are distinct types sharing the
// TRegistroProcesso base.
void TBloco_I::GravarProcessosI(const char* Registro, const auto& Lista, int& Qtd) {
    GravarLista(Lista, Qtd, [&](const TRegistroProcesso& p) {
        Linha(CampoTexto(Registro) + CampoTexto(p.NUM_PROC) + CampoTexto(IndProcParaTexto(p.IND_PROC), 1));
    });
}

void TBloco_I::GravarRegistroI100(const TRegistroI100& r) {
    std::string l = CampoTexto("I100") + CampoMoeda(r.VL_REC) +
                    CampoTexto(CstPisCofinsI100ParaTexto(r.CST_PIS_COFINS)) + CampoMoeda(r.VL_TOT_DED_GER) +
                    CampoMoeda(r.VL_TOT_DED_ESP) + CampoMoeda(r.VL_BC_PIS) + CampoNumero(r.ALIQ_PIS, 8) +
                    CampoMoeda(r.VL_PIS) + CampoMoeda(r.VL_BC_COFINS) + CampoNumero(r.ALIQ_COFINS, 8) +
                    CampoMoeda(r.VL_COFINS) + CampoTexto(r.INFO_COMPL);
    Linha(std::move(l));
    GravarProcessosI("I199", r.RegistroI199, QtdRegistrosI199);
    // Children follow their parent's line directly, since the file ties them by position alone:
    // I200, its I299, then each I300 with its I399.
    GravarLista(r.RegistroI200, QtdRegistrosI200, [&](const TRegistroI200& d) {
        Linha(CampoTexto("I200") + CampoTexto(d.NUM_CAMPO, 2) + CampoTexto(d.COD_DET, 5) + CampoMoeda(d.DET_VALOR) +
              CampoTexto(d.COD_CTA) + CampoTexto(d.INFO_COMPL));
        GravarProcessosI("I299", d.RegistroI299, QtdRegistrosI299);
        GravarLista(d.RegistroI300, QtdRegistrosI300, [&](const TRegistroI300& c) {
            Linha(CampoTexto("I300") + CampoTexto(c.COD_COMP) + CampoMoeda(c.DET_VALOR) + CampoTexto(c.COD_CTA) +
                  CampoTexto(c.INFO_COMPL));
            GravarProcessosI("I399", c.RegistroI399, QtdRegistrosI399);
        });
    });
}

void TBloco_I::Entradas9900(std::vector<TEntrada9900>& Lista) const {
    const std::pair<const char*, int> contadores[] = {
        {"I010", QtdRegistrosI010}, {"I100", QtdRegistrosI100}, {"I199", QtdRegistrosI199},
        {"I200", QtdRegistrosI200}, {"I299", QtdRegistrosI299}, {"I300", QtdRegistrosI300},
        {"I399", QtdRegistrosI399}};
    for (const auto& [registro, quantidade] : contadores) Entrada(Lista, registro, quantidade);
}

}  // namespace quarv::efd
