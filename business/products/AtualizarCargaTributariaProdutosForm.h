#pragma once
// "Atualizar carga tributária de produtos": products collected by section,
// supplier and NCM prefix, or typed one by one, each with a total tax
// percentage, saved through the products register with its change log.
#include <string>

#include "framework/UnitMDialogo.h"
#include "platform/db/DBClient.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TEditNumero;
class TGroupBox;
class TMaskEdit;
}  // namespace ui

namespace quarv {

class TDMProdutos;
class TframeFiltroFornecedor;
class TframeFiltroSecao;

class TFormAtualizarCargaTributariaProdutos : public TdlgModelo {
public:
    explicit TFormAtualizarCargaTributariaProdutos(ui::TComponent* AOwner = nullptr);
    ~TFormAtualizarCargaTributariaProdutos() override;

    db::TClientDataSet cdsProdutos;
    db::TDataSource dsProdutos;
    ui::TGroupBox* gbFiltro = nullptr;
    TframeFiltroSecao* frameSecao = nullptr;
    TframeFiltroFornecedor* frameFornecedor = nullptr;
    ui::TMaskEdit* edNCM = nullptr;
    ui::TEditNumero* edTotalTributos = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TDBGrid* grdProdutos = nullptr;

    TDMProdutos& DMProdutos() { return *FDMProdutos; }
    int Secao() const { return FSecao; }
    int Fornecedor() const { return FFornecedor; }

    // The products of the filter into the list with the percentage typed.
    void btnAdicionarClick();
    // Saves every listed product's percentage and closes.
    void btnOkClick();
    // The total typed, as a number (0 when empty).
    double CargaTributaria() const;   // the percentage typed

private:
    void produtoDigitado(db::TField& Campo);
    void teclaGrade(ui::TKey& Key);
    TDMProdutos* FDMProdutos = nullptr;
    int FSecao = 0;
    int FFornecedor = 0;
    bool FPreenchendo = false;
};

// The dialog of the main menu's item.
void RegistrarAtualizacaoCargaTributaria();

}  // namespace quarv
