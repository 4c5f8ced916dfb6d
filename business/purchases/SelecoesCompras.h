#pragma once
// The report selections of the purchases: retentions at entry
// ("RetencoesEntrada1"), purchase history per supplier ("HistoricoCompras1",
// "HistoricoCompras2") and purchase orders by product ("ListagemPedCompra2").
// Each builds its parameters (values, never SQL text) in Parametros and runs
// the report in VisualizaImprime.
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/Currency.h"

namespace ui {
class TMaskEdit;
class TRadioGroup;
class TStringGrid;
}  // namespace ui

namespace quarv {

class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCompra;
class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroProdutos;

// "Retenções na entrada - Seleção".
class TFormSelecaoRetencoesEntrada : public TFormMSelecRel {
public:
    explicit TFormSelecaoRetencoesEntrada(ui::TComponent* AOwner = nullptr);
    ~TFormSelecaoRetencoesEntrada() override;

    TframeFiltroDataIniFin *FrameEntrada = nullptr, *FrameEmissao = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameRemetente = nullptr;
    ui::TCheckBox* chkAgruparRemetente = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The run's parameters (the date frames already validated).
    TParametroArray Parametros();

private:
    TDMPessoas2* FDMPessoas = nullptr;
    rtl::TDateTime FEntradaInicial = 0, FEntradaFinal = 0, FEmissaoInicial = 0, FEmissaoFinal = 0;
};

// "Histórico de compras - Seleção".
class TFormHistoricoComprasSelecao : public TFormMSelecRel {
public:
    explicit TFormHistoricoComprasSelecao(ui::TComponent* AOwner = nullptr);
    ~TFormHistoricoComprasSelecao() override;

    ui::TRadioGroup* rgRelatorio = nullptr;   // "Listagem", "Demonstrativo"
    ui::TComboBox* cbAno = nullptr;
    ui::TMaskEdit *edMesInicial = nullptr, *edMesFinal = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;   // "Alfabética", "Total de compras"
    ui::TCheckBox *chkListarInativos = nullptr, *chkListarSemMovimento = nullptr, *chkCooperado = nullptr,
                  *chkNaoCooperado = nullptr, *chkAgruparTipoFornecedor = nullptr;
    ui::TGroupBox* gbFornecedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFornecedor = nullptr;
    // Today, as the months are worked out from it (tests set another day).
    rtl::TDateTime Hoje = 0;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void CarregarAnos();
    void AtualizarMeses();
    void AtualizarRelatorio();
    TParametroArray Parametros();
    // The twelve months of the columns, "yyyymm".
    std::vector<std::string> Meses();

private:
    TDMPessoas2* FDMPessoas = nullptr;
    int anoEscolhido();
};

// "Pedido de compra por produto - Seleção".
class TFormPedCompraProdutoSelecao : public TFormMSelecRel {
public:
    explicit TFormPedCompraProdutoSelecao(ui::TComponent* AOwner = nullptr);
    ~TFormPedCompraProdutoSelecao() override;

    // One purchase order of the list.
    struct TEntradaCompra {
        int32_t Numero = 0;
        rtl::TDateTime DataEntrada = 0;
        int32_t NotaFiscal = 0;
        std::string NomeRemetente;
        rtl::Currency TotalNota;
    };
    using TEntradaCompraArray = std::vector<TEntradaCompra>;

    TframeFiltroDataIniFin *FramePeriodo = nullptr, *FramePrevisao = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameRemetente = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    TFrameFiltroCompra* FramePedido = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    ui::TStringGrid* grdPedidos = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;
    TEntradaCompraArray Pedidos;
    std::vector<std::string> Produtos;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void AdicionarPedido();
    void RemoverPedido();
    void MostrarPedidos();
    TParametroArray Parametros();

private:
    TDMPessoas2* FDMPessoas = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FPrevisaoInicial = 0, FPrevisaoFinal = 0;
};

// The three on the main menu.
void RegistrarSelecoesCompras();

}  // namespace quarv
