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
    explicit TDMReducaoZ(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    ~TDMReducaoZ() override;

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override { return "REDUCAOZ"; }
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void PesquisarECF();
    // "Redução Z já lançada para esta combinação ECF (%d) / Data (%s)" when
    // another reduction has the printer and day (one of another CRZ when
    // CRZ is 0 or more).
    void ValidarChave(int ImpFiscal, rtl::TDateTime Data, int CRZ = -1);

private:
    void abrirTotais();
    TDMImpFiscais& impFiscais();
    std::string FDescricaoECF;
    int FImpFiscalLido = 0;
    rtl::TDateTime FDataLida = 0;
    TDMImpFiscais* FImpFiscais = nullptr;
};

// The Z reductions and their totalisers of one printer file in the CAT 52
// layout (records E01, E02, E12, E13) into the open module of the Z-reduction
// window, each reduction saved as read; a file that would stop (unknown
// printer, another company, a reduction on a day another one holds) is
// refused whole before anything is written. Nothing happens while the module
// is being edited.
void ImportarReducoesZCAT52(TDMReducaoZ& DM, const std::string& NomeArquivo);

}  // namespace quarv
