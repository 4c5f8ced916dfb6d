#pragma once
// "Entregas": the delivery register window, with the selection that adds the
// deliverable items of an order, a period or a product.
#include <vector>

#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBMemo;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMEntregas;
class TEdicaoData;
class TframeEdicaoCampoEstrangeiro;

class TFormEntregas : public TFormMCadastro1xN {
public:
    explicit TFormEntregas(ui::TComponent* AOwner);
    TFormEntregas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edID = nullptr, *edDataEntrega = nullptr, *edHoraEntrega = nullptr, *edEmissao = nullptr,
                *edHoraEmissao = nullptr, *edMotivoOutros = nullptr, *edNotaFiscal = nullptr;
    ui::TLabel* lbDataEntrega = nullptr;
    ui::TLabel* lbMotivo = nullptr;
    // Lists over coded fields: the codes in the order of their texts.
    ui::TComboBox *cbTipo = nullptr, *cbSituacao = nullptr, *cbMotivo = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnGerarNotaFiscal = nullptr, *btnSelecionarNotaFiscal = nullptr;
    TframeEdicaoCampoEstrangeiro* frameDestinatario = nullptr;
    ui::TGroupBox* gbEndereco = nullptr;
    ui::TButton *btnPesquisarEndereco = nullptr, *btnAdicionarEndereco = nullptr;
    ui::TGroupBox* gbFiltro = nullptr;
    ui::TEditNumero* edPedido = nullptr;
    ui::TEdit* edProduto = nullptr;
    ui::TEditNumero* edQuantidade = nullptr;
    ui::TLabel* lbQuantidade = nullptr;
    TEdicaoData *edDataInicial = nullptr, *edDataFinal = nullptr;
    ui::TButton* btnAdicionar = nullptr;

    TDMEntregas* DMEntregas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // "&Adicionar": the filter's order, product, period and quantity.
    void btnAdicionarClick();
    // The quantity is offered only while a product is chosen.
    void AtualizarQuantidade();

private:
    struct TListaCodigos {
        ui::TComboBox* Lista;
        const char* Campo;
        std::vector<int> Codigos;   // -1: none (null)
    };
    std::vector<TListaCodigos> FListas;
    bool FMostrandoListas = false;
    void montar();
    ui::TComboBox* lista(const char* Nome, const char* Rotulo, const char* Campo, int X, int Y, int Largura,
                         std::vector<std::pair<const char*, int>> Itens);
    void mostrarListas();
    void atualizarSituacao();
};

void RegistrarTelaEntregas();

}  // namespace quarv
