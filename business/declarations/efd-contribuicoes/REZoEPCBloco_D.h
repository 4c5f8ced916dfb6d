#pragma once
// The writer of block D of the EFD-Contribuições file: transport and
// communication services. The model is kept after writing until the block
// is cleared; each write starts from the first establishment.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_D_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_D : public TBlocoComAbertura<TRegistroD001> {
public:
    TRegistroD001* RegistroD001() const { return FAbertura.get(); }
    TRegistroX990* RegistroD990() const { return FEncerramento.get(); }
    TRegistroD010* NovoRegistroD010() { return FAbertura->RegistroD010.New(); }
    TRegistroD100* NovoRegistroD100() { return UltimoD010("D100")->RegistroD100.New(); }
    TRegistroD101* NovoRegistroD101() { return UltimoPai(UltimoD010("D101")->RegistroD100, "D101", "D100")->RegistroD101.New(); }
    TRegistroD105* NovoRegistroD105() { return UltimoPai(UltimoD010("D105")->RegistroD100, "D105", "D100")->RegistroD105.New(); }
    TRegistroD200* NovoRegistroD200() { return UltimoD010("D200")->RegistroD200.New(); }
    TRegistroD201* NovoRegistroD201() { return UltimoPai(UltimoD010("D201")->RegistroD200, "D201", "D200")->RegistroD201.New(); }
    TRegistroD205* NovoRegistroD205() { return UltimoPai(UltimoD010("D205")->RegistroD200, "D205", "D200")->RegistroD205.New(); }
    TRegistroD500* NovoRegistroD500() { return UltimoD010("D500")->RegistroD500.New(); }
    TRegistroD501* NovoRegistroD501() { return UltimoPai(UltimoD010("D501")->RegistroD500, "D501", "D500")->RegistroD501.New(); }
    TRegistroD505* NovoRegistroD505() { return UltimoPai(UltimoD010("D505")->RegistroD500, "D505", "D500")->RegistroD505.New(); }

    void GravarRegistroD001();
    void GravarRegistroD990() { GravarX990(); }

    int QtdRegistrosD010 = 0, QtdRegistrosD100 = 0, QtdRegistrosD101 = 0, QtdRegistrosD105 = 0,
        QtdRegistrosD111 = 0, QtdRegistrosD200 = 0, QtdRegistrosD201 = 0, QtdRegistrosD205 = 0,
        QtdRegistrosD209 = 0, QtdRegistrosD300 = 0, QtdRegistrosD309 = 0, QtdRegistrosD350 = 0,
        QtdRegistrosD359 = 0, QtdRegistrosD500 = 0, QtdRegistrosD501 = 0, QtdRegistrosD505 = 0,
        QtdRegistrosD509 = 0, QtdRegistrosD600 = 0, QtdRegistrosD601 = 0, QtdRegistrosD605 = 0,
        QtdRegistrosD609 = 0;

    const char* Letra() const override { return "D"; }
    void GravarAbertura() override { GravarRegistroD001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    TRegistroD010* UltimoD010(const char* Registro) const {
        return UltimoPai(FAbertura->RegistroD010, Registro, "D010");
    }
    // Reports a model outside the register's list of models; the register
    // is written all the same.
    void ValidarModelo(const char* Registro, const std::string& COD_MOD, const char* Modelos) const;
    void GravarRegistroD010();
    void GravarRegistroD100(const TRegistroD100& r);
    void GravarRegistroD200(const TRegistroD200& r);
    void GravarRegistroD300(const TRegistroD300& r);
    void GravarRegistroD350(const TRegistroD350& r);
    void GravarRegistroD500(const TRegistroD500& r);
    void GravarRegistroD600(const TRegistroD600& r);
    // D101/D105 and D501/D505, D201/D205 share their shape with the
    // contribution's own fields.
    void LinhaFrete(const char* Reg, uint8_t IND_NAT_FRT, rtl::Currency VL_ITEM, uint8_t CST, uint8_t NAT_BC_CRED,
                    rtl::Currency VL_BC, rtl::Currency ALIQ, rtl::Currency VL, const std::string& COD_CTA);
    void LinhaCredito(const char* Reg, const std::string& CST, rtl::Currency VL_ITEM, uint8_t NAT_BC_CRED,
                      rtl::Currency VL_BC, rtl::Currency ALIQ, rtl::Currency VL, const std::string& COD_CTA);
    void LinhaConsolidado(const char* Reg, const std::string& CST, rtl::Currency VL_ITEM, rtl::Currency VL_BC,
                          rtl::Currency ALIQ, rtl::Currency VL, const std::string& COD_CTA);
    void LinhaClasse(const char* Reg, const auto& r, const std::string& CST, const rtl::Variant& VL_BC,
                     const rtl::Variant& ALIQ, const rtl::Variant& VL);
};

// IND_FRT of D100 follows the July 2012 table from this date on.
rtl::TDateTime DataIndFrt2012();   // 2012-07-01
// D500 carries the electronic key (CHV_DOCe) from this date on.
rtl::TDateTime DataChaveD500();    // 2025-04-01

}  // namespace quarv::efd
