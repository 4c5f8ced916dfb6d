#pragma once
// The writer of block 1 of the EFD-Contribuições file. The details of a
// credit's origin (1102, 1502) are written only for the CSTs of credits
// shared between markets (53 to 56 and 63 to 66).
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_1_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_1 : public TBlocoComAbertura<TRegistro1001> {
public:
    TRegistro1001* Registro1001() const { return FAbertura.get(); }
    TRegistro1001* NovoRegistro1001() { return FAbertura.get(); }
    TRegistroX990* Registro1990() const { return FEncerramento.get(); }

    void GravarRegistro1001();
    void GravarRegistro1990() { GravarX990(); }

    int QtdRegistros1010 = 0, QtdRegistros1011 = 0, QtdRegistros1020 = 0, QtdRegistros1050 = 0,
        QtdRegistros1100 = 0, QtdRegistros1101 = 0, QtdRegistros1102 = 0, QtdRegistros1200 = 0,
        QtdRegistros1210 = 0, QtdRegistros1220 = 0, QtdRegistros1300 = 0, QtdRegistros1500 = 0,
        QtdRegistros1501 = 0, QtdRegistros1502 = 0, QtdRegistros1600 = 0, QtdRegistros1610 = 0,
        QtdRegistros1620 = 0, QtdRegistros1700 = 0, QtdRegistros1800 = 0, QtdRegistros1809 = 0,
        QtdRegistros1900 = 0;

    const char* Letra() const override { return "1"; }
    void GravarAbertura() override { GravarRegistro1001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    // The PIS registers and their COFINS twins share these writers; the
    // fields named alike in both are read from the register.
    void LinhaControleCreditos(const char* Reg, const auto& r);
    void LinhaDocumentoCredito(const char* Reg, const auto& d, int32_t Cst, rtl::Currency VlBc, rtl::Currency Aliq,
                               rtl::Currency Vl);
    void LinhaOrigemCredito(const char* Reg, const rtl::Variant& TribMI, const rtl::Variant& NtMI,
                            const rtl::Variant& Exp);
    void LinhaExtemporanea(const char* Reg, const auto& r, rtl::Currency CredDesc);
    void LinhaCreditoExtemporaneo(const char* Reg, const auto& r);
    void LinhaRetencao(const char* Reg, const auto& r);
};

// True for the CSTs whose credit is shared between markets (53 … 56, 63 … 66).
bool CstCreditoRateado(int32_t Cst);

}  // namespace quarv::efd
