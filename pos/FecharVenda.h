#pragma once
// The payment window: customer and term, discount, and the payment rows one
// at a time with the running totals paid, remaining and change. It edits the
// sale module's data sets; its OK checks the closing and the agreement.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TEdit;
class TLabel;
class TPanel;
class TGroupBox;
class TPopupMenu;
class TMenuItem;
class TDBEdit;
class TDBSpinEdit;
}  // namespace ui
namespace db {
class TDataSet;
class TDataSource;
}

namespace quarv::pdv {

class TDMVenda;

// The grid colour of a payment by its PIX state.
ui::TColor CorSituacaoPIX(int situacao);

class TFFecharVenda : public ui::TForm {
public:
    TFFecharVenda(ui::TComponent* owner, TDMVenda& venda);
    ~TFFecharVenda() override;

    ui::TDBEdit* edCliente;
    ui::TDBEdit* edNomeCliente;
    ui::TButton* btnPesquisarCliente;
    ui::TButton* btnDetalharConsumidor;
    ui::TDBEdit* edPrazo;
    ui::TDBEdit* edDescricaoPrazo;
    ui::TButton* btnPesquisarPrazo;
    ui::TGroupBox* gbPagamento;
    ui::TDBEdit* edFormaPagamento;
    ui::TDBEdit* edDescricaoFP;
    ui::TButton* btnPesquisarFP;
    ui::TDBEdit* edValor;
    ui::TPanel* pnCodAut;
    ui::TDBEdit* edCodAut;
    ui::TPanel* pnParcelas;
    ui::TDBSpinEdit* edParcelas;   // 1 to 420
    ui::TPanel* pnConta;
    ui::TDBEdit* edConta;
    ui::TButton* btnPesquisarConta;
    ui::TPanel* pnConveniado;
    ui::TDBEdit* edPessoa;
    ui::TButton* btnPesquisarConveniado;
    ui::TDBEdit* edNomePessoa;
    ui::TButton* btnConfirmar;
    ui::TButton* btnCancelarAlteracoes;
    ui::TButton* btnIncluir;
    ui::TButton* btnRemover;
    ui::TDBEdit* edSubtotal;
    ui::TDBEdit* edDesconto;
    ui::TDBEdit* edTotal;
    ui::TLabel* lblF3;
    ui::TDBGrid* grdPagamentos;
    ui::TPopupMenu* pmPIX;
    ui::TMenuItem* miCancelarPIX;
    ui::TMenuItem* miEstornarPIX;
    ui::TDBEdit* edPago;
    ui::TDBEdit* edRestante;
    ui::TDBEdit* edTroco;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;
    std::unique_ptr<db::TDataSource> dsVenda;
    std::unique_ptr<db::TDataSource> dsPagamento;

    // The keys pressed in the window, passed on to the sale screen's handler.
    std::function<void(ui::TKey& key, ui::TShiftState shift)> TeclaTelaVenda;

    bool HabilitarDesconto() const { return habilitarDesconto_; }
    void SetHabilitarDesconto(bool h);

    void Confirmar();
    void CancelarAlteracoes();
    void Incluir();
    void Remover();
    void OK();
    // The discount as a percentage of the subtotal (F3 in the discount).
    void CalcularDescontoPercentual();
    void PesquisarCliente();
    void PesquisarPrazo();
    void PesquisarFormaPagamento();
    void PesquisarConta();
    void PesquisarConvenio();
    void DetalharConsumidor();
    // Panels and buttons by the current payment row.
    void AtualizarPaineis();
    void AtualizarBotoes();
    // Leaving the amount: "Valor deve ser maior que zero" unless the focus
    // goes to a cancelling button.
    void SaidaValor(ui::TWinControl* destino);

private:
    // The search window over q; true when a row was chosen.
    // The code of the row chosen in the search (none when cancelled); the
    // data set is closed.
    std::optional<int> escolher(const std::string& titulo, db::TDataSet& q);
    bool pesquisar(const std::string& titulo, db::TDataSet& q);
    TDMVenda& venda_;
    bool habilitarDesconto_ = true;
};

}  // namespace quarv::pdv
