#pragma once
// The product list filter: products typed or searched one by one into a
// list; the host reads the codes from its own array, kept in list order.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

class TframeFiltroProduto;

// Codes of at most 16 characters, one per listed product.
using TStr16Array = std::vector<std::string>;

inline constexpr const char* MsgInformeProdutoAdicionar = "Informe o produto a adicionar!";

class TframeFiltroProdutos : public ui::TFrame {
public:
    explicit TframeFiltroProdutos(ui::TComponent* AOwner = nullptr);

    TframeFiltroProduto* frameProduto = nullptr;
    ui::TButton *btAddProduto = nullptr, *btExcluirProduto = nullptr, *btLimparLista = nullptr;
    ui::TListBox* lbProdutos = nullptr;
    // The host's array (set before use) and the frame's typed code.
    TStr16Array* Produtos = nullptr;
    std::string Produto;
    ui::TNotifyEvent OnListaChange;

    int Count() const;
    // Empties the array, the product frame and the list, then the event.
    void Limpar();
    void SetFocus();
    void btAddProdutoClick();
    void btExcluirProdutoClick();
    void btLimparListaClick();
    // Enter in the product box adds the typed product (each of several codes
    // pasted at once); in an empty box it
    // moves to the next control of the form (every frame from its creation;
    // again after a host replaced the box's key handler).
    void SetEnterAdiciona();

private:
    void alterada();
    // One code added to the list and the host's array (an unregistered code
    // listed without a description).
    void adicionar(const std::string& texto);
    bool produtoCadastrado(const std::string& codigo);
    // The window's KeyPreview while the code's box has the focus.
    bool FPreviaDaJanela = false;
};

}  // namespace quarv
