#pragma once
// "Apuração do PIS" / "Apuração da COFINS": the window of one contribution's
// monthly assessment, on four pages: the month and its totals, the credits
// (with their base detail and adjustments), the contribution by code (with
// its cooperative exclusions and adjustments) and the revenue without
// contribution (with its detail by revenue nature).
#include <functional>
#include <vector>

#include "framework/UnitMCadastro1xNQUARV.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBNavigator;
class TDBValueComboBox;
class TGroupBox;
class TTabSet;
class TTabSheet;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMApuracaoPisCofins;
class TFrameBotoesEdicaoPeq;

class TFormApuracaoPisCofins : public TFormMCadastro1xNQUARV {
public:
    // Imposto: 0 PIS/Pasep, 1 COFINS.
    TFormApuracaoPisCofins(ui::TComponent* AOwner, int Imposto);
    explicit TFormApuracaoPisCofins(ui::TComponent* AOwner) : TFormApuracaoPisCofins(AOwner, 0) {}

    int Imposto() const { return FImposto; }
    TDMApuracaoPisCofins* DMApuracao() const;

    ui::TTabSheet* tsCreditos = nullptr;
    ui::TTabSheet* tsDebitos = nullptr;
    ui::TTabSheet* tsOutrasReceitas = nullptr;
    ui::TGroupBox* gbNaoCumulativa = nullptr;
    ui::TGroupBox* gbCumulativa = nullptr;
    ui::TDBGrid* grdDetCreditos = nullptr;
    ui::TDBGrid* grdAjustesCreditos = nullptr;
    ui::TDBGrid* grdDebitos = nullptr;
    ui::TDBGrid* grdCooperativas = nullptr;
    ui::TDBGrid* grdAjustesDebitos = nullptr;
    ui::TDBGrid* grdIsentas = nullptr;
    ui::TDBGrid* grdDetIsentas = nullptr;
    // The current credit, contribution and revenue row in fields, each
    // page with its post/cancel navigator and its new/edit/delete buttons,
    // and a tab set over the rows under a credit or a contribution.
    ui::TDBLookupComboBox* cbTipoCredito = nullptr;
    ui::TDBValueComboBox* cbOrigemCredito = nullptr;
    ui::TDBNavigator* nvCreditos = nullptr;
    TFrameBotoesEdicaoPeq* fbCreditos = nullptr;
    ui::TTabSet* tabCreditos = nullptr;
    ui::TDBLookupComboBox* cbCodContribSocial = nullptr;
    ui::TDBEdit* edCodigoReceita = nullptr;
    ui::TDBNavigator* nvDebitos = nullptr;
    TFrameBotoesEdicaoPeq* fbDebitos = nullptr;
    ui::TTabSet* tabDebitos = nullptr;
    ui::TDBValueComboBox* cbCSTIsenta = nullptr;
    ui::TDBNavigator* nvIsentas = nullptr;
    TFrameBotoesEdicaoPeq* fbIsentas = nullptr;
    ui::TComboBox* cbCodigoReceita = nullptr;   // the month's codes, into the current contribution
    ui::TButton* btnBaixarCodigosReceita = nullptr;
    ui::TButton* btnRecalcular = nullptr;    // "Recalcular apuração"
    ui::TButton* btnDadosFiliais = nullptr;  // the branch databases' list

    // The month's revenue codes into the combo; the download button
    // stores the table anew first.
    void CarregarCodigosReceita();
    void btnBaixarCodigosReceitaClick();
    db::TDataSource dsDetCreditos, dsAjustesCreditos, dsDebitos, dsCooperativas, dsAjustesDebitos, dsIsentas,
        dsDetIsentas, dsTiposCredito, dsContribuicaoSocial;

    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

private:
    // The window's controls, page by page, and the small buttons' actions.
    void montar();
    void montarPrincipal();
    void montarCreditos();
    void montarDebitos();
    void montarOutrasReceitas();
    void ligarBotoesLinhas();
    ui::TDBGrid* gradeAjustes(ui::TWinControl* Pagina, const char* Nome, db::TDataSource* Fonte, const char* Chave,
                              const char* Titulo, int Y, int Altura);
    ui::TDBNavigator* navegador(ui::TWinControl* Pagina, const char* Nome, db::TDataSource* Fonte, int X, int Y);
    void alternarGrades(ui::TTabSet& Abas, std::vector<ui::TDBGrid*> Grades);
    // The revenue natures of the current detail row's CST in its grid.
    void listarNaturezasReceita();
    std::string FCSTNaturezas = "?";
    int FImposto;
};

// The dialog of the branch databases' list (the EFD-Contribuições run's),
// registered by its owner at start-up; "&Dados Filiais" shows it modally.
void RegistrarDialogoFiliaisApuracao(std::function<void()> Dialogo);

// The main menu's "Apuração do &PIS..." and "Apuração da CO&FINS..." open the
// window of their contribution (the open one comes forward).
void RegistrarApuracaoPisCofins();

}  // namespace quarv
