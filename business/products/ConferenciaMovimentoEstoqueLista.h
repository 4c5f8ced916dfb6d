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
class TLabel;
class TSpinEdit;
class TTimer;
}  // namespace ui

namespace quarv {

class TFormConferenciaMovimentoEstoqueListaPendentes : public ui::TForm {
public:
    explicit TFormConferenciaMovimentoEstoqueListaPendentes(ui::TComponent* AOwner = nullptr,
                                                            db::TIBDatabase* bd = nullptr);

    db::TClientDataSet cdsPendentes;
    db::TDataSource dsPendentes;
    ui::TDateTimePicker* edData = nullptr;
    ui::TEdit* edNumero = nullptr;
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
    std::string secaoIni() const;
};

// "Conferência de movimento de estoque": the check of one movement, its lines
// read by the barcode reader, the volumes, closing and cancelling.
class TdlgConferenciaMovimentoEstoque : public ui::TForm {
public:
    explicit TdlgConferenciaMovimentoEstoque(ui::TComponent* AOwner = nullptr);
    void SetDM(TDMConferenciaMovimentoEstoque& DM);
    void SetNumeroMovimento(int Numero);

    db::TClientDataSet cdsItens;
    db::TDataSource dsItens;
    ui::TLabel *lblID = nullptr, *lblPedido = nullptr, *lblSituacao = nullptr;
    ui::TSpinEdit* edQuantidadeVolumes = nullptr;
    ui::TDBGrid* grdItens = nullptr;
    ui::TLabel* lblProduto = nullptr;
    ui::TEdit* edProduto = nullptr;
    ui::TCheckBox* chkRemoverItem = nullptr;
    ui::TButton *btnFinalizar = nullptr, *btnCancelarConferencia = nullptr, *btnFechar = nullptr;

    // The text of edProduto read; cleared and reselected whatever happened.
    void LerProduto();
    // Shows the check as it is now and enables what its situation allows.
    void Atualizar();

private:
    TDMConferenciaMovimentoEstoque* FDM = nullptr;
    int FNumero = 0;
};

void RegistrarConferenciaMovimentoEstoque();

}  // namespace quarv
