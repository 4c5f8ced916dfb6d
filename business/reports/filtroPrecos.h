#pragma once
// The price-table list ("Preço:"): up to six price tables chosen one by one
// (0 is the cash price, "A VISTA"), kept in six slots of the owner (-1 an
// empty slot) and listed as "00 - DESCRIÇÃO".
#include <array>
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

class TframeFiltroPreco;

inline constexpr int MaximoPrecosLista = 6;
using TPrecosLista = std::array<int, MaximoPrecosLista>;
inline constexpr const char* MsgPrecoJaIncluido = "Preço já incluído na lista!";
inline constexpr const char* MsgLimitePrecos = "Limite de Preços atingido!";

class TframeFiltroPrecos : public ui::TFrame {
public:
    explicit TframeFiltroPrecos(ui::TComponent* AOwner = nullptr);

    TframeFiltroPreco* frameFiltroPreco = nullptr;
    ui::TListBox* LsPrecos = nullptr;
    ui::TButton *BtAddPreco = nullptr, *BtRemPreco = nullptr;
    int FPreco = 0;
    TPrecosLista* FPrecos = nullptr;   // the owner's slots

    // The slots read from the INI section "ListaPrecos" ("Preco1" to
    // "Preco6": the all-users file, then the user's); a value that is no
    // integer is an empty slot.
    void Carregar();
    // "00 - A VISTA" for 0, "code - description" of the table, or "".
    std::string DescricaoPreco(int Preco) const;
    void BtAddPrecoClick();
    void BtRemPrecoClick();
    void SetEnabled(bool e);
    // Runs after every add or remove.
    ui::TNotifyEvent OnAlterado;
};

}  // namespace quarv
