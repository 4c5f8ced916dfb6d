#pragma once
// The column filter: a combo offering the distinct values of one column of
// a table, and an optional list of values to leave out.
#include <string>
#include <string_view>

#include "platform/rtl/StringList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TframeFiltroCampo : public ui::TFrame {
public:
    explicit TframeFiltroCampo(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblCampo;
    ui::TComboBox* cbCampo;
    ui::TSpeedButton* btnListaExclusao;

    void Inicializar(std::string_view Caption, std::string_view Tabela, std::string_view NomeCampo,
                     int DropDownWidth);
    // Empties the combo and the exclusion list.
    void Limpar();
    void SetFocus();

    const std::string& NomeCampo() const { return nomeCampo_; }
    // The column and the table must be plain names: a name that is not
    // raises at once, so no text reaches the query unchecked.
    void SetNomeCampo(std::string_view s);
    const std::string& Tabela() const { return tabela_; }
    void SetTabela(std::string_view s);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view s);
    // The width of the drop-down list when wider than the box (0: as wide).
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int w) { dropDownWidth_ = w; }
    bool HabilitarListaExclusao() const { return habilitarLista_; }
    void SetHabilitarListaExclusao(bool h);
    std::string Text() const override { return cbCampo->Text(); }
    void SetText(std::string_view s) override { cbCampo->SetText(s); }
    int MargemEsquerda() const { return margemEsquerda_; }
    void SetMargemEsquerda(int m);

    // The values left out, each as a quoted text literal, joined with ",".
    std::string ListaExclusaoStr() const;
    rtl::TStringList& ListaExclusao() { return listaExclusao_; }

    // The connection the values are read from (the main one when unset).
    db::TIBDatabase* BancoDados() const { return bancoDados_; }
    void SetBancoDados(db::TIBDatabase* bd) { bancoDados_ = bd; }

    // Refills the combo with the column's non-empty values (on entering it).
    void CarregarValores();
    // Edits the exclusion list in its dialog (F4 in the combo, the button).
    void EditarListaExclusao();

private:
    std::string nomeCampo_, tabela_, caption_;
    int dropDownWidth_ = 0;
    bool habilitarLista_ = false;
    bool botaoMostrado_ = false;
    int margemEsquerda_ = 0;
    rtl::TStringList listaExclusao_;
    db::TIBDatabase* bancoDados_ = nullptr;
};

// A name fit to stand as a table or column in a statement: a letter or "_"
// first, then letters, digits, "_" or "$"; at most 63 characters.
bool IdentificadorValido(std::string_view nome);

// A frame named Nome on Pai at (X, Y), Largura wide, over the values of
// Tabela.Campo (the combo at most LarguraLista wide).
TframeFiltroCampo* QuadroFiltroCampo(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome,
                                     std::string_view Caption, std::string_view Tabela, std::string_view Campo, int X,
                                     int Y, int Largura, int LarguraLista = 300);

// Replaces the lines of para by those of de (the list's own change handler stays).
void CopiarLista(const rtl::TStringList& de, rtl::TStringList& para);

}  // namespace quarv
