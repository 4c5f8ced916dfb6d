#pragma once
// "Lista de Preços - Seleção": the products with their sale prices, by the
// template "ListaPrecos1" or as a text page for a dot-matrix printer with up
// to six price tables side by side ("Lista de Preços 2").
#include <string>
#include <vector>

#include "business/reports/filtroPrecos.h"
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFrameEdicaoMemoIni;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroDataIniFin;
class TPaginaTexto;

// What the text page lists and shows.
struct TOpcoesListaPrecos {
    int Secao = 0, Fornecedor = 0;
    std::vector<std::string> Observacoes;
    bool Visualizar = true;
    bool MostrarCodBarras = false, MostrarEstoque = false, MostrarCusto = false, MostrarPrecoUnit = false;
    bool ListarServicos = true, SoAtivos = true, SoComEstoque = true, SoComPreco = true;
    bool AgruparFornecedor = false, AgruparSecao = true;
    int Identificacao = 0;   // 0 code, 1 reference, 2 bar code
    TPrecosLista Precos{-1, -1, -1, -1, -1, -1};
    rtl::TDateTime DataFinal = 0, DataInicial = 0;
};

// The text page of the price list (as ImprimirListaPrecos prints it).
TPaginaTexto MontarListaPrecos(const TOpcoesListaPrecos& Opcoes);
// Prints it: the preview, or the printer set-up and the printer.
void ImprimirListaPrecos(const TOpcoesListaPrecos& Opcoes);

class TFormSEListaPrecos : public TFormMSelecRel {
public:
    explicit TFormSEListaPrecos(ui::TComponent* AOwner);
    ~TFormSEListaPrecos() override;

    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    ui::TComboBox *CBRelatorio = nullptr, *cbCodIdentificacao = nullptr;
    ui::TCheckBox *chkSemPreco = nullptr, *chkSemEstoque = nullptr, *chkInativos = nullptr, *chkServicos = nullptr,
                  *chkAgruparSecao = nullptr, *chkAgruparFornecedor = nullptr, *chkMostrarPrecoUnit = nullptr,
                  *chkMostrarCodigoBarras = nullptr, *chkMostrarEstoque = nullptr, *chkMostrarPrecoCusto = nullptr,
                  *chkUsarEspacamentoDuplo = nullptr;
    TframeFiltroPrecos* frameFiltroPrecos = nullptr;
    TFrameEdicaoMemoIni* FrameObservacoes = nullptr;

    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TPrecosLista FPrecosLista{-1, -1, -1, -1, -1, -1};

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void CBRelatorioChange();
    void AtualizarPrecoUnitario();
    // The text page's options as the controls stand.
    TOpcoesListaPrecos Opcoes(bool Visualizar) const;

private:
    TDMCadastro *FDMSecoes = nullptr, *FDMFornecedores = nullptr;
};

}  // namespace quarv
