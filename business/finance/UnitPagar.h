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
class TframeEdicaoCampoEstrangeiroLabelTop;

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
    // The registered creditor (F5 its search, F6 the persons register).
    TframeEdicaoCampoEstrangeiroLabelTop* FrameFornecedor = nullptr;
    // The creditor's name typed when it is not registered, offering the
    // names already used.
    ui::TLabel* lbNomeCredor = nullptr;
    ui::TDBComboBox* cbNomeCredor = nullptr;
    TCaixasDespesaGrupo DespesaGrupo;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCusto = nullptr;
    ui::TDBEdit* edHistorico = nullptr;
    ui::TDBEdit* edAnoMes = nullptr;
    ui::TDBEdit* edValor = nullptr;
    // The purchase instalment's method and document, shown only when there is one.
    ui::TLabel* lbDocOrigem = nullptr;
    ui::TDBEdit* edDocOrigem = nullptr;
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
    void FormCreate(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    // The creditor names already used, into the creditor box.
    void ListarNomesCredores();

    // Puts a macro into the description at the caret.
    void InserirMacro(const std::string& Macro);
    // The payments grid's ellipsis and F5: the account chooser on the
    // account column, the responsible dialog on the responsible's, the
    // method's search on its acronym and description (F5 only). False for
    // another column.
    bool AcaoColunaPagamento(const std::string& Campo, bool TeclaF5);
    void EscolherContaPagamento();
    // "Responsável" over the payment's RESPONSAVEL / NOME_RESPONSAVEL.
    void EscolherResponsavel();

private:
    void montar();
    // The free-text creditor's label and box enabled only without a
    // registered creditor (the focus leaves the box it disables).
    void habilitarNomeCredor(bool Habilitar);
};

}  // namespace quarv
