#pragma once
// "Seleção múltipla": a list of chosen items built from the available ones
// of a kind (regions, client classes, sections, product locations, price
// tables, payment terms). The buttons between the lists, or a double click,
// move the highlighted items across; "Seleção" keeps the order chosen.
// Items of the kinds with codes read "00012:CALÇADOS".
#include <string>
#include <vector>

#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

// The kinds of list.
enum TTipoSelecaoMultipla {
    smRegioes = 0,
    smClassesClientes = 1,
    smSecoes = 2,
    smLocacoes = 3,
    smPrecos = 4,
    smPrazos = 5
};

class TdlgSelecaoMultipla : public TdlgModelo {
public:
    // Reads the items of the kind and puts the given codes, described, into
    // "Seleção" in their order (a code no longer registered keeps an empty
    // description). Kinds 0 and 3 have no codes and raise "no sql query".
    TdlgSelecaoMultipla(ui::TComponent* AOwner, const std::vector<int>& Selecionados, int Tipo);

    ui::TListBox* lbDisponivel;
    ui::TListBox* lbSelecao;
    ui::TButton* btnAdicionar;
    ui::TButton* btnRemover;

    std::vector<std::string> GetSelecao() const;
    void SetSelecao(const std::vector<std::string>& Itens);
    // The text before the first ":" of each chosen item, as a whole number.
    std::vector<int> GetCodigosSelecionados() const;
    std::vector<int> GetSelecionados() const { return GetCodigosSelecionados(); }

    void Adicionar();
    void Remover();
    // Every item not already chosen (letter case ignored), in the order read.
    void AtualizarDisponivel();

private:
    std::vector<std::string> FItens;
};

}  // namespace quarv
