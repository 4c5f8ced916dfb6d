#pragma once
// "Configurações de exportação - Domínio Contabil": the accounting accounts
// of people (as client and as supplier) and of financial accounts, the
// Domínio species code of each fiscal document type, the history templates
// of payments and receipts with their markers, and the company code.
// "&Gravar" saves everything at once and closes; "&Fechar" drops the edits.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TEditNumero;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMConfigDominio;

class TFormConfigDominio : public ui::TForm {
public:
    explicit TFormConfigDominio(ui::TComponent* AOwner = nullptr);
    ~TFormConfigDominio() override;

    TDMConfigDominio* DM = nullptr;
    ui::TPageControl* tsDados;
    ui::TTabSheet* tsPessoas;
    ui::TTabSheet* tsContas;
    ui::TTabSheet* tsTipos;
    ui::TTabSheet* tsHistoricos;
    ui::TEdit* edtFiltro;
    ui::TDBGrid* grdCfgPessoas;
    ui::TDBGrid* grdCfgContas;
    ui::TDBGrid* grdCfgTipoDocFiscais;
    ui::TPanel* plCfgGeral;
    ui::TEditNumero* edCodEmpresa;
    ui::TPanel* pnlHistoricos;
    ui::TEdit* edHistoricoPagamentos;
    ui::TEdit* edHistoricoRecebimentos;
    ui::TPopupMenu* pmPagamentos;
    ui::TPopupMenu* pmRecebimentos;
    ui::TButton* btnGravar;
    ui::TButton* btnFechar;
    db::TDataSource dsPessoas, dsContas, dsTipos;

    // Puts the marker over the selection (or at the cursor) of the edit.
    static void InserirMarcador(ui::TEdit& Edit, const std::string& Marcador);
    void btnGravarClick();
    // Enter in a grid: the next editable column, or the next row's first.
    static void AvancarCampo(ui::TDBGrid& Grade);
};

}  // namespace quarv
