#pragma once
// "Lista": a list of texts edited one at a time (add, change, remove), none
// appearing twice regardless of case. The list travels as one text of items
// joined by ";", each item between double quotes (inner quotes doubled) in
// the quoted form, as it is in the plain form. Descendants check the items
// their list accepts.
#include <string>
#include <string_view>
#include <vector>

#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TEdit;
class TListBox;
}  // namespace ui

namespace quarv {

// The items of a list text: split at ";", a double-quoted item taken whole
// (a doubled quote is one quote), spaces and control characters after a ";"
// skipped, and an empty item for a ";" at the very end.
std::vector<std::string> LerListaTexto(std::string_view texto);
// The items joined with ";", each trimmed; quoted, each between double
// quotes (an empty one stays as ""); plain, empty items are dropped.
std::string EscreverListaTexto(const std::vector<std::string>& itens, bool aspas);

class TdlgListaGenerica : public TdlgModelo {
public:
    explicit TdlgListaGenerica(ui::TComponent* AOwner = nullptr);

    ui::TListBox* lstItens = nullptr;
    ui::TEdit* edDescricao = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TButton* btnAlterar = nullptr;
    ui::TButton* btnRemover = nullptr;

    bool UsarAspas = false;
    void SetItens(const std::string& Itens);
    std::string GetItens() const;

    void Adicionar();
    void Alterar();
    void Remover();
    void LinhaClicada();
    void TextoAlterado();

protected:
    // Raises when the list does not take the text (the one typed, as given
    // to Adicionar or Alterar).
    virtual void ValidarItem(const std::string& Item) { (void)Item; }
    // The message of an item already in the list.
    virtual std::string MsgItemRepetido() const { return "Item já está na lista"; }
    int Indice(const std::string& Item) const;
};

}  // namespace quarv
