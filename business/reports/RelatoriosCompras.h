#pragma once
// The purchase-entry reports: entries by sender ("EntradasRemte1/2"), by
// product ("EntradasProduto1/2") and by period ("EntradasPeriodo1/2").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TStringGrid;
class TComboBox;
class TEdit;
class TEditNumero;
class TRadioButton;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCompra;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroProdutos;
class TframeFiltroSecao;

// The windows of the purchase, payable and settled-account reports on the
// main menu.
void RegistrarRelatoriosCompras();

// "(Todas as entradas)", "(Compras)" and each entry type but the purchase
// order and the draft, as "CP - Compra".
void PreencherTiposEntrada(ui::TComboBox& Combo);
// "TIPO" (the item's first two characters) and "temTIPO" (-1 every entry,
// 0 the purchases, 1 the one type) of the chosen item.
void ParametrosTipoEntrada(TParametroArray& P, const ui::TComboBox& Combo);

class TFormSEComprasFornec : public TFormMSelecRel {
public:
    explicit TFormSEComprasFornec(ui::TComponent* AOwner);
    ~TFormSEComprasFornec() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameRemetente = nullptr;
    TframeFiltroCampo* FrameDestino = nullptr;
    TFrameFiltroCompra* FramePedido = nullptr;
    TEdicaoNumero* edNotaFiscal = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    ui::TRadioButton *chkDataEntrada = nullptr, *chkDataFatura = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TCheckBox *chkAgruparDestino = nullptr, *chkMostrarParcelamento = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The destination and its boxes only for the listings, not the totals.
    void RGTipoRelClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro* FDMPessoas = nullptr;
};

