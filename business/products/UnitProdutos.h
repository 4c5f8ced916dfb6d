#pragma once
// "Produtos": the product and service register window over TDMProdutos, its
// nine pages, and the windows it opens (cost detail, photo).
#include "framework/UnitMCadastro1xNQUARV.h"
#include "platform/db/DB.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBCheckBox;
class TDBComboBox;
class TDBNavigator;
class TDBValueComboBox;
class TEdit;
class TGroupBox;
class TPopupMenu;
class TSpeedButton;
class TDBEdit;
class TDBGrid;
class TDBImage;
class TDBRadioGroup;
class TLabel;
class TMenuItem;
class TPanel;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMProdutos;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TFrameEdicaoConta;
struct TTela;

class TFormProdutos : public TFormMCadastro1xNQUARV {
public:
    explicit TFormProdutos(ui::TComponent* AOwner);
    TFormProdutos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    TDMProdutos& DM() const;

    // Data sources over the module's companions.
    db::TDataSource DSReferencias, DSDescontos, dsFotoProduto, dsTributacaoEstado, dsTributacoes, dsPromocao,
        dsUnidades, dsSeriacao, dsProdutoAtivoImob, dsProdutoInsumos, dsServicoEspecifico, dsContabilidade, DSMedia,
        dsProdutoAgrotoxico, dsProdutoVeiculo, dsProdutoArmamento, dsProdutoMedicamento, dsProdutoCombustivel,
        dsProdutoPapelImune;

