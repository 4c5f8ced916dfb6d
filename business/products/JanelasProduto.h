#pragma once
// The product register's companion windows: "Detalhamento de custos" (the
// acquisition and variable cost breakdowns with the managerial cost and the
// price), "Fornecedores do Produto" (what each supplier sold of the product)
// and "Foto do Produto".
#include <initializer_list>
#include <string>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TImage;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMProdutos;

// A column of a history grid: the field, its title and its width.
struct TColunaGradeProduto {
    const char* Campo;
    const char* Titulo;
    int Largura;
};
// The grid shows these columns, in this order.
void ColunasGradeProduto(ui::TDBGrid& Grade, std::initializer_list<TColunaGradeProduto> Colunas);

class TFormDetalhementoCustosProduto : public ui::TForm {
public:
    // Puts the module's breakdown rows in edit (appending them when missing).
    TFormDetalhementoCustosProduto(ui::TComponent* AOwner, TDMProdutos& DM);

    db::TDataSource dsProduto, dsCustoAquisicao, dsCustoVariavel;
    ui::TButton* btnFechar = nullptr;
    // The edit of a field of the product or of a breakdown (null when none).
    ui::TDBEdit* Campo(const std::string& Nome) const;
    // Focuses the control of the field; CUSTO_VARIAVEL focuses the first
    // variable cost; an empty name focuses nothing.
    void FocarCampo(const std::string& Nome);

private:
    TDMProdutos& FDM;
    std::vector<std::pair<std::string, ui::TDBEdit*>> FCampos;
};

class TFormListaFornecedoresProduto : public ui::TForm {
public:
    TFormListaFornecedoresProduto(ui::TComponent* AOwner, TDMProdutos& DM);

    db::TDataSource dsFornecedores;
    ui::TLabel* lbProduto = nullptr;
    ui::TDBGrid* grdFornecedores = nullptr;
    ui::TButton* btnFechar = nullptr;
};

// The opener loads the picture before showing it.
class TFormFotoProd : public ui::TForm {
public:
    explicit TFormFotoProd(ui::TComponent* AOwner);

    ui::TImage* imgFoto = nullptr;
    void CarregarJPEG(const std::string& Jpeg);
};

}  // namespace quarv
