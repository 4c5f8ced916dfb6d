#pragma once
// "Gráfico de compras e vendas": the purchases and the sales of each month
// of a range as two bars side by side, optionally net of returns.
#include <memory>
#include <string>

#include "platform/db/IBQuery.h"
#include "platform/report/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TImage;
class TMaskEdit;
class TPanel;
}  // namespace ui

namespace quarv {

// The month query: one row a month from the first month to the last, both
// included (MESANO, DATA_INICIAL, DATA_FINAL and the month's totals).
extern const char* const SQLComprasVendas;

class TFormGRComprasVendas : public ui::TForm {
public:
    explicit TFormGRComprasVendas(ui::TComponent* AOwner = nullptr);
    ~TFormGRComprasVendas() override;

    ui::TPanel* pnTopo = nullptr;
    ui::TMaskEdit *edMesInicial = nullptr, *edMesFinal = nullptr;
    ui::TButton *btnAtualizar = nullptr, *btnImprimir = nullptr, *btnFechar = nullptr;
    ui::TCheckBox *chkMostrarValores = nullptr, *chkAbaterDevolucoes = nullptr;
    ui::TImage* GrfPrinc = nullptr;
    db::TIBQuery QyComprasVendas;
    report::TChart Grafico;

    // Reads the months typed and loads the chart (the range swapped when
    // the last month comes first); a month or year that is no number or a
    // month outside 1-12 is shown and the chart keeps its rows.
    void Carregar();
    void btnAtualizarClick();
    void btnImprimirClick();
    // The bars from the rows loaded, net of returns while "Abater
    // devoluções" is ticked, and the foot rewritten.
    void AtualizarGrafico();
    rtl::TDateTime MesInicial() const { return FMesInicial; }
    rtl::TDateTime MesFinal() const { return FMesFinal; }
    // The chart as drawn last.
    const std::string& Png() const { return FPng; }

private:
    void desenhar();
    rtl::TDateTime FMesInicial = 0, FMesFinal = 0;
    std::unique_ptr<db::TIBTransaction> FTransacao;
    std::string FPng;
};

}  // namespace quarv
