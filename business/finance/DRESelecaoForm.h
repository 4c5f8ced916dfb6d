#pragma once
// "Demonstrativo do Resultado do Exercício - Seleção": the income statement
// of a period, built from the operational records (sales, purchases,
// payables, receivables, account movements, receipts, payments and
// renegotiations) classified by the revenue/expense category each carries,
// and the cost of what was sold at the chosen price basis. One query gives
// every source's sums; the lines are accumulated in memory and handed to
// the report "DRE1" as the data set "DRE".
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/UnitMSelecRel.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TClientDataSet;
class TIBDatabase;
}  // namespace db
namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TframeFiltroDataIniFin;

// The price basis of the cost of what was sold.
enum TPrecoDRE { pdCustoMedio = 0, pdCompra = 1, pdCustoReposicao = 2, pdCustoGerencial = 3 };

struct TParametrosDRE {
    rtl::TDateTime DataInicial = 0, DataFinal = 0;   // both required
    int Preco = pdCustoReposicao;
    bool UsarCustoAtual = false, CalcularCustoServicos = false;
};

struct TLinhaDRE {
    int Ordem = -1;
    std::string Grupo, Subgrupo, Despesa;
    rtl::Currency Valor;
};

// The statement's lines, each (group, subgroup, line) once, compared
// without regard to case.
class TLinhasDRE {
public:
    // The configured groups ("dre.grupos": names separated by ";", each may
    // be quoted): the first is position 1; a group not among them is -1.
    explicit TLinhasDRE(const std::string& GruposConfigurados);
    // Adds the value to its line (AcumularLinhaDRE): nothing for 0; an
    // empty group named from the sign and the operational flag.
    void AcumularLinhaDRE(std::string Grupo, std::string Subgrupo, std::string Despesa, int Operacional,
                          rtl::Currency Valor);
    // One row of the query: the gross value on its line, and the difference
    // to the net value on the same line, or, for operational sales revenue,
    // on "Abatimentos sobre vendas".
    void AcumularLinha(const std::string& Grupo, const std::string& Subgrupo, const std::string& Despesa,
                       int Operacional, rtl::Currency Liquido, rtl::Currency Bruto);
    int OrdemGrupo(const std::string& Grupo) const;
    // In the order of the report: by group position, lines of one group and
    // subgroup together, otherwise as they came.
    std::vector<TLinhaDRE> Linhas() const;
    // The data set "DRE" (ORDEM, GRUPO, SUBGRUPO, DESPESA, VALOR; index
    // "idxORDEM") holding the lines.
    std::unique_ptr<db::TClientDataSet> DataSet() const;

private:
    std::vector<std::string> FGrupos;   // upper case; the first is empty
    std::vector<TLinhaDRE> FLinhas;
    std::unordered_map<std::string, size_t> FIndice;
};

// The one query of the statement (the union of every source), parameters
// DATA_INICIAL, DATA_FINAL, CALCULAR_CUSTO_SERVICOS, PRECO, USAR_CUSTO_ATUAL.
const std::string& SQLMontarDRE();
// The statement's lines of the period, on the connection (null: the main one).
std::unique_ptr<db::TClientDataSet> MontarDRE(const TParametrosDRE& Parametros, db::TIBDatabase* BancoDados = nullptr);

class TFormDRESelecao : public TFormMSelecRel {
public:
    explicit TFormDRESelecao(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TRadioGroup* rgPreco = nullptr;
    ui::TCheckBox* chkUsarCustoAtual = nullptr;
    ui::TCheckBox* chkCalcularCustoServicos = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The "DRE" data set of the current choices, owned by the caller.
    std::unique_ptr<db::TClientDataSet> MontarDRE();
    // Fills the missing average costs of the period's sales.
    void AtualizarCustoMedio();

private:
    TParametrosDRE parametros() const;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarDRE();

}  // namespace quarv
