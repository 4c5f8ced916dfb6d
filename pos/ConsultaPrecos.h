#pragma once
// The price look-up window (F12): code, description, stock, unit, price of
// the terminal's table, reference and shelf of the active products that
// match the ticked options; products held in open service orders in red.
// When the company lets the terminal choose products by description, a row
// chosen closes the window with its code.
#include <string>

#include <memory>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TButton;
class TDBGrid;
class TPopupMenu;
class TMenuItem;
}  // namespace ui
namespace db {
class TDataSource;
}

namespace quarv::pdv {

class TDMVenda;

class TFConsultaPrecos : public ui::TForm {
public:
    TFConsultaPrecos(ui::TComponent* owner, TDMVenda& venda);
    ~TFConsultaPrecos() override;

    ui::TEdit* edPesquisa;
    ui::TButton* btnPesquisar;
    ui::TButton* btnOpcoes;
    ui::TButton* btnFechar;
    ui::TDBGrid* grdProdutos;
    ui::TPopupMenu* pmOpcoes;
    ui::TMenuItem* miCodigo;
    ui::TMenuItem* miCodigoBarras;
    ui::TMenuItem* miDescricao;
    ui::TMenuItem* miReferencia;
    std::unique_ptr<db::TDataSource> dsConsulta;

    // The code chosen (empty until a row is chosen).
    const std::string& CodigoProduto() const { return codigoProduto_; }
    void FormShow();
    // "Pes&quisar": "Clique em Opções e selecione ao menos um campo para
    // consulta" with no option ticked.
    void Pesquisar();
    void edPesquisaKeyPress(char32_t& key);
    // A title click: the last search again, ordered by that column.
    void OrdenarPor(const std::string& coluna);
    // Double click or Enter on the grid.
    void Escolher();

private:
    void Consultar(const std::string& ordem);
    TDMVenda& venda_;
    std::string textoPesquisa_, codigoProduto_;
    bool permitirBuscaDescricao_ = true;
};

}  // namespace quarv::pdv
