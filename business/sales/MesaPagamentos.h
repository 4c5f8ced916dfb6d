#pragma once
// The payments of a table's bill: split among the payers (the last one
// takes the rounding), taken as the sale's cash rows and saved on closing.
#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TEdit;
class TEditNumero;
}  // namespace ui

namespace quarv {

class TDMMesa;
class TDMVendas;
class TMesa;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TdlgMesaPagamentos : public ui::TForm {
public:
    explicit TdlgMesaPagamentos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TdlgMesaPagamentos() override;

    void SetMesa(TMesa* Mesa);
    void SetDMMesa(TDMMesa* DM);
    // The bill was fully paid when the dialog closed.
    bool Pago() const { return FPago; }

    TDMVendas* Vendas() const { return FVendas; }
    db::TDataSource dsAVista;
    TframeEdicaoCampoEstrangeiroLabelTop* frmFormaPagamento = nullptr;
    ui::TDBEdit* edValor = nullptr;
    ui::TDBGrid* grdPagamentos = nullptr;
    ui::TEdit *edTotalAPagar = nullptr, *edValorPorPagante = nullptr;
    ui::TEditNumero* edQtdPagantes = nullptr;
    ui::TButton *btnIncluirParcela = nullptr, *btnConfirmar = nullptr, *btnCancelarAlteracoes = nullptr,
                *btnRemoverParcela = nullptr, *btnFechar = nullptr;

    rtl::Currency Restante() const;
    rtl::Currency ValorPorPagante() const;
    void AtualizarValores();
    void SugerirValor();
    void PagantesAlterados();
    void IncluirParcela();
    void ConfirmarParcela();
    void CancelarAlteracoes();
    void RemoverParcela();

private:
    TDMVendas* FVendas = nullptr;
    TMesa* FMesa = nullptr;
    TDMMesa* FDM = nullptr;
    rtl::Currency FRecebido;
    int FQtdPagamentos = 0;
    bool FPago = false;
    void recontar();
    void salvar();
};

}  // namespace quarv
