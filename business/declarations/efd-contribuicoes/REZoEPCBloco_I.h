#pragma once
// The writer of block I of the EFD-Contribuições file (periods from 2014).
// The establishments are written incrementally, as in block C.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_I_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_I : public TBlocoComAbertura<TRegistroI001> {
public:
    TRegistroI001* RegistroI001() const { return FAbertura.get(); }
    TRegistroX990* RegistroI990() const { return FEncerramento.get(); }

    void GravarRegistroI001();
    void GravarRegistroI990() { GravarX990(); }

    // Documents written are freed (a caller that writes the block in parts).
    bool LiberarEscritos = false;

    int QtdRegistrosI010 = 0, QtdRegistrosI100 = 0, QtdRegistrosI199 = 0, QtdRegistrosI200 = 0,
        QtdRegistrosI299 = 0, QtdRegistrosI300 = 0, QtdRegistrosI399 = 0;

    const char* Letra() const override { return "I"; }
    void GravarAbertura() override { GravarRegistroI001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void ZerarContadores() override;

private:
    void GravarRegistroI100(const TRegistroI100& r);
    void GravarProcessosI(const char* Registro, const auto& Lista, int& Qtd);
    TEscritaIncremental FEscrita;
};

}  // namespace quarv::efd