    ui::TTabSheet *TSDadosAdicionais = nullptr, *TSDadosEspecificos = nullptr, *TSPromocao = nullptr,
                  *TSFotos = nullptr, *TSTributacoes = nullptr, *TSSeriacao = nullptr, *TSAtivoImobilizado = nullptr,
                  *TSInsumos = nullptr;
    ui::TDBEdit *edCodigo = nullptr, *edDescricao = nullptr, *edUnidade = nullptr, *edSecao = nullptr,
                *edFornecedor = nullptr, *edTributacao = nullptr, *edFator = nullptr, *edEstoque = nullptr,
                *edCodigoBarras = nullptr, *edPCompra = nullptr, *edImpostos = nullptr, *edFrete = nullptr,
                *edOutros = nullptr, *edDesconto = nullptr, *edPCustoR = nullptr, *edDespOperacionais = nullptr,
                *edOutrasDespesas = nullptr, *edPCustoG = nullptr, *edCustoVariavel = nullptr, *edPVista = nullptr,
                *edMLC = nullptr, *edMLV = nullptr, *edMLL = nullptr, *edNCM = nullptr, *edCEST = nullptr;
    // The accounts' number boxes (of their frames) and the fixed asset's
    // code boxes.
    ui::TDBEdit *edContaInventario = nullptr, *edContaReceitas = nullptr, *edContaDespesas = nullptr,
                *edConta = nullptr, *edCentroCusto = nullptr, *edBemPrincipal = nullptr;
    TFrameEdicaoConta *FrameContaInventario = nullptr, *FrameContaReceitas = nullptr, *FrameContaDespesas = nullptr,
                      *FrameConta = nullptr;
    // Look-ups of page 1 (edUnidade, edSecao, edTributacao and edFornecedor
    // are their code boxes) and of page 2.
    TframeEdicaoCampoEstrangeiroLabelTop *FrameUnidade = nullptr, *FrameSecao = nullptr, *FrameMarca = nullptr,
                                         *FrameTributacao = nullptr, *FrameFornecedor = nullptr,
                                         *FrameFabricante = nullptr;
    ui::TDBEdit *edCargaTributaria = nullptr, *edComissao = nullptr, *edComissaoP = nullptr,
                *edBaseCalcComissao = nullptr, *edServicoPeriodicidade = nullptr, *edGenero = nullptr,
                *edPISAliquota = nullptr, *edCOFINSAliquota = nullptr;
    ui::TSpeedButton *btnPesquisarNCM = nullptr, *btnPesquisarCEST = nullptr, *btnPesquisarGenero = nullptr;
    // The calculators of "Preço de venda" and of the four acquisition costs.
    ui::TSpeedButton *btnCalcPVista = nullptr, *btnCalcDesconto = nullptr, *btnCalcFrete = nullptr,
                     *btnCalcImpostos = nullptr, *btnCalcOutros = nullptr;
    ui::TButton *btnConsultarGTIN = nullptr, *btnDetalharCustoVenda = nullptr;
    // "Custo médio" (not a column) and its "&Calcular".
    ui::TEdit* edCustoMedio = nullptr;
    ui::TPopupMenu *PopupCustoMedio = nullptr, *PopupCodigo = nullptr;
    ui::TMenuItem *Calcular1 = nullptr, *Alterarcdigo1 = nullptr;
    ui::TDBCheckBox *chkFracionado = nullptr, *chkRelFisico = nullptr, *chkSeriacao = nullptr,
                    *chkUsarBCComissao = nullptr, *chkServicoPeriodico = nullptr;
    // The seven product kinds, agrochemical to immune paper, and the three
    // kinds of a service.
    ui::TDBCheckBox *chkAgrotoxico = nullptr, *chkVeiculo = nullptr, *chkVacina = nullptr, *chkArmamento = nullptr,
                    *chkMedicamento = nullptr, *chkCombustivel = nullptr, *chkPapelImune = nullptr,
                    *chkFrete = nullptr, *chkSeguro = nullptr, *chkDespesa = nullptr;
    ui::TCheckBox* chkServicoUnificador = nullptr;
    ui::TDBComboBox *cbLocacao = nullptr, *CBColecao = nullptr;
    // "Natureza da receita" of PIS and COFINS.
    ui::TDBValueComboBox *cbNaturezaPIS = nullptr, *cbNaturezaCOFINS = nullptr, *cbEscala = nullptr,
                         *cbIPICodEnq = nullptr;
    // Page 4.
    ui::TDBValueComboBox* cbTipoPromocao = nullptr;
    ui::TDBEdit *edPromG = nullptr, *edValorPromG = nullptr, *edPromV = nullptr, *edValorPromV = nullptr,
                *edPromP = nullptr, *edValorPromP = nullptr, *edInicio = nullptr, *edHoraInicio = nullptr,
                *edFim = nullptr, *edHoraFim = nullptr;
    ui::TButton *BtAlterarPromocao = nullptr, *BtExcluirPromocao = nullptr, *BtAlterarProm = nullptr;
    ui::TDBNavigator *navPromocao = nullptr, *navSeriacao = nullptr;
    // Page 3: the notebook of the kinds' data, one panel shown (agrochemical,
    // vehicle, weapon, medicine, fuel, immune paper).
    ui::TPanel* nbDadosEspecificos = nullptr;
    // The foot of page 1: "Outros preços:" and GrdDetalhe, or the references.
    ui::TPanel* pnOutrosPrecos = nullptr;
    ui::TLabel *lbOutrosPrecos = nullptr, *lbReferencias = nullptr;
    int PaginaDadosEspecificos() const;
    ui::TDBValueComboBox *cbTipoVeiculo = nullptr, *cbCombustivelVeiculo = nullptr, *cbEspecieVeiculo = nullptr,
                         *cbCondicaoVeiculo = nullptr, *cbCorDenatran = nullptr, *cbTipoAtivoImob = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop *FrameCombustivelANP = nullptr, *FrameBemPrincipal = nullptr,
                                         *FrameCentroCusto = nullptr;
    // Page 7: the serial's groups by the product's kind.
    ui::TDBEdit *edNumeroSerie = nullptr, *edQtdEstoqueSerie = nullptr;
    ui::TGroupBox *gbVeiculos = nullptr, *gbArmamento = nullptr, *gbVacina = nullptr, *gbDetalhes = nullptr,
                  *gbUtilizacaoBem = nullptr;
    // "Média de vendas".
    ui::TGroupBox* gbMediaVendas = nullptr;
    ui::TButton* BitBtn1 = nullptr;
    ui::TComboBox* cbTipo = nullptr;
    // Descriptions listed, bare codes stored.
    ui::TDBValueComboBox *cbCST_PIS = nullptr, *cbCST_COFINS = nullptr, *cbCSOSN = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TDBGrid *GrdReferencias = nullptr, *GrdDescontos = nullptr, *grdUnidades = nullptr, *grdPromocoes = nullptr,
                *grdTributacoes = nullptr, *grdSeriacao = nullptr, *grdInsumos = nullptr;
    ui::TDBImage* imgFoto = nullptr;
    ui::TButton *BtNovaPromocao = nullptr, *BtCarregarFoto = nullptr, *BtLimparFoto = nullptr,
                *btnDetalharCustoRep = nullptr, *btnListarFornecedores = nullptr;
    // Side panel.
    ui::TButton *btnImportarNFe = nullptr, *btnHistoricoPrecos = nullptr, *btnHistoricoEntradas = nullptr,
                *btnValidarInconsistencias = nullptr;
    // "&Movimento do estoque..." of the reports menu.
    ui::TMenuItem* Movimentodoestoque1 = nullptr;

    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    // "Locação" lists the places already typed.
    void FormShow(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void AtualizaBotoes() override;
    void BtGravarClick(ui::TObject* Sender) override;

    // "&Alterar código": the code box editable for this edit (never on a
    // replicated table).
    void Alterarcdigo1Click(ui::TObject* Sender);
    // "&Calcular" of "Custo médio": the average cost at the server's date.
    void Calcular1Click(ui::TObject* Sender);
    // The promotion boxes by the permission and the promotion's type.
    void dsPromocaoDataChange();
    void BtAlterarPromClick(ui::TObject* Sender);
    // "Preço de venda" from a margin over the cost; an acquisition cost as a
    // percentage of the purchase price.
    void edPVistaButtonClick(ui::TObject* Sender);
    void edDescontoButtonClick(ui::TObject* Sender);
    void btnConsultarGTINClick(ui::TObject* Sender);

    // The type combo follows TIPO; pages 8 and 9 follow the type.
    void AtualizarTipoProduto();
    // The notebook shown for a kind with a page, on the first kind set.
    void AtualizarDadosEspecificos();
    void BtCarregarFotoClick(ui::TObject* Sender);
    // "Calcular" of the sales average: the days asked, the average shown.
    void BitBtn1Click(ui::TObject* Sender);
    // Only for users whose main menu offers the stock-movement report.
    void Movimentodoestoque1Click(ui::TObject* Sender);

    // "Importar XML": the files chosen, the section and supplier asked, each
    // file imported; an error asks whether to go on with the next.
    void btnImportarNFeClick(ui::TObject* Sender);

private:
    void montar();
    void montarPrincipal();
    void montarAdicionais();
    void montarPromocao();
    void montarEspecificos();
    void montarFotos();
    void montarTributacoes();
    void montarSeriacao();
    void montarAtivo();
    void montarInsumos();
    void ligarTeclas();
    void aplicarRegraCodigo();
    bool emEdicao() const;
    bool FMudandoTipo = false;
    void atualizarCargaTributaria();
    void mostrarCustoMedio();
    ui::TPanel* FPaginasEspecificas[6] = {};
    bool FAlterarCodigo = false;
    bool FComissaoPorProduto = false, FCargaPropria = false, FCustoMedioOculto = false;
};

// The window of the item ProdutosServios1 when the user has it; else null.
const TTela* ClasseFormProdutos();
// A document line's product in that window, modal, closed after a save;
// nothing when the user lacks the window or the product is not found.
void AbrirProdutoNoCadastro(const std::string& Codigo);

}  // namespace quarv
