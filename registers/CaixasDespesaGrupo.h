#pragma once
// The expense (or revenue) and group boxes of a payment row: side by side in
// a panel of their own with a splitter between them, their lists following
// the row's group and cost centre.
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace ui {
class TComboBox;
class TComponent;
class TLabel;
class TPanel;
class TSplitter;
class TWinControl;
}  // namespace ui

namespace quarv {

// The two boxes and the splitter; the ratio (the expense box's share of the
// width, in percent) is kept in the user's INI under Chave.
struct TCaixasDespesaGrupo {
    ui::TPanel* Painel = nullptr;
    ui::TComboBox* Despesa = nullptr;
    ui::TComboBox* Grupo = nullptr;
    ui::TSplitter* Divisor = nullptr;
    ui::TLabel* RotuloGrupo = nullptr;
    const char* Chave = "";
    int Proporcao = 50;
    // Lays the expense box out at the ratio.
    void Aplicar();
    // The ratio from the expense box's width (after the splitter moved).
    void Medir();
    // The ratio from (to) the user's INI, section Secao; reading lays it out
    // and follows the splitter from then on.
    void LerProporcao(const std::string& Secao);
    void GravarProporcao(const std::string& Secao) const;
};

// Puts the caller's boxes (made and named by it, not yet placed) into a
// panel NomePainel at (X, Y), the labels RotuloDespesa and "Grupo" above them
// (the group's follows the splitter); the labels and the splitter are named
// after the boxes ("cbDespesa" gives "lbDespesa" and "spDespesa").
TCaixasDespesaGrupo MontarCaixasDespesaGrupo(ui::TComponent* Dono, ui::TWinControl* Pai, ui::TComboBox* Despesa,
                                            ui::TComboBox* Grupo, const std::string& NomePainel,
                                            const std::string& RotuloDespesa, int X, int Y, int Largura,
                                            const char* Chave);

// Refills the list of a box; what it shows stays (a data box is not put in
// edit). The new items come before the old go, so the list is never empty
// on the way (an empty list clears the text).
void ListarNaCaixa(ui::TComboBox& Caixa, const rtl::TStringList& Lista);

// The lists after a change of the row (Campo null: every group and every
// expense), of its cost centre (the groups of that centre) or of its group
// (the expenses of that group); other fields change nothing.
void AtualizarListasDespesaGrupo(ui::TComboBox& Despesa, ui::TComboBox& Grupo, const db::TField* Campo,
                                 db::TIBDatabase* BancoDados);

// The boxes of a register window's record: data boxes NomeDespesa and
// "cbGrupo" on the source's CampoDespesa and GRUPO, laid out as above; F6 in
// either opens the expense or group register (when the user's menu offers
// it) and fills both lists again.
TCaixasDespesaGrupo MontarCaixasDespesaGrupoRegistro(ui::TComponent* Dono, ui::TWinControl* Pai, db::TDataSource* Fonte,
                                                    const std::string& CampoDespesa, const std::string& NomeDespesa,
                                                    const std::string& RotuloDespesa, int X, int Y, int Largura,
                                                    const char* Chave, db::TIBDatabase* (*BancoDados)(ui::TComponent*));
// On the window's activation: typed text only when the company allows it,
// and every expense and group listed.
void PrepararCaixasDespesaGrupo(const TCaixasDespesaGrupo& Caixas, bool PermitirTexto, db::TIBDatabase* BancoDados);

}  // namespace quarv