class TFormSEComprasProduto : public TFormMSelecRel {
public:
    explicit TFormSEComprasProduto(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TEdicaoNumero *edNumPedido = nullptr, *edNotaFiscal = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkMostrarSeriacao = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    ui::TEdit *edNumeroSerie = nullptr, *edChassi = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::vector<std::string> FProdutos;

private:
    int FSecao = 0, FFornecedor = 0;
};

class TFormSEComprasPeriodo : public TFormMSelecRel {
public:
    explicit TFormSEComprasPeriodo(ui::TComponent* AOwner);
    ~TFormSEComprasPeriodo() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameRemetente = nullptr;
    TEdicaoNumero *edNumPedido = nullptr, *edNotaFiscal = nullptr, *edControle = nullptr;
    ui::TCheckBox *chkAgruparControle = nullptr, *chkMostrarParcelamento = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro* FDMPessoas = nullptr;
};

class TFrameFiltroVendedor;

// The purchase orders of a period, expected date, sender, employee and
// situation ("ListagemPedCompra1").
class TFormSEListagemPedCompra : public TFormMSelecRel {
public:
    explicit TFormSEListagemPedCompra(ui::TComponent* AOwner);
    ~TFormSEListagemPedCompra() override;
    TframeFiltroDataIniFin *FramePeriodo = nullptr, *FramePrevisao = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameRemetente = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    ui::TComboBox* cbSituacao = nullptr;
    ui::TRadioGroup* RGTipoRel = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FPrevisaoIni = 0, FPrevisaoFin = 0;

private:
    TDMCadastro* FDMPessoas = nullptr;
};

class TframeFiltroProduto;

// The goods entries the user lists for a report, in a grid ("Nº Pedido",
// "Data Entrada", "Nota Fiscal", "Fornecedor", "Total Nota R$").
class TListaEntradas {
public:
    struct TEntrada {
        int Numero = 0, NotaFiscal = 0;
        rtl::TDateTime Data = 0;
        std::string Fornecedor;
        rtl::Currency Total;
    };
    // Titulos: the five captions; NaoLocalizada: the message of an entry
    // that is none (or a purchase order).
    void Montar(ui::TStringGrid* Grade, std::vector<std::string> Titulos, std::string NaoLocalizada);
    // The entry of that number appended ("Pedido já está adicionado à lista"
    // when listed); 0 does nothing.
    void Adicionar(int Numero);
    // The entry of the selected row, if any, removed.
    void Remover();
    void Limpar();
    const std::vector<TEntrada>& Entradas() const { return entradas_; }
    std::vector<int> Numeros() const;

private:
    void mostrar();
    ui::TStringGrid* grade_ = nullptr;
    std::string naoLocalizada_;
    std::vector<TEntrada> entradas_;
};

// The items of the goods entries for checking or distribution
// ("RomaneioEntradas1").
class TFormSERomaneioEntradas : public TFormMSelecRel {
public:
    explicit TFormSERomaneioEntradas(ui::TComponent* AOwner);
    ~TFormSERomaneioEntradas() override;
    TframeFiltroDataIniFin* FrameDataEntrada = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparPedido = nullptr, *chkConferencia = nullptr,
                  *chkMostrarQuantidade = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    TFrameFiltroCompra* FramePedido = nullptr;
    ui::TStringGrid* grdPedidos = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    TListaEntradas Lista;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void btnAdicionarClick();
    void btnRemoverClick();
    // "Mostrar quantidades" only in check mode; leaving it prints them.
    void chkConferenciaClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    std::vector<TDMCadastro*> modulos_;
};

// The products by their share of the sales of a period ("ProdCurvaABC1").
class TFormSEProdCurvaABC : public TFormMSelecRel {
public:
    explicit TFormSEProdCurvaABC(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* frameFiltroDataIniFin1 = nullptr;
    ui::TComboBox* cbClassificacao = nullptr;   // hidden: always empty
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// The sales of a vaccine by batch ("FichaControleVacina1").
class TFormFichaControleVacinaSelecao : public TFormMSelecRel {
public:
    explicit TFormFichaControleVacinaSelecao(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TframeFiltroProduto* FrameProduto = nullptr;
    ui::TComboBox* cbPartida = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The batches of the chosen product as the combo's list.
    void cbPartidaEnter();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    std::string FProduto;
};

class TEdicaoData;
class TframeFiltroColecaoIniFin;

// What to buy of each product for the sales expected up to a stock date, by
// the average daily sales of a period ("SugestaoCompra1").
class TFormSESugestaoCompra : public TFormMSelecRel {
public:
    explicit TFormSESugestaoCompra(ui::TComponent* AOwner);
    ~TFormSESugestaoCompra() override;
    TEdicaoData *edDataCompra = nullptr, *edDataEstoque = nullptr;
    TframeFiltroDataIniFin* FramePeriodoMediaVendas = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    TframeFiltroFornecedor* FrameFornecedor = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameMarca = nullptr, *FrameVendedor = nullptr;
    TframeFiltroColecaoIniFin* FrameColecao = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkMultiplosFornecedores = nullptr,
                  *chkMostrarCodigoItemFornecedor = nullptr, *chkApenasSugestao = nullptr, *chkAbaterDevolucoes = nullptr,
                  *chkIncluirDevolucoesFornecedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void AgruparCheckBoxClick(ui::TObject* Sender);
    // The two supplier options only under the supplier grouping.
    void chkAgruparFornecedorClick();
    rtl::TDateTime FMediaIni = 0, FMediaFin = 0;
    std::vector<std::string> FProdutos;

private:
    int FSecao = 0, FFornecedor = 0;
    std::vector<TDMCadastro*> modulos_;
};

// The sale prices the cost of the goods of the listed entries suggests at an
// ideal margin ("SugestaoPreco1").
class TFormSESugestaoPreco : public TFormMSelecRel {
public:
    explicit TFormSESugestaoPreco(ui::TComponent* AOwner);
    ~TFormSESugestaoPreco() override;
    TframeFiltroDataIniFin* FrameDataEntrada = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr;
    ui::TCheckBox *chkAgruparSecao = nullptr, *chkMostrarSemEstoque = nullptr;
    ui::TComboBox* cbTipoEntrada = nullptr;
    TFrameFiltroCompra* FramePedido = nullptr;
    ui::TStringGrid* grdPedidos = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    ui::TEditNumero* edMargemIdeal = nullptr;
    ui::TRadioGroup* rgTipoCalculo = nullptr;
    TListaEntradas Lista;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void btnAdicionarClick();
    void btnRemoverClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    std::vector<TDMCadastro*> modulos_;
};

// What came in and went out, in goods and money, from a date
// ("ResumoFisicoFin1").
class TFormResumoFisicoFinanceiroSelecao : public TFormMSelecRel {
public:
    explicit TFormResumoFisicoFinanceiroSelecao(ui::TComponent* AOwner);
    TEdicaoData* edDataInicial = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The entries of a period by the type of their products
// ("EntradasTipoProd1").
class TFormSEEntradasTipoProd : public TFormMSelecRel {
public:
    explicit TFormSEEntradasTipoProd(ui::TComponent* AOwner);
    ~TFormSEEntradasTipoProd() override;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFornecedor = nullptr;
    ui::TComboBox *cbTipoEntrada = nullptr, *cbTipoProduto = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro* FDMFornecedores = nullptr;
};

// The purchase orders ("PedCompra1") of a number, period, sender and user.
class TFormSEPedCompra : public TFormMSelecRel {
public:
    explicit TFormSEPedCompra(ui::TComponent* AOwner);
    ~TFormSEPedCompra() override;
    TEdicaoNumero* edNumPedido = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameFornecedor = nullptr;
    TFrameFiltroVendedor* FrameVendedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

private:
    TDMCadastro* FDMPessoas = nullptr;
};

}  // namespace quarv
