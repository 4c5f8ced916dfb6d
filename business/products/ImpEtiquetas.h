#pragma once
// Product labels printed with a label layout: drawn on the default printer
// ("G"), written on a text printer's pages ("M") or handed to a report
// template of the report store ("R").
#include <string>
#include <vector>

namespace quarv {

struct TItemEtiqueta {
    std::string Codigo;
    int Quantidade = 0;
};
using TItemEtiquetaArray = std::vector<TItemEtiqueta>;

// Prints the items' labels with the layout from the given label row and
// column (1-based). PorCompra and Observacoes only reach "R" templates
// ("Tipo" 0 or 1, "Observacoes"); Medidas: 0 positions in printer pixels,
// otherwise in millimetres. "G" has no preview: it always goes to the
// printer.
void ImprimirEtiquetasProdutos(bool PorCompra, const TItemEtiquetaArray& Itens, int LinhaInicial,
                               int ColunaInicial, int Etiqueta, int Medidas, bool Visualizar,
                               const std::string& Observacoes, bool PermitirEdicao);

// The label count of the running print for the product: the first item
// whose code, trimmed, equals it without regard to case; 0 when none.
int GetQuantidadeEtiquetas(const std::string& CodProduto);

// A position of the running print's layout in printer pixels: truncated
// when the layout is in pixels, otherwise millimetres at the printer's
// resolution (25.362 mm to the inch, halves rounded to even).
int MmParaPixelX(double Mm);
int MmParaPixelY(double Mm);

}  // namespace quarv
