#pragma once
// "Entradas/Compras": a purchase entry with its items, retentions and
// instalments, and the import of the supplier's NF-e XML.
#include <string>

#include "framework/UnitMCadastro1xN.h"
#include "registers/CaixasDespesaGrupo.h"

namespace ui {
class TButton;
class TCheckBox;
class TColumn;
class TComboBox;
class TDBComboBox;
class TDBNavigator;
class TDBValueComboBox;
class TDBEdit;
class TDBGrid;
class TGroupBox;
class TLabel;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMCompras;
class TFrameModeloDFLabelTop;
class TframeEdicaoCampoEstrangeiroLabelTop;
class TframeSintegraR50;

class TFormCompras : public TFormMCadastro1xN {
public:
    explicit TFormCompras(ui::TComponent* AOwner);
    TFormCompras(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);
    void FormShow(ui::TObject* Sender) override;

    db::TDataSource dsParcelamento, dsRetencao, dsEntradaFrete, dsImportacao;
    ui::TButton *btnPesquisarNotaFiscal = nullptr, *btnRepasse = nullptr, *btnDevolucao = nullptr,
                *btnTransferencia = nullptr, *btnManifestarNFe = nullptr, *btnAbrirImportacao = nullptr;
    // The freight of a transport document (in the carrier's place).
    ui::TPanel* pnlFrete = nullptr;
    // A returned sale's panel: adding sales (not available yet) and whether
    // the search covers every client.
    ui::TPanel* pnlDevolucaoVenda = nullptr;
    ui::TCheckBox* chkTodosClientes = nullptr;
    ui::TDBValueComboBox* cbTipo = nullptr;
    ui::TDBValueComboBox* cbTipoNF = nullptr;
    ui::TDBValueComboBox* cbModalidadeFrete = nullptr;
    ui::TDBValueComboBox* cbSituacaoPedido = nullptr;
    ui::TDBValueComboBox* cbTipoDevolucao = nullptr;
    ui::TDBValueComboBox* cbNaturezaCredito = nullptr;
    ui::TDBEdit* edDataPedido = nullptr;
    // The document model (stored as its two-digit code).
    TFrameModeloDFLabelTop* FrameModeloDF = nullptr;
    // The sender's control number.
    ui::TDBEdit* edNumCtrlForn = nullptr;
    ui::TDBEdit* edChaveDFe = nullptr;
    ui::TButton* btnAbrirXML = nullptr;
    ui::TButton* btnDownloadXML = nullptr;
    ui::TButton* btnGerarNotaFiscal = nullptr;
    ui::TPageControl* tsItensParcelamento = nullptr;
    ui::TTabSheet* tsItens = nullptr;
    ui::TTabSheet* tsRetencoes = nullptr;
    ui::TTabSheet* tsParcelamento = nullptr;
    // "&2 Dados Fiscais": the entry's fiscal records.
    ui::TTabSheet* tsDadosFiscais = nullptr;
    TframeSintegraR50* FrameSintegraR50 = nullptr;
    // FUNRURAL, ISSQN and the federal retentions.
    ui::TPanel* pnlRetencao = nullptr;
    ui::TDBGrid* grdParcelamento = nullptr;
    ui::TButton* btnConfirmarParcela = nullptr;
    ui::TButton* btnCancelarParcela = nullptr;
    ui::TButton* btnIncluirParcela = nullptr;
    ui::TButton* btnRemoverParcela = nullptr;
    ui::TButton* btnParcelar = nullptr;
    ui::TLabel* lbDataEntrada = nullptr;
    // The look-ups: F5 searches through the entry module, F6 opens the key's
    // register (none for the carrier). The sender and the carrier.
    TframeEdicaoCampoEstrangeiroLabelTop* FrameRemetente = nullptr;       // "Remetente"
    TframeEdicaoCampoEstrangeiroLabelTop* FrameTransportador = nullptr;   // "Transportador"
    // Free text: the entry's distinct destinations are listed on entering it.
    ui::TDBComboBox* CBDestino = nullptr;
    // The freight's city searches (also F5 in a city's name or state).
    ui::TSpeedButton* btnPesquisarCidadeOrigem = nullptr;
    ui::TSpeedButton* btnPesquisarCidadeDestino = nullptr;
    // The instalment panel: the group "Parcela" on the current instalment.
    ui::TGroupBox* gbParcela = nullptr;
    ui::TDBValueComboBox* cbTipoParcela = nullptr;   // read-only
    ui::TLabel* lbDataVencto = nullptr;              // "Vencimento" / "Data pagto."
    ui::TDBComboBox* cbDespesa = nullptr;
    ui::TDBComboBox* cbGrupo = nullptr;
    TCaixasDespesaGrupo FDespesaGrupo;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameFormaPagto = nullptr;    // "Forma de pagto."
    TframeEdicaoCampoEstrangeiroLabelTop* FrameConta = nullptr;         // "Conta": number and bank
    TframeEdicaoCampoEstrangeiroLabelTop* FrameResponsavel = nullptr;   // "Responsável" (master only)
    TframeEdicaoCampoEstrangeiroLabelTop* FrameConvenio = nullptr;      // "Destinatário"
    TframeEdicaoCampoEstrangeiroLabelTop* FrameCCusto = nullptr;        // "Centro de Custo"
    ui::TDBNavigator* navParcelamento = nullptr;

