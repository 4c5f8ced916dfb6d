#pragma once
// The small reference registers (banks, countries, expenses and their groups,
// cost centres, payment terms, agreement partners): the screens they offer
// to the main menu, and the few routines their modules share to declare
// fields and update statements and to read lists.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/DB.h"

namespace db {
class TIBDataSet;
class TIBDatabase;
class TIBSQL;
}  // namespace db

namespace ui {
class TComboBox;
class TComponent;
class TDBEdit;
class TLabel;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFormMCadastro;

// Registers every register screen of this group that exists with the main
// menu's openers.
void RegistrarTelasCadastrosBasicos();

// A persistent field of a register's data set.
db::TField* AdicionarCampo(db::TDataSet& DataSet, const std::string& Nome, db::TFieldType Tipo, int Tamanho,
                           const std::string& Rotulo, int Tag = 0, bool Obrigatorio = false);

// Insert, modify, delete and refresh statements of a table: every column
// written, the key columns as condition (the old key for modify and delete).
// Refresh: the given text, or the columns read back by the key.
void DefinirSQLAtualizacao(db::TIBDataSet& DataSet, const std::string& Tabela,
                           const std::vector<std::string>& Colunas, const std::vector<std::string>& Chaves,
                           const std::string& Refresh = std::string());

// Runs a select on a transaction of its own (on the main connection when
// BancoDados is null): Parametros binds, Linha reads each row.
void ConsultarLinhas(const std::string& SQL, const std::function<void(db::TIBSQL&)>& Parametros,
                     const std::function<void(db::TIBSQL&)>& Linha, db::TIBDatabase* BancoDados = nullptr);

// The combo's items become the first column of the select's rows; the text
// chosen before is chosen again when it is still there. The select filters by
// one text: Filtro receives it, Tem 1 when it is not empty (0 otherwise).
void CarregarCombo(ui::TComboBox& Combo, const std::string& SQL, const std::string& Tem, const std::string& Filtro,
                   const std::string& Valor, db::TIBDatabase* BancoDados = nullptr);

// ---- Register forms ----
// A label with a data-aware edit under it, on Pai (usually the first page's
// scroll box), bound to the form's DSLocal.
ui::TDBEdit* CampoCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, const std::string& Campo, int X, int Y, int Largura);
// A label at the place.
ui::TLabel* RotuloCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Texto, int X, int Y);
// Whether the main window's menu item (component name) is visible to the
// current user; false without a main window or such an item.
bool ItemMenuPrincipalVisivel(const std::string& Item);

// Whether the main window's menu item (component name) is visible to the
// current user; false without a main window or such an item.
bool ItemMenuPrincipalVisivel(const std::string& Item);

// Focuses the control that shows the module's field in the module's window
// (the form that owns it, or the open register window working on it): a
// data-aware box, or the grid column of it. Nothing when there is none.
void FocarCampo(TDMCadastro& DM, const db::TField& Campo);

}  // namespace quarv
