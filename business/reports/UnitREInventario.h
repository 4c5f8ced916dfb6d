#pragma once
// The older inventory layout: the products with their stock at a date,
// valued at the cost chosen (the costs of that date), grouped by section,
// location and tax rule, or as a count sheet with a line for the count.
#include <string>

#include "framework/UnitMRelatorio.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

class TFormREInventario : public TFormMRelatorio {
public:
    explicit TFormREInventario(ui::TComponent* AOwner, db::TIBDatabase* bd = nullptr);

    db::TIBQuery QyPrecoMedio;

    bool FConferencia = false, FMostrarEstoqueAtual = false, FMostrarZeradoNegativo = false,
         FMostrarZeradoNegativoInativo = false;
    int FPreco = 1;       // 0 purchase, 1 replacement, 2 average, 3 managerial
    rtl::TDateTime FDataEstoque = 0;
    void SetOrdenacao(int ordenacao);   // 0 description, 1 code, 2 reference
    void SetAgruparLocacao(bool v);
    void SetAgruparCST(bool v);
    void SetAgruparSecao(bool v);

    // The product's average cost at the stock date; when the procedure fails
    // the log gets its line and the replacement cost serves.
    rtl::Currency CalcularPrecoMedio(const std::string& produto, rtl::Currency custoReposicao);

    std::string Modelo() const override;
    void Executar(bool Visualizar, bool IgnorarVazio = false) override;

private:
    void QyRelatorioCalcFields(db::TDataSet& ds);
    void ordenar();
    void montarBandas();
    std::string FTotais;
    int FOrdenacao = 0;
    bool FAgruparLocacao = false, FAgruparCST = false, FAgruparSecao = false;
    std::string FSelect;
};

}  // namespace quarv
