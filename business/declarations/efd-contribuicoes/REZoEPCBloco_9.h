#pragma once
// Block 9 of the EFD-Contribuições file: 9001, one 9900 line per register
// type of the file with its number of lines, 9990 with the lines of block 9
// and 9999 with the lines of the whole file. The component fills the 9900
// list and the total of 9999.
#include <memory>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

struct TRegistro9001 : TOpenBlocos {};
struct TRegistro9900 {
    std::string REG_BLC;
    int32_t QTD_REG_BLC = 0;
};
using TRegistro9900List = TListaRegistros<TRegistro9900>;
struct TRegistro9990 {
    int32_t QTD_LIN_9 = 0;
};
struct TRegistro9999 {
    int32_t QTD_LIN = 0;
};

class TBloco_9 : public TREZoSPED {
public:
    TBloco_9() { CriarRegistros(); }

    TRegistro9001* Registro9001() const { return FRegistro9001.get(); }
    TRegistro9900List& Registro9900() const { return *FRegistro9900; }
    TRegistro9990* Registro9990() const { return FRegistro9990.get(); }
    TRegistro9999* Registro9999() const { return FRegistro9999.get(); }

    void GravarRegistro9001() {
        AdicionarLinha(CampoTexto("9001") + CampoInteiro(static_cast<int>(FRegistro9001->IND_MOV)), true);
        ++FRegistro9990->QTD_LIN_9;
    }
    void GravarRegistro9900() {
        for (const auto& r : *FRegistro9900)
            AdicionarLinha(CampoTexto("9900") + CampoTexto(r->REG_BLC) + CampoInteiro(r->QTD_REG_BLC), true);
        // The 9900 lines, then the 9990 and 9999 lines still to come.
        FRegistro9990->QTD_LIN_9 += FRegistro9900->Count() + 2;
    }
    void GravarRegistro9990() { AdicionarLinha(CampoTexto("9990") + CampoInteiro(FRegistro9990->QTD_LIN_9), true); }
    void GravarRegistro9999() { AdicionarLinha(CampoTexto("9999") + CampoInteiro(FRegistro9999->QTD_LIN), true); }

    void LimparBloco() override {
        LimparLinhasPendentes();
        CriarRegistros();
    }
    void ZerarContadores() override {
        FRegistro9900->Clear();
        FRegistro9990->QTD_LIN_9 = 0;
        FRegistro9999->QTD_LIN = 0;
    }

private:
    void CriarRegistros() {
        FRegistro9001 = std::make_unique<TRegistro9001>();
        FRegistro9900 = std::make_unique<TRegistro9900List>();
        FRegistro9990 = std::make_unique<TRegistro9990>();
        FRegistro9999 = std::make_unique<TRegistro9999>();
    }
    std::unique_ptr<TRegistro9001> FRegistro9001;
    std::unique_ptr<TRegistro9900List> FRegistro9900;
    std::unique_ptr<TRegistro9990> FRegistro9990;
    std::unique_ptr<TRegistro9999> FRegistro9999;
};

}  // namespace quarv::efd
