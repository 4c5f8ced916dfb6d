#pragma once
// The older layout of the complete stock variants: product by product, at a
// date, with the stock valued at cost and at sale price (the costs and
// prices valid at the date), groups with their totals and, for products
// with serial or lot control, the units in stock under each product.
#include <string>
#include <vector>

#include "framework/UnitMRelatorio.h"

namespace quarv {

class TFormREEstoque : public TFormMRelatorio {
public:
    explicit TFormREEstoque(ui::TComponent* AOwner, db::TIBDatabase* bd = nullptr);

    db::TIBQuery QySeriacao;   // the units in stock of the products listed

    void SetEstoqueZero(bool v) { FEstoqueZero = v; }
    void SetEstoqueNeg(bool v) { FEstoqueNeg = v; }
    void SetComEstoque(bool v) { FComEstoque = v; }
    void SetMostrarSeriacao(bool v) { FMostrarSeriacao = v; }
    // The groups of the variant (0 section, 3 section and supplier, 6
    // section and size, 8 collection and supplier, 10 brand) and its order.
    void SetVariante(int variante);
    // The last purchase and sale ranges (a bound of 0 is open), for the
    // query and the filter line.
    void SetFaixas(rtl::TDateTime compraIni, rtl::TDateTime compraFin, rtl::TDateTime vendaIni,
                   rtl::TDateTime vendaFin);

    std::string Modelo() const override;
    void Executar(bool Visualizar, bool IgnorarVazio = false) override;

private:
    bool FEstoqueZero = false, FEstoqueNeg = false, FComEstoque = true, FMostrarSeriacao = false;
    std::vector<std::string> FGrupos;
    std::string FSelect;
};

}  // namespace quarv
