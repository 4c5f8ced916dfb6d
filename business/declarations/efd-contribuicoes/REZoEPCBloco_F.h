#pragma once
// The writer of block F of the EFD-Contribuições file. The registers of the
// presumed-profit revenues (F500, F510, F525, F550) exist from 2012 on; F205
// is written only outside the cumulative regime.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_F_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_F : public TBlocoComAbertura<TRegistroF001> {
public:
    TRegistroF001* RegistroF001() const { return FAbertura.get(); }
    TRegistroF001* NovoRegistroF001() { return FAbertura.get(); }
    TRegistroX990* RegistroF990() const { return FEncerramento.get(); }

    void GravarRegistroF001();
    void GravarRegistroF990() { GravarX990(); }

    int QtdRegistrosF010 = 0, QtdRegistrosF100 = 0, QtdRegistrosF111 = 0, QtdRegistrosF120 = 0,
        QtdRegistrosF129 = 0, QtdRegistrosF130 = 0, QtdRegistrosF139 = 0, QtdRegistrosF150 = 0,
        QtdRegistrosF200 = 0, QtdRegistrosF205 = 0, QtdRegistrosF210 = 0, QtdRegistrosF211 = 0,
        QtdRegistrosF500 = 0, QtdRegistrosF510 = 0, QtdRegistrosF525 = 0, QtdRegistrosF550 = 0,
        QtdRegistrosF559 = 0, QtdRegistrosF560 = 0, QtdRegistrosF600 = 0, QtdRegistrosF700 = 0,
        QtdRegistrosF800 = 0;

    const char* Letra() const override { return "F"; }
    void GravarAbertura() override { GravarRegistroF001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    void GravarRegistroF010(const TRegistroF010& e);
    void GravarRegistroF100(const TRegistroF100& r);
    void GravarRegistroF120(const TRegistroF120& r);
    void GravarRegistroF130(const TRegistroF130& r);
    void GravarRegistroF150(const TRegistroF150& r);
    void GravarRegistroF200(const TRegistroF200& r);
    // F500, F510, F550 and F560 share their shape: the revenue, then per
    // contribution its CST, discount, base, rate and value; the base and
    // rate are decimals of 2 and 4 (F500, F550), amounts (F510) or decimals
    // of 3 and 4 (F560); the CFOP is empty when zero except in F510.
    enum class TFormaBase { Valor, QuantidadeMoeda, Quantidade };
    void LinhaReceita(const char* Reg, const auto& r, rtl::Currency Receita, const rtl::Currency (&Pis)[4],
                      const rtl::Currency (&Cofins)[4], TFormaBase Forma);
};

// The presumed-profit revenue registers exist from this date on.
rtl::TDateTime DataInicioF500();   // 2012-01-01

}  // namespace quarv::efd
