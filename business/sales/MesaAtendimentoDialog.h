#pragma once
// The service of a table: items typed or scanned ("3*1234", remove mode),
// the item discount (F4), the comanda printout, the payments and the
// closing.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TDBGrid;
class TEdit;
class TLabel;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMMesa;
class TMesa;

class TdlgMesaAtendimento : public ui::TForm {
public:
    explicit TdlgMesaAtendimento(ui::TComponent* AOwner = nullptr);
    ~TdlgMesaAtendimento() override;

    void SetMesa(TMesa* Mesa);
    void SetDMMesa(TDMMesa* DM);

    ui::TPanel* pnlAtendimento = nullptr;
    ui::TEdit *edComanda = nullptr, *edMesa = nullptr, *edHoraChegada = nullptr, *edPedido = nullptr,
              *edAtendente = nullptr, *edSubtotal = nullptr, *edGorjeta = nullptr, *edValorAPagar = nullptr;
    db::TDataSource dsItens;
    ui::TDBGrid* grdItens = nullptr;
    ui::TLabel* lblItem = nullptr;
    ui::TEdit* edItem = nullptr;
    ui::TCheckBox* chkRemoverItem = nullptr;
    ui::TButton *btnImprimirComanda = nullptr, *btnPagamentos = nullptr, *btnFinalizar = nullptr,
                *btnFechar = nullptr;

    void AtualizarValores();
    // Enter in the entry box: "quantity*product" (or the product alone).
    void LancarEntrada();
    void DescontoItem();
    void ImprimirComanda();
    void Pagamentos();
    void FinalizarAtendimento();

private:
    TMesa* FMesa = nullptr;
    TDMMesa* FDM = nullptr;
    void modoRemover();
    void focarEntrada();
    void escolherProduto(db::TDataSet& Produtos, bool& Cancelar);
};

// The quantity and product of an entry ("3*1234", "0,5*1234", "1234");
// "Quantidade inválida" when the part before "*" is no number.
void LerEntradaMesa(const std::string& Texto, double& Quantidade, std::string& Produto);

}  // namespace quarv
