#pragma once
// "Histórico do cliente": every title of one client with what is due on it
// today, optionally each receipt, the client's purchase figures and average
// delay; coloured by state, sorted by a click on a column title, printed
// as the report "HistoricoCliente1".
#include <optional>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TColumn;
class TDBEdit;
class TDBGrid;
class TDBText;
class TEdit;
class TLabel;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMContatos;

class TFormHistoricoCli : public ui::TForm {
public:
    TFormHistoricoCli(ui::TComponent* AOwner, TDMContatos& DM);
    ~TFormHistoricoCli() override;

    ui::TPanel* pnCliente = nullptr;
    ui::TDBText* dbCodigo = nullptr;
    ui::TDBText* dbNome = nullptr;
    ui::TDBGrid* grdHistorico = nullptr;
    ui::TPanel* pnRodape = nullptr;
    ui::TDBEdit* edMaiorCompra = nullptr;
    ui::TEdit* edQtdCompras = nullptr;
    ui::TDBEdit* edTotalCompras = nullptr;
    ui::TEdit* edMediaAtraso = nullptr;
    ui::TCheckBox* chkMostrarRecebimentos = nullptr;
    ui::TButton* btnImprimir = nullptr;
    ui::TButton* btnFechar = nullptr;
    db::TDataSource dsCliente, dsClientes, dsHistorico;

    TDMContatos& DM() const { return dm_; }
    // The text colour of the current history row.
    static ui::TColor CorLinha(db::TDataSet& Historico);
    // A click on a column title: by that column, descending on a second click.
    void OrdenarPor(ui::TColumn* Coluna);
    void Imprimir();
    void FormShow();

private:
    TDMContatos& dm_;
};

// The valuation functions of the history report, by their exact upper-case
// names; nothing for another name.
std::optional<rtl::Variant> FuncaoRelatorioHistoricoCli(const std::string& Nome, const std::vector<rtl::Variant>& Args);
// Puts the history's report template in the catalogue.
void RegistrarHistoricoCli();

}  // namespace quarv
