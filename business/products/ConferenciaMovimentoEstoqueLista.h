#pragma once
// "Conferência de movimento": the day's movements waiting for their stock
// check, refreshed every 30 seconds, with the kinds shown kept per user and
// database, and the previous and next dates that have movements.
#include "business/products/ConferenciaMovimentoEstoqueDados.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TDBGrid;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TSpinEdit;
class TTimer;
}  // namespace ui

namespace quarv {

class TFrameFiltroFuncionario;
class TframeFiltroEtiqueta;

class TFormConferenciaMovimentoEstoqueListaPendentes : public ui::TForm {
public:
    explicit TFormConferenciaMovimentoEstoqueListaPendentes(ui::TComponent* AOwner = nullptr,
                                                            db::TIBDatabase* bd = nullptr);

    db::TClientDataSet cdsPendentes;
    db::TDataSource dsPendentes;
    ui::TDateTimePicker* edData = nullptr;
    ui::TEditNumero* edNumero = nullptr;
    ui::TCheckBox *chkVenda = nullptr, *chkTransferencia = nullptr, *chkDevolucao = nullptr, *chkEntrega = nullptr,
                  *chkEntrada = nullptr, *chkExibirEncerradas = nullptr;
    ui::TButton *btnAtualizar = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr, *btnFechar = nullptr;
    ui::TDBGrid* grdPendentes = nullptr;
    ui::TTimer* tmrPendentes = nullptr;

    // Hands the filters to the list, reopens it and keeps the kinds shown.
    void AtualizarLista();
    void MoverData(bool Posterior);
    // The selected movement's check started or resumed, then its dialog.
    void ConferirMovimentoSelecionado();

private:
    db::TIBDatabase* FBancoDados;
    TFiltroPendentes filtro() const;
    // The filters read into f; a number the box cannot read is told and
    // the box focused (false).
    bool lerFiltro(TFiltroPendentes& f);
    std::string secaoIni() const;
};

// "Conferência de movimento de estoque": the check of one movement, its lines
// read by the barcode reader, the volumes, collector and notes, closing,
// cancelling, the statement and the labels.
class TdlgConferenciaMovimentoEstoque : public ui::TForm {
public:
    explicit TdlgConferenciaMovimentoEstoque(ui::TComponent* AOwner = nullptr);
    void SetDM(TDMConferenciaMovimentoEstoque& DM);
    void SetNumeroMovimento(int Numero);

    db::TClientDataSet cdsItens;
    db::TDataSource dsItens;
    ui::TLabel *lblID = nullptr, *lblData = nullptr, *lblPedido = nullptr, *lblSituacao = nullptr,
               *lblDestinatario = nullptr;
    ui::TGroupBox* gbEndereco = nullptr;
    ui::TLabel *lblLogradouro = nullptr, *lblBairro = nullptr, *lblCidade = nullptr;
    TFrameFiltroFuncionario *frameVendedor = nullptr, *frameColetador = nullptr, *frameConferente = nullptr;
    ui::TSpinEdit* edQuantidadeVolumes = nullptr;
    ui::TMemo* memObservacoes = nullptr;
    ui::TLabel *lblCodigoAtual = nullptr, *lblDescricaoAtual = nullptr;
    ui::TDBGrid* grdItens = nullptr;
    ui::TLabel *lblProduto = nullptr, *lblMultiplicador = nullptr;
    ui::TEdit* edProduto = nullptr;
    ui::TCheckBox* chkRemoverItem = nullptr;
    ui::TButton *btnFinalizar = nullptr, *btnVisualizar = nullptr, *btnImprimirEtiquetas = nullptr,
                *btnCancelarConferencia = nullptr, *btnFechar = nullptr;

    // The text of edProduto read with the multiplier; cleared and reselected
    // whatever happened, the multiplier back to 1.
    void LerProduto();
    // F3: the quantity of the next reading.
    void InformarMultiplicador();
    void SetMultiplicador(double Fator);
    double Multiplicador() const { return FMultiplicador; }
    // The reading's caption and colours by "&Remover item".
    void AtualizarLabelProduto();
    // Shows the check as it is now and enables what its situation allows.
    void Atualizar();
    // "&Imprimir etiquetas": the reprint authorisation, then the label dialog.
    void ImprimirEtiquetas();

private:
    TDMConferenciaMovimentoEstoque* FDM = nullptr;
    int FNumero = 0;
    double FMultiplicador = 1;
    bool FAtualizando = false;
};

// "Imprimir etiquetas": the check's totals with a product and a volume label
// flag each, the two label layouts, and printing.
class TdlgConferenciaMovimentoEstoqueEtiquetas : public ui::TForm {
public:
    explicit TdlgConferenciaMovimentoEstoqueEtiquetas(ui::TComponent* AOwner = nullptr);
    void SetDM(TDMConferenciaMovimentoEstoque& DM);

    db::TClientDataSet cdsTotais;
    db::TDataSource dsTotais;
    ui::TDBGrid* grdTotais = nullptr;
    TframeFiltroEtiqueta *frameEtiquetaProduto = nullptr, *frameEtiquetaVolume = nullptr;
    ui::TButton *btnImprimir = nullptr, *btnOk = nullptr, *btnCancelar = nullptr;

    // A click on a flag cell of the current row.
    void AlternarMarca(const std::string& Campo);
    // "&Imprimir": the confirmation, then the labels of the rows marked.
    void Imprimir();
    // The totals with the flags as the grid shows them.
    std::vector<TTotalConferencia> Totais() const;

private:
    TDMConferenciaMovimentoEstoque* FDM = nullptr;
};

void RegistrarConferenciaMovimentoEstoque();

}  // namespace quarv
