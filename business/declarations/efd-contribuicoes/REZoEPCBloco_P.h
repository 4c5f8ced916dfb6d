#pragma once
// The writer of block P of the EFD-Contribuições file: the contribution on
// gross revenue. From 2025 the block is no longer part of the file: its
// opening writer adds nothing and the component leaves the block out.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_P_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_P : public TBlocoComAbertura<TRegistroP001> {
public:
    TRegistroP001* RegistroP001() const { return FAbertura.get(); }
    TRegistroX990* RegistroP990() const { return FEncerramento.get(); }

    void GravarRegistroP001();
    void GravarRegistroP990() { GravarX990(); }

    int QtdRegistrosP010 = 0, QtdRegistrosP100 = 0, QtdRegistrosP110 = 0, QtdRegistrosP199 = 0,
        QtdRegistrosP200 = 0, QtdRegistrosP210 = 0;

    const char* Letra() const override { return "P"; }
    void GravarAbertura() override { GravarRegistroP001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;
};

// Block P exists until this date.
rtl::TDateTime DataFimBlocoP();   // 2025-01-01

}  // namespace quarv::efd
