#pragma once
// The writer of block A of the EFD-Contribuições file. The establishments
// are written incrementally: a second call for the same file writes only
// the establishments and documents added since the first.
#include <memory>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_A_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_A : public TBlocoEFD {
public:
    TBloco_A() { CriarRegistros(); }

    TRegistroA001* RegistroA001() const { return FRegistroA001.get(); }
    TRegistroA990* RegistroA990() const { return FRegistroA990.get(); }
    TRegistroA010* NovoRegistroA010() { return FRegistroA001->RegistroA010.New(); }
    TRegistroA100* NovoRegistroA100();
    TRegistroA110* NovoRegistroA110() { return UltimoA100()->RegistroA110.New(); }
    TRegistroA111* NovoRegistroA111() { return UltimoA100()->RegistroA111.New(); }
    TRegistroA120* NovoRegistroA120() { return UltimoA100()->RegistroA120.New(); }
    TRegistroA170* NovoRegistroA170() { return UltimoA100()->RegistroA170.New(); }

    void GravarRegistroA001();
    void GravarRegistroA990() { GravarX990(); }

    // Documents written are freed (a caller that writes the block in parts
    // to hold less in memory); otherwise they stay until the block is cleared.
    bool LiberarEscritos = false;

    int QtdRegistrosA010 = 0, QtdRegistrosA100 = 0, QtdRegistrosA110 = 0, QtdRegistrosA111 = 0,
        QtdRegistrosA120 = 0, QtdRegistrosA170 = 0;

    const char* Letra() const override { return "A"; }
    TOpenBlocos& Abertura() const override { return *FRegistroA001; }
    int& QtdLinhas() const override { return FRegistroA990->QTD_LIN_A; }
    void GravarAbertura() override { GravarRegistroA001(); }
    void GravarEncerramento() override { GravarRegistroA990(); }
    void Entradas9900(std::vector<TEntrada9900>& Lista) const override;
    void LimparBloco() override {
        LimparLinhasPendentes();
        CriarRegistros();
    }
    void ZerarContadores() override;

private:
    void CriarRegistros();
    TRegistroA100* UltimoA100() const;
    void GravarRegistroA010();
    void GravarRegistroA100(const TRegistroA100& d);

    std::unique_ptr<TRegistroA001> FRegistroA001;
    std::unique_ptr<TRegistroA990> FRegistroA990;
    TEscritaIncremental FEscrita;
};

}  // namespace quarv::efd
