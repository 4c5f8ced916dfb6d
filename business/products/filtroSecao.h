#pragma once
// The section filter ("Seção:"): a product section by code or description,
// kept in an integer of the owner (the code typed, 0 when empty), and, where
// the host allows it, a list of sections to leave out, edited in the dialog
// "Lista de exclusão" (F4 or its button).
#include <string>
#include <vector>

#include "framework/FiltroCodigoFrame.h"

namespace ui {
class TButton;
class TListBox;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMCadastro;

inline constexpr const char* MsgItemJaAdicionado = "Item já está adicionado à lista";

class TframeFiltroSecao : public TFrameFiltroCodigo {
public:
    explicit TframeFiltroSecao(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroSecao() override;

    ui::TSpeedButton* btnListaExclusao = nullptr;   // "Lista de exclusão", hidden at creation

    // The host's integer: the typed code on every change, found or not.
    void SetVariavel(int* Variavel);
    int GetSecao() const { return GetCodigo(); }
    void SetSecao(int Secao) { SetCodigo(Secao); }
    std::string GetDescricao() const { return Descricao(); }
    // The code and the exclusion list emptied.
    void Limpar() override;
    void BuscarPorCodigo() override;
    void CarregarRegistroAtual() override;
    // Shows or hides the exclusion list's button, laying the buttons out
    // again when the value changes.
    void SetPermitirExclusao(bool Valor);
    bool PermitirExclusao() const { return FPermitirExclusao; }
    // The excluded codes, each an SQL string literal, joined by ","
    // (empty when none), for a "not in" condition of the host.
    std::string GetListaExclusao() const;
    const std::vector<std::string>& ListaExclusao() const { return FListaExclusao; }
    void SetListaExclusao(std::vector<std::string> Lista) { FListaExclusao = std::move(Lista); }
    // The dialog on a copy of the list, which replaces the list afterwards.
    void EditarListaExclusao();

private:
    void manterVariavel();
    TDMCadastro* FDMSecoes = nullptr;
    int* FSecaoHost = nullptr;
    bool FPermitirExclusao = false;
    std::vector<std::string> FListaExclusao;
};

// "Lista de exclusão": sections picked one by one, shown as "%5.5d - %s".
class TFiltroSecaoExclusaoDialog : public ui::TForm {
public:
    explicit TFiltroSecaoExclusaoDialog(ui::TComponent* AOwner = nullptr);
    TframeFiltroSecao* FrameSecao = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TListBox* lbItens = nullptr;
    ui::TPopupMenu* pmItens = nullptr;
    ui::TMenuItem* Remover1 = nullptr;
    ui::TMenuItem* Limparlista1 = nullptr;
    ui::TButton* btnFechar = nullptr;
    int Secao = 0;
    // The codes, in the list box's order.
    std::vector<std::string> Lista;

    void FormShow();
    void btnAdicionarClick();
    void Remover1Click();
    void Limparlista1Click();
};

}  // namespace quarv
