/*
 * Declares the selection form whose controls are public and filled in by its constructor. Dates
 * and products are stored in fields that the filter frames are bound to, and both lookup modules
 * belong to the form.
 */
#pragma once
// Transfers (goods sent out or sent to be sold) by product
// ("Transferencia2").
#include <string>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
// Forward declarations are enough here, since the form holds only pointers to these types.
class TCheckBox;
class TComboBox;
class TEdit;
}  // namespace ui

namespace quarv {

class TDMMarcas;
class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TFrameFiltroCampoEstrangeiroLabelTop;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroProdutos;
class TframeFiltroSecao;

class TFormSETransfProduto : public TFormMSelecRel {
public:
    explicit TFormSETransfProduto(ui::TComponent* AOwner);
    ~TFormSETransfProduto() override;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroProdutos* FrameProdutos = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameMarca = nullptr;
    TFrameFiltroCampoEstrangeiroLabelTop* FrameDestinatario = nullptr;
    ui::TCheckBox *chkAgruparFornecedor = nullptr, *chkSimplificadoFornecedor = nullptr, *chkAgruparMarca = nullptr,
                  *chkSimplificadoMarca = nullptr, *chkMostrarSeriacao = nullptr;
    ui::TComboBox* cbTipo = nullptr;
    ui::TEdit *edNumeroSerie = nullptr, *edChassi = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // Must run after any change to the grouping boxes; accepts null when no box was clicked.
    void chkAgruparClick(ui::TObject* Sender);
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    // Filled through a pointer held by FrameProdutos.
    std::vector<std::string> FProdutos;

private:
    int FSecao = 0, FFornecedor = 0;
    // Owned: created in the constructor and freed in the destructor.
    TDMMarcas* FDMMarcas = nullptr;
    TDMPessoas2* FDMPessoas = nullptr;
};

}  // namespace quarv
