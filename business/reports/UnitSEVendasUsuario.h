/*
 * Declares one selection form for each of the two reports. The constructors create the frames and
 * give some of them the address of a member here, so the members hold what was picked while the
 * frames do the editing. NovaSelecao empties the selection, and VisualizaImprime turns it into
 * query parameters.
 */
#pragma once
// The items sold below the cash price and the sales by the user who entered
// them, each a layout of its own.
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
}

namespace quarv {

class TFrameFiltroFuncionario;
class TFrameFiltroVendedor;
class TframeFiltroDataIniFin;
class TframeFiltroFornecedor;
class TframeFiltroProduto;
class TframeFiltroSecao;

class TFormSEItensVendPreco : public TFormMSelecRel {
public:
    explicit TFormSEItensVendPreco(ui::TComponent* AOwner);
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TframeFiltroProduto *frameFiltroProdutoIni = nullptr, *frameFiltroProdutoFin = nullptr;
    TframeFiltroSecao* frameFiltroSecao = nullptr;
    TframeFiltroFornecedor* frameFiltroFornecedor = nullptr;
    TFrameFiltroVendedor* frameFiltroFuncionario = nullptr;
    ui::TCheckBox* chkAgruparFunc = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The period frame receives the addresses of both members; a 0 leaves that end of the period
    // open in the query.
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    // Kept as text, with an empty string for an end not given.
    std::string FProdutoIni, FProdutoFin;

private:
    // Their addresses are handed to the section and supplier frames, so they have to stay members
    // and not become locals.
    int FSecao = 0, FFornecedor = 0;
};

class TFormSEVendasUsuario : public TFormMSelecRel {
public:
    explicit TFormSEVendasUsuario(ui::TComponent* AOwner);
    TFrameFiltroFuncionario* frameFiltroUsuario = nullptr;
    TframeFiltroDataIniFin* frameFiltroDataIniFin = nullptr;
    TFrameFiltroVendedor* frameFiltroVendedor = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

}  // namespace quarv
