#pragma once
// "Movimentação de produtos - Seleção": per product and for a period, the
// opening stock, each kind of movement, the closing stock worked out from
// them and the current stock. Variants 0 to 6 run the layout
// TFormREMovProdutos (a listing, or grouped by section and size, supplier,
// collection and supplier, complete or totals only); 7 and 8 the template
// "MovProdutos1", 9 (stock divergence) "MovProdutos2".
#include <string>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;
class TframeFiltroSecao;
class TframeFiltroFornecedor;
class TframeFiltroColecaoIniFin;
class TFormREMovProdutos;

class TFormSEMovProdutos : public TFormMSelecRel {
public:
    explicit TFormSEMovProdutos(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* frameFiltroData = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TframeFiltroColecaoIniFin* FrameFiltroColecaoIniFin1 = nullptr;
    ui::TCheckBox *chkDiferenca = nullptr, *chkMostrarProdutosSemMovimentacao = nullptr, *chkInativos = nullptr,
                  *chkServicos = nullptr, *chkMostrarPercGiro = nullptr, *chkUsarCustoAtual = nullptr,
                  *chkConsiderarDivergenciaValor = nullptr;
    ui::TGroupBox* gbGiro = nullptr;
    ui::TComboBox *cbTipoCalculoGiro = nullptr, *CBRelatorio = nullptr;

    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    int FSecao = 0, FFornecedor = 0;
    TStr16Array FProdutos;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void CBRelatorioChange();
    void AtualizarOpcoesDivergencia();
    void chkMostrarPercGiroClick();
    void chkMostrarProdutosSemMovimentacaoClick();

    // The title of a layout run, as the filters stand.
    std::string TituloLayout() const;
    // The layout of a variant from 0 to 6, its query ready to open.
    TFormREMovProdutos* CriarLayout(int variante);

private:
    void executarModelo(ui::TObject* Sender, int variante);
};

}  // namespace quarv
