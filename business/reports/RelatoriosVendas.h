#pragma once
// The sales, receivables, commission and fiscal report selections of the
// "&Relatórios" menu.

namespace quarv {

void RegistrarRelatoriosVendas();

}  // namespace quarv
