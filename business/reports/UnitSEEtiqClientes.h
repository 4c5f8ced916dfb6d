#pragma once
// "Etiquetas de Clientes": address labels of the clients chosen by list,
// birthday, place, situation, ABC class, purchase recency and products
// bought, printed with a label layout on a text printer ("M") or by the
// layout's template ("R").
#include <string>
#include <vector>

#include "business/products/filtroProdutos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TDataSet;
class TIBQuery;
}  // namespace db

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TListBox;
class TMaskEdit;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TPaginaTexto;
class TframeFiltroCampo;
class TframeFiltroCidadeRegiao;
class TframeFiltroClientes;
class TframeFiltroDataIniFin;
class TframeFiltroEtiqueta;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

// What the client query filters by; every value reaches it as a parameter.
struct TFiltroEtiquetasClientes {
    std::vector<int> Clientes;
    std::string AnivInicial, AnivFinal;   // "dd/mm" as typed, blanks where empty
    std::string Cidade, Bairro, Regiao;
    std::string Situacoes;                // one letter each
    std::string Classificacao;            // "A" to "E", empty: any
    bool OrdenarAniversario = false;
    int DiasUltCompra = 0;
    std::vector<std::string> Produtos;
    int Secao = 0, Fornecedor = 0;
    rtl::TDateTime DataCompraInicial = 0, DataCompraFinal = 0;
};

// Codes of one IN list at most (the server takes 1,500 items).
inline constexpr int ClientesPorLista = 1499;

// The client query of the filter, its values as named parameters.
std::string MontarSQLClientes(const TFiltroEtiquetasClientes& Filtro);
// The parameters of the query of MontarSQLClientes.
void AtribuirParametrosClientes(const TFiltroEtiquetasClientes& Filtro, db::TIBQuery& Consulta);

// A text-printer layout of client labels.
struct TCampoEtiquetaCliente {
    std::string Campo;
    int Linha = 0, Coluna = 0;
};
struct TLayoutEtiquetaTexto {
    int AltEtiq = 0, LargEtiq = 0, LargPag = 0, ME = 0, EPL = 1, TamFonte = 0, EspLin = 6;
    std::vector<TCampoEtiquetaCliente> Campos;
};
// The characters per inch of a font size code (0 10, 1 12, 2 17);
// "Tamanho da fonte inválida" for another.
int CPIDoTamanhoFonte(int TamFonte);
// The labels of the rows on pages of one row of labels each.
TPaginaTexto EtiquetasTexto(const TLayoutEtiquetaTexto& Layout, db::TDataSet& Clientes);

class TFormSEEtiqClientes : public TFormMSelecRel {
public:
    explicit TFormSEEtiqClientes(ui::TComponent* AOwner);
    ~TFormSEEtiqClientes() override;

    TframeFiltroClientes* frameFiltroClientes = nullptr;
    ui::TMaskEdit *edAnivINI = nullptr, *edAnivFIN = nullptr;
    ui::TButton* btnAddClientesAniv = nullptr;
    TframeFiltroCidadeRegiao* frameFiltroCidadeRegiao = nullptr;
    TframeFiltroCampo* frameFiltroBairro = nullptr;
    ui::TComboBox* CBSituacao = nullptr;
    ui::TListBox* ListaSituacao = nullptr;
    ui::TButton *btnAdicionarSituacao = nullptr, *btnExcluirSituacao = nullptr, *btnLimparSituacao = nullptr;
    ui::TComboBox* CBClassificacao = nullptr;
    ui::TCheckBox* chkOrdenarAniversario = nullptr;
    TframeFiltroEtiqueta* frameEtiqueta = nullptr;
    ui::TTabSheet* tsCompras = nullptr;
    ui::TEditNumero* edDiasUltCompra = nullptr;
    TframeFiltroProdutos* frameFiltroProdutos = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataCompra = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void btnAdicionarSituacaoClick();
    void btnAddClientesAnivClick();
    // The filters as the query takes them.
    TFiltroEtiquetasClientes Filtro() const;
    std::string MontarSQLClientes() const { return quarv::MontarSQLClientes(Filtro()); }

    std::vector<int> FClientes;
    TStr16Array FProdutos;
    rtl::TDateTime FDataCompraIni = 0, FDataCompraFin = 0;

private:
    void ImprimirEtiquetas(ui::TObject* Sender, char Tipo, const std::string& Relatorio);
    void ImprimirEtiquetasMatricial(bool Visualizar);
    void ImprimirEtiquetasRelatorio(bool Visualizar, const std::string& Relatorio);
    int FSecao = 0, FFornecedor = 0;
};

}  // namespace quarv
