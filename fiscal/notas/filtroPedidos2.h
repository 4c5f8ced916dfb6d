#pragma once
// The number frames of the generation dialog: one sale order
// (TframeFiltroPedidoNota, "Nº Pedido:"), a list of orders
// (TframeFiltroPedidos2), one receivable document (TframeFiltroDocumento,
// "Nº Documento:") and a list of documents (TFrameFiltroDocumentos), each
// with its search on the matching register; and a plain number frame for the
// kinds whose own selector is a later screen (returns, transfers, purchases,
// exchanges, deliveries).
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
class TDMCadastro;

// A number box under its caption.
class TframeFiltroNumero : public ui::TFrame {
public:
    TframeFiltroNumero(ui::TComponent* AOwner, std::string_view Rotulo);
    ui::TLabel* lbCaption;
    TEdicaoNumero* EDNumero;
    int GetNumero() const;
    void SetNumero(int Numero);
    void Limpar();
    void SetFocus();
};

// One sale order. The validated read raises "Pedido %d não localizado" for a
// number no sale has.
class TframeFiltroPedidoNota : public TframeFiltroNumero {
public:
    explicit TframeFiltroPedidoNota(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroPedidoNota() override;
    ui::TSpeedButton* btnPesqPedido;
    // 0 when empty.
    int GetNumeroValidado();
    // The sales register's search; a chosen sale's number goes into the box.
    void Pesquisar();

private:
    TDMCadastro* FDMVendas = nullptr;   // owned, made on the first search
};

class TframeFiltroPedidos2 : public ui::TFrame {
public:
    explicit TframeFiltroPedidos2(ui::TComponent* AOwner = nullptr);
    TframeFiltroPedidoNota* framePedido;
    ui::TListBox* lbPedidos;
    ui::TButton* btnAdicionar;
    ui::TButton* btnRemover;
    std::vector<int> Pedidos;
    // "Adic.": the inner frame's validated number appended ("Item já está na
    // lista" when listed), the inner frame emptied.
    void Adicionar();
    // "Rem.": the selected entry removed; the list rebuilt from the entries.
    void Remover();
    void Limpar();
};

// One receivable document (RECEBER.NUMDOC), as text.
class TframeFiltroDocumento : public ui::TFrame {
public:
    explicit TframeFiltroDocumento(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroDocumento() override;
    ui::TLabel* lbCaption;
    ui::TEdit* edNumDoc;
    ui::TSpeedButton* btnPesquisar;
    std::string GetNumDoc() const;
    void SetNumDoc(std::string_view Texto);
    void Limpar();
    void SetFocus();
    void Pesquisar();

private:
    TDMCadastro* FDMReceber = nullptr;   // owned, made on the first search
};

class TFrameFiltroDocumentos : public ui::TFrame {
public:
    explicit TFrameFiltroDocumentos(ui::TComponent* AOwner = nullptr);
    TframeFiltroDocumento* frameDocumento;
    ui::TListBox* lbDocumentos;
    ui::TButton* btnAdicionar;
    ui::TButton* btnRemover;
    std::vector<std::string> Documentos;
    // "Adic.": shows the error box "Item já está na lista" for a listed text.
    void Adicionar();
    void Remover();
    void Limpar();
};

}  // namespace quarv
