#pragma once
// "Contas a pagar": one payable with its payments.
#include "framework/UnitMCadastro1xN.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TComboBox;
class TDBComboBox;
class TDBEdit;
class TLabel;
class TMenuItem;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TDMPagar;

class TFormPagar : public TFormMCadastro1xN {
public:
    explicit TFormPagar(ui::TComponent* AOwner);
    TFormPagar(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edID = nullptr;
    ui::TDBEdit* edNumeroDoc = nullptr;
    ui::TDBEdit* edDataEmissao = nullptr;
    ui::TDBEdit* edDataLancto = nullptr;
    ui::TDBEdit* edDataVencto = nullptr;
    ui::TDBEdit* edAgendaPagamento = nullptr;
    ui::TDBEdit* edFornecedor = nullptr;
    ui::TDBEdit* edNomeFornecedor = nullptr;
    // The creditor's name typed when it is not registered, offering the
    // names already used.
    ui::TDBComboBox* cbNomeCredor = nullptr;
    TCaixasDespesaGrupo DespesaGrupo;
    ui::TDBEdit* edCentroCusto = nullptr;
    ui::TDBEdit* edHistorico = nullptr;
    ui::TDBEdit* edAnoMes = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TLabel* lbParcelas = nullptr;
    ui::TSpinEdit* edNumParc = nullptr;
    ui::TMenuItem* Imprimirrecibo1 = nullptr;
    ui::TMenuItem* PagarcomPIX1 = nullptr;
    ui::TMenuItem* Msdevencimentoporextenso1 = nullptr;
    ui::TMenuItem* Anodevencimento1 = nullptr;

    TDMPagar* DMPagar() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;

    // Puts a macro into the description at the caret.
    void InserirMacro(const std::string& Macro);
    void EscolherContaPagamento();

private:
    void montar();
};

}  // namespace quarv
