#pragma once
// "Selecionar produtos": the products the inventory of the SPED Fiscal file
// is limited to, typed one by one in the grid or added in bulk by section,
// cost supplier and NCM range ("Adicionar"). OK gives the grid's codes in
// Lista; Cancel leaves it as it was given.
#include <memory>

#include "business/declarations/DadosSPED.h"
#include "framework/UnitMDialogo.h"
#include "platform/db/DBClient.h"

namespace db {
class TDataSource;
}
namespace ui {
class TDBGrid;
class TEdit;
}  // namespace ui

namespace quarv {

class TframeFiltroFornecedor;
class TframeFiltroProduto;
class TframeFiltroSecao;

class TdlgSelecionarProdutos : public TdlgModelo {
public:
    TdlgSelecionarProdutos(ui::TComponent* AOwner, const TListaProdutos& Lista);
    ~TdlgSelecionarProdutos() override;

    TListaProdutos Lista;
    db::TClientDataSet cdsProdutos;
    std::unique_ptr<db::TDataSource> dsProdutos;
    ui::TDBGrid* grdProdutos;
    TframeFiltroProduto* FrameProdutoInicial;
    TframeFiltroProduto* FrameProdutoFinal;
    TframeFiltroSecao* FrameSecao;
    TframeFiltroFornecedor* FrameFornecedor;
    ui::TEdit* edNCMInicial;
    ui::TEdit* edNCMFinal;
    ui::TButton* BitBtn1;   // "Adicionar"

    void BitBtn1Click();
    void btnOkClick();
    // Fills the row of the code typed; raises when no product has it.
    void cdsProdutosCODIGOValidate(db::TField& Campo);
    // The grid: entering it on an empty list starts a row; Enter moves to the
    // next column, and from the last one posts and goes to the next row.
    void grdProdutosEnter();
    void grdProdutosExit();
    void grdProdutosKeyPress(char32_t& Key);

private:
    // Each row posted widens the columns to its texts, and the dialog with
    // them.
    void ajustarColunas();
    int FSecao = 0, FFornecedor = 0;
    std::string FProdutoInicial, FProdutoFinal;   // kept as typed; "Adicionar" does not use them
};

}  // namespace quarv
