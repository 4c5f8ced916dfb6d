/*
 * Collects several clients in a list, picked one at a time through a single-client lookup. The
 * visible list and the owner's Clientes vector are kept in step: adding, removing and clearing
 * touch both, and a null Clientes leaves just the visible list. The item text made by ItemCliente
 * is also the key, for finding duplicates and for getting the code back on removal.
 */
#include "business/reports/filtroClientes.h"

#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoNumero.h"
#include "framework/filtroCliente.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroClientes::TframeFiltroClientes(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameFiltroClientes");
    SetBounds(0, 0, 520, 150);
    frameFiltroCliente = new TFrameFiltroCliente(this);
    frameFiltroCliente->Dispor(this, "frameFiltroCliente", 0, 0, 420);
    btAddProduto = ui::Place<ui::TButton>(this, this, "btAddProduto", 426, 0, 90, 23, "Adicionar");
    btAddProduto->SetHint("Adicionar");
    btAddProduto->OnClick = [this](ui::TObject*) { btAddProdutoClick(); };
    // The list fills what is left down to 146: a lookup 22 high would give y = 26 and a list 120
    // high.
    const int y = frameFiltroCliente->Height() + 4;
    ListaCliente = ui::Place<ui::TListBox>(this, this, "ListaCliente", 0, y, 420, 146 - y);
    btRemProduto = ui::Place<ui::TButton>(this, this, "btRemProduto", 426, y, 90, 23, "Exluir Item");
    btRemProduto->SetHint("Exluir Item");
    btRemProduto->OnClick = [this](ui::TObject*) { btRemProdutoClick(); };
    btLimpaProduto = ui::Place<ui::TButton>(this, this, "btLimpaProduto", 426, y + 28, 90, 23, "Limpar Lista");
    btLimpaProduto->SetHint("Limpar Lista");
    btLimpaProduto->OnClick = [this](ui::TObject*) { btLimpaProdutoClick(); };
    // Enter with a code typed adds the client, after the lookup's own keys.
    auto anterior = frameFiltroCliente->edCodigo->OnKeyDown;
    frameFiltroCliente->edCodigo->OnKeyDown = [this, anterior](ui::TObject* s, ui::TKey& Key, ui::TShiftState sh) {
        if (anterior) anterior(s, Key, sh);
        // The earlier handler may have used up the key, in which case nothing is added. With no
        // code, Enter passes on without the complaint about a missing client. Key is zeroed before
        // the add, so it counts as handled even if a duplicate throws.
        if (Key == ui::VK_RETURN && frameFiltroCliente->GetCodigo() != 0) {
            Key = 0;
            btAddProdutoClick();
        }
    };
}

// Pads the code to five digits: 42 gives "00042 - " and the name, while 123456 keeps its six.
// btRemProdutoClick depends on this format.
std::string TframeFiltroClientes::ItemCliente(int Codigo, const std::string& Nome) {
    return rtl::Format("%5.5d", {Codigo}) + " - " + Nome;
}

// Gives an empty text when no client has the code, even if a person has it.
std::string TframeFiltroClientes::NomeCliente(int Codigo) {
    std::string nome;
    bool achou = false;
    ConsultarLinhas(
        "select PE.NOME_RAZAOSOCIAL from PESSOAS PE inner join CLIENTES CL on (CL.CODIGO = PE.CODIGO) "
        "where CL.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) {
            if (!achou) nome = q.Fields(0)->AsString();
            achou = true;
        });
    return nome;
}

// A code of 0 throws in either case; Reclamar decides only whether a duplicate throws or is passed
// over in silence.
void TframeFiltroClientes::AdicionarCliente(int Codigo, bool Reclamar) {
    if (Codigo == 0) throw rtl::Exception("Informe o cliente a adicionar!");
    const std::string item = ItemCliente(Codigo, NomeCliente(Codigo));
    if (ListaCliente->Items().IndexOf(item) < 0) {
        ListaCliente->Items().Add(item);
        // Inside the same branch as the list's Add, so a duplicate reaches neither.
        if (Clientes) Clientes->push_back(Codigo);
    } else if (Reclamar) {
        throw rtl::Exception("Cliente " + item + " já está na lista!");
    }
}

void TframeFiltroClientes::btAddProdutoClick() {
    // If this throws, the lines below are skipped and the lookup keeps its code for correction.
    AdicionarCliente(frameFiltroCliente->GetCodigo(), true);
    frameFiltroCliente->Limpar();
    frameFiltroCliente->SetFocus();
}

void TframeFiltroClientes::btRemProdutoClick() {
    const int i = ListaCliente->ItemIndex();
    // No item is selected.
    if (i < 0) return;
    const std::string item = ListaCliente->Items()[i];
    // The first separator counts, so a name with " - " in it does no harm: the part before it is
    // still the code alone.
    const size_t p = item.find(" - ");
    const std::string codigo = p == std::string::npos ? item : item.substr(0, p);
    if (Clientes)
        for (auto it = Clientes->begin(); it != Clientes->end(); ++it)
            if (rtl::Format("%5.5d", {*it}) == codigo) {
                // Found by code and not by position, so the vector may be in another order than
                // the list. The loop has to stop here because erase invalidates the iterator.
                Clientes->erase(it);
                break;
            }
    ListaCliente->Items().Delete(i);
}

void TframeFiltroClientes::btLimpaProdutoClick() {
    ListaCliente->Clear();
    if (Clientes) Clientes->clear();
}

// Goes through the button's handler so that the owner's vector is emptied along with the list.
void TframeFiltroClientes::Clear() {
    frameFiltroCliente->Limpar();
    btLimpaProdutoClick();
}

void TframeFiltroClientes::SetFocus() {
    if (CanFocus()) frameFiltroCliente->SetFocus();
}

}  // namespace quarv
