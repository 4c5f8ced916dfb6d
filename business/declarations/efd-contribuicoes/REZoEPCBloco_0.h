/*
 * Holds block 0 as a tree of registers and declares the operations that write it out. Callers get
 * at the single registers through accessors, add repeated ones with the NovoRegistro methods, and
 * then write 0000, 0001 with its children, and 0990. Participants, units, items and texts attach
 * to the last 0140, so an establishment has to be created before them and filled before the next
 * one is started. The public counters sit beside the tree, one for each child register type.
 */
#pragma once
// The writer of block 0 of the EFD-Contribuições file.
#include <memory>

#include "business/declarations/efd-contribuicoes/REZoEPCBloco_0_Class.h"
#include "business/declarations/efd-contribuicoes/REZoSped.h"

namespace quarv::efd {

class TBloco_0 : public TREZoSPED {
public:
    TBloco_0();

    // These accessors lend raw pointers. The unique_ptr members below own the registers, so a
    // caller must not delete them.
    TRegistro0000* Registro0000() const { return FRegistro0000.get(); }
    TRegistro0001* Registro0001() const { return FRegistro0001.get(); }
    TRegistro0990* Registro0990() const { return FRegistro0990.get(); }
    TRegistro0110* Registro0110() const { return FRegistro0001->Registro0110.get(); }
    // Reached through 0110, whose default initializer creates the 0111, just as 0001 creates the
    // 0110.
    TRegistro0111* Registro0111() const { return Registro0110()->Registro0111.get(); }

    TRegistro0100* NovoRegistro0100() { return FRegistro0001->Registro0100.New(); }
    TRegistro0140* NovoRegistro0140() { return FRegistro0001->Registro0140.New(); }
    // Children of the last 0140; raise when there is none.
    TRegistro0150* NovoRegistro0150();
    TRegistro0190* NovoRegistro0190();
    TRegistro0200* NovoRegistro0200();
    TRegistro0450* NovoRegistro0450();
    // The 0206 of the last 0200 of the last 0140; raises when there is none.
    TRegistro0206* Registro0206() const;
    // Hangs directly from 0001, as 0600 does, so it needs no 0140 first.
    TRegistro0500* NovoRegistro0500() { return FRegistro0001->Registro0500.New(); }
    TRegistro0600* NovoRegistro0600() { return FRegistro0001->Registro0600.New(); }

    void GravarRegistro0000();
    void GravarRegistro0001();   // 0001 and, with data, every child
    void GravarRegistro0990();

    void LimparBloco() override;
    void ZerarContadores() override;

    int QtdRegistros0035 = 0, QtdRegistros0100 = 0, QtdRegistros0110 = 0, QtdRegistros0111 = 0,
        QtdRegistros0120 = 0, QtdRegistros0140 = 0, QtdRegistros0145 = 0, QtdRegistros0150 = 0,
        QtdRegistros0190 = 0, QtdRegistros0200 = 0, QtdRegistros0205 = 0, QtdRegistros0206 = 0,
        QtdRegistros0208 = 0, QtdRegistros0400 = 0, QtdRegistros0450 = 0, QtdRegistros0500 = 0,
        QtdRegistros0600 = 0, QtdRegistros0900 = 0;

private:
    void CriarRegistros();
    void Linha(std::string Texto);
    TRegistro0140* Ultimo0140(const char* Registro) const;
    void GravarRegistro0100();
    void GravarRegistro0110();
    void GravarRegistro0140();
    void GravarRegistro0200(const TRegistro0200& r);
    void GravarRegistro0500();
    void GravarRegistro0600();
    void GravarRegistro0900();

    std::unique_ptr<TRegistro0000> FRegistro0000;
    std::unique_ptr<TRegistro0001> FRegistro0001;
    std::unique_ptr<TRegistro0990> FRegistro0990;
};

// Cut-over dates of the layout rules, held as dates.
rtl::TDateTime DataInicio0035();   // 2014-03-01
rtl::TDateTime DataFim0145();      // 2025-01-01

}  // namespace quarv::efd
