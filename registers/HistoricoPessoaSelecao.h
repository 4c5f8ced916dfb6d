#pragma once
// "Histórico de pessoa - Seleção": the statement movements of one or more
// people over a period, by origin, debits, credits and empty values, in the
// complete ("HistoricoPessoa1") or the simplified ("HistoricoPessoa2")
// report. One window per person kind: 0 clients, 1 suppliers, 2 cooperative
// members, 3 everyone.
#include <memory>
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/db/DBClient.h"

namespace ui {
class TCheckBox;
class TComboBox;
}  // namespace ui

namespace quarv {

class TDMPessoas;
class TFrameFiltroCampoEstrangeiroMultiplo;
class TframeFiltroDataIniFin;

class TFormHistoricoPessoaSelecao : public TFormMSelecRel {
public:
    TFormHistoricoPessoaSelecao(ui::TComponent* AOwner, int TipoPessoa);
    ~TFormHistoricoPessoaSelecao() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiroMultiplo* FramePessoas = nullptr;
    ui::TComboBox* cbDespesa = nullptr;
    ui::TCheckBox *chkDebitos = nullptr, *chkCreditos = nullptr, *chkNulos = nullptr;
    ui::TComboBox* cbRelatorio = nullptr;   // "Completo", "Simplificado"

    int TipoPessoa() const { return FTipoPessoa; }
    // The connection of the people look-up and the report rows (the main
    // one unless given).
    void SetBancoDados(db::TIBDatabase* BancoDados);
    void SetDataInicial(rtl::TDateTime d);
    void SetDataFinal(rtl::TDateTime d);
    // Puts a person into the people list.
    void AdicionarPessoa(int Codigo);

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

    // The rows the report shows (the last run's), one per movement with the
    // person's balance before the period and the running balance.
    db::TClientDataSet Historico;
    // The codes of the list joined by ", " (the report's LISTA_PESSOA).
    std::string ListaPessoas() const;

private:
    void montarHistorico();
    int FTipoPessoa;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TDMPessoas* FDMPessoas = nullptr;   // owned, internal mode
};

// Shows the open window of that kind, else a new one owned by the application.
TFormHistoricoPessoaSelecao* AbrirHistoricoPessoa(int TipoPessoa);

}  // namespace quarv
