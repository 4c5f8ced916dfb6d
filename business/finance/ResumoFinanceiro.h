#pragma once
// "Resumo financeiro - Seleção": the financial summary of the accounts by
// day, period, month or year (reports "ResumoFinanceiro1" and
// "ResumoFinanceiro2"), its mode fixed when the window is made.
#include <string>
#include <utility>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TLabel;
class TMaskEdit;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TframeFiltroDataIniFin;

enum TModoResumoFin { mrfDiario = 0, mrfPeriodo = 1, mrfMensal = 2, mrfAnual = 3 };

// The rows of a monthly (each day of the month of Inicio) or yearly (each
// month of the year of Inicio) summary: first and last day of each.
std::vector<std::pair<rtl::TDateTime, rtl::TDateTime>> PeriodosResumo(int Modo, rtl::TDateTime Inicio);
// The first day a month ("mm/yyyy") or year ("yyyy") text stands for;
// false when the month is not 1 to 12 or the year not 1 to 9999.
bool InicioResumo(int Modo, const std::string& Texto, rtl::TDateTime& Inicio);

class TFormSEResumoFin : public TFormMSelecRel {
public:
    TFormSEResumoFin(ui::TComponent* AOwner, int Modo);

    ui::TLabel* lbData = nullptr;
    TEdicaoData* edDia = nullptr;               // mode 0
    ui::TMaskEdit* edData = nullptr;            // modes 2 and 3 (mode 0: the day's text, hidden)
    TframeFiltroDataIniFin* FramePeriodo = nullptr;   // mode 1
    ui::TGroupBox* gbTipoConta = nullptr;
    ui::TCheckBox* chkBancaria = nullptr;
    ui::TCheckBox* chkCaixa = nullptr;
    ui::TCheckBox* chkOutra = nullptr;
    ui::TCheckBox* chkIgnorarTransferencias = nullptr;
    ui::TCheckBox* chkExibirDetalhamento = nullptr;   // modes 2 and 3

    // The rows of a monthly or yearly summary, handed to its report:
    // DATA_INICIAL, DATA_FINAL, CREDITOS, DEBITOS and SALDO of the accounts
    // of the kinds ticked.
    db::TClientDataSet Periodos;

    int Modo() const { return FModo; }
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    int FModo;
    rtl::TDateTime FInicial = 0, FFinal = 0;
    std::string secaoIni() const;
    void lerOpcoes();
    void gravarOpcoes();
    bool entradaValida(rtl::TDateTime& Inicio);
    void montarPeriodos(rtl::TDateTime Inicio);
};

// The open summary of that mode brought forward, else a new one; shown.
TFormSEResumoFin* FormAbertoPorModo(int Modo);

// The four menu items and the two reports in the catalogue.
void RegistrarResumoFinanceiro();

}  // namespace quarv
