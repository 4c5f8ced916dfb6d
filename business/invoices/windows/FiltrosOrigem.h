#pragma once
// The origin selectors of the generation dialog beside the single-order
// frame (TframeFiltroPedido): a list of orders (TframeFiltroPedidos2), one
// receivable document (TframeFiltroDocumento, "Nº Documento:") and a list of
// documents (TFrameFiltroDocumentos), each with its search on the matching
// register; and a plain number frame for the kinds whose own selector is a
// later screen (returns, transfers, purchases, exchanges, deliveries).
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
class TframeFiltroPedido;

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

class TframeFiltroPedidos2 : public ui::TFrame {
public:
    explicit TframeFiltroPedidos2(ui::TComponent* AOwner = nullptr);
    TframeFiltroPedido* framePedido;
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
