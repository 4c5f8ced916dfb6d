#pragma once
// "Devolução a Fornecedor": the return register window, with its note
// buttons and the item grid (F4 serial number or discount percentage, F5
// product search, F6 product register).
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TComboBox;
class TDBEdit;
class TDBMemo;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TDMDevolucaoFornecedor;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormDevolucaoFornecedor : public TFormMCadastro1xN {
public:
    explicit TFormDevolucaoFornecedor(ui::TComponent* AOwner);
    TFormDevolucaoFornecedor(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit *edNumero = nullptr, *edData = nullptr, *edMotivo = nullptr, *edNotaFiscal = nullptr, *edNotaFornecedor = nullptr,
                *edQuantidade = nullptr, *edSubTotal = nullptr, *edDesconto = nullptr, *edPercDesconto = nullptr,
                *edTotal = nullptr;
    ui::TComboBox* cbTipo = nullptr;   // "Devolução" (7), "Devolução Simbólica" (12)
    TframeEdicaoCampoEstrangeiroLabelTop *FrameFornecedor = nullptr, *FrameTransportador = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnGerarNotaFiscal = nullptr, *btnAtribuirNotaFiscal = nullptr;
    ui::TMenuItem* ImprimirDemonstrativo1 = nullptr;

    TDMDevolucaoFornecedor* DMDevolucao() const;
    TDMCadastro* CriarDM() override;
    void FormCreate(ui::TObject* Sender) override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The grid's keys on a column; true when the key was taken.
    bool TeclaItem(ui::TKey Tecla, const std::string& Campo);

private:
    bool FMostrandoTipo = false;
    void montar();
    void mostrarTipo();
};

// The window on the main menu ("&Devolução a fornecedor...").
void RegistrarTelaDevolucaoFornecedor();

}  // namespace quarv
