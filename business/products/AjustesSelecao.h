#pragma once
// The report selections of stock adjustments: by period ("Ajuste de
// Estoque - Seleção", report "AjustesPeriodo1") and by product ("Ajustes
// por Produto", report "AjustesProduto1"), and the parameters each runs.
#include <string>
#include <vector>

#include "business/products/filtroProdutos.h"
#include "framework/RelatorioDados.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TRadioGroup;
}

namespace quarv {

class TEdicaoNumero;
class TframeFiltroDataIniFin;

// What both selections share: the number and the stock-date and entry-date
// ranges (each may be left empty).
class TFormSelecaoAjustes : public TFormMSelecRel {
public:
    TFormSelecaoAjustes(ui::TComponent* AOwner, const char* Nome, const char* Titulo, int Largura, int Altura);
    TEdicaoNumero* edNumero = nullptr;
    TframeFiltroDataIniFin *FrameEstoque = nullptr, *FrameLancamento = nullptr;

protected:
    void LimparFiltros();
    // Both ranges valid (their messages otherwise).
    bool FiltrosValidos();
    // DATA_INICIAL, DATA_FINAL, LANCTO_INICIAL and LANCTO_FINAL.
    void AdicionarPeriodos(TParametroArray& p);
    // The bottom of the entry-date range, where a selection's own controls go.
    int Abaixo() const;

private:
    rtl::TDateTime FEstoqueInicial = 0, FEstoqueFinal = 0, FLancamentoInicial = 0, FLancamentoFinal = 0;
};

class TFormSEAjuste : public TFormSelecaoAjustes {
public:
    explicit TFormSEAjuste(ui::TComponent* AOwner);
    ui::TRadioGroup* RGOrdenacao = nullptr;   // "Item", "Código", "Descrição"
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

class TFormSEAjustesProduto : public TFormSelecaoAjustes {
public:
    explicit TFormSEAjustesProduto(ui::TComponent* AOwner);
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TStr16Array Produtos;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The two selections' menu items and their reports in the catalogue.
void RegistrarSelecoesAjuste();

}  // namespace quarv
