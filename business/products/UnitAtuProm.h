#pragma once
// "Atualizar Promoção de Produtos": products picked by filters or typed in
// the grid, each with its promotion type, percentages and validity, written
// with "OK" as one new promotion level per listed row.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMPromocao;
class TFrameFiltroDataHoraIniFin;
class TframeFiltroColecaoIniFin;
class TframeFiltroDataIniFinH;
class TframeFiltroFornecedor;
class TframeFiltroProduto;
class TframeFiltroSecao;

class TFormAtualizarPromocaoProdutos : public ui::TForm {
public:
    explicit TFormAtualizarPromocaoProdutos(ui::TComponent* AOwner = nullptr);
    ~TFormAtualizarPromocaoProdutos() override;

    ui::TGroupBox* gbFiltro = nullptr;
    TframeFiltroProduto *frameProdutoInicial = nullptr, *frameProdutoFinal = nullptr;
    TframeFiltroSecao* frameSecao = nullptr;
    TframeFiltroFornecedor* frameFornecedor = nullptr;
    TframeFiltroColecaoIniFin* frameColecao = nullptr;
    TframeFiltroDataIniFinH *frameUltimaCompra = nullptr, *frameUltimaVenda = nullptr;
    ui::TCheckBox* cbApenasEstoque = nullptr;
    ui::TComboBox* cbTipoPromocao = nullptr;   // "Geral", "Á Vista / A Prazo"
    ui::TPanel *pnGeral = nullptr, *pnVistaPrazo = nullptr;
    ui::TEditNumero *edPercG = nullptr, *edPercV = nullptr, *edPercP = nullptr;
    TFrameFiltroDataHoraIniFin* framePeriodo = nullptr;
    ui::TButton *btSelecionar = nullptr, *btOK = nullptr, *btCancelar = nullptr;
    db::TDataSource dsPromocao;
    ui::TDBGrid* grdPromocao = nullptr;

    TDMPromocao& DM() { return *FDM; }

    void btSelecionarClick();
    void btOKClick();
    void cbTipoPromocaoChange();
    void LimparFiltros();

private:
    void percentualAlterado();
    void teclaGrade(ui::TKey& Key);
    TDMPromocao* FDM = nullptr;
    int FSecao = 0, FFornecedor = 0;
    std::string FProdutoInicial, FProdutoFinal;
};

// The dialog of the main menu's item.
void RegistrarAtualizarPromocao();

}  // namespace quarv
