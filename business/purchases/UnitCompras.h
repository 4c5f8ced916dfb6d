#pragma once
// "Entradas/Compras": a purchase entry with its items, retentions and
// instalments, and the import of the supplier's NF-e XML.
#include <string>

#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TColumn;
class TDBValueComboBox;
class TDBEdit;
class TDBGrid;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMCompras;

class TFormCompras : public TFormMCadastro1xN {
public:
    explicit TFormCompras(ui::TComponent* AOwner);
    TFormCompras(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    db::TDataSource dsParcelamento, dsRetencao, dsEntradaFrete, dsImportacao;
    ui::TButton *btnPesquisarNotaFiscal = nullptr, *btnRepasse = nullptr, *btnDevolucao = nullptr,
                *btnTransferencia = nullptr, *btnManifestarNFe = nullptr, *btnAbrirImportacao = nullptr;
    // The freight of a transport document (in the carrier's place).
    ui::TPanel* pnlFrete = nullptr;
    ui::TDBValueComboBox* cbTipo = nullptr;
    ui::TDBValueComboBox* cbTipoNF = nullptr;
    ui::TDBValueComboBox* cbSituacaoPedido = nullptr;
    ui::TDBValueComboBox* cbTipoDevolucao = nullptr;
    ui::TDBValueComboBox* cbNaturezaCredito = nullptr;
    ui::TDBEdit* edDataPedido = nullptr;
    ui::TDBEdit* edChaveDFe = nullptr;
    ui::TButton* btnAbrirXML = nullptr;
    ui::TButton* btnDownloadXML = nullptr;
    ui::TButton* btnGerarNotaFiscal = nullptr;
    ui::TPageControl* tsItensParcelamento = nullptr;
    ui::TTabSheet* tsItens = nullptr;
    ui::TTabSheet* tsRetencoes = nullptr;
    ui::TTabSheet* tsParcelamento = nullptr;
    ui::TDBGrid* grdParcelamento = nullptr;
    ui::TButton* btnConfirmarParcela = nullptr;
    ui::TButton* btnCancelarParcela = nullptr;
    ui::TButton* btnIncluirParcela = nullptr;
    ui::TButton* btnRemoverParcela = nullptr;
    ui::TButton* btnParcelar = nullptr;
    ui::TLabel* lbDataEntrada = nullptr;

    TDMCompras* DMCompras() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The grids' columns as wide as their titles and texts.
    void AjustarColunas();
    // What shows by the entry type and model, the emission type and whether
    // the entry is an import (all of it without a field, on a record change).
    void AtualizarLayout(db::TField* Campo);
    ui::TColumn* ColunaItem(const std::string& Campo) const;
    // F4 in a header or retention value: "Calcular percentual", the value
    // becoming that share of the sub-total.
    void PercentualComF4(ui::TDBEdit& Edit);
    // F4 on an item column: the unit conversion (unit, quantity) or a value as
    // a percentage of the item's total; true when the key was taken.
    bool TeclaF4Item(const std::string& Campo);
    // F5 (search) and F6 (register) on an item's product columns.
    bool TeclaProdutoItem(ui::TKey Tecla, const std::string& Campo);
    // "Abrir arquivo XML": the file dialog, then the import into the entry.
    void AbrirArquivoXML();

private:
    void montar();
    // A control of the form and its label ("lb" and the name after its prefix).
    void mostrar(const char* Nome, bool Visivel);
    void parcelaAlterada();
};

}  // namespace quarv
