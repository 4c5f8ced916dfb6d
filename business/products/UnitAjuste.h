#pragma once
// "Ajuste de Estoque": the register window of stock adjustments, with the
// reading edit that takes "[quantity*]code" from a barcode reader, and the
// dialog "Zerar estoque" that sets a selection of products to zero.
#include <string>

#include "framework/UnitMCadastro1xN.h"
#include "framework/UnitMDialogo.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMAjuste;
class TEdicaoData;
class TframeFiltroSecao;

class TFormAjuste : public TFormMCadastro1xN {
public:
    explicit TFormAjuste(ui::TComponent* AOwner);
    TFormAjuste(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edData = nullptr, *edDataLancamento = nullptr;
    ui::TDBEdit *edResponsavel = nullptr, *edNomeResponsavel = nullptr;
    ui::TDBEdit *edValorTotal = nullptr, *edCustoTotal = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TDBCheckBox* chkIncluirQtdAEntregarEstoque = nullptr;
    ui::TGroupBox* gbAdicionarProduto = nullptr;
    ui::TLabel* lblProduto = nullptr;
    ui::TEdit* edProduto = nullptr;
    ui::TCheckBox* chkRemoverItem = nullptr;
    ui::TButton* btnZerarEstoque = nullptr;   // "&Zerar\restoque"

    TDMAjuste* DMAjuste() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void FormCreate(ui::TObject* Sender) override;

    // ---- The reading edit ----
    // One reading: the quantity and the code into the adjustment; the edit
    // is emptied, "&Remover item" unchecked and the edit focused again
    // whatever happened (an error is shown).
    void ProcessarConteudoEdit();
    void edProdutoKeyPress(char32_t& Key);
    void chkRemoverItemClick();
    void AtualizarLabelProduto();
    void LimparConteudoEdit();
    void btnZerarEstoqueClick();
    void DsDetalheDataChange();
    void GrdDetalheKeyDown(ui::TKey& Key, ui::TShiftState Shift);

private:
    void montar();
    void atualizarDataEFlag();
};

// "Zerar estoque": what the zeroing takes (all four boxes ticked at start).
class TdlgZerarEstoque : public TdlgModelo {
public:
    explicit TdlgZerarEstoque(ui::TComponent* AOwner = nullptr);
    ~TdlgZerarEstoque() override;
    TEdicaoData* edData = nullptr;
    TframeFiltroSecao* FrameSecao = nullptr;
    ui::TComboBox *FrameLocacaoInicial = nullptr, *FrameLocacaoFinal = nullptr;
    ui::TCheckBox *chkPositivo = nullptr, *chkNegativo = nullptr, *chkAtivo = nullptr, *chkInativo = nullptr;
    int Secao = 0;

    void SetData(rtl::TDateTime Data);
    rtl::TDateTime Data() const;
};

// The menu items of the adjustments: the register window and its two
// report selections.
void RegistrarTelasAjuste();

}  // namespace quarv
