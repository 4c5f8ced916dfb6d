#pragma once
// "Aviso de estoque baixo": the products a sale took down to their minimum
// stock, listed by the sale module after it saved (TLista of TItemLista).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TStringGrid;
}  // namespace ui

namespace quarv {

class TItemLista {
public:
    std::string Codigo;
    double EstoqueAtual = 0;
    double EstoqueMinimo = 0;
    std::string Descricao;
    std::string Unidade;
    void SetCodigo(std::string v) { Codigo = std::move(v); }
    void SetEstoqueAtual(double v) { EstoqueAtual = v; }
    void SetEstoqueMinimo(double v) { EstoqueMinimo = v; }
    void SetDescricao(std::string v) { Descricao = std::move(v); }
    void SetUnidade(std::string v) { Unidade = std::move(v); }
};

// The items in the order they were added; the list owns them.
class TLista {
public:
    int Adicionar(std::unique_ptr<TItemLista> Item);
    int Count() const { return static_cast<int>(FItens.size()); }
    TItemLista& Itens(int Indice) const { return *FItens.at(Indice); }

private:
    std::vector<std::unique_ptr<TItemLista>> FItens;
};

class TFormAvisoEstoque : public ui::TForm {
public:
    explicit TFormAvisoEstoque(ui::TComponent* AOwner = nullptr);
    ui::TLabel* lblLabel = nullptr;
    ui::TStringGrid* grdItems = nullptr;
    ui::TButton* btnFechar = nullptr;

    // The list shown (held, not owned); null shows none.
    void SetLista(const TLista* Lista);
    void PreencherGrade();
    void FormCreate();
    void FormClose();

private:
    const TLista* FLista = nullptr;
};

// Shows the warning modally when the list has items.
void MostrarAvisoEstoque(const TLista& Lista);

}  // namespace quarv
