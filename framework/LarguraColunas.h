#pragma once
// The column widths a user gave a grid, kept in the per-user INI under the
// form's section, one key per column: the grid's data-set name followed by
// the column's index. Kept only while "SalvarLarguraColunas" of section
// "Configurações" is on (the default).
#include <string>

namespace ui {
class TDBGrid;
}

namespace quarv {

bool SalvarLarguraColunas();
// The stored widths applied where they differ from the grid's.
void RestaurarLargurasColunas(ui::TDBGrid& Grade, const std::string& Secao, const std::string& Conjunto);
// Every column's width written (the file flushed).
void GravarLargurasColunas(ui::TDBGrid& Grade, const std::string& Secao, const std::string& Conjunto);

}  // namespace quarv
