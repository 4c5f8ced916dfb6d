#pragma once
// The layout of the product movement report: per product and for a period,
// the opening stock, each kind of movement, the closing stock worked out from
// them and the current stock; optional groups by collection, supplier,
// section and size with their totals, counts and turnover.
#include <string>
#include <vector>

#include "framework/UnitMRelatorio.h"

namespace quarv {

class TFormREMovProdutos : public TFormMRelatorio {
public:
    // bd: the connection of the queries (null: the main one).
    explicit TFormREMovProdutos(ui::TComponent* AOwner, db::TIBDatabase* bd = nullptr);

    // The opening stock of each row, at the day before "DATAINI".
    db::TIBQuery QyEstInicial;

    // Flags set by the selection before the run.
    bool FApenasDiferenca = false;
    bool FMostrarGiro = false;
    bool FDetalhe = true;        // the summary variants print footers only
    bool FLinhaRodape = false;   // the footers draw a rule under them
    void SetMostrarSemMovimento(bool v) { FMostrarSemMovimento = v; }
    // 0: turnover over the outputs; 1: over the sales.
    void SetTipoCalculoGiro(int v);
    bool MostrarSemMovimento() const { return FMostrarSemMovimento; }
    int TipoCalculoGiro() const { return FTipoCalculoGiro; }

    // The groups switched on for a run, outer first: "GHColecao",
    // "GHFornecedor", "GHSecao", "GHTamanho".
    void HabilitarGrupo(const std::string& nome);
    // The "order by" line of the variant, the query's last line.
    void SetOrdem(const std::string& ordem);

    std::string Modelo() const override;
    void AntesImprimir(report::TBeforePrintItem& item) override;

    // Whether the current row prints (the detail rule).
    bool LinhaImpressa() const;

private:
    void QyRelatorioCalcFields(db::TDataSet& ds);
    std::string Totais(const std::string& nome, const std::string& rotulo, bool linha) const;
    bool FMostrarSemMovimento = true;
    int FTipoCalculoGiro = 0;
    std::vector<std::string> FGrupos;
    std::string FSelect;
};

}  // namespace quarv
