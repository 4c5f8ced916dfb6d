#pragma once
// The client list filter: clients looked up one by one into a list; the
// owner reads their codes from its own array, kept in list order.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroCliente;

class TframeFiltroClientes : public ui::TFrame {
public:
    explicit TframeFiltroClientes(ui::TComponent* AOwner = nullptr);
    TFrameFiltroCliente* frameFiltroCliente = nullptr;
    ui::TButton *btAddProduto = nullptr, *btRemProduto = nullptr, *btLimpaProduto = nullptr;
    ui::TListBox* ListaCliente = nullptr;
    // The owner's array (set before use).
    std::vector<int>* Clientes = nullptr;

    // Appends the client ("%5.5d - name") to the list and its code to the
    // array; code 0 raises "Informe o cliente a adicionar!", a client
    // already listed "Cliente … já está na lista!" when Reclamar, else
    // nothing happens.
    void AdicionarCliente(int Codigo, bool Reclamar);
    // The client's name; empty for a code that is no client.
    static std::string NomeCliente(int Codigo);
    // The list's text of a client.
    static std::string ItemCliente(int Codigo, const std::string& Nome);
    void btAddProdutoClick();
    void btRemProdutoClick();
    void btLimpaProdutoClick();
    // The lookup, the list and the array emptied.
    void Clear();
    void SetFocus();
    int Count() const { return Clientes ? static_cast<int>(Clientes->size()) : 0; }
};

}  // namespace quarv
