#pragma once
// "Atualizar cadastro": the product register's values beside what the
// supplier's NF-e item (and its entry item) says, fifteen rows the user
// ticks; the ticked ones are written into the product being edited. A new
// product takes every row without a question. The rows 7 to 14 (supplier,
// date and the cost parts) go together.
//
// The ticks and the widths of "Atual" and "Novo" are kept in the user's INI
// (section dlgAtualizarCadastroProdutoNF). A column whose width the user has
// not set opens as wide as its texts (150 at least), the dialog with it.
#include <string>

#include "framework/UnitMDialogo.h"
#include "platform/rtl/Currency.h"

namespace ui {
class TStringGrid;
}

namespace quarv {

class TDetCollectionItem;
class TDMCompras;
class TDMProdutos;

class TdlgAtualizarCadastroProdutoNF : public TdlgModelo {
public:
    explicit TdlgAtualizarCadastroProdutoNF(ui::TComponent* AOwner = nullptr);

    // Columns of the grid: label, "X" (1 taken), "Atual", "Novo"; rows 1 to 15.
    enum { ColRotulo = 0, ColMarca = 1, ColAtual = 2, ColNovo = 3 };
    enum {
        LinhaDescricao = 1,
        LinhaUnidade,
        LinhaNCM,
        LinhaEXIPI,
        LinhaCEST,
        LinhaCodigoBarras,
        LinhaFornecedor,   // governs the rows 7 to 14
        LinhaData,
        LinhaCompra,
        LinhaFrete,
        LinhaImpostos,
        LinhaOutros,
        LinhaDesconto,
        LinhaCustoReposicao,   // shown only; it follows the others
        LinhaVeiculo,
        TotalLinhas = LinhaVeiculo
    };
    ui::TStringGrid* grdCampos = nullptr;

    void SetItemNFe(const TDetCollectionItem& Item) { FItem = &Item; }
    void SetDMProdutos(TDMProdutos& DM) { FProdutos = &DM; }
    void SetDMCompras(TDMCompras& DM) { FCompras = &DM; }

    // Nothing unless the product is in edit or insert. An edited product
    // equal to the NF-e in every row shows nothing; otherwise the dialog asks
    // and OK writes the ticked rows. A new product takes every row unasked.
    // True when something was written.
    bool Executar();

    // Fills the rows from the product, the NF-e item and the entry item.
    void PreencherLinhas();
    // The "X" of a row turned over (the cost rows together); the space bar and
    // a double click do it on the current row.
    void AlternarLinha(int Linha);
    bool Marcada(int Linha) const;
    // Every row's "Novo" equals its "Atual" (trimmed, any case).
    bool SemDiferencas() const;
    // Writes the rows ticked (Todas: every row) into the product.
    void Aplicar(bool Todas);

private:
    const TDetCollectionItem* FItem = nullptr;
    TDMProdutos* FProdutos = nullptr;
    TDMCompras* FCompras = nullptr;

    // "Atual" and "Novo": the width read from the INI (0: none) and the one
    // fitted to the texts.
    int FLarguraLida[2] = {0, 0};
    int FLarguraAjustada[2] = {0, 0};

    void lerIni();
    void gravarIni();
    void ajustarLarguras();
    // The item's recoverable taxes, each rate x base / 100 (a base of 0
    // replaced by the item's gross value): ICMS, IPI, PIS, COFINS.
    void creditos(rtl::Currency (&Valores)[4]) const;
    rtl::Currency somaCreditos() const;
    // A value of the entry item per unit of its quantity (0 without one).
    rtl::Currency porUnidade(rtl::Currency Valor) const;
    bool temVeiculo() const;
};

}  // namespace quarv