    TDMCompras* DMCompras() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void FormActivate(ui::TObject* Sender) override;
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action) override;
    void AtualizaBotoes() override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The search callbacks of the look-up frames (the entry module's searches).
    void PesquisarFornecedores(ui::TObject* Sender);
    void PesquisarTransportadores(ui::TObject* Sender);
    void PesquisarFormaPagamento(ui::TObject* Sender);
    void PesquisarConta(ui::TObject* Sender);
    void PesquisarResponsavel(ui::TObject* Sender);
    void PesquisarConvenio(ui::TObject* Sender);
    void PesquisarCCusto(ui::TObject* Sender);
    // The instalment panel after a change of the current instalment (Field
    // null: another row): the frames of its type, the due date's label, the
    // creditor by the agreement kind, the expense and group lists.
    void dsParcelamentoDataChange(db::TField* Field);
    // F6 in the expense or group box: its register (modal, when the menu
    // offers it), then the box lists what is stored.
    void TeclaDespesaGrupo(ui::TComboBox& Caixa, ui::TKey& Key);

    // The grids' columns as wide as their titles and texts.
    void AjustarColunas();
    // What shows by the entry type and model, the emission type and whether
    // the entry is an import (all of it without a field, on a record change).
    void AtualizarLayout(db::TField* Campo);
    ui::TColumn* ColunaItem(const std::string& Campo) const;
    // The user chose a model: it goes into the entry, whose layout follows it.
    void ModeloEscolhido();
    // The button beside a header or retention value (and F4 in it):
    // "Calcular percentual", the value becoming that share of the sub-total.
    void ValorComPercentual(ui::TDBEdit& Edit);
    void CalcularPercentualSubtotal(ui::TDBEdit& Edit);
    // F4 on an item column: the unit conversion (unit, quantity) or a value as
    // a percentage of the item's total; true when the key was taken.
    bool TeclaF4Item(const std::string& Campo);
    // F5 (search) and F6 (register) on an item's product columns.
    bool TeclaProdutoItem(ui::TKey Tecla, const std::string& Campo);
    // "Abrir arquivo XML": the file dialog, then the import into the entry.
    void AbrirArquivoXML();

private:
    void montar();
    void montarCabecalho();
    void montarValores();
    void montarBotoes();
    void montarPaginas();
    void montarDevolucaoEFrete();
    void montarItens();
    // The item tabs take what the header leaves: more when neither the
    // freight nor the returned-sale panel is shown under it.
    void ajustarAlturaItens();
    void montarRetencoes();
    void montarParcelamento();
    // A control of the form and its label ("lb" and the name after its prefix).
    void mostrar(const char* Nome, bool Visivel);
    void parcelaAlterada();
};

}  // namespace quarv
