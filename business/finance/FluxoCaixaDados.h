#pragma once
// The cash-flow projection of the company's accounts for a year, a month, a
// week or a free period: the opening balance, the receipts and expenses of
// each sub-period by category or by group, the net result and the balance
// carried from column to column. Days before today show what the accounts
// moved; from today on the open payables and receivables are added on their
// expected dates.
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// Line types of the projection (field TPLINHA), in their order.
enum TLinhaFluxoCaixa {
    lfcSaldoInicial = 2,
    lfcReceitas = 3,
    lfcReceita = 4,
    lfcTotalReceitas = 5,
    lfcDespesas = 6,
    lfcDespesa = 7,
    lfcTotalDespesas = 8,
    lfcSaldoPeriodo = 9,
    lfcSaldoFinal = 10,
};

// ISO 8601 week of a date (1..53) and the Monday of a week of a year.
int SemanaISO(rtl::TDateTime d);
rtl::TDateTime SegundaSemanaISO(int ano, int semana);

// The period of a yearly (0), monthly (1) or weekly (2) projection; the
// dates keep their values for a year below 1000, a month or week out of
// range, or a free period (3). A December week 1 is the next year's.
void PeriodoFluxoCaixa(int Tipo, int Ano, int Mes, int Semana, rtl::TDateTime& Inicial, rtl::TDateTime& Final);

// A column of the projection: its field name and its caption.
struct TColunaFluxoCaixa {
    std::string Nome;
    std::string Titulo;
};

class TDMFluxoCaixa {
public:
    // Reads its two settings (writing their defaults when missing) and makes
    // the view of the account movements by side when its text differs.
    explicit TDMFluxoCaixa(db::TIBDatabase* BancoDados = nullptr);

    void SetTipo(int v);
    void SetAno(int v);
    void SetMes(int v);
    void SetSemana(int v);
    void SetDataAtual(rtl::TDateTime v);
    void SetDataInicial(rtl::TDateTime v) { FDataInicial = v; }
    void SetDataFinal(rtl::TDateTime v) { FDataFinal = v; }
    void SetConta(int v) { FConta = v; }
    // Account codes as decimal text; anything else is refused.
    void SetContasExcluidas(const std::vector<std::string>& v);
    void SetCentroCusto(const std::string& v) { FCentroCusto = v; }
    void SetAgrupamento(int v) { FAgrupamento = v; }
    void SetIgnorarTransferencias(bool v) { FIgnorarTransferencias = v; }
    void SetIgnorarLancamentosFicha(bool v) { FIgnorarLancamentosFicha = v; }

    int Tipo() const { return FTipo; }
    int Ano() const { return FAno; }
    int Mes() const { return FMes; }
    int Semana() const { return FSemana; }
    rtl::TDateTime DataInicial() const { return FDataInicial; }
    rtl::TDateTime DataFinal() const { return FDataFinal; }
    rtl::TDateTime DataAtual() const { return FDataAtual; }
    int PeriodoMaximoDias() const { return FPeriodoMaximoDias; }
    int DiasCarenciaReceitas() const { return FDiasCarenciaReceitas; }
    const std::vector<TColunaFluxoCaixa>& Colunas() const { return FColunas; }
    // The label of TOTAL: the year, the month's name, "Semana n" or the period.
    std::string LegendaPeriodo() const;

    // Computes the projection into cdsFluxoCaixa; a free period longer than
    // the maximum is refused (rtl::Exception) with nothing changed.
    void Atualizar();
    // The index in cdsFluxoCaixa of the field of the column holding today, or -1.
    int IndiceColunaAtual() const;

    // The opening balance of the period alone (one query).
    rtl::Currency SaldoInicial();
    // The texts of the two queries as Atualizar runs them.
    std::string SQLMovimentos() const;
    std::string SQLSaldoInicial() const;

    db::TClientDataSet cdsFluxoCaixa;

private:
    db::TIBDatabase* FBancoDados;
    int FTipo = 0, FAno = 0, FMes = 0, FSemana = 0;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0, FDataAtual = 0;
    int FConta = 0;
    std::vector<int> FContasExcluidas;
    std::string FCentroCusto;
    int FAgrupamento = 0;
    bool FIgnorarTransferencias = false, FIgnorarLancamentosFicha = false;
    int FPeriodoMaximoDias = 400, FDiasCarenciaReceitas = 0;
    std::vector<TColunaFluxoCaixa> FColunas;
    int FColunaAtual = -1;

    void calcularPeriodo();
    void montarColunas();
    std::string regraConta(const std::string& campo) const;
    std::string chavePeriodo(const std::string& data) const;
};

}  // namespace quarv
