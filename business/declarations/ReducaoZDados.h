#pragma once
// The Z reductions (daily closings) of the fiscal printers, one per printer
// and day, with their partial totalisers ("T1800", "S0500", "F1" ...).
#include <string>

#include "framework/DadosMCadastro1xN.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TDMImpFiscais;

class TDMReducaoZ : public TDMCadastro1xN {
public:
    explicit TDMReducaoZ(ui::TComponent* AOwner = nullptr, bool ModoInterno = false, bool Reservado = false);
    ~TDMReducaoZ() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "REDUCAOZ"; }
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void PesquisarECF();

private:
    // "Redução Z já lançada para esta combinação ECF (%d) / Data (%s)" when
    // another reduction has the printer and day.
    void validarChave(int ImpFiscal, rtl::TDateTime Data);
    void abrirTotais();
    TDMImpFiscais& impFiscais();
    std::string FDescricaoECF;
    int FImpFiscalLido = 0;
    rtl::TDateTime FDataLida = 0;
    TDMImpFiscais* FImpFiscais = nullptr;
};

}  // namespace quarv
