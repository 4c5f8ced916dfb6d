#pragma once
// The writer of block C of the EFD-Contribuições file. The establishments
// are written incrementally: a second call for the same file writes only
// the establishments and documents added since the first.
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_C_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_C : public TBlocoComAbertura<TRegistroC001> {
public:
    TRegistroC001* RegistroC001() const { return FAbertura.get(); }
    TRegistroX990* RegistroC990() const { return FEncerramento.get(); }
    TRegistroC010* NovoRegistroC010() { return FAbertura->RegistroC010.New(); }
    TRegistroC100* NovoRegistroC100();
    TRegistroC110* NovoRegistroC110() { return UltimoC100("C110")->RegistroC110.New(); }
    TRegistroC111* NovoRegistroC111() { return UltimoC100("C111")->RegistroC111.New(); }
    TRegistroC120* NovoRegistroC120() { return UltimoC100("C120")->RegistroC120.New(); }
    TRegistroC170* NovoRegistroC170() { return UltimoC100("C170")->RegistroC170.New(); }

    void GravarRegistroC001();
    void GravarRegistroC990() { GravarX990(); }

    // Documents written are freed (a caller that writes the block in parts
    // to hold less in memory); otherwise they stay until the block is cleared.
    bool LiberarEscritos = false;

    int QtdRegistrosC010 = 0, QtdRegistrosC100 = 0, QtdRegistrosC110 = 0, QtdRegistrosC111 = 0,
        QtdRegistrosC120 = 0, QtdRegistrosC170 = 0;

    const char* Letra() const override { return "C"; }
    void GravarAbertura() override { GravarRegistroC001(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void LimparBloco() override {
        TBlocoComAbertura::LimparBloco();
        ZerarContadores();
    }
    void ZerarContadores() override;

private:
    TRegistroC100* UltimoC100(const char* Registro) const;
    void GravarRegistroC010();
    void GravarGrupos(size_t Estabelecimento);
    void GravarRegistroC100(const TRegistroC100& r);
    void GravarRegistroC170(const TRegistroC170& r);

    std::vector<int> FC100Escritos;   // per establishment, documents already written
};

// Payment indicator 2 is written "2" from this date on ("9" before).
rtl::TDateTime DataIndPgto2012();   // 2012-07-01

}  // namespace quarv::efd
