#pragma once
// The writer of block C of the EFD-Contribuições file. The establishments
// are written incrementally: a second call for the same file writes only
// the establishments and documents added since the first.
#include <functional>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

// Called before each C481, C485, C491 and C495 line with the register and
// five flags by reference (base, rate, quantity base, rate per quantity,
// value): a flag set writes its value empty when zero. The flags start
// false for each list and are not reset between its items.
using TWriteRegistroC481Event = std::function<void(const TRegistroC481& AC481, bool& ANullVL_BC_PIS, bool& ANullALIQ_PIS,
                                                   bool& ANullQUANT_BC_PIS, bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC485Event =
    std::function<void(const TRegistroC485& AC485, bool& ANullVL_BC_COFINS, bool& ANullALIQ_COFINS,
                       bool& ANullQUANT_BC_COFINS, bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;
using TWriteRegistroC491Event = std::function<void(const TRegistroC491& AC491, bool& ANullVL_BC_PIS, bool& ANullALIQ_PIS,
                                                   bool& ANullQUANT_BC_PIS, bool& ANullALIQ_PIS_QUANT, bool& ANullVL_PIS)>;
using TWriteRegistroC495Event =
    std::function<void(const TRegistroC495& AC495, bool& ANullVL_BC_COFINS, bool& ANullALIQ_COFINS,
                       bool& ANullQUANT_BC_COFINS, bool& ANullALIQ_COFINS_QUANT, bool& ANullVL_COFINS)>;

class TBloco_C : public TBlocoComAbertura<TRegistroC001> {
public:
    TRegistroC001* RegistroC001() const { return FAbertura.get(); }
    TRegistroX990* RegistroC990() const { return FEncerramento.get(); }
    TRegistroC010* NovoRegistroC010() { return FAbertura->RegistroC010.New(); }
    TRegistroC100* NovoRegistroC100() { return UltimoC010("C100")->RegistroC100.New(); }
    TRegistroC110* NovoRegistroC110() { return UltimoC100("C110")->RegistroC110.New(); }
    TRegistroC111* NovoRegistroC111() { return UltimoC100("C111")->RegistroC111.New(); }
    TRegistroC120* NovoRegistroC120() { return UltimoC100("C120")->RegistroC120.New(); }
    TRegistroC170* NovoRegistroC170() { return UltimoC100("C170")->RegistroC170.New(); }
    TRegistroC175* NovoRegistroC175() { return UltimoC100("C175")->RegistroC175.New(); }
    TRegistroC380* NovoRegistroC380() { return UltimoC010("C380")->RegistroC380.New(); }
    TRegistroC381* NovoRegistroC381() { return Ultimo(UltimoC010("C381")->RegistroC380, "C381", "C380")->RegistroC381.New(); }
    TRegistroC385* NovoRegistroC385() { return Ultimo(UltimoC010("C385")->RegistroC380, "C385", "C380")->RegistroC385.New(); }
    TRegistroC395* NovoRegistroC395() { return UltimoC010("C395")->RegistroC395.New(); }
    TRegistroC396* NovoRegistroC396() { return Ultimo(UltimoC010("C396")->RegistroC395, "C396", "C395")->RegistroC396.New(); }
    TRegistroC500* NovoRegistroC500() { return UltimoC010("C500")->RegistroC500.New(); }
    TRegistroC501* NovoRegistroC501() { return Ultimo(UltimoC010("C501")->RegistroC500, "C501", "C500")->RegistroC501.New(); }
    TRegistroC505* NovoRegistroC505() { return Ultimo(UltimoC010("C505")->RegistroC500, "C505", "C500")->RegistroC505.New(); }

    void GravarRegistroC001();
    void GravarRegistroC990() { GravarX990(); }

    // Documents written are freed (a caller that writes the block in parts
    // to hold less in memory); otherwise they stay until the block is cleared.
    bool LiberarEscritos = false;

    // The handlers behind TEventsBloco_C; the block's clearing keeps them.
    TWriteRegistroC481Event OnBeforeWriteRegistroC481;
    TWriteRegistroC485Event OnBeforeWriteRegistroC485;
    TWriteRegistroC491Event OnBeforeWriteRegistroC491;
    TWriteRegistroC495Event OnBeforeWriteRegistroC495;

    int QtdRegistrosC010 = 0, QtdRegistrosC100 = 0, QtdRegistrosC110 = 0, QtdRegistrosC111 = 0,
        QtdRegistrosC120 = 0, QtdRegistrosC170 = 0, QtdRegistrosC175 = 0, QtdRegistrosC180 = 0,
        QtdRegistrosC181 = 0, QtdRegistrosC185 = 0, QtdRegistrosC188 = 0, QtdRegistrosC190 = 0,
        QtdRegistrosC191 = 0, QtdRegistrosC195 = 0, QtdRegistrosC198 = 0, QtdRegistrosC199 = 0,
        QtdRegistrosC380 = 0, QtdRegistrosC381 = 0, QtdRegistrosC385 = 0, QtdRegistrosC395 = 0,
        QtdRegistrosC396 = 0, QtdRegistrosC400 = 0, QtdRegistrosC405 = 0, QtdRegistrosC481 = 0,
        QtdRegistrosC485 = 0, QtdRegistrosC489 = 0, QtdRegistrosC490 = 0, QtdRegistrosC491 = 0,
        QtdRegistrosC495 = 0, QtdRegistrosC499 = 0, QtdRegistrosC500 = 0, QtdRegistrosC501 = 0,
        QtdRegistrosC505 = 0, QtdRegistrosC509 = 0, QtdRegistrosC600 = 0, QtdRegistrosC601 = 0,
        QtdRegistrosC605 = 0, QtdRegistrosC609 = 0, QtdRegistrosC860 = 0, QtdRegistrosC870 = 0,
        QtdRegistrosC880 = 0, QtdRegistrosC890 = 0;

    const char* Letra() const override { return "C"; }
    void GravarAbertura() override { GravarRegistroC001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    TRegistroC010* UltimoC010(const char* Registro) const;
    TRegistroC100* UltimoC100(const char* Registro) const { return Ultimo(UltimoC010(Registro)->RegistroC100, Registro, "C100"); }
    template <class T>
    static T* Ultimo(const TListaRegistros<T>& Lista, const char* Registro, const char* Pai) {
        return UltimoPai(Lista, Registro, Pai);
    }

    void GravarRegistroC010();
    void GravarGrupos(TRegistroC010& Estabelecimento);
    void GravarRegistroC100(const TRegistroC100& r);
    void GravarRegistroC170(const TRegistroC170& r);
    void GravarRegistroC175(const TRegistroC175& r);
    void GravarRegistroC180(const TRegistroC180& r);
    void GravarRegistroC190(const TRegistroC190& r);
    void GravarRegistroC380(const TRegistroC380& r);
    void GravarRegistroC395(const TRegistroC395& r);
    void GravarRegistroC400(const TRegistroC400& r);
    void GravarRegistroC490(const TRegistroC490& r);
    void GravarRegistroC500(const TRegistroC500& r);
    void GravarRegistroC600(const TRegistroC600& r);
    void GravarRegistroC860(const TRegistroC860& r);
    // The five values of C481 … C495 under the event flags (or, without a
    // handler, as optional decimals).
    std::string CamposComEvento(bool ComEvento, const bool (&Nulos)[5], const rtl::Variant& VlBc,
                                const rtl::Variant& Aliq, const rtl::Variant& QuantBc, const rtl::Variant& AliqQuant,
                                const rtl::Variant& Vl) const;

    TEscritaIncremental FEscrita;
};

// Payment indicator 2 is written "2" from this date on ("9" before).
rtl::TDateTime DataIndPgto2012();   // 2012-07-01
// The SAT registers (C860 …) exist from this date on.
rtl::TDateTime DataInicioC860();    // 2015-05-01

}  // namespace quarv::efd
