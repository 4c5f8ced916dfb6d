#pragma once
// "Produtos": the product and service register window over TDMProdutos, its
// nine pages, and the windows it opens (cost detail, photo).
#include "framework/UnitMCadastro1xNQUARV.h"
#include "platform/db/DB.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBGrid;
class TDBImage;
class TDBRadioGroup;
class TLabel;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMProdutos;
struct TTela;

class TFormProdutos : public TFormMCadastro1xNQUARV {
public:
    explicit TFormProdutos(ui::TComponent* AOwner);
    TFormProdutos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    TDMProdutos& DM() const;

    // Data sources over the module's companions.
    db::TDataSource DSReferencias, DSDescontos, dsFotoProduto, dsTributacaoEstado, dsTributacoes, dsPromocao,
        dsUnidades, dsSeriacao, dsProdutoAtivoImob, dsProdutoInsumos, dsServicoEspecifico, dsContabilidade, DSMedia;

    ui::TTabSheet *TSDadosAdicionais = nullptr, *TSDadosEspecificos = nullptr, *TSPromocao = nullptr,
                  *TSFotos = nullptr, *TSTributacoes = nullptr, *TSSeriacao = nullptr, *TSAtivoImobilizado = nullptr,
                  *TSInsumos = nullptr;
    ui::TDBEdit *edCodigo = nullptr, *edDescricao = nullptr, *edUnidade = nullptr, *edSecao = nullptr,
                *edFornecedor = nullptr, *edTributacao = nullptr, *edFator = nullptr, *edEstoque = nullptr,
                *edCodigoBarras = nullptr, *edPCompra = nullptr, *edImpostos = nullptr, *edFrete = nullptr,
                *edOutros = nullptr, *edDesconto = nullptr, *edPCustoR = nullptr, *edDespOperacionais = nullptr,
                *edOutrasDespesas = nullptr, *edPCustoG = nullptr, *edCustoVariavel = nullptr, *edPVista = nullptr,
                *edMLC = nullptr, *edMLV = nullptr, *edMLL = nullptr, *edNCM = nullptr, *edCEST = nullptr;
    // Accounts and the fixed asset's code boxes.
    ui::TDBEdit *edContaInventario = nullptr, *edContaReceitas = nullptr, *edContaDespesas = nullptr,
                *edConta = nullptr, *edCentroCusto = nullptr, *edBemPrincipal = nullptr;
    // "Média de vendas".
    ui::TLabel* lbMediaVendas = nullptr;
    ui::TButton* BitBtn1 = nullptr;
    ui::TComboBox *cbTipo = nullptr, *cbCST_PIS = nullptr, *cbCST_COFINS = nullptr, *cbCSOSN = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TDBGrid *GrdReferencias = nullptr, *GrdDescontos = nullptr, *grdUnidades = nullptr, *grdPromocoes = nullptr,
                *grdTributacoes = nullptr, *grdSeriacao = nullptr, *grdInsumos = nullptr;
    ui::TDBImage* imgFoto = nullptr;
    ui::TButton *BtNovaPromocao = nullptr, *BtCarregarFoto = nullptr, *BtLimparFoto = nullptr,
                *btnDetalharCustoRep = nullptr, *btnListarFornecedores = nullptr;
    // Side panel.
    ui::TButton *btnImportarNFe = nullptr, *btnHistoricoPrecos = nullptr, *btnHistoricoEntradas = nullptr;

    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The type combo follows TIPO; pages 8 and 9 follow the type.
    void AtualizarTipoProduto();
    void BtCarregarFotoClick(ui::TObject* Sender);
    // "Calcular" of the sales average: the days asked, the average shown.
    void BitBtn1Click(ui::TObject* Sender);

    // "Importar XML": the files chosen, the section and supplier asked, each
    // file imported; an error asks whether to go on with the next.
    void btnImportarNFeClick(ui::TObject* Sender);

private:
    void montar();
    void ligarTeclas();
    bool FMudandoTipo = false;
};

// The window of the item ProdutosServios1 when the user has it; else null.
const TTela* ClasseFormProdutos();

}  // namespace quarv
