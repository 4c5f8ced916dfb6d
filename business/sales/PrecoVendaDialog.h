#pragma once
// "Edição do preço de venda": while an item's unit price is edited, the
// item's cost, discount and three margins (over cost MLC, over the price
// MLV, net of the variable cost MLL) and the order's totals with the same
// margins. A margin typed gives the price; a price typed goes into the
// item's row as the edit is left (there is no OK: closing keeps it).
#include <string>

#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/Forms.h"

namespace ui {
class TDBEdit;
class TEdit;
class TEditNumero;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TdlgPrecoVenda : public ui::TForm {
public:
    // Binds the price edit to the field of the data set (the sale-price
    // decimals read through bd, null: the main connection).
    TdlgPrecoVenda(ui::TComponent* AOwner, const std::string& CampoPreco, db::TDataSet* Dados,
                   db::TIBDatabase* bd = nullptr);

    db::TDataSource dsDados;
    ui::TEdit *edCodItem, *edDescricaoItem, *edCustoGerencial, *edCustoVariavel;
    ui::TDBEdit* edPreco;
    ui::TEditNumero *edMLC, *edMLV, *edMLL;
    ui::TEdit* edDescontoUnitario;
    ui::TGroupBox* gbTotais;   // "Totais do pedido"
    ui::TEdit *edCustoGerencialTotal, *edCustoVariavelMedia, *edSubtotal, *edDescontoTotal;
    ui::TEdit *edMLCTotal, *edMLVTotal, *edMLLTotal;

    void SetCodItem(const std::string& v);
    void SetDescricaoItem(const std::string& v);
    void SetCustoGerencial(rtl::Currency v);
    void SetCustoVariavel(double v);
    void SetCustoGerencialTotal(rtl::Currency v);   // and Recalcular
    void SetCustoVariavelMedia(double v);
    void SetSubtotal(rtl::Currency v);              // and Recalcular
    rtl::Currency GetSubtotal() const { return FSubtotal; }
    void SetDescontoTotal(rtl::Currency v);
    // A margin typed or set: the price from it unless the margins are being
    // worked out ("Percentual inválido" for MLV, or MLL plus the variable
    // cost, above 100).
    void SetMLC(double v);
    void SetMLV(double v);
    void SetMLL(double v);
    double MLC() const { return FMLC; }
    double MLV() const { return FMLV; }
    double MLL() const { return FMLL; }
    double MLCTotal() const { return FMLCTotal; }
    double MLVTotal() const { return FMLVTotal; }
    double MLLTotal() const { return FMLLTotal; }
    // The unit price of the field edited (VALORUNIT: the sale decimals, up
    // to four), and the unit discount of its PDESCONTO.
    double DescontoUnitario() const;
    double PrecoUnitario() const;
    void SetPrecoUnitario(double v);

    void CalcularMargens();
    void Recalcular();

private:
    enum TMargem { mgMLC, mgMLV, mgMLL };
    void definirMargem(TMargem m, double v);
    double precoUnitarioDaMargem(TMargem m, double x) const;
    void mostrarPercentual(ui::TEdit* e, double v);
    void precoAlterado();
    void ligarMargemDigitada(ui::TEditNumero* e, TMargem m);

    std::string FCampoPreco;
    db::TDataSet* FDados;
    int FDecimais = 0;
    bool FCalculando = false;
    double FPrecoUnitarioLembrado = 0;
    rtl::Currency FCusto, FCustoTotal, FSubtotal, FDescontoTotal;
    double FCustoVariavel = 0, FCustoVariavelMedia = 0;
    double FMLC = 0, FMLV = 0, FMLL = 0, FMLCTotal = 0, FMLVTotal = 0, FMLLTotal = 0;
    double FEntrada[3] = {0, 0, 0};   // each margin edit's value when it was entered
};

}  // namespace quarv
