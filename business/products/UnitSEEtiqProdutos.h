#pragma once
// "Etiquetas de produtos": the products and label counts to print, typed or
// taken from a purchase entry, printed with a label layout.
#include "framework/UnitMSelecRel.h"
#include "platform/db/DBClient.h"
#include "platform/db/DB.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TEditNumero;
class TPanel;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMProdutos;
class TFrameEdicaoMemoIni;
class TframeFiltroEtiqueta;
class TframeFiltroProduto;

class TFormSEEtiqProdutos : public TFormMSelecRel {
public:
    explicit TFormSEEtiqProdutos(ui::TComponent* AOwner = nullptr);
    ~TFormSEEtiqProdutos() override;

    db::TClientDataSet cdsEtiquetas;   // CODIGO, DESCRICAO, QUANTIDADE
    db::TDataSource dsEtiquetas;
    ui::TRadioGroup* rgTipo = nullptr;   // "Por produto", "Por compra/entrada"
    ui::TPanel* pnProduto = nullptr;
    TframeFiltroProduto* frameProduto = nullptr;
    ui::TEditNumero* edQuantidade = nullptr;
    ui::TPanel* pnCompra = nullptr;
    ui::TEditNumero* edCompra = nullptr;
    ui::TButton* btAdicionar = nullptr;
    ui::TDBGrid* grdEtiquetas = nullptr;
    ui::TButton *btRemover = nullptr, *btLimpar = nullptr;
    ui::TEditNumero *edLinha = nullptr, *edColuna = nullptr;   // "Iniciar em:"
    TframeFiltroEtiqueta* frameEtiqueta = nullptr;
    TFrameEdicaoMemoIni* frameObservacoes = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void Adicionar();
    void Remover();
    void Limpar();

private:
    void mostrarTipo();
    void somar(const std::string& codigo, int quantidade);
    void codigoValidate(db::TField& Campo);
    void descricaoValidate(db::TField& Campo);
    TDMProdutos* FDMProdutos = nullptr;
    bool FPreenchendo = false;
    bool FHabilitarEdicao = false;
    std::string FUltimaDescricao;
};

void RegistrarEtiquetas();

}  // namespace quarv
