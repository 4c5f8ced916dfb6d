#pragma once
// The store of a window's position, size and state in the user's INI file
// (section: the form's component name; keys "Esquerda", "Topo", "Largura",
// "Altura" (client size) and "EstadoForm": 0 normal, 1 minimised, 2
// maximised), and the fitting of a data grid's columns to their contents.
// Unlike RestaurarPosicaoForm, a window stored at 0, 0 opens centred, and one
// stored beyond the screen opens 10 points from its edge.

namespace rtl {
class TIniFile;
}
namespace ui {
class TCustomForm;
class TDBGrid;
}  // namespace ui

namespace quarv {

void RestaurarPosicaoFormIni(ui::TCustomForm& Form);
void RestaurarTamanhoForm(ui::TCustomForm& Form);
void RestaurarEstadoForm(ui::TCustomForm& Form);
// Position, then size, then state.
void RestaurarLayoutForm(ui::TCustomForm& Form);
// Into the given file, or into one opened and flushed here when null.
void SalvarPosicaoFormIni(ui::TCustomForm& Form, rtl::TIniFile* Ini = nullptr);
void SalvarTamanhoForm(ui::TCustomForm& Form, rtl::TIniFile* Ini = nullptr);
void SalvarEstadoForm(ui::TCustomForm& Form, rtl::TIniFile* Ini = nullptr);
void SalvarLayoutForm(ui::TCustomForm& Form);

// Each column with a field gets the width of its widest text (the title and
// the field's display text in every row, in the grid's font) + 8 (a closed
// set's columns the width of their titles); the data set's position is
// kept. Nothing without a data set.
void AjustarLarguraColunas(ui::TDBGrid& Grid);

}  // namespace quarv
