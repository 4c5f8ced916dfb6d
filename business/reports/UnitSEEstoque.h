#pragma once
// "Estoque - Seleção": the stock position of the products at a date, valued
// at cost and at sale price, in eleven variants: the complete ones and
// "Estoque Simples" run the templates "Estoque2" and "Estoque1"; the
// simplified ones total the stock per section, supplier, section and
// supplier, section and size, or section, size and supplier.
#include <string>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TEdicaoData;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroColecaoIniFin;
class TframeFiltroDataIniFinH;

class TFormSEEstoque : public TFormMSelecRel {
public:
    explicit TFormSEEstoque(ui::TComponent* AOwner);
    ~TFormSEEstoque() override;

    TEdicaoData* edDataEstoque = nullptr;
    ui::TComboBox* CBRelatorio = nullptr;
    TFrameFiltroCampoEstrangeiro *FrameSecao = nullptr, *FrameFornecedor = nullptr, *FrameMarca = nullptr;
    ui::TEdit *edTamINI = nullptr, *edTamFIN = nullptr;
    TframeFiltroColecaoIniFin* frameFiltroColecaoIniFin = nullptr;
    TframeFiltroDataIniFinH *FrameUltimaCompra = nullptr, *FrameUltimaVenda = nullptr,
                            *FrameValidadeSeriacao = nullptr;
    ui::TCheckBox *chkComEstoque = nullptr, *chkEstoqueZero = nullptr, *chkEstoqueNeg = nullptr,
                  *chkMostrarSeriacao = nullptr, *chkUsarPrecoAtual = nullptr;
    // Shown only where the older layouts are enabled.
    ui::TCheckBox* chkUsarModeloAntigo = nullptr;
    ui::TComboBox* cbTipoProduto = nullptr;
    ui::TRadioGroup* rgPreco = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

    void CBRelatorioChange();
    void rgPrecoClick();
    void chkMostrarSeriacaoClick();
    void edDataEstoqueChange();
    void chkUsarModeloAntigoClick();
    // The old layout is chosen (its box shown and ticked).
    bool ModeloAntigo() const;

    // The variants that list product by product (0, 3, 6, 8, 10).
    static bool Completo(int variante);

private:
    TDMCadastro *FDMSecoes = nullptr, *FDMFornecedores = nullptr, *FDMMarcas = nullptr;
    rtl::TDateTime FCompraIni = 0, FCompraFin = 0, FVendaIni = 0, FVendaFin = 0, FValidadeIni = 0,
                   FValidadeFin = 0;
    void executarAntigo(ui::TObject* Sender, int variante, const std::string& pos, const std::string& zer,
                        const std::string& neg);
    void executarSimplificado(ui::TObject* Sender, int variante, const std::string& pos, const std::string& zer,
                              const std::string& neg);
};

// The menu items of the product reports and their templates.
void RegistrarRelatoriosProdutos();

}  // namespace quarv
